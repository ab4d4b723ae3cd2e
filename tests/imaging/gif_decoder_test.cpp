// GIF files through the image open: the screen outside the first frame
// takes its background whatever the memory held, every GIF that opens has
// the pixels the platform's reader gave it, memory short is named as
// memory, and damage keeps its refusal.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gif_lib.h>

#include "common/child_test.h"
#include "common/memory_limits.h"
#include "common/test_env.h"
#include "imaging/gif_decoder.h"
#include "imaging/gif_fixtures.h"
#include "imaging/image_file.h"
#include "shared/lang.h"

using namespace zel;
using namespace zel::test;

namespace {

class GifDecoder : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dossier = TempDir();
  }
  PictureLue Ouvre(const QByteArray& gif) {
    const QString p = dossier + "/image.gif";
    EXPECT_TRUE(EcritFichier(p, gif));
    return LitPicture(p);
  }
  QString dossier;
};

QByteArray Empreinte(const QImage& image) {
  QCryptographicHash h(QCryptographicHash::Md5);
  for (int y = 0; y < image.height(); ++y)
    h.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4));
  return h.result().toHex();
}

std::vector<Pixel24> Couleurs(int n, int graine) {
  std::vector<Pixel24> t(size_t(n), Pixel24{});
  for (int i = 0; i < n; ++i)
    t[size_t(i)] = Pixel24{uint8_t(graine + 37 * i), uint8_t(251 - graine - 23 * i), uint8_t(70 + graine + 59 * i)};
  return t;
}

// The platform's reader's picture of a GIF.
QImage LuParLaPlateforme(QByteArray gif) {
  QBuffer tampon(&gif);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, "gif");
  return lecteur.read();
}

// A picture with the size, the format and every pixel, alpha included, of
// the platform's.
void AttendPixelsDeLaPlateforme(const QImage& image, const QImage& plateforme) {
  ASSERT_FALSE(plateforme.isNull());
  ASSERT_EQ(image.size(), plateforme.size());
  EXPECT_EQ(image.format(), plateforme.format());
  for (int y = 0; y < plateforme.height(); ++y)
    for (int x = 0; x < plateforme.width(); ++x)
      ASSERT_EQ(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x],
                reinterpret_cast<const QRgb*>(plateforme.constScanLine(y))[x])
          << x << "," << y;
}

// Codes at the widths listed.
struct CodeLarge {
  int code, largeur;
};
QByteArray Codes(std::initializer_list<CodeLarge> codes) {
  EcritureCodes e;
  for (const CodeLarge& c : codes) e(c.code, c.largeur);
  return e.fin();
}

// A GIF of one frame covering a screen of l x h, the two colours of
// DeuxCouleurs() in its global table, whose codes from 1 bit are these
// sub-blocks.
std::vector<Pixel24> DeuxCouleurs() { return {Pixel24{250, 20, 40}, Pixel24{10, 90, 230}}; }
QByteArray GifUnBit(int l, int h, const QByteArray& sousBlocs) {
  EcranGif e;
  e.largeur = l;
  e.hauteur = h;
  e.tableGlobale = DeuxCouleurs();
  QByteArray b = Gif(e, {}).chopped(1) + char(0x2C);
  for (int v : {0, 0, l, h}) Le16(b, v);
  return b + '\0' + char(1) + sousBlocs + ';';
}

// The indexes giflib's own reading gives a GIF's first frame, from its top
// row down; none when it fails.
std::vector<uint8_t> IndexesParGiflib(QByteArray gif) {
  struct Lecture {
    QByteArray octets;
    qsizetype pos = 0;
  } lecture{gif};
  auto lit = [](GifFileType* f, GifByteType* dest, int n) {
    auto& l = *static_cast<Lecture*>(f->UserData);
    const int k = int(std::min<qsizetype>(n, l.octets.size() - l.pos));
    std::memcpy(dest, l.octets.constData() + l.pos, size_t(k));
    l.pos += k;
    return k;
  };
  int erreur = 0;
  GifFileType* f = DGifOpen(&lecture, lit, &erreur);
  if (!f) return {};
  std::vector<uint8_t> indexes;
  if (DGifSlurp(f) == GIF_OK && f->ImageCount > 0) {
    const SavedImage& image = f->SavedImages[0];
    indexes.assign(image.RasterBits, image.RasterBits + size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height));
  }
  DGifCloseFile(f, &erreur);
  return indexes;
}

}  // namespace

