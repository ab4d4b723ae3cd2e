// The TIFF writer: the layout of the three kinds of file, their reading by
// libtiff's tools and by the system's own reader, and failed saves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

#include "common/test_env.h"
#include "imaging/frmFormat.h"
#include "imaging/tiff_images.h"
#include "imaging/images_fixtures.h"
#include "imaging/pixels.h"
#include "imaging/tiff.h"
#include "imaging/tiff_fixtures.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "workfiles/images.h"

using namespace zel;
using namespace zel::test;

namespace {

// Each test starts from AppTest's state with a screen of 1280 x 1024 pixels given in twips, at 15
// per pixel. Files go into the folder that TempDir gives.
class TiffWriter : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    dossier = TempDir();
  }
  // A displayed image that differs from the working image, an object map
  // with every kind of code, and a legend palette that is not grey.
  void Images(int w, int h) {
    Xmax = w;
    Ymax = h;
    AlloueTableauxImage();
    // There are nine codes, indexed by (x + 2y) % 9, so an image 9 wide holds every code. For
    // example, pixel (1, 1) gets codes[3] = 4, an object number past niobj.
    const int32_t codes[] = {1, 2, 3, 4, kCarteFond, kCarteRejete, -1, -8, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Image is shifted one column from Bitmap_image, so the pixel checks only pass if the
        // writer takes the displayed image.
        Image(x, y) = Motif(x + 1, y);
        Bitmap_image(x, y) = Motif(x, y);
        Carte(x, y) = codes[(x + 2 * y) % 9];
      }
    niobj = 3;
    TabPalette(1) = 5;
    TabPalette(2) = 300;  // a class beyond one byte
    TabPalette(3) = 0;
    TabPalette(4) = 77;   // beyond niobj: not an object
    for (int i = 0; i <= 255; ++i) PaletteLegende(i) = Pixel24{uint8_t(i ^ 0x55), uint8_t(255 - i), uint8_t(i)};
  }
  // Returns an empty array when the file cannot be opened, which then fails the size assertions.
  static QByteArray Contenu(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The entries the file must hold, from the layout of the format.
  static std::vector<Entree> Attendues(uint32_t w, uint32_t h, bool palette) {
    // Width and height are typed LONG above 65535 and SHORT otherwise; the 65536 and 70000 wide
    // cases below reach LONG.
    const auto taille = [](uint32_t v) { return uint16_t(v > 65535 ? tLONG : tSHORT); };
    // Entries read as tag, type, count and value, and some values are offsets. RGB has 12 entries,
    // so 8 header bytes + 2 + 12 * 12 = 154, and the next-directory link takes it to 158, where
    // the bits-per-sample array sits; pixels then start at 164. Palette has 13 entries, reaching
    // 166, so the colour map starts at 170 and its 768 shorts end at 1706.
    std::vector<Entree> e = {
        {254, tLONG, 1, 0},
        {255, tSHORT, 1, 1},
        {256, taille(w), 1, w},
        {257, taille(h), 1, h},
        {258, tSHORT, palette ? 1u : 3u, palette ? 8u : 158u},
        {259, tSHORT, 1, 1},
        {262, tSHORT, 1, palette ? 3u : 2u},
        {273, tLONG, 1, palette ? 1706u : 164u},
        {277, tSHORT, 1, palette ? 1u : 3u},
        {278, tLONG, 1, h},
        {279, tLONG, 1, w * h * (palette ? 1 : 3)},
        {284, tSHORT, 1, 1},
    };
    if (palette) e.push_back({320, tSHORT, 768, 170});
    return e;
  }
  // Only dialogs of kind "msg" are kept, in the order they were shown.
  std::vector<QString> Messages() const {
    std::vector<QString> m;
    for (const auto& s : dialogs.shown)
      if (s.kind == "msg") m.push_back(s.text);
    return m;
  }
  QString dossier;
};

// The hex rows that `tiffinfo -d` prints for strip 0.
QByteArray DonneesTiffinfo(const QString& sortie) {
  QByteArray b;
  // Reads the text after "Strip 0:" (8 characters) line by line, skips blank lines, and stops at
  // the first line that is not two-digit lowercase hex groups. Returns empty when no strip 0 is
  // listed.
  const qsizetype debut = sortie.indexOf("Strip 0:");
  if (debut < 0) return b;
  for (const QString& l : sortie.mid(debut + 8).split('\n')) {
    const QString t = l.trimmed();
    if (t.isEmpty()) continue;
    if (!QRegularExpression("^([0-9a-f]{2} ?)+$").match(t).hasMatch()) break;
    for (const QString& x : t.split(' ', Qt::SkipEmptyParts)) b.append(char(x.toUInt(nullptr, 16)));
  }
  return b;
}

}  // namespace

