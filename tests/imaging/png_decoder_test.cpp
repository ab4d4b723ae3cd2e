// PNG files decoded by libpng: the platform reader's colours for every
// colour type and depth, 16-bit samples scaled as Qt converts its 16-bit
// pictures, 16-bit colour pictures with tRNS and 16-bit pictures of more
// than 2^25 pixels, memory short told from damage, damage refused as before.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/child_test.h"
#include "common/memory_limits.h"
#include "common/test_env.h"
#include "imaging/image_file.h"
#include "imaging/images_fixtures.h"
#include "imaging/png_decoder.h"
#include "imaging/png_fixtures.h"
#include "shared/lang.h"

using namespace zel;
using namespace zel::test;

namespace {

class PngDecoder : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dossier = TempDir();
  }
  QString Fichier(const QString& nom, const QByteArray& contenu) {
    const QString p = dossier + QLatin1Char('/') + nom;
    EXPECT_TRUE(EcritFichier(p, contenu));
    return p;
  }
  QString dossier;
};

// A value of 16 bits drawn from a position and a key.
int Bruit(int x, int y, int cle) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(cle + 1) * 83492791u;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return int(h & 0xFFFF);
}

QRgb Pixel(const QImage& img, int x, int y) { return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x]; }

// The platform's reader, which opened PNG files before, as the program
// took its pictures: converted to RGB32 unless decoded as ARGB32.
struct LuParQt {
  QImage image;
  QImage::Format decode = QImage::Format_Invalid;
};
LuParQt LitParQt(const QByteArray& octets) {
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, "png");
  lecteur.setDecideFormatFromContent(false);
  lecteur.setAutoTransform(false);
  LuParQt l;
  l.image = lecteur.read();
  l.decode = l.image.format();
  if (l.decode != QImage::Format_ARGB32) l.image.convertTo(QImage::Format_RGB32);
  return l;
}

// Pixels whose alpha is not 255.
int64_t AlphasNonOpaques(const QImage& img) {
  int64_t n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qAlpha(Pixel(img, x, y)) != 255;
  return n;
}

// The 16-bit value stored for an 8-bit colour c: c x 257 moved by up to
// 128 either way, which still rounds to c.
int Seize(int c, int ecart) { return std::clamp(c * 257 + ecart, 0, 65535); }

}  // namespace

// A 16-bit RGB file whose tRNS names one of its colours opens with every
// pixel the file's colour at 8 bits, interlaced or not, at every width,
// whatever the memory held: in children whose fresh memory is filled with
// 0, 85 and 170. The platform's reader took a picture of 8 bytes a pixel
// for it and had libpng write 6: every pixel after the first was wrong and
// the last quarter of each row was whatever the memory held.
TEST_F(PngDecoder, SixteenBitColourWithTrnsOpensWithItsColoursWhateverTheMemoryHeld) {
  constexpr char kEnfant[] = "ZEL_PNG_MEMOIRE_REMPLIE";
  const QRgb transparente = qRgb(12, 140, 250);
  // Every third pixel is the colour tRNS names, stored as it says.
  auto couleur = [&](int x, int y) {
    if ((x + y) % 3 == 0) return transparente;
    return qRgb((x * 53 + y * 17 + 30) & 0xFF, (x * 29 + y * 71 + 100) & 0xFF, (x * 11 + y * 5 + 200) & 0xFF);
  };
  auto fichier = [&](int largeur, bool entrelace) {
    Png p;
    p.largeur = largeur;
    p.hauteur = 9;
    p.type = 2;
    p.bits = 16;
    p.entrelace = entrelace;
    p.echantillons = [&](int x, int y) -> std::vector<int> {
      const QRgb c = couleur(x, y);
      if (c == transparente) return {Seize(12, 77), Seize(140, 77), Seize(250, 77)};
      const int e = Bruit(x, y, 1) % 257 - 128;
      return {Seize(qRed(c), e), Seize(qGreen(c), -e), Seize(qBlue(c), e / 2)};
    };
    Be16(p.trns, Seize(12, 77));
    Be16(p.trns, Seize(140, 77));
    Be16(p.trns, Seize(250, 77));
    return p.Octets();
  };

  if (qEnvironmentVariableIsSet(kEnfant)) {
    AfficheMemoireFraiche();
    for (bool entrelace : {false, true})
      for (int largeur : {2, 3, 7, 9, 33}) {
        SCOPED_TRACE(testing::Message() << largeur << (entrelace ? " interlaced" : ""));
        const PictureLue lue = LitPicture(Fichier("seize.png", fichier(largeur, entrelace)));
        ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
        ASSERT_EQ(lue.image.size(), QSize(largeur, 9));
        for (int y = 0; y < 9; ++y)
          for (int x = 0; x < largeur; ++x)
            ASSERT_EQ(Pixel(lue.image, x, y) & 0xFFFFFF, couleur(x, y) & 0xFFFFFF) << x << "," << y;
      }
    return;
  }

  RejoueSousMemoiresRemplies(kEnfant, "ZEL pixels ");
}

