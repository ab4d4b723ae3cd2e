// The TIFF reader: accepted forms in both byte orders, the tag dump, the
// refusals and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "common/test_env.h"
#include "imaging/frmFormat.h"
#include "imaging/tiff_images.h"
#include "imaging/images_fixtures.h"
#include "imaging/pixels.h"
#include "imaging/tiff.h"
#include "imaging/tiff_fixtures.h"
#include "platform/dialogs.h"
#include "shared/errors.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "workfiles/images.h"

using namespace zel;
using namespace zel::test;

namespace {

class TiffReader : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    dossier = TempDir();
  }
  QString Fichier(const QString& nom, const QByteArray& contenu) {
    const QString p = dossier + "/" + nom;
    EXPECT_TRUE(EcritFichier(p, contenu));
    return p;
  }
  // Both steps, as the open command runs them.
  int16_t Lit(const QString& p) {
    const int16_t s = LectureFormatTIFF(p);
    if (s == kTiffGris || s == kTiffRVB) ChargeImageTIFF(p);
    return s;
  }
  std::vector<QString> Messages() const {
    std::vector<QString> m;
    for (const auto& s : dialogs.shown)
      if (s.kind == "msg") m.push_back(s.text);
    return m;
  }
  QString dossier;
};

uint8_t Echantillon(int x, int y, int c) { return uint8_t((x * 37 + y * 101 + c * 59 + 11) & 0xFF); }

QByteArray Pixels(uint32_t w, uint32_t h, int canaux) {
  QByteArray b;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < canaux; ++c) b.append(char(Echantillon(int(x), int(y), c)));
  return b;
}

// A colour map with distinct red, green and blue ramps, each colour written
// as the 16-bit value `echelle`·v (257 fills both bytes, 256 only the high
// one, 1 leaves the 8-bit value as it stands).
Pixel24 CouleurCarte(int i) { return Pixel24{uint8_t((i * 7 + 3) & 0xFF), uint8_t(255 - i), uint8_t(i)}; }
std::vector<uint32_t> ColorMap(uint32_t echelle) {
  std::vector<uint32_t> m(768);
  for (int i = 0; i < 256; ++i) {
    const Pixel24 p = CouleurCarte(i);
    m[size_t(i)] = p.r * echelle;
    m[size_t(i + 256)] = p.g * echelle;
    m[size_t(i + 512)] = p.b * echelle;
  }
  return m;
}

// A legend palette that is not grey, to see that one-sample pixels go through it.
Pixel24 Legende(int i) { return Pixel24{uint8_t(255 - i), uint8_t(i / 2), uint8_t(i)}; }

}  // namespace

TEST(TiffNumbers, TwoAndFourBytesInEitherOrder) {
  struct Case {
    uint8_t b[4];
    uint16_t entierII, entierMM;
    uint32_t longII, longMM;
  };
  const Case cases[] = {
      {{0x01, 0x02, 0x03, 0x04}, 0x0201, 0x0102, 0x04030201u, 0x01020304u},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 65535, 65535, 4294967295u, 4294967295u},
      // The most significant byte counts in full: offsets past 48 MiB stay right.
      {{0x00, 0x00, 0x00, 0x05}, 0, 0, 83886080u, 5u},
      {{0x2A, 0x00, 0x00, 0x80}, 42, 10752, 2147483690u, 704643200u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValeurEntier(c.b[0], c.b[1], kTiffII), c.entierII);
    EXPECT_EQ(ValeurEntier(c.b[0], c.b[1], kTiffMM), c.entierMM);
    EXPECT_EQ(ValeurLong(c.b[0], c.b[1], c.b[2], c.b[3], kTiffII), c.longII);
    EXPECT_EQ(ValeurLong(c.b[0], c.b[1], c.b[2], c.b[3], kTiffMM), c.longMM);
  }
}