TEST_F(TiffWriter, RgbFileHoldsTheDisplayedImage) {
  bool premier = true;
  // Odd widths such as 7 and 33 show that rows carry no padding, since a pixel sits at 164 + (y *
  // w + x) * 3.
  for (QSize t : {QSize(640, 480), QSize(7, 5), QSize(33, 2)}) {
    const uint32_t w = uint32_t(t.width()), h = uint32_t(t.height());
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Images(t.width(), t.height());
    const QString p = dossier + "/rvb.tif";
    ASSERT_TRUE(EnregistreImageTIFF(kTiffImageRVB, p));
    EXPECT_TRUE(Messages().empty());
    const QByteArray b = Contenu(p);
    // The size is the 164-byte head plus 3 bytes per pixel; e.g. 7 x 5 gives 164 + 105 = 269.
    ASSERT_EQ(b.size(), qsizetype(164 + w * h * 3));
    // "II", then 42, then a first-directory offset of 8, all little-endian.
    EXPECT_EQ(b.left(8), QByteArray("II\x2A\0\x08\0\0\0", 8));
    EXPECT_EQ(EntreesLE(b), Attendues(w, h, false));
    EXPECT_EQ(Le(b, 154, 4), 0u);  // no further directory
    // Three 16-bit values of 8, at 158 where entry 258 points.
    EXPECT_EQ(b.mid(158, 6), QByteArray("\x08\0\x08\0\x08\0", 6));
    int differents = 0;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        const Pixel24 p = Bitmap_image(int(x), int(y));
        const qsizetype o = 164 + qsizetype(y * w + x) * 3;
        differents += uint8_t(b[o]) != p.r || uint8_t(b[o + 1]) != p.g || uint8_t(b[o + 2]) != p.b;
      }
    EXPECT_EQ(differents, 0);
    // The progress window was centred and is closed.
    const ProgressState pr = ProgressWindowState();
    EXPECT_FALSE(pr.visible);
    EXPECT_EQ(pr.caption, "-");
    EXPECT_EQ(pr.value, 0);
    // The position is checked only after the first save: left = (19200 - 5640) / 2 = 6780 twips
    // and top = (15360 - 900) / 2 = 7230.
    if (premier) {
      EXPECT_DOUBLE_EQ(pr.left, (1280 * 15 - 5640) / 2);  // the window as designed, 5640 x 900
      EXPECT_DOUBLE_EQ(pr.top, (1024 * 15 - 900) / 2);
    }
    premier = false;
  }
}

TEST_F(TiffWriter, ObjectMapFileHoldsTheLegendClassesAndColours) {
  for (QSize t : {QSize(640, 480), QSize(9, 4)}) {
    // Each size runs with three objects and with none; with none, every pixel must become 255.
    for (int objets : {3, 0}) {
      const uint32_t w = uint32_t(t.width()), h = uint32_t(t.height());
      SCOPED_TRACE(testing::Message() << w << "x" << h << ", " << objets << " objects");
      Images(t.width(), t.height());
      niobj = objets;
      const QString p = dossier + "/carte.tif";
      ASSERT_TRUE(EnregistreImageTIFF(kTiffCarte, p));
      const QByteArray b = Contenu(p);
      // One byte per pixel after the 1706-byte head; e.g. 9 x 4 gives 1742.
      ASSERT_EQ(b.size(), qsizetype(1706 + w * h));
      EXPECT_EQ(EntreesLE(b), Attendues(w, h, true));
      EXPECT_EQ(Le(b, 166, 4), 0u);
      int differents = 0;
      for (int i = 0; i < 256; ++i) {
        const Pixel24 c = PaletteLegende(i);
        // The map holds all reds, then all greens, then all blues, 512 bytes each. Each 8-bit
        // channel is scaled by 257, so 255 becomes 65535.
        differents += Le(b, 170 + 2 * i, 2) != c.r * 257u;
        differents += Le(b, 170 + 512 + 2 * i, 2) != c.g * 257u;
        differents += Le(b, 170 + 1024 + 2 * i, 2) != c.b * 257u;
      }
      EXPECT_EQ(differents, 0);
      // Objects 1..niobj give their class (at most 255), anything else 255.
      const int classe[] = {0, 5, 255, 0};
      for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
          const int32_t v = Carte(int(x), int(y));
          // From the fixture's TabPalette, object 1 gives 5, object 2 gives 300 capped to 255, and
          // object 3 gives 0. Any code outside 1..objets gives 255.
          const int attendu = v >= 1 && v <= objets ? classe[v] : 255;
          differents += uint8_t(b[1706 + qsizetype(y * w + x)]) != attendu;
        }
      EXPECT_EQ(differents, 0);
    }
  }
}