namespace {

// Samples at a depth, every `pas`-th pixel (by x + 2y) the given ones.
std::function<std::vector<int>(int, int)> Echantillons(int canaux, int bits, int cle, std::vector<int> impose = {},
                                                       int pas = 4) {
  return [=](int x, int y) {
    if (!impose.empty() && (x + 2 * y) % pas == 0) return impose;
    std::vector<int> v;
    for (int c = 0; c < canaux; ++c) v.push_back(Bruit(x, y, cle * 8 + c) & ((1 << bits) - 1));
    return v;
  };
}

QByteArray Palette(int entrees, int cle) {
  QByteArray p;
  for (int i = 0; i < entrees * 3; ++i) p.append(char(Bruit(i, entrees, cle) & 0xFF));
  return p;
}

QByteArray Octets(std::initializer_list<int> v) {
  QByteArray b;
  for (int x : v) b.append(char(x));
  return b;
}

// A file whose zlib header declares a window of 256 bytes while its data
// reaches 1202 bytes back: every row repeats the one two above it.
QByteArray FenetreTropCourte() {
  Png p;
  p.largeur = 200;
  p.hauteur = 12;
  p.echantillons = [](int x, int y) { return std::vector<int>{Bruit(x, y % 2, 5) & 0xFF, x & 0xFF, (x * x) & 0xFF}; };
  QByteArray z = Zlib(p.Lignes());
  const int cmf = 0x08;  // deflate, window of 256 bytes
  int flg = uchar(z[1]) & 0xE0;
  flg |= (31 - (cmf * 256 + flg) % 31) % 31;
  z[0] = char(cmf);
  z[1] = char(flg);
  // zlib itself, held to the header's window and giving out a row at a
  // time (as to libpng), refuses it.
  QByteArray ligne(601, '\0');
  z_stream flux{};
  EXPECT_EQ(inflateInit2(&flux, 0), Z_OK);
  flux.next_in = reinterpret_cast<Bytef*>(z.data());
  flux.avail_in = uInt(z.size());
  int etat = Z_OK;
  while (etat == Z_OK) {
    flux.next_out = reinterpret_cast<Bytef*>(ligne.data());
    flux.avail_out = uInt(ligne.size());
    etat = inflate(&flux, Z_NO_FLUSH);
  }
  EXPECT_EQ(etat, Z_DATA_ERROR);
  inflateEnd(&flux);
  return p.Octets(z);
}

}  // namespace