// A first frame inside the screen, with a colour table of its own or a
// transparent index, with or without a global table: outside it the
// global table's background colour (black without one), transparent where
// the frame names a transparent index, and inside it the frame's colours,
// the same in children whose fresh memory is filled with 0, 85 and 170.
// The platform's reader took the background from the frame's table before
// reading it (memory), or the transparent entry's colour.
TEST_F(GifDecoder, TheScreenOutsideTheFirstFrameIsItsBackgroundWhateverTheMemoryHeld) {
  constexpr char kEnfant[] = "ZEL_MEMOIRE_REMPLIE";
  // The background (index 3) is neither black nor a fill byte's grey, nor
  // the colour of index 3 or of the transparent index 5 in either table.
  const Pixel24 fond{200, 40, 90};
  std::vector<Pixel24> globale = Couleurs(8, 10), locale = Couleurs(8, 140);
  globale[3] = fond;
  auto index = [](int x, int y) { return uint8_t((x + 3 * y) % 8); };
  struct Cas {
    const char* nom;
    bool tableGlobale, tableLocale, entrelacee;
    int transparent;
  };
  const Cas cas[] = {
      {"global table, a table of its own", true, true, false, -1},
      {"global table, a table of its own, interlaced", true, true, true, -1},
      {"global table, a transparent index", true, false, false, 5},
      {"global table, a table of its own and a transparent index", true, true, false, 5},
      {"no global table, a table of its own and a transparent index", false, true, false, 5},
      {"no global table, a table of its own", false, true, false, -1},
      {"global table alone", true, false, false, -1},
  };
  constexpr int kL = 24, kH = 16, kX = 7, kY = 5, kW = 10, kHImage = 6;
  auto fichier = [&](const Cas& c) {
    EcranGif ecran;
    ecran.largeur = kL;
    ecran.hauteur = kH;
    ecran.fond = 3;
    ecran.bitsSansTable = 7;
    if (c.tableGlobale) ecran.tableGlobale = globale;
    ImageGif image;
    image.gauche = kX;
    image.haut = kY;
    image.largeur = kW;
    image.hauteur = kHImage;
    image.index = index;
    image.entrelacee = c.entrelacee;
    if (c.tableLocale) image.tableLocale = locale;
    if (c.transparent >= 0) image.avant = ControleGif(c.transparent);
    return Gif(ecran, {image});
  };
  auto attendu = [&](const Cas& c, int x, int y) {
    QRgb v = qRgb(0, 0, 0);
    if (x >= kX && x < kX + kW && y >= kY && y < kY + kHImage) {
      const int i = index(x - kX, y - kY);
      v = EnRgb((c.tableLocale ? locale : globale)[size_t(i)]);
      if (i == c.transparent) v &= 0xFFFFFF;
    } else {
      if (c.tableGlobale) v = EnRgb(fond);
      if (c.transparent >= 0) v &= 0xFFFFFF;
    }
    return v;
  };

  if (qEnvironmentVariableIsSet(kEnfant)) {
    AfficheMemoireFraiche();
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      const PictureLue lue = Ouvre(fichier(c));
      ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
      ASSERT_EQ(lue.image.size(), QSize(kL, kH));
      EXPECT_EQ(lue.image.format(), c.transparent >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kL; ++x) ASSERT_EQ(lue.image.pixel(x, y), attendu(c, x, y)) << x << "," << y;
      std::printf("ZEL pixels %s %s\n", c.nom, Empreinte(lue.image).constData());
    }
    return;
  }

  EXPECT_EQ(RejoueSousMemoiresRemplies(kEnfant, "ZEL pixels ").size(), qsizetype(std::size(cas)));
}