TEST_F(TiffWriter, CentreToCentrePictureNeedsItsWindow) {
  // A 7 x 4 picture (indices 0..6 by 0..3) filled with 255, with one value above a byte at (1, 1).
  BitmapFry.redim(0, 6, 0, 3, 255);
  BitmapFry(1, 1) = 300;
  BitmapFry(2, 3) = 17;
  BitmapFry(6, 0) = 0;
  // The LUT sets the colour map: entry i is (i, 3i & 0xFF, 255 - i). For example, the green of
  // entry 100 is 300 & 0xFF = 44, which is checked below.
  for (int i = 0; i <= 255; ++i) {
    TabLUT(i, 0) = int16_t(i);
    TabLUT(i, 1) = int16_t((i * 3) & 0xFF);
    TabLUT(i, 2) = int16_t(255 - i);
  }
  const QString p = dossier + "/fry.tif";

  // Hidden (or never shown) window: a message and no file.
  for (bool visible : {false, true}) {
    // The first pass sets no visibility test at all; the second sets one that answers false.
    if (visible) SetLienFryVisible([] { return false; });
    for (bool anglais : {false, true}) {
      SetAnglais(anglais);
      dialogs.shown.clear();
      EXPECT_FALSE(EnregistreImageTIFF(kTiffCentreCentre, p));
      EXPECT_EQ(Messages(), std::vector<QString>{anglais ? "Calculate Center-center" : "Faire Centre-centre"});
      EXPECT_EQ(dialogs.shown.back().style, vbCritical);
      EXPECT_FALSE(QFileInfo::exists(p));
    }
  }
  // The failed saves leave the picture as it was; the clamp to 255 happens only when a file is
  // written.
  EXPECT_EQ(BitmapFry(1, 1), 300);

  SetLienFryVisible([] { return true; });
  QByteArray premier;
  for (int16_t kind : {kTiffCentreCentre, kTiffCentreCentrePalette}) {
    SCOPED_TRACE(kind);
    dialogs.shown.clear();
    ASSERT_TRUE(EnregistreImageTIFF(kind, p));
    EXPECT_TRUE(Messages().empty());
    const QByteArray b = Contenu(p);
    // 7 x 4 = 28 pixel bytes follow the 1706-byte head.
    ASSERT_EQ(b.size(), 1706 + 7 * 4);
    EXPECT_EQ(EntreesLE(b), Attendues(7, 4, true));
    EXPECT_EQ(Le(b, 170 + 2 * 10, 2), 10u * 257);
    EXPECT_EQ(Le(b, 170 + 512 + 2 * 100, 2), 44u * 257);
    EXPECT_EQ(Le(b, 170 + 1024 + 2 * 255, 2), 0u);
    // Pixels are row-major with width 7, so (1, 1) is at 1706 + 8 and (2, 3) is at 1706 + 23.
    EXPECT_EQ(uint8_t(b[1706 + 1 * 7 + 1]), 255);  // 300 clamped
    EXPECT_EQ(uint8_t(b[1706 + 3 * 7 + 2]), 17);
    EXPECT_EQ(uint8_t(b[1706 + 6]), 0);
    // (5, 0) was never set, so it keeps the fill value 255.
    EXPECT_EQ(uint8_t(b[1706 + 5]), 255);
    EXPECT_EQ(BitmapFry(1, 1), 255);  // and stored back
    // Both kinds give the same file.
    if (premier.isEmpty()) premier = b;
    else EXPECT_EQ(b, premier);
  }
}