// Every PNG the platform's reader opened soundly opens with its pixels: the
// same colours, ARGB32 where it decoded ARGB32 (8-bit colours with alpha
// or tRNS, alpha kept) and RGB32 elsewhere, with an alpha of 255 as the
// format says, and the same resolution. Each colour type and depth, plain
// and interlaced, at several sizes, with and without tRNS; palettes of
// every length, with indexes beyond them; tRNS where it is not allowed,
// too long or beyond the depth; ancillary chunks; image data laid out
// oddly. Left out: 16-bit colour pictures with tRNS, which it scrambled.
TEST_F(PngDecoder, EveryPngThatOpensHasThePlatformReadersPixels) {
  struct Cas {
    std::string nom;
    QByteArray octets;
  };
  std::vector<Cas> cas;
  struct Genre {
    int type, bits;
  };
  const Genre genres[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  const QSize tailles[] = {{1, 1}, {2, 9}, {3, 5}, {7, 9}, {9, 3}, {33, 17}};
  int cle = 0;
  for (const Genre& g : genres)
    for (bool entrelace : {false, true})
      for (const QSize& t : tailles) {
        ++cle;
        const std::string nom = "type " + std::to_string(g.type) + ", " + std::to_string(g.bits) + " bits, " +
                                std::to_string(t.width()) + "x" + std::to_string(t.height()) +
                                (entrelace ? ", interlaced" : "");
        Png p;
        p.largeur = t.width();
        p.hauteur = t.height();
        p.type = g.type;
        p.bits = g.bits;
        p.entrelace = entrelace;
        p.echantillons = Echantillons(CanauxPng(g.type), g.bits, cle);
        if (g.type == 3) p.palette = Palette(1 << g.bits, cle);
        cas.push_back({nom, p.Octets()});
        const int masque = (1 << g.bits) - 1;
        if (g.type == 0) {
          const int gris = Bruit(1, 1, cle) & masque;
          p.echantillons = Echantillons(1, g.bits, cle, {gris});
          p.trns.clear();
          Be16(p.trns, gris);
        } else if (g.type == 2 && g.bits == 8) {
          const std::vector<int> c = {Bruit(1, 1, cle) & 0xFF, Bruit(2, 1, cle) & 0xFF, Bruit(3, 1, cle) & 0xFF};
          p.echantillons = Echantillons(3, 8, cle, c);
          for (int v : c) Be16(p.trns, v);
        } else if (g.type == 3) {
          p.trns = Palette(1 << g.bits, cle + 1000).left(qMax(1, (1 << g.bits) / 2));
        } else {
          continue;
        }
        cas.push_back({nom + ", tRNS", p.Octets()});
      }

  auto gris = [](int bits, int trns) {
    Png p;
    p.largeur = 17;
    p.hauteur = 5;
    p.type = 0;
    p.bits = bits;
    p.echantillons = [bits](int x, int y) { return std::vector<int>{(x * 5 + y) & ((1 << bits) - 1)}; };
    Be16(p.trns, trns);
    return p.Octets();
  };
  // The grey level tRNS names shows black, but at 1 bit or beyond the depth.
  for (int bits : {1, 2, 4, 8})
    for (int trns : {0, 1, (1 << bits) - 1, 1 << bits, 300})
      cas.push_back({"grey " + std::to_string(bits) + " bits, tRNS " + std::to_string(trns), gris(bits, trns)});
  cas.push_back({"grey 16 bits, tRNS 65535", gris(16, 65535)});

  auto palette = [](int bits, int entrees, const QByteArray& trns = QByteArray()) {
    Png p;
    p.largeur = 19;
    p.hauteur = 5;
    p.type = 3;
    p.bits = bits;
    // Every index of the depth.
    p.echantillons = [bits](int x, int y) { return std::vector<int>{(x * 7 + y * 3) & ((1 << bits) - 1)}; };
    p.palette = Palette(entrees, entrees + bits);
    p.trns = trns;
    return p.Octets();
  };
  // Indexes beyond the palette take entry 0's colour; at 1 bit, index 1 of
  // a palette of one colour is white. A palette longer than the depth
  // allows is cut, a tRNS longer than the palette ignored.
  cas.push_back({"palette of 1 at 1 bit", palette(1, 1)});
  cas.push_back({"palette of 1 at 1 bit, tRNS", palette(1, 1, Octets({0}))});
  cas.push_back({"palette of 1 at 2 bits", palette(2, 1)});
  cas.push_back({"palette of 3 at 2 bits", palette(2, 3)});
  cas.push_back({"palette of 5 at 4 bits, tRNS of 2", palette(4, 5, Octets({0, 128}))});
  cas.push_back({"palette of 10 at 8 bits", palette(8, 10)});
  cas.push_back({"palette of 20 at 4 bits", palette(4, 20)});
  cas.push_back({"palette of 3 at 2 bits, tRNS of 4", palette(2, 3, Octets({0, 1, 2, 3}))});
  cas.push_back({"palette of 256 at 8 bits, tRNS of 256", palette(8, 256, Palette(86, 9).left(256))});

  // tRNS where it is not allowed or of the wrong length, and a palette
  // in a picture of colours: all ignored.
  for (int type : {4, 6})
    for (int bits : {8, 16}) {
      Png p;
      p.largeur = 9;
      p.hauteur = 4;
      p.type = type;
      p.bits = bits;
      p.echantillons = Echantillons(CanauxPng(type), bits, type * bits);
      p.trns = QByteArray(type == 4 ? 2 : 6, '\0');
      cas.push_back({"type " + std::to_string(type) + ", " + std::to_string(bits) + " bits, tRNS", p.Octets()});
    }
  Png rvb;
  rvb.largeur = 13;
  rvb.hauteur = 7;
  rvb.echantillons = Echantillons(3, 8, 77, {40, 50, 60});
  Png p = rvb;
  p.trns = QByteArray(4, '\0');
  cas.push_back({"RGB, tRNS of 4 bytes", p.Octets()});
  p = rvb;
  p.trns = Octets({0, 40, 0, 50, 1, 60});
  cas.push_back({"RGB, tRNS beyond 8 bits", p.Octets()});
  p = rvb;
  p.palette = Palette(10, 3);
  cas.push_back({"RGB with a palette", p.Octets()});

  // Ancillary chunks that change no pixel.
  const std::vector<std::pair<std::string, std::vector<std::pair<const char*, QByteArray>>>> annexes = {
      {"gAMA", {{"gAMA", Octets({0, 0, 0xB1, 0x8F})}}},
      {"sBIT", {{"sBIT", Octets({5, 6, 5})}}},
      {"sRGB", {{"sRGB", Octets({0})}}},
      {"cHRM", {{"cHRM", QByteArray(32, '\x10')}}},
      {"iCCP that is no profile", {{"iCCP", QByteArray("profil\0\0", 8) + Zlib("not a profile")}}},
      {"bKGD", {{"bKGD", Octets({0, 255, 0, 0, 0, 0})}}},
      {"text", {{"tEXt", QByteArray("Title\0Grains", 12)}, {"zTXt", QByteArray("Note\0\0", 6) + Zlib("zipped")}}},
      {"an unknown ancillary chunk", {{"zzZz", "whatever"}}},
      {"pHYs in metres", {{"pHYs", Octets({0, 0, 0x2E, 0x23, 0, 0, 0x17, 0x12, 1})}}},
      {"pHYs in no unit", {{"pHYs", Octets({0, 0, 0x2E, 0x23, 0, 0, 0x17, 0x12, 0})}}},
      {"pHYs of width 0", {{"pHYs", Octets({0, 0, 0, 0, 0, 0, 0x17, 0x12, 1})}}},
  };
  for (const auto& [nom, blocs] : annexes) {
    p = rvb;
    p.blocs = blocs;
    cas.push_back({"RGB with " + nom, p.Octets()});
  }
  p = rvb;
  p.blocs = {{"gAMA", Octets({0, 0, 0xB1, 0x8F})}, {"bKGD", Octets({0xEA, 0x60})}};
  p.type = 0;
  p.bits = 16;
  p.echantillons = Echantillons(1, 16, 5, {1000});
  p.trns = Octets({0x03, 0xE8});
  cas.push_back({"grey 16 bits with gAMA, bKGD and tRNS", p.Octets()});

  // Image data laid out oddly: split into chunks of one byte, an empty
  // chunk amid it, a text chunk after it, bytes after the zlib stream,
  // rows beyond the picture, a window shorter than the data reaches.
  const QByteArray z = Zlib(rvb.Lignes());
  QByteArray morceaux;
  for (char c : z) morceaux += BlocPng("IDAT", QByteArray(1, c));
  QByteArray fichier = rvb.Octets();
  const qsizetype idat = fichier.indexOf("IDAT") - 4;
  cas.push_back({"IDAT of one byte each", fichier.left(idat) + morceaux + BlocPng("IEND", QByteArray())});
  cas.push_back({"an empty IDAT amid the data", fichier.left(idat) + BlocPng("IDAT", z.left(9)) + BlocPng("IDAT", QByteArray()) +
                                                    BlocPng("IDAT", z.mid(9)) + BlocPng("IEND", QByteArray())});
  cas.push_back({"text after IDAT", rvb.Octets(QByteArray(), BlocPng("tEXt", QByteArray("a\0b", 3)))});
  cas.push_back({"bytes after the zlib stream", rvb.Octets(z + "extra")});
  cas.push_back({"rows beyond the picture", rvb.Octets(Zlib(rvb.Lignes() + rvb.Lignes().left(80)))});
  cas.push_back({"zlib window shorter than the data reaches", FenetreTropCourte()});

  // The platform's decoder logs the warnings of libpng; the program shows none.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.info=false"));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = LitPicture(Fichier("p.png", c.octets));
    const LuParQt qt = LitParQt(c.octets);
    ASSERT_FALSE(qt.image.isNull());
    ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    EXPECT_TRUE(lue.avertissement.isEmpty());
    ASSERT_EQ(lue.image.size(), qt.image.size());
    EXPECT_EQ(PixelsDifferents(lue.image, qt.image), 0);
    if (qt.decode == QImage::Format_ARGB32) {
      EXPECT_EQ(lue.image.format(), QImage::Format_ARGB32);
      EXPECT_EQ(lue.image, qt.image);
    } else {
      EXPECT_EQ(lue.image.format(), QImage::Format_RGB32);
      EXPECT_EQ(AlphasNonOpaques(lue.image), 0);
    }
    EXPECT_EQ(lue.image.dotsPerMeterX(), qt.image.dotsPerMeterX());
    EXPECT_EQ(lue.image.dotsPerMeterY(), qt.image.dotsPerMeterY());
  }
  QLoggingCategory::setFilterRules(QString());
}