// Every GIF that opens has the pixels and the format the platform's own
// reader gives it (which opened them before), wherever its result did not
// depend on memory: frames anywhere on the screen or off it, interlaced
// frames of every small height and cut by the screen's bottom, indexes
// past the colour table, no table at all, transparent indexes, graphic
// control extensions of every length (the reader filled a short one from
// the bytes it had read before), extensions and frames after the first,
// codes past the frame's pixels, codes from every minimum size (1 bit to
// 8), full code tables cleared or kept.
TEST_F(GifDecoder, EveryGifThatOpensHasThePlatformReadersPixels) {
  struct Cas {
    std::string nom;
    QByteArray gif;
  };
  std::vector<Cas> cas;
  const std::vector<Pixel24> seize = Couleurs(16, 30), locale = Couleurs(2, 200);
  auto motif = [](int x, int y) { return uint8_t((3 * x + 5 * y) % 16); };
  auto ecran = [&](int l, int h, int fond = 5) {
    EcranGif e;
    e.largeur = l;
    e.hauteur = h;
    e.tableGlobale = seize;
    e.fond = fond;
    return e;
  };
  auto image = [&](int x, int y, int l, int h, bool entrelacee = false) {
    ImageGif i;
    i.gauche = x;
    i.haut = y;
    i.largeur = l;
    i.hauteur = h;
    i.index = motif;
    i.entrelacee = entrelacee;
    return i;
  };
  struct Place {
    const char* nom;
    int x, y, l, h;
  };
  // On a screen of 20 x 14.
  const Place places[] = {
      {"covering the screen", 0, 0, 20, 14},   {"inside", 4, 3, 9, 6},
      {"on the left edge", 0, 3, 9, 6},        {"on the top edge", 4, 0, 9, 6},
      {"on the right edge", 11, 3, 9, 6},      {"on the bottom edge", 4, 8, 9, 6},
      {"past the right edge", 15, 3, 9, 6},    {"past the bottom edge", 4, 11, 9, 6},
      {"past both edges", 15, 11, 9, 6},       {"right of the screen", 20, 3, 4, 4},
      {"far right of the screen", 25, 3, 4, 4}, {"below the screen", 4, 14, 4, 4},
      {"far below the screen", 4, 20, 4, 4},   {"larger than the screen", 0, 0, 26, 19},
      {"far right of the screen, down to its bottom", 25, 10, 4, 4},
      {"one column right, as wide as the screen", 1, 0, 20, 14},
      {"one row down, as high as the screen", 0, 1, 20, 14},
  };
  for (const Place& p : places)
    for (bool entrelacee : {false, true})
      cas.push_back({std::string("frame ") + p.nom + (entrelacee ? ", interlaced" : ""),
                     Gif(ecran(20, 14), {image(p.x, p.y, p.l, p.h, entrelacee)})});
  for (int h = 1; h <= 12; ++h)
    for (int transparent : {-1, 9}) {
      ImageGif i = image(0, 0, 6, h, true);
      i.index = [](int x, int y) { return uint8_t((y + x) % 16); };
      if (transparent >= 0) i.avant = ControleGif(transparent);
      cas.push_back({"interlaced, " + std::to_string(h) + " rows" + (transparent >= 0 ? ", a transparent index" : ""),
                     Gif(ecran(6, h), {i})});
    }
  for (int hauteurEcran : {5, 7, 13})
    for (int haut : {0, 2}) {
      ImageGif i = image(0, haut, 6, 20, true);
      i.index = [](int, int y) { return uint8_t(y % 16); };
      cas.push_back({"interlaced, 20 rows from row " + std::to_string(haut) + " on a screen of " +
                         std::to_string(hauteurEcran),
                     Gif(ecran(6, hauteurEcran, haut ? 5 : 0), {i})});
    }
  // Indexes up to 19 with a table of 16, and 2.
  {
    ImageGif i = image(0, 0, 20, 2);
    i.index = [](int x, int) { return uint8_t(x); };
    cas.push_back({"indexes past the global table", Gif(ecran(20, 2), {i})});
    i.tableLocale = locale;
    cas.push_back({"indexes past the frame's table", Gif(ecran(20, 2), {i})});
    EcranGif sans = ecran(20, 2);
    sans.tableGlobale.clear();
    sans.bitsSansTable = 1;  // 4 entries, though there is no table
    i.tableLocale.clear();
    cas.push_back({"no colour table, covering the screen", Gif(sans, {i})});
    cas.push_back({"no colour table, inside the screen", Gif([&] {
                     EcranGif e = sans;
                     e.hauteur = 5;
                     return e;
                   }(), {image(3, 1, 9, 3)})});
  }
  for (int fond : {15, 16, 40}) cas.push_back({"background index " + std::to_string(fond), Gif(ecran(20, 14, fond), {image(4, 3, 9, 6)})});
  {
    ImageGif i = image(0, 0, 20, 14);
    i.avant = ControleGif(7);
    cas.push_back({"a transparent index, covering the screen", Gif(ecran(20, 14), {i})});
    i.avant = ControleGif(-1);
    cas.push_back({"a graphic control extension without a transparent index", Gif(ecran(20, 14), {i})});
    i.avant = ControleGif(7) + ControleGif(-1);
    cas.push_back({"a transparent index, then none", Gif(ecran(20, 14), {i})});
    i.avant = ControleGif(-1) + ControleGif(7);
    cas.push_back({"no transparent index, then one", Gif(ecran(20, 14), {i})});
  }
  // Four interlaced rows, whose last the reader fills by copies unless the
  // frame has a transparent index: extensions shorter than 4 bytes take
  // what the reader held, the last entry of the global table (its green
  // odd or even) or the bytes of an extension before.
  for (int longueur = 0; longueur <= 5; ++longueur)
    for (bool transparent : {false, true})
      for (int vert : {0x41, 0x42}) {
        EcranGif e = ecran(6, 4);
        e.tableGlobale.back().g = uint8_t(vert);
        ImageGif i = image(0, 0, 6, 4, true);
        i.avant = ControleGif(transparent ? 12 : -1, longueur);
        cas.push_back({"graphic control extension of " + std::to_string(longueur) + " bytes" +
                           (transparent ? ", a transparent index" : "") + ", last green " + std::to_string(vert),
                       Gif(e, {i})});
      }
  const QByteArray netscape("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  const QByteArray netscapeImpair("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x03\x00\x00", 19);
  const QByteArray application("\x21\xFF\x0B" "ABCDEFGHIJK\x01z\x00", 17);
  const QByteArray applicationPaire("\x21\xFF\x0B" "BBCDEFGHIJK\x01z\x00", 17);
  const QByteArray courte("\x21\xFF\x02XY\x00", 6);
  // Its data overwrites the reader's copy of "NETSCAPE" with "NQTSCAPE".
  const QByteArray netscapeQ("\x21\xFF\x0BNETSCAPE2.0\x03xNQ\x00", 19);
  struct Avant {
    const char* nom;
    QByteArray octets;
  };
  const Avant avants[] = {
      {"a Netscape extension, then an empty control extension", netscape + ControleGif(9, 0)},
      {"a Netscape extension of odd loop count, then an empty control extension", netscapeImpair + ControleGif(9, 0)},
      {"an application extension, then an empty control extension", application + ControleGif(9, 0)},
      {"an application extension starting with an even byte, then an empty control extension",
       applicationPaire + ControleGif(9, 0)},
      {"an application extension of 2 bytes, then a control extension of 2", courte + ControleGif(9, 2)},
      // The empty one names no Netscape data: the byte 'c' of the block
      // after it is not taken for the flags.
      {"a Netscape extension, an empty application extension, then an empty control extension",
       netscapeQ + QByteArray("\x21\xFF\x00\x03" "acb\x00", 8) + ControleGif(9, 0)},
      {"a control extension, then one of 2 bytes", ControleGif(13) + ControleGif(9, 2)},
      // An empty first sub-block: the reader skips the sub-blocks after
      // the extension's end as well.
      {"an empty control extension with sub-blocks after it", QByteArray("\x21\xF9\x00\x03" "abc\x00", 8)},
      {"an empty application extension with sub-blocks after it", QByteArray("\x21\xFF\x00\x03" "abc\x00", 8)},
      {"a comment, plain text and an unknown extension",
       QByteArray("\x21\xFE", 2) + SousBlocs("a comment") + QByteArray("\x21\x01", 2) +
           SousBlocs(QByteArray("\0\0\0\0\x08\0\x08\0\x08\x08\x01\x00", 12)) + QByteArray("\x21\x42", 2) + SousBlocs("?")},
  };
  for (const Avant& a : avants) {
    ImageGif i = image(0, 0, 6, 4, true);
    i.avant = a.octets;
    cas.push_back({a.nom, Gif(ecran(6, 4), {i})});
  }
  {
    EcranGif e = ecran(20, 14);
    e.version = "87a";
    ImageGif i = image(0, 0, 20, 14);
    i.avant = ControleGif(4);
    cas.push_back({"GIF87a with a transparent index", Gif(e, {i})});
    // Frames after the first: the first alone is the picture.
    ImageGif deuxieme = image(2, 2, 10, 10);
    deuxieme.index = [](int, int) { return uint8_t(1); };
    deuxieme.avant = ControleGif(1);
    i.avant = ControleGif(-1);
    cas.push_back({"three frames", Gif(ecran(20, 14), {i, deuxieme, image(0, 0, 20, 14)})});
    // Codes past the frame's pixels: the rows past the screen.
    i.enPlus = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8};
    cas.push_back({"codes past the pixels of a frame covering the screen", Gif(ecran(20, 14), {i})});
    ImageGif grande = image(0, 0, 26, 19);
    grande.enPlus = i.enPlus;
    cas.push_back({"codes past the pixels of a frame larger than the screen", Gif(ecran(20, 14), {grande})});
  }
  // Codes from every minimum size, 1 bit to 8: strings, a full table
  // cleared or kept, a frame covering the screen or interlaced inside it.
  for (int tailleMin = 1; tailleMin <= 8; ++tailleMin)
    for (bool differee : {false, true})
      for (bool entrelacee : {false, true}) {
        ImageGif i = entrelacee ? image(5, 3, 96, 80, true) : image(0, 0, 96, 80);
        i.tailleMin = tailleMin;
        i.differee = differee;
        i.index = [tailleMin](int x, int y) {
          return uint8_t(((x / 3) * 7 + (y / 2) * 13 + ((x * y) >> 3)) % (1 << tailleMin));
        };
        EcranGif e = entrelacee ? ecran(104, 90, 1) : ecran(96, 80);
        e.tableGlobale = Couleurs(1 << tailleMin, 60);
        cas.push_back({"codes from " + std::to_string(tailleMin) + (tailleMin == 1 ? " bit" : " bits") +
                           (differee ? ", the full table kept" : "") + (entrelacee ? ", interlaced inside the screen" : ""),
                       Gif(e, {i})});
      }

  QStringList formats;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = Ouvre(c.gif);
    const QImage plateforme = LuParLaPlateforme(c.gif);
    ASSERT_FALSE(plateforme.isNull());
    ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    EXPECT_TRUE(lue.avertissement.isEmpty());
    formats << QString::number(int(lue.image.format()));
    AttendPixelsDeLaPlateforme(lue.image, plateforme);
  }
  // Both formats were seen.
  EXPECT_TRUE(formats.contains(QString::number(int(QImage::Format_RGB32))));
  EXPECT_TRUE(formats.contains(QString::number(int(QImage::Format_ARGB32))));
}