TEST_F(TiffReader, GreyPaletteAndRgbLoadInBothByteOrders) {
  enum Genre { Gris, Palette, RVB };
  struct Case {
    const char* nom;
    Genre genre;
    uint32_t w, h;
    uint32_t lignesParBande = 0;
    bool alEnvers = false;  // strips laid out last first, with gaps
    uint32_t echelleCarte = 257;
    std::vector<uint32_t> bits{};
    bool blancNul = false;     // PhotometricInterpretation 0: read as 1, not inverted
    bool largeurLong = false;  // ImageWidth and ImageLength as LONG
  };
  const Case cases[] = {
      {"grey", Gris, 7, 5},
      {"grey 33 wide", Gris, 33, 2},
      {"grey, white is zero", Gris, 6, 2, 0, false, 257, {}, true},
      {"grey, sizes as LONG", Gris, 40, 3, 0, false, 257, {}, false, true},
      {"rgb, sizes as LONG", RVB, 4, 3, 0, false, 257, {}, false, true},
      {"grey, sample size given twice in its own field", Gris, 5, 3, 0, false, 257, {8, 8}},
      {"palette v*257", Palette, 7, 5},
      {"palette v*256", Palette, 6, 4, 0, false, 256},
      {"palette of 8-bit values", Palette, 6, 4, 0, false, 1},
      {"rgb", RVB, 7, 5},
      {"rgb, one sample size for all", RVB, 3, 2, 0, false, 257, {8}},
      {"rgb 32 wide", RVB, 32, 3},
      {"rgb in strips of 2 rows, out of order", RVB, 9, 7, 2, true},
      {"palette in strips of 1 row", Palette, 4, 3, 1, true},
  };
  for (const Case& c : cases)
    for (bool mm : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.nom << (mm ? " MM" : " II"));
      ResetAllState();
      dialogs.shown.clear();
      for (int i = 0; i <= 255; ++i) PaletteLegende(i) = Legende(i);
      const int canaux = c.genre == RVB ? 3 : 1;
      Image8 d;
      d.mm = mm;
      d.w = c.w;
      d.h = c.h;
      d.photometrique = c.genre == RVB ? 2 : c.genre == Palette ? 3 : c.blancNul ? 0 : 1;
      if (c.largeurLong) d.extra = {{256, tLONG, {c.w}}, {257, tLONG, {c.h}}};
      d.echantillons = uint32_t(canaux);
      d.bits = !c.bits.empty() ? c.bits : canaux == 3 ? std::vector<uint32_t>{8, 8, 8} : std::vector<uint32_t>{8};
      d.lignesParBande = c.lignesParBande;
      if (c.genre == Palette) d.colorMap = ColorMap(c.echelleCarte);
      const QString p = Fichier("image.tif", TiffImage(d, Pixels(c.w, c.h, canaux), c.alEnvers ? 5 : 0, c.alEnvers));

      EXPECT_EQ(Lit(p), canaux);
      EXPECT_TRUE(Messages().empty());
      ASSERT_EQ(Xmax, int32_t(c.w));
      ASSERT_EQ(Ymax, int32_t(c.h));
      const int32_t xpad = int32_t((c.w + 31) / 32 * 32);
      ASSERT_EQ(Xpad, xpad);
      ASSERT_EQ(Bitmap_image.hi1(), xpad - 1);
      ASSERT_EQ(Bitmap_image.hi2(), int32_t(c.h) - 1);
      ASSERT_EQ(Carte.hi1(), xpad - 1);
      int differents = 0;
      for (int y = 0; y < int(c.h); ++y)
        for (int x = 0; x < xpad; ++x) {
          Pixel24 attendu{0, 0, 0};
          int32_t carte = 0;
          if (x < int(c.w)) {
            if (c.genre == RVB) {
              attendu = Pixel24{Echantillon(x, y, 2), Echantillon(x, y, 1), Echantillon(x, y, 0)};
            } else {
              carte = Echantillon(x, y, 0);
              // Without a colour map, the grey level itself, whatever the
              // legend palette holds.
              const uint8_t v = uint8_t(carte);
              attendu = c.genre == Palette ? CouleurCarte(carte) : Pixel24{v, v, v};
            }
          }
          differents += !(Bitmap_image(x, y) == attendu) + (Carte(x, y) != carte);
        }
      EXPECT_EQ(differents, 0);
      EXPECT_TRUE(Image == Bitmap_image);
      EXPECT_FALSE(ObjetsOK);
      EXPECT_EQ(niobj, 0);
      if (c.genre == Palette) {
        // The file's colours become the legend palette and the look-up table.
        for (int i : {0, 1, 100, 255}) {
          EXPECT_EQ(PaletteLegende(i), CouleurCarte(i)) << i;
          EXPECT_EQ(TabLUT(i, 0), CouleurCarte(i).r) << i;
          EXPECT_EQ(TabLUT(i, 2), CouleurCarte(i).b) << i;
        }
      } else {
        EXPECT_EQ(PaletteLegende(200), Legende(200));
      }
      EXPECT_FALSE(form<frmFormat>().Visible());
      const ProgressState pr = ProgressWindowState();
      EXPECT_FALSE(pr.visible);
      EXPECT_EQ(pr.value, 0);
      EXPECT_EQ(pr.caption, "-");
      EXPECT_EQ(TiffLigne.size(), 1u);
    }
}