// 16-bit samples become 8-bit ones exactly as Qt converts its 16-bit
// pictures (Grayscale16, RGBX64, RGBA64) to RGB32, over every value of
// every channel: alpha and tRNS change no colour.
TEST_F(PngDecoder, SixteenBitSamplesAreScaledAsQtConvertsItsSixteenBitPictures) {
  // Channel c of pixel v (0 to 65535) and its alpha.
  auto canal = [](int v, int c) { return c == 0 ? v : c == 1 ? 65535 - v : (v * 7919 + c) & 0xFFFF; };
  auto alpha = [](int v) { return int(uint32_t(v) * 40503u & 0xFFFF); };
  struct Cas {
    const char* nom;
    int type;
    QByteArray trns;
    QImage::Format format;
  };
  const Cas cas[] = {
      {"grey", 0, QByteArray(), QImage::Format_Grayscale16},
      {"grey, tRNS", 0, Octets({0x03, 0xE8}), QImage::Format_RGBA64},
      {"grey and alpha", 4, QByteArray(), QImage::Format_RGBA64},
      {"RGB", 2, QByteArray(), QImage::Format_RGBX64},
      {"RGB, tRNS", 2, Octets({0x03, 0xE8, 0xFC, 0x17, 0xD5, 0x9A}), QImage::Format_RGBA64},
      {"RGBA", 6, QByteArray(), QImage::Format_RGBA64},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const bool gris = c.type == 0 || c.type == 4;
    // 256 x 256 pixels, pixel v at (v % 256, v / 256); Qt's picture of the
    // same samples, transparent where tRNS says.
    QImage qt(256, 256, c.format);
    for (int v = 0; v < 65536; ++v) {
      auto* q = reinterpret_cast<quint16*>(qt.scanLine(v / 256));
      if (c.format == QImage::Format_Grayscale16) {
        q[v % 256] = quint16(v);
        continue;
      }
      quint16* s = q + 4 * (v % 256);
      for (int k = 0; k < 3; ++k) s[k] = quint16(canal(v, gris ? 0 : k));
      s[3] = quint16(c.type == 4 || c.type == 6 ? alpha(v) : 65535);
      // Pixel 1000 is the one tRNS names.
      if (!c.trns.isEmpty() && v == 1000) s[3] = 0;
    }
    Png p;
    p.largeur = p.hauteur = 256;
    p.type = c.type;
    p.bits = 16;
    p.trns = c.trns;
    p.echantillons = [&](int x, int y) {
      const int v = y * 256 + x;
      std::vector<int> e;
      for (int k = 0; k < (gris ? 1 : 3); ++k) e.push_back(canal(v, k));
      if (c.type == 4 || c.type == 6) e.push_back(alpha(v));
      return e;
    };
    const DecodageImage j = DecodePNG(p.Octets());
    ASSERT_EQ(j.raison, RefusImage::Aucun);
    ASSERT_EQ(j.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(j.image, qt.convertToFormat(QImage::Format_RGB32));
  }
}

// A 16-bit RGBA file of 8192 x 4097 pixels, just over 2^25, opens: the
// platform's reader refused its own picture of 8 bytes a pixel (256 MB and
// more) and the file was called damaged.
TEST_F(PngDecoder, ASixteenBitPictureOfMoreThanTwoToThe25PixelsOpens) {
  constexpr int kLargeur = 8192, kHauteur = 4097;
  // Each row: red x % 256, green x / 32 % 256, blue 64, alpha anything.
  QByteArray ligne;
  std::vector<QRgb> attendue;
  for (int x = 0; x < kLargeur; ++x) {
    Be16(ligne, (x & 0xFF) * 257);
    Be16(ligne, (x >> 5 & 0xFF) * 257);
    Be16(ligne, 64 * 257);
    Be16(ligne, x * 3);
    attendue.push_back(qRgb(x & 0xFF, x >> 5 & 0xFF, 64));
  }
  const PictureLue lue = LitPicture(Fichier("grande.png", PngLignesConstantes(kLargeur, kHauteur, 16, 6, ligne)));
  ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
  ASSERT_EQ(lue.image.size(), QSize(kLargeur, kHauteur));
  ASSERT_EQ(lue.image.format(), QImage::Format_RGB32);
  for (int y = 0; y < kHauteur; ++y)
    ASSERT_EQ(std::memcmp(lue.image.constScanLine(y), attendue.data(), kLargeur * 4), 0) << y;
}

// Memory short inside the decoder refuses the file as memory short, with
// its size, and the process goes on: in a child whose address space may
// then grow by a margin at most (the allocator returning no memory, as the
// program's does), for the picture of an 8-bit RGB file of 8192 x 4096
// (128 MB), and for libpng's own rows of a 16-bit RGBA file of 4000000 x 2
// (32 MB each). Both open where memory is there.
TEST_F(PngDecoder, MemoryShortInsideTheDecoderIsMemoryShort) {
  constexpr char kEnfant[] = "ZEL_PNG_MEMOIRE_COURTE";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    AttendReussite(RejoueAvecVariables(
        {{QString::fromLatin1(kEnfant), QStringLiteral("1")}, OptionsAsan(QStringLiteral("allocator_may_return_null=1"))}));
    return;
  }

  // In the child.
  struct Cas {
    const char* nom;
    QString chemin;
    int megaOctets;
    QRgb couleur;
    const char* message;
  };
  const Cas cas[] = {
      {"picture", Fichier("image.png", PngLignesConstantes(8192, 4096, 8, 2, QByteArray(8192 * 3, '\x5A'))), 64, 0x5A5A5A,
       "Impossible de charger l'image PNG : mémoire insuffisante (8192 x 4096)"},
      {"decoder's rows", Fichier("lignes.png", PngLignesConstantes(4000000, 2, 16, 6, QByteArray(32000000, '\x33'))), 16, 0x333333,
       "Impossible de charger l'image PNG : mémoire insuffisante (4000000 x 2)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = LitPicture(c.chemin);
    EXPECT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    ASSERT_FALSE(lue.image.isNull());
    EXPECT_EQ(Pixel(lue.image, lue.image.width() - 1, 1) & 0xFFFFFF, c.couleur);
  }
  SetAnglais(false);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(LimiteEspaceAdresses(size_t(c.megaOctets) << 20));
    const PictureLue lue = LitPicture(c.chemin);
    EXPECT_EQ(lue.raison, RefusImage::Memoire);
    EXPECT_TRUE(lue.image.isNull());
    EXPECT_EQ(lue.message, QString::fromUtf8(c.message));
  }
}