// GIFs whose codes start at 1 bit (two colours), below the format's 2 yet
// written so, open with the pixels and the format the platform's reader
// gave them (which read them), as coders write them: the second code after
// a clear 2 bits wide, since the first adds no entry to the reader's table
// (giflib reads it 3 bits wide, and gives other indexes or none). Strings
// that run to the entry the table is about to hold, codes up to 12 bits
// with the full table cleared or kept, interlaced rows, a frame inside the
// screen, a transparent index, a table of the frame's own; then streams
// written by hand: clear codes anywhere, no end code, sub-blocks after it.
TEST_F(GifDecoder, GifsWhoseCodesStartAt1BitHaveThePlatformReadersPixels) {
  // The 2 x 1 picture's second code is 2 bits wide, its end code 3.
  ASSERT_EQ(CodesLZW({0, 1}, 1), Codes({{2, 2}, {0, 2}, {1, 2}, {3, 3}}));
  const std::vector<Pixel24> deux = Couleurs(2, 90), quatre = Couleurs(4, 10), locale = Couleurs(2, 200);
  auto bruit = std::make_shared<std::vector<uint8_t>>(256 * 256);
  std::mt19937 g(7);
  for (uint8_t& v : *bruit) v = uint8_t(g() & 1);
  struct Cas {
    std::string nom;
    EcranGif ecran;
    ImageGif image;
    int transparent = -1;
  };
  auto cas1 = [&](std::string nom, int l, int h, std::function<uint8_t(int, int)> index) {
    Cas c{std::move(nom), {}, {}};
    c.ecran.largeur = c.image.largeur = l;
    c.ecran.hauteur = c.image.hauteur = h;
    c.ecran.tableGlobale = deux;
    c.image.index = std::move(index);
    c.image.tailleMin = 1;
    return c;
  };
  std::vector<Cas> cas = {
      cas1("2 x 1", 2, 1, [](int x, int) { return uint8_t(x); }),
      cas1("1 x 2", 1, 2, [](int, int y) { return uint8_t(1 - y); }),
      cas1("a row of one index", 9, 1, [](int, int) { return uint8_t(0); }),
      cas1("stripes", 13, 7, [](int x, int y) { return uint8_t((x / 2 + y) % 2); }),
      cas1("noise, the full table cleared", 256, 256, [bruit](int x, int y) { return (*bruit)[size_t(y * 256 + x)]; }),
      cas1("interlaced", 7, 11, [](int x, int y) { return uint8_t((x * y + y / 3) % 2); }),
  };
  cas.push_back(cas.at(4));
  cas.back().nom = "noise, the full table kept";
  cas.back().image.differee = true;
  cas.at(5).image.entrelacee = true;
  // Frames with a transparent index or a table of their own cover the
  // screen: the reader's background for them depended on its memory.
  for (const char* nom : {"a frame inside the screen", "interlaced inside the screen", "a transparent index",
                          "a table of the frame's own"}) {
    Cas c = cas1(nom, 11, 9, [](int x, int y) { return uint8_t((x + 2 * y) % 3 == 0); });
    c.ecran.tableGlobale = quatre;
    c.ecran.fond = 3;
    if (c.nom.find("inside") != std::string::npos) {
      c.ecran.largeur = 20;
      c.ecran.hauteur = 15;
      c.image.gauche = 4;
      c.image.haut = 3;
    }
    c.image.entrelacee = c.nom == "interlaced inside the screen";
    if (c.nom == "a transparent index") {
      c.transparent = 1;
      c.image.avant = ControleGif(1);
    }
    if (c.nom == "a table of the frame's own") c.image.tableLocale = locale;
    cas.push_back(c);
  }
  // The noise fills the code table: kept, the codes differ.
  ASSERT_NE(Gif(cas.at(4).ecran, {cas.at(4).image}), Gif(cas.back().ecran, {cas.back().image}));

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const QByteArray gif = Gif(c.ecran, {c.image});
    const ImageGif& i = c.image;
    std::vector<uint8_t> indexes;
    for (int y = 0; y < i.hauteur; ++y)
      for (int x = 0; x < i.largeur; ++x) indexes.push_back(i.index(x, y));
    EXPECT_NE(IndexesParGiflib(gif), indexes);
    // The platform's reader gives the frame its indexes' colours.
    const QImage plateforme = LuParLaPlateforme(gif);
    ASSERT_FALSE(plateforme.isNull());
    const std::vector<Pixel24>& table = i.tableLocale.empty() ? c.ecran.tableGlobale : i.tableLocale;
    for (int y = 0; y < i.hauteur; ++y)
      for (int x = 0; x < i.largeur; ++x) {
        const uint8_t k = i.index(x, y);
        ASSERT_EQ(plateforme.pixel(i.gauche + x, i.haut + y), EnRgb(table[k]) & (k == c.transparent ? 0xFFFFFF : ~0u))
            << x << "," << y;
      }
    const PictureLue lue = Ouvre(gif);
    ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    EXPECT_TRUE(lue.avertissement.isEmpty());
    AttendPixelsDeLaPlateforme(lue.image, plateforme);
  }

  // Streams written by hand, on a screen of l x 1 (of 63 x 65 for 4095
  // indexes); the platform's reader gives them these indexes.
  struct Flux {
    const char* nom;
    int l;
    QByteArray sousBlocs;
    std::vector<uint8_t> indexes;
  };
  // 4093 literals fill the table, whose last entry (4095) holds the last
  // two: that entry then.
  std::vector<uint8_t> litteraux;
  CodesALaLargeur pleine(1);
  pleine(2);
  for (int i = 0; i < 4093; ++i) {
    litteraux.push_back(uint8_t((i * i / 7) % 2));
    pleine(litteraux.back());
  }
  ASSERT_EQ(pleine.libre, 4096);
  ASSERT_NE(litteraux[4091], litteraux[4092]);
  litteraux.push_back(litteraux[4091]);
  litteraux.push_back(litteraux[4092]);
  pleine(4095)(3);
  const Flux flux[] = {
      {"the table's last entry", 63, SousBlocs(pleine.e.fin()), litteraux},
      {"no clear code first", 2, SousBlocs(Codes({{1, 2}, {0, 2}, {3, 3}})), {1, 0}},
      {"two clear codes first", 2, SousBlocs(Codes({{2, 2}, {2, 2}, {0, 2}, {1, 2}, {3, 3}})), {0, 1}},
      // Its width back to 2 bits.
      {"a clear code between the pixels", 3, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {2, 3}, {1, 2}, {3, 2}})),
       {0, 1, 1}},
      // Its end code 2 bits wide again, a bit set after it (which the
      // reader left).
      {"a clear code after the last pixel", 2, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {2, 3}, {3, 2}, {1, 1}})),
       {0, 1}},
      {"no end code", 2, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}})), {0, 1}},
      {"bytes after the end code", 2, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {3, 3}}) + "xyz"), {0, 1}},
      {"a sub-block after the end code", 2,
       SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {3, 3}})).chopped(1) + SousBlocs("xyz"), {0, 1}},
      // The string 0 1 as its third code, across sub-blocks of one byte.
      {"sub-blocks of one byte", 4, [] {
         QByteArray b;
         for (char o : Codes({{2, 2}, {0, 2}, {1, 2}, {4, 3}, {3, 3}})) b += QByteArray(1, '\1') + o;
         return b + '\0';
       }(), {0, 1, 0, 1}},
  };
  for (const Flux& f : flux) {
    SCOPED_TRACE(f.nom);
    const int h = int(f.indexes.size()) / f.l;
    const QByteArray gif = GifUnBit(f.l, h, f.sousBlocs);
    const QImage plateforme = LuParLaPlateforme(gif);
    ASSERT_FALSE(plateforme.isNull());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < f.l; ++x)
        ASSERT_EQ(plateforme.pixel(x, y), EnRgb(DeuxCouleurs()[f.indexes[size_t(y * f.l + x)]])) << x << "," << y;
    const PictureLue lue = Ouvre(gif);
    ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    AttendPixelsDeLaPlateforme(lue.image, plateforme);
  }
}