// An 8-bit grey file as tifffile writes it (no colour map, minimum is black):
// every level v reads as (v, v, v) and as map index v, whatever the legend
// palette holds from the last staining.
TEST_F(TiffReader, AGreyFileFromTifffileKeepsItsLevels) {
  for (int i = 0; i <= 255; ++i) PaletteLegende(i) = Legende(i);
  ASSERT_EQ(Lit(Fichier("gris.tif", Fixture("imaging/fixtures/grey_levels_tifffile.tif"))), kTiffGris);
  ASSERT_EQ(Xmax, 16);
  ASSERT_EQ(Ymax, 16);
  for (int v = 0; v <= 255; ++v) {
    const uint8_t g = uint8_t(v);
    EXPECT_EQ(Bitmap_image(v % 16, v / 16), (Pixel24{g, g, g})) << v;
    EXPECT_EQ(Carte(v % 16, v / 16), v) << v;
  }
  EXPECT_TRUE(Messages().empty());
}

// A small file written out by hand, in either byte order, and its dump.
TEST_F(TiffReader, DumpShowsEveryEntryAsTheFileHoldsIt) {
  for (bool mm : {false, true}) {
    SCOPED_TRACE(mm ? "MM" : "II");
    QByteArray b;
    auto u16 = [&](uint32_t v) {
      if (mm) { b.append(char(v >> 8)); b.append(char(v)); }
      else { b.append(char(v)); b.append(char(v >> 8)); }
    };
    auto u32 = [&](uint32_t v) {
      if (mm) { u16(v >> 16); u16(v & 0xFFFF); }
      else { u16(v & 0xFFFF); u16(v >> 16); }
    };
    // A SHORT value fills the first two bytes of the value field.
    auto court = [&](uint32_t tag, uint32_t n, uint32_t v) { u16(tag); u16(3); u32(n); u16(v); u16(0); };
    auto long_ = [&](uint32_t tag, uint32_t type, uint32_t n, uint32_t v) { u16(tag); u16(type); u32(n); u32(v); };
    b.append(mm ? "MM" : "II");
    u16(42);
    u32(8);
    u16(10);
    court(256, 1, 2);
    long_(257, 4, 1, 1);
    court(258, 1, 8);
    court(259, 1, 1);
    court(262, 1, 1);
    long_(273, 4, 1, 148);
    long_(282, 5, 1, 134);   // its value field holds the offset of the rational
    long_(305, 2, 5, 142);   // "Zelv" and a zero, at 142
    court(1001, 1, 3);       // outside 254..1000: shown as tag 0
    u16(253); u16(3); u32(2); u16(9); u16(10);  // two SHORTs in the value field
    u32(0);
    ASSERT_EQ(b.size(), 134);
    u32(72);
    u32(1);
    b.append("Zelv", 4);
    b.append('\0');
    b.append(QByteArray(148 - 147, '\0'));
    b.append(char(0x10));
    b.append(char(0xF0));
    const QString p = Fichier("main.tif", b);

    EXPECT_EQ(Lit(p), kTiffGris);
    const QString nl = "\r\n";
    const QString v10 = QString::number(mm ? 9u * 65536 + 10 : 10u * 65536 + 9);
    const QString attendu =
        p + nl + (mm ? "4D 4D\tType: M" : "49 49\tType: I") + nl + (mm ? "0 2A" : "2A 0") + "\tversion: 42" + nl +
        (mm ? "0 0 0 8" : "8 0 0 0") + QString::fromUtf8("\tdébut: 8") + nl + (mm ? "0 A" : "A 0") + "\tn: 10" + nl +
        "[256]\tImageWidth\tSHORT\t\tnt: 3 offset: 1\t ImageWidth=2" + nl +
        "[257]\tImageLength\tSHORT\t\tnt: 4 offset: 1\t ImageLength=1" + nl +
        "[258]\tBitsPerSample\tSHORT\t\tnt: 3 offset: 1\t8" + nl +
        "[259]\tCompression\tSHORT\t\tnt: 3 offset: 1\t1" + nl +
        "[262]\tPhotometricInterpretation\tSHORT\t\tnt: 3 offset: 1\t1" + nl +
        "[273]\tStripOffsets\tSHORT\t\tnt: 4 offset: 1\t148" + nl +
        "[282]\tXResolution\tRATIONAL\t\tnt: 5 offset: 1\t134" + nl +
        "[305]\tSoftware\tASCII\t\tnt: 2 offset: 5\t142 : " + nl +
        "[0]\t?\tASCII\t\tnt: 3 offset: 1\t3" + nl +
        "[0]\t?\tASCII\t\tnt: 3 offset: 2\t" + v10 + " : " + nl +
        nl + "1 canal de 1 lignes et 2 colonnes" + nl + "BitsPerSample: 8 " + nl;
    EXPECT_EQ(form<frmFormat>().RTB.Text().replace("\n", "\r\n"), attendu);
    EXPECT_EQ(Carte(0, 0), 0x10);
    EXPECT_EQ(Carte(1, 0), 0xF0);
  }
}