// Files whose data the decoder cannot read keep the refusal the platform's
// reader gave them: damaged, without detail.
TEST_F(PngDecoder, DamagedFilesAreRefusedAsBefore) {
  Png rvb;
  rvb.largeur = 13;
  rvb.hauteur = 7;
  rvb.echantillons = Echantillons(3, 8, 3);
  const QByteArray lignes = rvb.Lignes();
  const QByteArray z = Zlib(lignes);
  Png sansPalette = rvb;
  sansPalette.type = 3;
  sansPalette.echantillons = Echantillons(1, 8, 4);
  Png palette = sansPalette;
  palette.palette = Palette(256, 2);
  QByteArray filtre = lignes;
  filtre[3 * (13 * 3 + 1)] = 5;  // the filter byte of the fourth row
  QByteArray bruit = z.left(2);
  for (int i = 2; i < z.size(); ++i) bruit.append(char(Bruit(i, 0, 9)));
  auto entete = [&](int bits, int type, int compression, int filtrage, int entrelacement) {
    QByteArray f = rvb.Octets();
    f[24] = char(bits);
    f[25] = char(type);
    f[26] = char(compression);
    f[27] = char(filtrage);
    f[28] = char(entrelacement);
    return f.left(8) + BlocPng("IHDR", f.mid(16, 13)) + f.mid(33);
  };
  auto avecBlocs = [&](Png p, std::vector<std::pair<const char*, QByteArray>> blocs) {
    p.blocs = std::move(blocs);
    return p.Octets();
  };
  QByteArray fenetre = z;
  fenetre[0] = char(0x88);  // a window of 64 KB, beyond what zlib takes
  fenetre[1] = char((fenetre[1] & 0xE0) | (31 - (0x88 * 256 + (fenetre[1] & 0xE0)) % 31) % 31);
  struct Cas {
    const char* nom;
    QByteArray octets;
  };
  const Cas cas[] = {
      {"IDAT halved", rvb.Octets(z.left(z.size() / 2))},
      {"IDAT without its Adler-32", rvb.Octets(z.chopped(4))},
      {"Adler-32 wrong", rvb.Octets(z.chopped(4) + QByteArray(4, '\0'))},
      {"IDAT empty", rvb.Octets(QByteArray(""))},
      {"no IDAT", SignaturePng() + EntetePng(13, 7, 8, 2) + BlocPng("IEND", QByteArray())},
      {"zlib data of noise", rvb.Octets(bruit)},
      {"zlib header check wrong", rvb.Octets(z.left(1) + QByteArray(1, '\0') + z.mid(2))},
      {"zlib window beyond 32 KB", rvb.Octets(fenetre)},
      {"filter byte 5", rvb.Octets(Zlib(filtre))},
      {"a row missing", rvb.Octets(Zlib(lignes.chopped(13 * 3 + 1)))},
      {"an unknown critical chunk", avecBlocs(rvb, {{"ZZZZ", "x"}})},
      {"an unknown critical chunk after IDAT", rvb.Octets(QByteArray(), BlocPng("ZZZZ", "x"))},
      {"a second IHDR", avecBlocs(rvb, {{"IHDR", QByteArray(13, '\1')}})},
      {"palette picture without PLTE", sansPalette.Octets()},
      {"PLTE of 300 entries", avecBlocs(sansPalette, {{"PLTE", Palette(300, 1)}})},
      {"PLTE of 31 bytes", avecBlocs(sansPalette, {{"PLTE", Palette(11, 1).left(31)}})},
      {"two PLTE", avecBlocs(palette, {{"PLTE", Palette(4, 1)}})},
      {"16-bit palette", entete(16, 3, 0, 0, 0)},
      {"4-bit RGB", entete(4, 2, 0, 0, 0)},
      {"colour type 5", entete(8, 5, 0, 0, 0)},
      {"compression method 1", entete(8, 2, 1, 0, 0)},
      {"filter method 1", entete(8, 2, 0, 1, 0)},
      {"interlace method 2", entete(8, 2, 0, 0, 2)},
  };
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.info=false"));
  SetAnglais(false);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = LitPicture(Fichier("p.png", c.octets));
    EXPECT_EQ(lue.raison, RefusImage::Endommage);
    EXPECT_EQ(lue.message, QString::fromUtf8("Impossible de charger l'image PNG : fichier endommagé"));
    EXPECT_TRUE(lue.image.isNull());
    // The platform's reader refused it too.
    EXPECT_TRUE(LitParQt(c.octets).image.isNull());
  }
  QLoggingCategory::setFilterRules(QString());
}