// libtiff's tools read the files the writer makes, and so does the
// system's own reader, to the same pixels.
TEST_F(TiffWriter, LibtiffAndTheOwnReaderReadTheFilesBack) {
  const auto tiffinfo = Outil("tiffinfo"), tiffdump = Outil("tiffdump");
  if (!tiffinfo || !tiffdump) GTEST_SKIP() << "libtiff-tools (tiffinfo, tiffdump) not installed";
  struct Case {
    int16_t kind;
    int w, h;
  };
  // Widths 65536 and 70000 pass 65535, which forces a LONG width entry.
  const Case cases[] = {{kTiffImageRVB, 13, 6}, {kTiffCarte, 13, 6}, {kTiffImageRVB, 65536, 2}, {kTiffCarte, 70000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.w << "x" << c.h);
    Images(c.w, c.h);
    const bool palette = c.kind == kTiffCarte;
    // The globals are copied before saving, because the reader further down overwrites them.
    const Arr2<Pixel24> affichee = Bitmap_image;
    const Arr2<int32_t> carte = Carte;
    const Arr1<Pixel24> legende = PaletteLegende;
    const Arr1<int16_t> classes = TabPalette;
    const int objets = niobj;
    const QString p = dossier + "/lu.tif";
    ASSERT_TRUE(EnregistreImageTIFF(c.kind, p));

    int code = 0;
    // "-c" asks tiffinfo for the colour map and "-d" for the strip data. The run must end with
    // code 0 and print no warning or error text.
    const QString info = Sortie(*tiffinfo, {"-c", "-d", p}, &code);
    EXPECT_EQ(code, 0) << info.toStdString();
    EXPECT_FALSE(info.contains("Warning", Qt::CaseInsensitive)) << info.toStdString();
    EXPECT_FALSE(info.contains("Error", Qt::CaseInsensitive)) << info.toStdString();
    EXPECT_TRUE(info.contains(QString("Image Width: %1 Image Length: %2").arg(c.w).arg(c.h))) << info.toStdString();
    EXPECT_TRUE(info.contains(palette ? "Photometric Interpretation: palette color (RGB from colormap)"
                                      : "Photometric Interpretation: RGB color"));
    EXPECT_TRUE(info.contains(palette ? "Samples/Pixel: 1" : "Samples/Pixel: 3"));
    EXPECT_TRUE(info.contains("Bits/Sample: 8"));
    EXPECT_TRUE(info.contains("Compression Scheme: None"));
    // Pixels as libtiff decodes them.
    const QByteArray donnees = DonneesTiffinfo(info);
    ASSERT_EQ(donnees.size(), qsizetype(c.w) * c.h * (palette ? 1 : 3));
    int differents = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (palette) {
          const int32_t v = carte(x, y);
          // The same class rule as the map test, using the copied TabPalette and the cap at 255.
          const int attendu = v >= 1 && v <= objets ? std::min<int>(classes(v), 255) : 255;
          differents += uint8_t(donnees[qsizetype(y) * c.w + x]) != attendu;
        } else {
          const Pixel24 a = affichee(x, y);
          const qsizetype o = (qsizetype(y) * c.w + x) * 3;
          differents += uint8_t(donnees[o]) != a.r || uint8_t(donnees[o + 1]) != a.g || uint8_t(donnees[o + 2]) != a.b;
        }
      }
    EXPECT_EQ(differents, 0);
    if (palette) {
      // The colour map as libtiff lists it.
      for (int i : {0, 1, 128, 255}) {
        const Pixel24 l = legende(i);
        // tiffinfo lists each map entry as its index right-aligned in 8 columns, then the three
        // 16-bit values in 5 columns each.
        EXPECT_TRUE(info.contains(QString("%1: %2 %3 %4\n")
                                      .arg(i, 8)
                                      .arg(l.r * 257, 5)
                                      .arg(l.g * 257, 5)
                                      .arg(l.b * 257, 5)))
            << i;
      }
    }
    const QString dump = Sortie(*tiffdump, {p});
    EXPECT_TRUE(dump.contains("Magic: 0x4949 <little-endian>"));
    EXPECT_TRUE(dump.contains(palette ? "StripOffsets (273) LONG (4) 1<1706>" : "StripOffsets (273) LONG (4) 1<164>"));
    EXPECT_TRUE(dump.contains(palette ? "Colormap (320) SHORT (3) 768<" : "BitsPerSample (258) SHORT (3) 3<8 8 8>"));

    // The own reader.
    Xmax = Ymax = 0;
    for (int i = 0; i <= 255; ++i) PaletteLegende(i) = Pixel24{0, 0, 0};
    // A palette file is reported as kTiffGris and an RGB file as kTiffRVB.
    EXPECT_EQ(LectureFormatTIFF(p), palette ? kTiffGris : kTiffRVB);
    ChargeImageTIFF(p);
    ASSERT_EQ(Xmax, c.w);
    ASSERT_EQ(Ymax, c.h);
    if (palette) {
      EXPECT_TRUE(PaletteLegende == legende);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          const auto v = uint8_t(donnees[qsizetype(y) * c.w + x]);
          // Each palette byte must come back as the index in Carte and as its legend colour in
          // Bitmap_image. differents still holds the earlier count, which is expected to be zero.
          differents += Carte(x, y) != v || !(Bitmap_image(x, y) == legende(v));
        }
    } else {
      EXPECT_TRUE(Bitmap_image == affichee);
    }
    EXPECT_EQ(differents, 0);
  }
}