TEST_F(TiffReader, DumpOfTheColourMapAndOfUnnamedTags) {
  struct Case {
    const char* nom;
    std::vector<uint32_t> carte;
    std::vector<Champ> extra;
    std::vector<QString> lignes;  // in the dump
    std::vector<QString> absentes;
    Pixel24 couleur100;           // legend palette entry 100 after the load
  };
  std::vector<QString> huit;
  for (int i = 0; i <= 224; i += 32) {
    const Pixel24 c = CouleurCarte(i);
    huit.push_back(QString("\r\n%1 %2 %3\r\n").arg(c.r).arg(c.g).arg(c.b));
  }
  const Case cases[] = {
      {"colour map", ColorMap(257), {}, huit, {"palette = 0 0 0 ?"}, CouleurCarte(100)},
      {"empty colour map", std::vector<uint32_t>(768, 0), {},
       {"\r\n0 0 0\r\n", "\r\npalette = 0 0 0 ?\r\n"}, {}, Pixel24{100, 100, 100}},
      {"tags 350, 1001, 253", ColorMap(257),
       {{350, tSHORT, {4}}, {1001, tSHORT, {5}}, {253, tLONG, {6}}},
       {"[350]\t?\tASCII\t\tnt: 3 offset: 1\t4\r\n", "[0]\t?\tASCII\t\tnt: 3 offset: 1\t5\r\n",
        "[0]\t?\tASCII\t\tnt: 4 offset: 1\t6\r\n"},
       {}, CouleurCarte(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    Image8 d;
    d.w = 4;
    d.h = 2;
    d.photometrique = 3;
    d.colorMap = c.carte;
    d.extra = c.extra;
    EXPECT_EQ(Lit(Fichier("carte.tif", TiffImage(d, Pixels(4, 2, 1)))), kTiffGris);
    const QString texte = form<frmFormat>().RTB.Text().replace("\n", "\r\n");
    EXPECT_TRUE(texte.contains("[320]\tColorMap\tSHORT\t\tnt: 3 offset: 768\t")) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QRegularExpression("\r\nOffsetPalette=\\d+\r\n")));
    for (const QString& l : c.lignes) EXPECT_TRUE(texte.contains(l)) << l.toStdString();
    for (const QString& l : c.absentes) EXPECT_FALSE(texte.contains(l)) << l.toStdString();
    EXPECT_EQ(PaletteLegende(100), c.couleur100);
    EXPECT_EQ(Bitmap_image(1, 0), PaletteLegende(Echantillon(1, 0, 0)));
  }
}