// The decoder alone, on files no check has seen: one cut short anywhere is
// damage, read no further than its end; a size beyond the pixel limit is
// refused as too large with its detail, before any of its picture's memory
// is asked: in a child whose address space may grow by 128 MB at most,
// where asking for such a picture would be memory short.
TEST_F(PngDecoder, TheDecoderAloneStopsAtTheEndAndAtThePixelLimit) {
  constexpr char kEnfant[] = "ZEL_PNG_TROP_GRANDE";
  Png p;
  p.largeur = 33;
  p.hauteur = 9;
  p.type = 6;
  p.bits = 16;
  p.entrelace = true;
  p.echantillons = Echantillons(4, 16, 8);
  const QByteArray entier = p.Octets();
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    ASSERT_EQ(DecodePNG(entier).raison, RefusImage::Aucun);
    for (qsizetype n = 0; n < entier.size() - 12; n += 7) {
      SCOPED_TRACE(n);
      // A copy of its own, so that a read past its end is seen.
      const QByteArray coupe(entier.constData(), n);
      const DecodageImage j = DecodePNG(coupe);
      EXPECT_EQ(j.raison, RefusImage::Endommage);
      EXPECT_TRUE(j.image.isNull());
    }
    AttendReussite(RejoueAvecVariables({{QString::fromLatin1(kEnfant), QStringLiteral("1")},
                                        OptionsAsan(QStringLiteral("allocator_may_return_null=1:detect_leaks=0"))}));
    return;
  }

  // In the child: 8-bit RGB files of these sizes, the rows of the file
  // above after them.
  struct Cas {
    uint32_t largeur, hauteur;
    const char* motif;
  };
  const Cas cas[] = {
      {8192, 8193, "8192 x 8193 pixels, 67108864 pixels at most"},
      {8193, 65536, "8193 x 65536 pixels, 67108864 pixels at most"},
      {100000, 100000, "100000 x 100000 pixels, 67108864 pixels at most"},
  };
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 20));
  SetAnglais(true);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.motif);
    const QByteArray grand =
        SignaturePng() + EntetePng(c.largeur, c.hauteur, 8, 2) + entier.mid(entier.indexOf("IDAT") - 4);
    const DecodageImage j = DecodePNG(grand);
    EXPECT_EQ(j.raison, RefusImage::TropGrande);
    EXPECT_EQ(j.motif, c.motif);
    EXPECT_EQ(j.largeur, c.largeur);
    EXPECT_EQ(j.hauteur, c.hauteur);
    EXPECT_TRUE(j.image.isNull());
  }
  SetAnglais(false);
}
