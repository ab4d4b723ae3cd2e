// GIF files through the image open: the screen outside the first frame
// takes its background whatever the memory held, every GIF that opens has
// the pixels the platform's reader gave it, memory short is named as
// memory, and damage keeps its refusal.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
// codes past the frame's pixels, full code tables cleared or kept.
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
  // Codes of every width: strings, a full table cleared or kept.
  for (int tailleMin : {2, 4, 8})
    for (bool differee : {false, true}) {
      ImageGif i = image(0, 0, 96, 80);
      i.tailleMin = tailleMin;
      i.differee = differee;
      i.index = [tailleMin](int x, int y) {
        return uint8_t(((x / 3) * 7 + (y / 2) * 13 + ((x * y) >> 3)) % (1 << tailleMin));
      };
      std::vector<Pixel24> table = Couleurs(1 << tailleMin, 60);
      EcranGif e = ecran(96, 80);
      e.tableGlobale = table;
      cas.push_back({"codes from " + std::to_string(tailleMin) + " bits" + (differee ? ", the full table kept" : ""),
                     Gif(e, {i})});
    }

  QStringList formats;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PictureLue lue = Ouvre(c.gif);
    QByteArray octets = c.gif;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, "gif");
    const QImage plateforme = lecteur.read();
    ASSERT_FALSE(plateforme.isNull());
    ASSERT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    EXPECT_TRUE(lue.avertissement.isEmpty());
    ASSERT_EQ(lue.image.size(), plateforme.size());
    EXPECT_EQ(lue.image.format(), plateforme.format());
    formats << QString::number(int(lue.image.format()));
    // Every pixel, alpha included.
    for (int y = 0; y < plateforme.height(); ++y)
      for (int x = 0; x < plateforme.width(); ++x)
        ASSERT_EQ(reinterpret_cast<const QRgb*>(lue.image.constScanLine(y))[x],
                  reinterpret_cast<const QRgb*>(plateforme.constScanLine(y))[x])
            << x << "," << y;
  }
  // Both formats were seen.
  EXPECT_TRUE(formats.contains(QString::number(int(QImage::Format_RGB32))));
  EXPECT_TRUE(formats.contains(QString::number(int(QImage::Format_ARGB32))));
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
// a sub-block. A minimum code size above 8 (the platform's reader took
// each code's low byte as an index) is a variant not read.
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
  SetAnglais(false);
  EXPECT_EQ(Ouvre(tailleMin(10)).message,
            QString::fromUtf8("Impossible de charger l'image GIF : format non pris en charge (taille de code LZW minimale de 10 bits)"));
}

// The decoder on its own, without the checks before it: a file cut
// anywhere before the end of its image's codes is damaged (a colour table
// cut after a byte above 8 too, which is no code size), and cut after
// them it opens whole.
TEST(GifDecoderSeul, AFileCutAnywhereIsDamagedOrWhole) {
  EcranGif e;
  e.largeur = 12;
  e.hauteur = 9;
  e.tableGlobale = Couleurs(4, 100);
  ImageGif i;
  i.gauche = 2;
  i.haut = 1;
  i.largeur = 7;
  i.hauteur = 6;
  i.index = [](int x, int y) { return uint8_t((x + 2 * y) % 8); };
  i.tableLocale = Couleurs(8, 20);
  i.avant = ControleGif(3);
  const QByteArray gif = Gif(e, {i});
  const DecodageImage entier = DecodeGIF(gif);
  ASSERT_EQ(entier.raison, RefusImage::Aucun);
  // The image's codes end with the empty block before the trailer.
  const qsizetype finCodes = gif.size() - 1;
  for (qsizetype n = 0; n < gif.size(); ++n) {
    SCOPED_TRACE(n);
    const DecodageImage j = DecodeGIF(gif.left(n));
    if (n < finCodes) {
      EXPECT_EQ(j.raison, RefusImage::Endommage);
      EXPECT_TRUE(j.motif.isEmpty());
      EXPECT_TRUE(j.image.isNull());
    } else {
      ASSERT_EQ(j.raison, RefusImage::Aucun);
      EXPECT_EQ(j.image, entier.image);
    }
  }
}