// Refused files: the messages, the status, and the image in memory kept.
TEST_F(TiffReader, RefusedFormsSayWhyAndKeepTheImageInMemory) {
  struct Case {
    const char* nom;
    Image8 d;
    int16_t statut;
    std::vector<QString> messages;  // exact texts, in order; a trailing "*" matches the start
    bool anglais = false;
    QByteArray brut{};              // the file itself, when given
  };
  auto rvb = [](uint32_t compression) {
    Image8 d = Image8Rvb(5, 3);
    d.compression = compression;
    return d;
  };
  auto gris = [](std::vector<uint32_t> bits, uint32_t compression = 1) {
    Image8 d;
    d.w = 5;
    d.h = 3;
    d.bits = std::move(bits);
    d.compression = compression;
    return d;
  };
  auto avec = [](Image8 d, auto f) {
    f(d);
    return d;
  };
  const QString echantillon = "Lecture sans palette (256 niveaux de gris) ";
  const QString seize = QString::fromUtf8("Échantillons sur 16 bits : seuls les échantillons de 8 bits sont lus");
  const QString nonLu = QString::fromUtf8(" : fichier non lu, seuls les fichiers non compressés sont lus");
  std::vector<Champ> cent;
  for (uint16_t t = 400; t < 400 + 90; ++t) cent.push_back({t, tSHORT, {1}});
  std::vector<Champ> centUn = cent;
  centUn.push_back({600, tSHORT, {1}});
  const Case cases[] = {
      {"16-bit grey", gris({16}), -1, {seize}},
      {"16-bit grey, English", gris({16}), -1, {"16-bit samples: only 8-bit samples are supported"}, true},
      {"no sample size: 1 bit", avec(gris({8}), [](Image8& d) { d.sansTags = {258}; }), -1,
       {QString::fromUtf8("Échantillons sur 1 bit : seuls les échantillons de 8 bits sont lus")}},
      {"signed samples", avec(gris({8}), [](Image8& d) { d.extra = {{339, tSHORT, {2}}}; }), kTiffFormatEchantillon,
       {QString::fromUtf8("Échantillons signés : seuls les entiers non signés sont lus")}},
      {"float samples, English", avec(gris({32}), [](Image8& d) { d.extra = {{339, tSHORT, {3}}}; }),
       kTiffFormatEchantillon, {"Floating-point samples: only unsigned integers are supported"}, true},
      {"rgb, one signed sample", avec(rvb(1), [](Image8& d) { d.extra = {{339, tSHORT, {1, 2, 1}}}; }),
       kTiffFormatEchantillon, {QString::fromUtf8("Échantillons signés : seuls les entiers non signés sont lus")}},
      {"fill order 2", avec(gris({8}), [](Image8& d) { d.extra = {{266, tSHORT, {2}}}; }), kTiffFillOrder,
       {QString::fromUtf8("FillOrder=2 (bits inversés dans chaque octet) : fichier non lu")}},
      {"tiles, English", avec(gris({8}), [](Image8& d) { d.extra = {{322, tSHORT, {16}}, {323, tSHORT, {16}}}; }),
       kTiffTuiles, {"Tiled image: only images stored in strips are supported"}, true},
      // Every compression: its notice, then that the file was not read and why.
      {"LZW rgb", rvb(5), -3, {"Compression LZW ..." + nonLu}},
      {"LZW rgb, English", rvb(5), -3, {"Compression LZW ...: file not read, only uncompressed files are supported"}, true},
      {"CCITT 2", gris({8}, 2), -4, {"Compression CCITT ..." + nonLu}},
      {"CCITT 3", gris({8}, 3), -4, {"Compression CCITT ..." + nonLu}},
      {"CCITT 4, English", gris({8}, 4), -4, {"Compression CCITT ...: file not read, only uncompressed files are supported"}, true},
      {"PackBits", rvb(32773), -5, {"Compression PackBits" + nonLu}},
      {"PackBits, English", rvb(32773), -5, {"PackBits compression: file not read, only uncompressed files are supported"}, true},
      {"16-bit LZW: both, the compression last", gris({16}, 5), -3, {seize, "Compression LZW ..." + nonLu}},
      {"deflate", rvb(8), kTiffCompression, {"Compression 8" + nonLu}},
      {"JPEG, English", rvb(7), kTiffCompression, {"Compression 7: file not read, only uncompressed files are supported"}, true},
      {"compression 0", gris({8}, 0), kTiffCompression, {"Compression 0" + nonLu}},
      {"rgba", avec(rvb(1), [](Image8& d) { d.echantillons = 4; d.bits = {8, 8, 8, 8}; }), kTiffDisposition,
       {QString::fromUtf8("Disposition des échantillons non lue : SamplesPerPixel=4")}},
      {"planar rgb", avec(rvb(1), [](Image8& d) { d.extra = {{284, tSHORT, {2}}}; }), kTiffDisposition,
       {QString::fromUtf8("Disposition des échantillons non lue : PlanarConfiguration=2")}},
      {"mixed sample sizes", avec(rvb(1), [](Image8& d) { d.bits = {8, 16, 8}; }), kTiffDisposition,
       {QString::fromUtf8("Disposition des échantillons non lue : BitsPerSample: 8 16 8")}},
      {"YCbCr, English", avec(rvb(1), [](Image8& d) { d.photometrique = 6; }), kTiffDisposition,
       {"Sample layout not read: SamplesPerPixel=3"}, true},
      {"grey and alpha", avec(gris({8, 8}), [](Image8& d) { d.echantillons = 2; }), kTiffDisposition,
       {QString::fromUtf8("Disposition des échantillons non lue : SamplesPerPixel=2")}},
      {"width 0", avec(gris({8}), [](Image8& d) { d.w = 0; }), kTiffTaille, {"Impossible de charger l'image TIFF : taille non valide (0 x 3)"}},
      {"no height", avec(gris({8}), [](Image8& d) { d.sansTags = {257}; }), kTiffTaille,
       {"Impossible de charger l'image TIFF : taille non valide (5 x 0)"}},
      {"huge", avec(rvb(1), [](Image8& d) { d.extra = {{256, tLONG, {60000}}, {257, tLONG, {60000}}}; }),
       kTiffTaille, {"Impossible de charger l'image TIFF : image trop grande (60000 x 60000 pixels, au plus 67108864 pixels)"}},
      {"huge, English", avec(gris({8}), [](Image8& d) { d.extra = {{256, tLONG, {4294967295u}}}; }), kTiffTaille,
       {"Cannot load image TIFF: image too large (4294967295 x 3 pixels, 67108864 pixels at most)"}, true},
      {"no strips", avec(gris({8}), [](Image8& d) { d.sansTags = {273}; }), kTiffTaille,
       {QString::fromUtf8("Impossible de charger l'image TIFF : fichier endommagé (pas de StripOffsets)")}},
      {"strip past the end", avec(gris({8}), [](Image8& d) { d.extra = {{273, tLONG, {1u << 30}}}; }),
       kTiffTaille, {"Impossible de charger l'image TIFF : fichier incomplet (les pixels sont après la fin du fichier)"}},
      {"more rows than the file holds", avec(gris({8}), [](Image8& d) { d.extra = {{257, tSHORT, {300}}}; }),
       kTiffTaille, {QString::fromUtf8("Impossible de charger l'image TIFF : fichier incomplet (5 x 300 pixels annoncés, les bandes dépassent la fin du fichier)")}},
      {"byte counts past the end, English", avec(gris({8}), [](Image8& d) { d.extra = {{279, tLONG, {1u << 20}}}; }),
       kTiffTaille, {"Cannot load image TIFF: incomplete file (5 x 3 pixels declared, the strips run past the end of the file)"}, true},
      // A palette of another length than three values per sample value:
      // its colours cannot be known.
      {"colour map of 127 values",
       avec(gris({8}), [](Image8& d) { d.photometrique = 3; d.colorMap = std::vector<uint32_t>(127, 0xFFFF); }),
       kTiffColorMap,
       {QString::fromUtf8("Impossible de charger l'image TIFF : fichier endommagé (ColorMap de 127 valeurs, 768 attendues)")}},
      {"colour map of 771 values",
       avec(gris({8}), [](Image8& d) { d.photometrique = 3; d.colorMap = std::vector<uint32_t>(771, 0xFFFF); }),
       kTiffColorMap,
       {QString::fromUtf8("Impossible de charger l'image TIFF : fichier endommagé (ColorMap de 771 valeurs, 768 attendues)")}},
      {"colour map of one value, English",
       avec(gris({8}), [](Image8& d) { d.photometrique = 3; d.colorMap = {0xFFFF}; }), kTiffColorMap,
       {"Cannot load image TIFF: damaged file (ColorMap of 1 value, 768 expected)"}, true},
      {"101 entries", avec(gris({8}), [&](Image8& d) { d.extra = centUn; }), kTiffTropEntrees, {}},
      {"unknown byte order", {}, -1, {echantillon}, false, QByteArray("XX*\0\x08\0\0\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    SetAnglais(c.anglais);
    // The image in memory.
    Xmax = 3;
    Ymax = 2;
    AlloueTableauxImage();
    Bitmap_image(1, 1) = Image(1, 1) = Pixel24{1, 2, 3};
    Carte(2, 0) = 7;
    const Arr2<Pixel24> bitmap = Bitmap_image;
    const Arr2<int32_t> carte = Carte;
    const QString p = Fichier("refus.tif", c.brut.isEmpty() ? TiffImage(c.d, Pixels(5, 3, 3)) : c.brut);

    dialogs.shown.clear();
    unloadForm<frmFormat>();
    EXPECT_EQ(LectureFormatTIFF(p), c.statut);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(TiffCanaux, 0);
    EXPECT_EQ(form<frmFormat>().Visible(), c.statut != kTiffTropEntrees);
    if (c.brut.size()) {
      EXPECT_TRUE(form<frmFormat>().RTB.Text().contains("58 58\tType: ?\n")) << form<frmFormat>().RTB.Text().toStdString();
    }

    // The open command abandons the file: same messages (and a word when the
    // reader said nothing), the image in memory as it was.
    Xmax = 3;
    Ymax = 2;
    dialogs.shown.clear();
    EXPECT_FALSE(OuvertureImage(p));
    std::vector<QString> m = Messages();
    if (c.statut == kTiffTropEntrees) {
      ASSERT_EQ(m.size(), 1u);
      EXPECT_TRUE(m[0].contains("100"));
    } else if (c.brut.size()) {
      // Without a byte-order mark the content names no format: the open
      // command does not give the file to the TIFF reader.
      EXPECT_EQ(m, std::vector<QString>{"Impossible de charger l'image : format non pris en charge (BMP, TIFF, GIF, JPEG ou PNG attendu)"});
    } else {
      EXPECT_EQ(m, c.messages);
    }
    EXPECT_EQ(Xmax, 3);
    EXPECT_EQ(Ymax, 2);
    EXPECT_EQ(Xpad, 32);
    EXPECT_TRUE(Bitmap_image == bitmap);
    EXPECT_TRUE(Image == bitmap);
    EXPECT_TRUE(Carte == carte);
  }

  // A directory of exactly 100 entries is read.
  SetAnglais(false);
  dialogs.shown.clear();
  Image8 d = gris({8});
  d.extra = cent;
  EXPECT_EQ(Lit(Fichier("cent.tif", TiffImage(d, Pixels(5, 3, 1)))), kTiffGris);
  EXPECT_TRUE(form<frmFormat>().RTB.Text().contains("\tn: 100\n"));
  EXPECT_EQ(Carte(4, 2), Echantillon(4, 2, 0));
}

// Damaged files: every truncation of a good file, and random damage, give a
// message or a sound image, never a crash.
TEST_F(TiffReader, DamagedFilesNeverCrash) {
  Image8 d = Image8Rvb(6, 4, 2);
  d.extra = {{305, tASCII, {'Z', 'e', 'l', 'v', 0}}};
  const QByteArray rvb = TiffImage(d, Pixels(6, 4, 3), 3, false, true);
  const QByteArray rvbFin = TiffImage(d, Pixels(6, 4, 3), 3);
  Image8 pal;
  pal.mm = true;
  pal.w = 5;
  pal.h = 3;
  pal.photometrique = 3;
  pal.colorMap = ColorMap(257);
  const QByteArray palette = TiffImage(pal, Pixels(5, 3, 1), 0, false, true);

  // The image is sound: arrays of its size, and the pixels the file holds.
  auto coherent = [] {
    return Xmax > 0 && Ymax > 0 && Xpad == (Xmax + 31) / 32 * 32 && Bitmap_image.hi1() == Xpad - 1 &&
           Bitmap_image.hi2() == Ymax - 1 && Image == Bitmap_image && Carte.hi1() == Xpad - 1 &&
           Carte.hi2() == Ymax - 1;
  };

  for (const QByteArray& bon : {rvb, palette}) {
    // The pixels end these files: every cut loses some.
    for (qsizetype n = 0; n < bon.size(); ++n) {
      // Every cut in the header, the directory and the last rows; a sample of the colour map.
      if (n >= 200 && n < bon.size() - 40 && n % 11) continue;
      SCOPED_TRACE(n);
      dialogs.shown.clear();
      const int16_t s = Lit(Fichier("coupe.tif", bon.left(n)));
      // (A directory read from a wrong place may be too long to read: the
      // open command speaks for the reader then.)
      if (s != kTiffTropEntrees) {
        EXPECT_GE(Messages().size(), 1u) << "status " << s;
      }
      // No row is made up for the bytes cut off.
      EXPECT_LE(s, 0);
    }
  }

  std::mt19937 alea(20240611);
  int charges = 0, refuses = 0;
  for (int k = 0; k < 400; ++k) {
    const QByteArray& base = k % 3 == 0 ? rvb : k % 3 == 1 ? rvbFin : palette;
    QByteArray f = base;
    // The header and the directory (at the start, or at the end of rvbFin)
    // are damaged more often than the pixels.
    const qsizetype debutStructure = &base == &rvbFin ? f.size() - 150 : 0;
    const int changes = 1 + int(alea() % 4);
    for (int i = 0; i < changes; ++i) {
      const qsizetype lieu = alea() % 4 ? (alea() % 3 ? qsizetype(alea() % 8) : debutStructure + qsizetype(alea() % 150))
                                        : qsizetype(alea() % uint32_t(f.size()));
      f[std::clamp<qsizetype>(lieu, 0, f.size() - 1)] = char(alea() & 0xFF);
    }
    if (alea() % 5 == 0) f.truncate(qsizetype(alea() % uint32_t(f.size())));
    SCOPED_TRACE(testing::Message() << "mutation " << k);
    dialogs.shown.clear();
    const int16_t s = Lit(Fichier("abime.tif", f));
    if (s == kTiffGris || s == kTiffRVB) {
      ++charges;
      EXPECT_TRUE(coherent());
    } else {
      ++refuses;
      EXPECT_EQ(TiffCanaux, 0);
      if (s != kTiffTropEntrees) {
        EXPECT_GE(Messages().size(), 1u);
      }
    }
    EXPECT_FALSE(ProgressWindowState().visible);
  }
  // Both outcomes were exercised.
  EXPECT_GT(charges, 20);
  EXPECT_GT(refuses, 20);
}

// The reader never writes to the file, and a file that is not there is the
// caller's error, with no message of the reader's own.
TEST_F(TiffReader, ReadingLeavesTheFileAndAMissingFileIsAnError) {
  Image8 d;
  d.w = 3;
  d.h = 2;
  const QByteArray contenu = TiffImage(d, Pixels(3, 2, 1));
  const QString p = Fichier("lu.tif", contenu);
  EXPECT_EQ(Lit(p), kTiffGris);
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), contenu);

  EXPECT_THROW(LectureFormatTIFF(dossier + "/absent.tif"), RuntimeError);
  EXPECT_TRUE(Messages().empty());
}