// GIFs whose codes start at 1 bit and are not plain LZW, whose pixels the
// platform's reader made up, are a variant not read, in each language: the
// end code or the data's end before the frame's last pixel, a code past
// the table's next entry, a string or a literal past that pixel, codes
// past it (never damage, which they are not).
TEST_F(GifDecoder, CodesFrom1BitThatAreNotPlainLzwAreAVariantNotRead) {
  ImageGif enPlus;
  enPlus.largeur = 16;
  enPlus.hauteur = 12;
  enPlus.tailleMin = 1;
  enPlus.index = [](int x, int y) { return uint8_t((x * 3 + y) % 5 < 2); };
  enPlus.enPlus = {1, 0};
  EcranGif ecran;
  ecran.largeur = 16;
  ecran.hauteur = 12;
  ecran.tableGlobale = Couleurs(2, 0);
  struct Cas {
    const char* nom;
    QByteArray gif;
  };
  const Cas cas[] = {
      {"the end code before the last pixel", GifUnBit(5, 1, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {3, 3}})))},
      {"the end code first", GifUnBit(1, 1, SousBlocs(Codes({{2, 2}, {3, 2}})))},
      {"no code", GifUnBit(1, 1, SousBlocs(QByteArray()))},
      {"the data's end before the last pixel", GifUnBit(3, 1, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}})))},
      // The next entry is 5.
      {"a code past the table's next entry",
       GifUnBit(4, 1, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {6, 3}, {3, 3}})))},
      {"a string past the last pixel", GifUnBit(3, 1, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {4, 3}, {3, 3}})))},
      {"a literal past the last pixel", GifUnBit(2, 1, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {0, 3}, {3, 3}})))},
      {"a literal after a clear code past the last pixel",
       GifUnBit(2, 1, SousBlocs(Codes({{2, 2}, {0, 2}, {1, 2}, {2, 3}, {1, 2}, {3, 2}})))},
      {"codes past the pixels of a frame of 16 x 12", Gif(ecran, {enPlus})},
  };
  SetAnglais(true);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = Ouvre(c.gif);
    EXPECT_EQ(lue.raison, RefusImage::NonPrisEnCharge);
    EXPECT_TRUE(lue.image.isNull());
    EXPECT_EQ(lue.message, "Cannot load image GIF: format not supported (minimum LZW code size of 1 bit)")
        << lue.message.toStdString();
  }
  SetAnglais(false);
  for (const Cas& c : cas)
    EXPECT_EQ(Ouvre(c.gif).message,
              QString::fromUtf8("Impossible de charger l'image GIF : format non pris en charge (taille de code LZW minimale de 1 bit)"))
        << c.nom;
}