TEST_F(TiffWriter, AFailedSaveSaysSoAndLeavesNoFile) {
  Images(20, 10);
  // A folder that cannot be written (root may write anywhere: then a folder
  // of the kernel's, where nobody can create files).
  QString ferme = dossier + "/ferme";
  QDir().mkpath(ferme);
  // The owner keeps read and execute but not write.
  QFile::setPermissions(ferme, QFile::ReadOwner | QFile::ExeOwner);
  if (geteuid() == 0) ferme = "/proc/sys";
  struct Case {
    int16_t kind;
    bool anglais;
  };
  // Each kind runs in a different language, so both failure texts are checked.
  for (const Case& c : {Case{kTiffImageRVB, false}, Case{kTiffCarte, true}}) {
    SCOPED_TRACE(c.kind);
    SetAnglais(c.anglais);
    dialogs.shown.clear();
    const QString p = ferme + "/image.tif";
    EXPECT_FALSE(EnregistreImageTIFF(c.kind, p));
    const std::vector<QString> m = Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].startsWith(c.anglais ? "Cannot save image .TIF" : "Impossible d'enregistrer l'image .TIF"));
    EXPECT_EQ(dialogs.shown.back().style, vbCritical);
    // A failure leaves no partial file, and the progress window is closed.
    EXPECT_FALSE(QFileInfo::exists(p));
    EXPECT_FALSE(ProgressWindowState().visible);
  }
  // Gives the owner write access back on the locked folder, which is also locked when root uses
  // /proc/sys instead.
  QFile::setPermissions(dossier + "/ferme", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // No image: nothing to write.
  SetAnglais(false);
  // With zero sizes and reallocated arrays, the save must refuse with the French message and
  // create nothing.
  Xmax = Ymax = 0;
  AlloueTableauxImage();
  dialogs.shown.clear();
  EXPECT_FALSE(EnregistreImageTIFF(kTiffImageRVB, dossier + "/vide.tif"));
  EXPECT_EQ(Messages(), std::vector<QString>{QString::fromUtf8("Pas d'image en mémoire")});
  EXPECT_FALSE(QFileInfo::exists(dossier + "/vide.tif"));
}

// The save commands: a name in capitals is written as TIFF, an existing
// longer file is replaced whole, and the palette file becomes the image's
// name only once written.
TEST_F(TiffWriter, SaveCommandsWriteTiffAndNameThePaletteFileOnSuccess) {
  Images(8, 3);
  CommonDialog cdg;
  const QString p = dossier + "/IMAGE.TIF";
  // A 5000-byte file already exists. The later size of 164 + 72 = 236 shows it was replaced, not
  // overwritten in place.
  ASSERT_TRUE(EcritFichier(p, QByteArray(5000, 'x')));
  dialogs.answerFile(p);
  EnregistrerImage(cdg);
  const QByteArray b = Contenu(p);
  EXPECT_EQ(b.size(), 164 + 8 * 3 * 3);
  EXPECT_EQ(b.left(4), QByteArray("II\x2A\0", 4));
  // The capitalised .TIF name sets ExtImage to "TIF".
  EXPECT_EQ(ExtImage, "TIF");

  QStringList nommes;
  // Records every path passed to the palette-file hook.
  LiensImage().fichierPalette = [&](const QString& chemin) { nommes << chemin; };
  LegendeOK = -1;
  const QString pal = dossier + "/carte.tif";
  dialogs.answerFile(pal);
  EnregistrerImagePalette(cdg);
  // 1706 + 8 * 3 pixel bytes.
  EXPECT_EQ(Contenu(pal).size(), 1706 + 8 * 3);
  EXPECT_EQ(nommes, QStringList{pal});

  dialogs.shown.clear();
  // A folder that does not exist makes the save fail. The hook is not called again, and exactly
  // one failure message is shown.
  dialogs.answerFile(dossier + "/absent/carte.tif");
  EnregistrerImagePalette(cdg);
  EXPECT_EQ(nommes, QStringList{pal});
  EXPECT_EQ(dialogs.countMsg("Impossible d'enregistrer l'image .TIF"), 1);
}