// A GIF within the pixel limit whose picture or decoding cannot be had is
// refused as memory short with its screen's size, and the process goes
// on: in a child whose address space may grow by 128 MB at most, a screen
// of 8192 x 8192 (256 MB at four bytes a pixel) holding a small frame;
// then, the limit lowered to 128 KB, a screen of 1 x 65535, whose rows the
// decoder keeps track of in 256 KB before it asks for the picture. The
// platform's reader, short of memory, was taken for damage: its size was
// the frame's, for which memory could be had.
TEST_F(GifDecoder, AGifWhoseMemoryCannotBeHadIsMemoryShort) {
  constexpr char kEnfant[] = "ZEL_MEMOIRE_COURTE";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    // The leak check at the child's end would need more memory than the
    // limit leaves.
    AttendReussite(RejoueAvecVariables({{QString::fromLatin1(kEnfant), QStringLiteral("1")},
                                        OptionsAsan(QStringLiteral("allocator_may_return_null=1:detect_leaks=0"))}));
    return;
  }

  // In the child.
  EcranGif grand;
  grand.largeur = 8192;
  grand.hauteur = 8192;
  grand.tableGlobale = Couleurs(16, 0);
  ImageGif i;
  i.gauche = 100;
  i.haut = 200;
  i.largeur = 16;
  i.hauteur = 16;
  i.index = [](int x, int y) { return uint8_t((x + y) % 16); };
  const QByteArray petit = Gif8(5, 4, TableCouleurs(), [](int x, int y) { return uint8_t(x * y); });
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 20));
  SetAnglais(false);
  for (bool entrelacee : {false, true}) {
    SCOPED_TRACE(entrelacee);
    i.entrelacee = entrelacee;
    const PictureLue lue = Ouvre(Gif(grand, {i}));
    EXPECT_EQ(lue.raison, RefusImage::Memoire);
    EXPECT_TRUE(lue.image.isNull());
    EXPECT_EQ(lue.message, QString::fromUtf8("Impossible de charger l'image GIF : mémoire insuffisante (8192 x 8192)"))
        << lue.message.toStdString();
    // The program goes on: a picture that fits opens.
    EXPECT_EQ(Ouvre(petit).image.size(), QSize(5, 4));
  }
  EcranGif colonne = grand;
  colonne.largeur = 1;
  colonne.hauteur = 65535;
  i.gauche = i.haut = 0;
  i.largeur = i.hauteur = 1;
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 10));
  const PictureLue lue = Ouvre(Gif(colonne, {i}));
  EXPECT_EQ(lue.raison, RefusImage::Memoire);
  EXPECT_EQ(lue.message, QString::fromUtf8("Impossible de charger l'image GIF : mémoire insuffisante (1 x 65535)"))
      << lue.message.toStdString();
  EXPECT_EQ(Ouvre(petit).image.size(), QSize(5, 4));
}

// Files the checks pass and the decoder cannot read keep the refusal they
// had, without detail: no image, a record of no known kind, an empty
// graphic control extension whose image the platform's reader skipped as
// a sub-block. A minimum code size of 0 is damage too, which the checks
// name and the decoder alone does not. A minimum code size above 8 (the
// platform's reader took each code's low byte as an index) is a variant
// not read.
TEST_F(GifDecoder, DamageKeepsItsRefusalAndCodeSizesAbove8AreNotRead) {
  const QByteArray entete = Gif(
      [] {
        EcranGif e;
        e.largeur = 10;
        e.hauteur = 10;
        e.tableGlobale = Couleurs(4, 0);
        return e;
      }(),
      {});
  const QByteArray debut = entete.chopped(1);  // without its trailer
  ImageGif i;
  i.largeur = 10;
  i.hauteur = 10;
  i.index = [](int x, int y) { return uint8_t((x + y) % 4); };
  auto tailleMin = [&](int bits) {
    ImageGif j = i;
    j.tailleMin = bits;
    j.index = [bits](int x, int y) { return uint8_t((x * 37 + y * 300) % (1 << bits) & 0xFF); };
    return debut + ImageGifOctets(j) + ";";
  };
  struct Cas {
    const char* nom;
    QByteArray gif;
    RefusImage raison;
    const char* message;
  };
  const Cas cas[] = {
      {"the trailer first", entete, RefusImage::Endommage, "Cannot load image GIF: damaged file"},
      {"a record of no known kind", debut + "U;", RefusImage::Endommage, "Cannot load image GIF: damaged file"},
      {"a zero byte for a record", debut + QByteArray(1, '\0') + ";", RefusImage::Endommage,
       "Cannot load image GIF: damaged file"},
      {"a comment, then the trailer", debut + QByteArray("\x21\xFE", 2) + SousBlocs("x") + ";", RefusImage::Endommage,
       "Cannot load image GIF: damaged file"},
      {"an empty graphic control extension, then the image", debut + QByteArray("\x21\xF9\x00", 3) + ImageGifOctets(i) + ";",
       RefusImage::Endommage, "Cannot load image GIF: damaged file"},
      {"codes from 0 bits", tailleMin(0), RefusImage::Endommage,
       "Cannot load image GIF: damaged file (LZW codes not valid)"},
      {"codes from 8 bits", tailleMin(8), RefusImage::Aucun, ""},
      {"codes from 9 bits", tailleMin(9), RefusImage::NonPrisEnCharge,
       "Cannot load image GIF: format not supported (minimum LZW code size of 9 bits)"},
      {"codes from 11 bits", tailleMin(11), RefusImage::NonPrisEnCharge,
       "Cannot load image GIF: format not supported (minimum LZW code size of 11 bits)"},
  };
  SetAnglais(true);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = Ouvre(c.gif);
    EXPECT_EQ(lue.raison, c.raison);
    EXPECT_EQ(lue.message, QString::fromUtf8(c.message)) << lue.message.toStdString();
    EXPECT_EQ(lue.image.isNull(), c.raison != RefusImage::Aucun);
  }
  // Without the checks, giflib's damage.
  const DecodageImage zero = DecodeGIF(tailleMin(0));
  EXPECT_EQ(zero.raison, RefusImage::Endommage);
  EXPECT_TRUE(zero.motif.isEmpty());
  SetAnglais(false);
  EXPECT_EQ(Ouvre(tailleMin(10)).message,
            QString::fromUtf8("Impossible de charger l'image GIF : format non pris en charge (taille de code LZW minimale de 10 bits)"));
}

// The decoder on its own, without the checks before it: a file cut
// anywhere before its image's code size is damaged (a colour table cut
// after a byte above 8 too, which is no code size), cut anywhere in its
// codes (up to their empty block) damaged, or a variant not read for codes
// from 1 bit, and cut after them it opens whole.
TEST(GifDecoderSeul, AFileCutAnywhereIsRefusedOrWhole) {
  struct Cas {
    int tailleMin;
    std::function<uint8_t(int, int)> index;
    int couleurs, transparent;
    RefusImage dansLesCodes;
    const char* motif;
  };
  const Cas cas[] = {
      {8, [](int x, int y) { return uint8_t((x + 2 * y) % 8); }, 8, 3, RefusImage::Endommage, ""},
      {1, [](int x, int y) { return uint8_t((x + 2 * y) % 3 == 1); }, 2, 1, RefusImage::NonPrisEnCharge,
       "minimum LZW code size of 1 bit"},
  };
  SetAnglais(true);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.tailleMin);
    EcranGif e;
    e.largeur = 12;
    e.hauteur = 9;
    e.tableGlobale = Couleurs(4, 100);
    ImageGif i;
    i.gauche = 2;
    i.haut = 1;
    i.largeur = 7;
    i.hauteur = 6;
    i.tailleMin = c.tailleMin;
    i.index = c.index;
    i.tableLocale = Couleurs(c.couleurs, 20);
    i.avant = ControleGif(c.transparent);
    const QByteArray gif = Gif(e, {i});
    std::vector<uint8_t> indexes;
    for (int y = 0; y < i.hauteur; ++y)
      for (int x = 0; x < i.largeur; ++x) indexes.push_back(i.index(x, y));
    // The codes' blocks end before the trailer; the code size is before them.
    const qsizetype finCodes = gif.size() - 1,
                    apresTaille = finCodes - SousBlocs(CodesLZW(indexes, c.tailleMin)).size();
    ASSERT_EQ(gif[apresTaille - 1], c.tailleMin);
    const DecodageImage entier = DecodeGIF(gif);
    ASSERT_EQ(entier.raison, RefusImage::Aucun);
    for (qsizetype n = 0; n < gif.size(); ++n) {
      SCOPED_TRACE(n);
      // A copy of its own, so that a read past its end is seen.
      const DecodageImage j = DecodeGIF(QByteArray(gif.constData(), n));
      if (n < finCodes) {
        EXPECT_EQ(j.raison, n < apresTaille ? RefusImage::Endommage : c.dansLesCodes);
        EXPECT_EQ(j.motif, n < apresTaille ? "" : c.motif);
        EXPECT_TRUE(j.image.isNull());
      } else {
        ASSERT_EQ(j.raison, RefusImage::Aucun);
        EXPECT_EQ(j.image, entier.image);
      }
    }
  }
  SetAnglais(false);
}

namespace {

// A random stream of codes from 1 bit for a frame of `pixels` pixels, in
// sub-blocks of random sizes, written at the widths the platform's reader
// read them: mostly what a coder writes (literals, entries of the table,
// the entry it is about to hold, clear codes) up to the last pixel, then
// the end code or none; now and then a code past the table's next entry,
// a string past the last pixel, the end early or codes past that pixel.
// `simple` tells whether the stream is plain LZW.
QByteArray FluxAuHasard(std::mt19937& g, int64_t pixels, bool& simple) {
  auto de = [&g](int n) { return int(g() % uint32_t(n)); };
  CodesALaLargeur w(1);
  const int& largeur = w.largeur;
  const int& libre = w.libre;
  std::vector<int> longueur(4096, 0);  // the entries' strings' lengths
  int precedente = -1;                 // the last string's length
  int64_t faits = 0;
  simple = true;
  auto ecrit = [&](int code, int l) {
    if (code == 2) precedente = -1;
    if (code == 2 || code == 3) {
      w(code);
      return;
    }
    if (precedente >= 0 && libre < 4096) longueur[size_t(libre)] = precedente + 1;
    w(code);
    precedente = l;
    faits += l;
  };
  w(2);
  while (faits < pixels) {
    const int tirage = de(100);
    if (tirage < 2) {
      simple = false;
      break;  // the end early
    }
    if (tirage < 6) {
      ecrit(2, 0);
      continue;
    }
    if (tirage < 8 && libre + 1 < (1 << largeur) && precedente >= 0) {
      simple = false;
      ecrit(libre + 1 + de((1 << largeur) - libre - 1), 1);
      break;
    }
    // A code the table holds (or is about to hold) that fits the width.
    int code = de(2);
    if (precedente >= 0) {
      const int plus = std::min(libre, (1 << largeur) - 1) - 3;  // entries from 4 that can be written
      if (plus > 0 && de(3) > 0) code = 4 + de(plus);
    }
    const int l = code < 2 ? 1 : code < libre ? longueur[size_t(code)] : precedente + 1;
    if (l > pixels - faits) {
      if (de(4) > 0) continue;
      simple = false;
    }
    ecrit(code, l);
    if (!simple) break;
  }
  if (simple) {
    const int fin = de(10);
    if (fin == 0) {
      w(2)(3);
    } else if (fin == 1) {
      simple = false;
      w(de(2))(3);
    } else if (fin < 9) {
      w(3);
    } else {
      // No end code: the last byte's bits left read as a code past the
      // last pixel when there are enough of them.
      simple = w.e.bits == 0 || 8 - w.e.bits < largeur;
    }
  } else {
    w(3);
  }
  const QByteArray codes = w.e.fin();
  QByteArray blocs;
  for (qsizetype i = 0; i < codes.size();) {
    const qsizetype n = std::min<qsizetype>(1 + de(de(2) ? 255 : 4), codes.size() - i);
    blocs += char(n) + codes.mid(i, n);
    i += n;
  }
  return blocs + '\0';
}

}  // namespace

// The decoder of codes from 1 bit on thousands of random frames, of
// streams near what coders write and of noise, in files of their exact
// size: it never reads past the file, opens every plain stream with the
// platform's reader's pixels, refuses every other as a variant not read,
// and a file cut in its codes too.
TEST(GifDecoderSeul, RandomCodesFrom1BitOpenAsThePlatformsReaderOrAreNotRead) {
  std::mt19937 g(2024);
  auto de = [&g](int n) { return int(g() % uint32_t(n)); };
  SetAnglais(true);
  int ouverts = 0, refuses = 0;
  for (int essai = 0; essai < 4000; ++essai) {
    SCOPED_TRACE(essai);
    const int l = 1 + de(9), h = 1 + de(6);
    // A transparent index for frames covering the screen alone (the
    // reader's background then depended on its memory).
    const bool couvre = de(2);
    EcranGif e;
    e.largeur = couvre ? l : l + de(3);
    e.hauteur = couvre ? h : h + de(3);
    e.tableGlobale = Couleurs(2 + 2 * de(2), essai % 200);
    e.fond = de(4);
    QByteArray b = Gif(e, {}).chopped(1);
    if (couvre && de(2) == 0) b += ControleGif(de(2));
    b += char(0x2C);
    for (int v : {e.largeur - l, e.hauteur - h, l, h}) Le16(b, v);
    b += char(de(3) == 0 ? 0x40 : 0);
    b += char(1);
    bool simple = false;
    if (essai % 4 == 0) {
      QByteArray bruit(de(40), '\0');
      for (char& o : bruit) o = char(g());
      b += SousBlocs(bruit);
    } else {
      b += FluxAuHasard(g, int64_t(l) * h, simple);
    }
    b += ';';
    // Cut in its codes, up to their empty block.
    if (de(10) == 0) {
      const qsizetype debut = b.indexOf(char(0x2C), 13 + 3 * qsizetype(e.tableGlobale.size())) + 11;
      b.truncate(debut + de(int(b.size() - 1 - debut)));
      simple = false;
    }
    // The file alone in its memory.
    const auto octets = std::make_unique<char[]>(size_t(b.size()));
    std::memcpy(octets.get(), b.constData(), size_t(b.size()));
    const DecodageImage j = DecodeGIF(QByteArray::fromRawData(octets.get(), b.size()));
    if (j.raison == RefusImage::Aucun) {
      ++ouverts;
      AttendPixelsDeLaPlateforme(j.image, LuParLaPlateforme(b));
    } else {
      ++refuses;
      EXPECT_EQ(j.raison, RefusImage::NonPrisEnCharge);
      EXPECT_EQ(j.motif, "minimum LZW code size of 1 bit");
    }
    if (essai % 4 != 0) {
      EXPECT_EQ(j.raison == RefusImage::Aucun, simple) << b.toHex().constData();
    }
    if (HasFatalFailure()) return;
  }
  SetAnglais(false);
  // Both were seen, many times.
  EXPECT_GT(ouverts, 1000) << refuses;
  EXPECT_GT(refuses, 1000) << ouverts;
}

// The decoder on its own refuses a screen over the pixel limit as too
// large, with the limit's detail, before any of its picture's memory is
// asked: in a child whose address space may grow by 128 MB at most, where
// asking for such a picture would be memory short.
TEST(GifDecoderSeul, ASizeOverThePixelLimitIsTooLargeBeforeAnyPictureMemory) {
  constexpr char kEnfant[] = "ZEL_GIF_TROP_GRANDE";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    AttendReussite(RejoueAvecVariables({{QString::fromLatin1(kEnfant), QStringLiteral("1")},
                                        OptionsAsan(QStringLiteral("allocator_may_return_null=1:detect_leaks=0"))}));
    return;
  }

  // In the child.
  struct Cas {
    int largeur, hauteur;
    const char* motif;
  };
  const Cas cas[] = {
      {65535, 65535, "65535 x 65535 pixels, 67108864 pixels at most"},
      {8193, 8192, "8193 x 8192 pixels, 67108864 pixels at most"},
      {1, 65535, ""},
  };
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 20));
  SetAnglais(true);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.largeur);
    EcranGif e;
    e.largeur = c.largeur;
    e.hauteur = c.hauteur;
    e.tableGlobale = Couleurs(4, 0);
    ImageGif i;
    i.largeur = i.hauteur = 1;
    i.index = [](int, int) { return uint8_t(2); };
    const DecodageImage j = DecodeGIF(Gif(e, {i}));
    EXPECT_EQ(j.largeur, c.largeur);
    EXPECT_EQ(j.hauteur, c.hauteur);
    if (*c.motif) {
      EXPECT_EQ(j.raison, RefusImage::TropGrande);
      EXPECT_EQ(j.motif, c.motif);
      EXPECT_TRUE(j.image.isNull());
    } else {
      // Within the limit, the same memory is there.
      ASSERT_EQ(j.raison, RefusImage::Aucun);
      EXPECT_EQ(j.image.size(), QSize(c.largeur, c.hauteur));
    }
  }
  SetAnglais(false);
}

