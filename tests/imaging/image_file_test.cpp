// Image files as the readers see them: the format by content, the refusal
// of files whose decoding would invent pixels, and the files that must still
// open (variants whose layout the checks could mistake for damage).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <vector>

#include "common/child_test.h"
#include "common/memory_limits.h"
#include "common/test_env.h"
#include "imaging/image_file.h"
#include "imaging/images_fixtures.h"
#include "imaging/tiff.h"
#include "imaging/tiff_fixtures.h"
#include "shared/lang.h"

using namespace zel;
using namespace zel::test;

namespace {

QImage Degrade(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) & 0xFF));
  return img;
}

// A copy with bytes replaced at a place.
QByteArray Modifie(QByteArray b, qsizetype pos, const QByteArray& octets) {
  b.replace(pos, octets.size(), octets);
  return b;
}
QByteArray Le32Octets(int64_t v) {
  QByteArray b;
  Le32(b, v);
  return b;
}
QByteArray Suite(std::initializer_list<int> octets) {
  QByteArray b;
  for (int v : octets) b.append(char(v & 0xFF));
  return b;
}
QByteArray Be16Octets(int v) { return Suite({v >> 8, v}); }

// An 8-bit BMP coded as RLE8 runs: each row one run of colour `index`, then
// the end-of-line codes, then the end-of-bitmap code.
QByteArray BmpRle8(int w, int h, uint8_t index) {
  QByteArray donnees;
  for (int y = 0; y < h; ++y) donnees.append(Suite({w, index, 0, 0}));
  donnees.append(Suite({0, 1}));
  QByteArray b = EnteteBMP(w, h, 8, 256, donnees.size());
  b = Modifie(b, 30, Le32Octets(1));
  for (const Pixel24& c : TableCouleurs()) b.append(Suite({c.b, c.g, c.r, 0}));
  return b + donnees;
}

// A BMP whose pixels are coded through colour masks (red, green, blue)
// stored after its 40-byte header, `bits` a pixel.
QByteArray BmpMasques(int w, int h, int bits, const uint32_t (&masques)[3], const std::function<uint32_t(int, int)>& valeur) {
  const int ligne = (w * bits / 8 + 3) / 4 * 4;
  QByteArray b = EnteteBMP(w, h, bits, 0, int64_t(ligne) * h);
  b = Modifie(Modifie(b, 10, Le32Octets(54 + 12)), 30, Le32Octets(3));
  for (uint32_t m : masques) b += Le32Octets(m);
  for (int y = h - 1; y >= 0; --y) {
    QByteArray r(ligne, '\0');
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < bits / 8; ++k) r[x * bits / 8 + k] = char((valeur(x, y) >> (8 * k)) & 0xFF);
    b += r;
  }
  return b;
}

// The same BMP with an information header of 16 bytes or of 52 and more:
// the 40-byte one cut after the bits per pixel (no compression, a whole
// colour table), or followed by the colour masks (52: red, green, blue;
// 56 and more: and alpha) and zeros up to its size, those of a file coded
// through masks kept.
QByteArray AutreEntete(QByteArray bmp, int taille, uint32_t masqueAlpha = 0) {
  const int64_t debut = Lit32(bmp, 10);
  if (taille == 16) return Modifie(Modifie(bmp, 10, Le32Octets(debut - 24)), 14, Le32Octets(16)).remove(30, 24);
  if (Lit32(bmp, 30) != 3) return EnteteBMPDeTaille(bmp, taille);
  bmp = Modifie(bmp, 14, Le32Octets(taille));
  if (taille > 52)
    bmp = Modifie(bmp, 10, Le32Octets(debut + taille - 52))
              .insert(66, Le32Octets(masqueAlpha) + QByteArray(taille - 56, '\0'));
  return bmp;
}

}  // namespace

class FichierImage : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dossier = TempDir();
  }
  QString dossier;
};

TEST_F(FichierImage, TheContentNamesTheFormatAndEveryDamageHasItsReason) {
  const QByteArray bmp = Bmp24(40, 30, Motif);  // 54 + 120 x 30 bytes
  const QByteArray gif = Gif8(40, 30, TableCouleurs(), [](int x, int y) { return uint8_t((x * 7 + y * 19) & 0xFF); });
  const QByteArray jpeg = Encode(Degrade(48, 32), "jpeg");
  const QByteArray png = Encode(Degrade(48, 32), "png");
  const QByteArray restarts = Fixture("imaging/fixtures/jpeg_restarts.jpg");
  const QByteArray baseline = Fixture("imaging/fixtures/jpeg_baseline.jpg");
  const qsizetype sof0 = baseline.indexOf("\xFF\xC0");
  ASSERT_GT(sof0, 0);
  // Its frame and scan headers cut to their first two components (the
  // third is a chroma one, 1 x 1 like the second).
  QByteArray deuxComposantes = baseline;
  const qsizetype sos = deuxComposantes.indexOf("\xFF\xDA");
  ASSERT_GT(sos, sof0);
  deuxComposantes.replace(sos, 14, Suite({0xFF, 0xDA, 0, 10, 2, 1, 0x00, 2, 0x11, 0, 63, 0}));
  deuxComposantes.replace(sof0, 19, deuxComposantes.mid(sof0, 16));
  deuxComposantes[sof0 + 3] = 14;
  deuxComposantes[sof0 + 9] = 2;
  const qsizetype sof = jpeg.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
  // Its frame header given n components (ids 1 to n, 1 x 1, table 0); the
  // scan still codes the first three.
  auto composantes = [&](int n) {
    QByteArray sofN = Suite({0xFF, 0xC0, 0, 8 + 3 * n}) + baseline.mid(sof0 + 4, 5) + Suite({n});
    for (int i = 1; i <= n; ++i) sofN += Suite({i, 0x11, 0});
    return QByteArray(baseline).replace(sof0, 19, sofN);
  };
  const qsizetype idat = png.indexOf("IDAT");
  ASSERT_GT(idat, 0);
  // A GIF whose coded pixels are noise, its blocks left whole (the first
  // block of codes starts at 13 + 768 + 10 + 2).
  const QByteArray gifBruit = Modifie(gif, 800, QByteArray(120, char(0xFF)));

  using F = FormatImage;
  using R = RefusImage;
  struct Case {
    const char* nom;
    QByteArray contenu;
    FormatImage format;
    RefusImage raison;
    const char* detail;  // the start of the detail, "" = any
  };
  std::vector<Case> cases = {
      {"empty", QByteArray(), F::Inconnu, R::Vide, ""},
      {"text", "Ceci est un texte, pas une image.", F::Inconnu, R::NonPrisEnCharge, "BMP, TIFF, GIF, JPEG ou PNG attendu"},
      {"TIFF goes to its own reader", TiffImage(Image8{false, 2, 2}, QByteArray(4, '\1')), F::TIFF, R::NonPrisEnCharge, ""},
      // BMP.
      {"BMP header cut", bmp.left(16), F::BMP, R::Incomplet, "en-tête coupé"},
      {"BMP rows cut", bmp.left(2000), F::BMP, R::Incomplet, "40 x 30 pixels annoncés, il manque 1654 octets de pixels"},
      {"BMP last byte missing", bmp.left(bmp.size() - 1), F::BMP, R::Incomplet, "40 x 30 pixels annoncés, il manque 1 octet de pixels"},
      {"BMP pixels after the end", Modifie(bmp, 10, Le32Octets(0x0FFFFFFF)), F::BMP, R::Incomplet, "40 x 30 pixels annoncés"},
      {"BMP RLE8 without its end", BmpRle8(6, 4, 9).chopped(2), F::BMP, R::Incomplet, ""},
      // A header the platform's reader refuses: damage, not memory short.
      {"BMP RLE8 of 3 planes", Modifie(BmpRle8(6, 4, 9), 26, Suite({3, 0})), F::BMP, R::Endommage, ""},
      {"BMP width 0", Modifie(bmp, 18, Le32Octets(0)), F::BMP, R::TailleNonValide, "0 x 30"},
      {"BMP width -40", Modifie(bmp, 18, Le32Octets(-40)), F::BMP, R::TailleNonValide, "-40 x 30"},
      {"BMP height 0", Modifie(bmp, 22, Le32Octets(0)), F::BMP, R::TailleNonValide, "40 x 0"},
      {"BMP 40000 x 40000", Modifie(Modifie(bmp, 18, Le32Octets(40000)), 22, Le32Octets(40000)), F::BMP, R::TropGrande,
       "40000 x 40000 pixels, au plus 67108864 pixels"},
      {"BMP huge header", Modifie(bmp, 14, Le32Octets(0x7FFFFFFF)), F::BMP, R::NonPrisEnCharge, "en-tête de 2147483647 octets"},
      {"BMP 7 bits", Modifie(bmp, 28, Suite({7, 0})), F::BMP, R::NonPrisEnCharge, "7 bits/pixel"},
      {"BMP JPEG compression", Modifie(bmp, 30, Le32Octets(4)), F::BMP, R::NonPrisEnCharge, "compression 4"},
      // Compression 3 under the 64-byte OS/2 header is a Huffman coding.
      {"BMP OS/2 Huffman coding", Modifie(EnteteBMPDeTaille(bmp, 64), 30, Le32Octets(3)), F::BMP, R::NonPrisEnCharge,
       "compression 3"},
      // GIF.
      {"GIF cut in its codes", gif.left(1200), F::GIF, R::Incomplet, "40 x 30 pixels annoncés"},
      {"GIF cut in its colour table", gif.left(400), F::GIF, R::Incomplet, ""},
      {"GIF without its last block", gif.chopped(2), F::GIF, R::Incomplet, ""},
      {"GIF width 0", Modifie(gif, 6, QByteArray(2, '\0')), F::GIF, R::TailleNonValide, "0 x 30"},
      {"GIF codes of noise", gifBruit, F::GIF, R::Endommage, "codes LZW non valides"},
      // A frame without pixels (its descriptor follows the colour table).
      {"GIF frame of width 0", Modifie(gif, 781 + 5, Suite({0, 0})), F::GIF, R::TailleNonValide,
       "image de 0 x 30 dans un écran de 40 x 30"},
      // Rows declared (in the screen and the image) beyond those coded.
      {"GIF codes that stop early", Modifie(Modifie(gif, 8, Suite({60, 0})), 781 + 7, Suite({60, 0})), F::GIF,
       R::Incomplet, "40 x 60 pixels annoncés, il manque 1200 pixels sur 2400"},
      // JPEG.
      {"JPEG without its end marker", jpeg.chopped(2), F::JPEG, R::Incomplet,
       "48 x 32 pixels annoncés, le décodeur signale : fin prématurée du fichier JPEG"},
      {"JPEG cut in its scan", jpeg.left(jpeg.size() * 2 / 3), F::JPEG, R::Incomplet, "48 x 32 pixels annoncés"},
      {"JPEG cut in its tables", jpeg.left(sof - 10), F::JPEG, R::Incomplet, ""},
      {"JPEG height 0", TailleDeclaree(jpeg, 48, 0), F::JPEG, R::TailleNonValide, "48 x 0"},
      // Just over the pixel limit (8192 x 8192), at a size whose memory
      // could be had: the limit alone refuses it.
      {"JPEG 8200 x 8200", TailleDeclaree(jpeg, 8200, 8200), F::JPEG,
       R::TropGrande, "8200 x 8200 pixels, au plus 67108864 pixels"},
      {"JPEG noise", QByteArray("\xFF\xD8\xFF garbage"), F::JPEG, R::Endommage, "le décodeur signale : Unsupported marker type 0x20"},
      {"JPEG noise cut short", QByteArray("\xFF\xD8\xFF"), F::JPEG, R::Incomplet, "le décodeur signale : fin prématurée du fichier JPEG"},
      // Variants the decoder does not take: refused before any pixel.
      {"JPEG of 12-bit samples", Fixture("imaging/fixtures/jpeg_precision_12.jpg"), F::JPEG, R::NonPrisEnCharge,
       "échantillons de 12 bits"},
      {"JPEG lossless", Modifie(baseline, sof0 + 1, "\xC3"), F::JPEG, R::NonPrisEnCharge, "processus sans perte"},
      {"JPEG hierarchical", Modifie(baseline, sof0 + 1, "\xC5"), F::JPEG, R::NonPrisEnCharge, "processus hiérarchique"},
      {"JPEG of two components", deuxComposantes, F::JPEG, R::NonPrisEnCharge, "2 composantes de couleur"},
      {"JPEG of five components", composantes(5), F::JPEG, R::NonPrisEnCharge, "5 composantes de couleur"},
      // More than the decoder's largest frame (10), which it refuses itself.
      {"JPEG of eleven components", composantes(11), F::JPEG, R::NonPrisEnCharge, "11 composantes de couleur"},
      // Within the pixel limit, beyond the decoder's largest side.
      {"JPEG 65535 x 1", TailleDeclaree(baseline, 65535, 1), F::JPEG,
       R::TailleNonValide, "65535 x 1"},
      // Markers whole, the damage in the coded data: the decoder makes
      // pixels up and says so.
      {"JPEG with a bad Huffman code", Fixture("imaging/fixtures/jpeg_bad_huffman.jpg"), F::JPEG, R::Endommage,
       "le décodeur signale : code de Huffman non valide"},
      {"JPEG with a marker where a restart was due", Modifie(restarts, restarts.indexOf("\xFF\xD0", 629) + 1, "\xD3"),
       F::JPEG, R::Endommage, "le décodeur signale : marqueur 0xd3 trouvé au lieu de RST0"},
      {"JPEG height raised to 32768", Fixture("imaging/fixtures/jpeg_height_32768.jpg"), F::JPEG, R::Incomplet,
       "160 x 32768 pixels annoncés, le décodeur signale : fin prématurée d'un segment de données"},
      // PNG.
      {"PNG cut in IEND", png.chopped(6), F::PNG, R::Incomplet, "48 x 32 pixels annoncés, pas de bloc IEND"},
      {"PNG cut in IDAT", png.left(idat + 20), F::PNG, R::Incomplet, ""},
      {"PNG byte changed in IDAT", Modifie(png, idat + 10, QByteArray(1, char(png[idat + 10] ^ 0x40))), F::PNG,
       R::Endommage, "erreur de CRC dans le bloc IDAT"},
      {"PNG signature altered", Modifie(png, 4, "\n"), F::PNG, R::Endommage, "signature PNG"},
      {"PNG width 0", Modifie(png, 16, QByteArray(4, '\0')), F::PNG, R::TailleNonValide, "0 x 32"},
  };
  for (const JpegEndommage& j : kJpegEndommages)
    cases.push_back({j.fichier, Fixture((std::string("imaging/fixtures/") + j.fichier).c_str()), F::JPEG,
                     j.incomplet ? R::Incomplet : R::Endommage, j.detail});
  SetAnglais(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    const QString p = dossier + "/fichier.bmp";
    ASSERT_TRUE(EcritFichier(p, c.contenu));
    const PictureLue lue = LitPicture(p);
    EXPECT_EQ(lue.format, c.format);
    EXPECT_EQ(lue.raison, c.raison);
    EXPECT_TRUE(lue.image.isNull());
    EXPECT_TRUE(lue.message.startsWith(TexteImageRefusee(c.format, c.raison))) << lue.message.toStdString();
    if (*c.detail) {
      EXPECT_TRUE(lue.message.contains(QStringLiteral("(") + QString::fromUtf8(c.detail))) << lue.message.toStdString();
    }
    // The TIFF reader gets what the content says, whatever the name.
    EXPECT_EQ(FormatFichierImage(p) == FormatImage::TIFF, c.format == F::TIFF);
  }
}

// Layouts that are whole although the checks walk past unusual bytes: they
// open with all their pixels.
TEST_F(FichierImage, WholeFilesOfEveryLayoutStillOpen) {
  const QImage degrade = Degrade(48, 32);
  const QByteArray jpeg = Encode(degrade, "jpeg");
  // An application segment holding an end-of-image marker (as a thumbnail
  // does), and bytes after the end of the image.
  const QByteArray app1 = QByteArray("\xFF\xE1") + Be16Octets(10) + QByteArray("ab\xFF\xD9\xFF\xD9\0\0", 8);
  const QByteArray bmp = Bmp24(7, 5, Motif);
  const QByteArray gif = Gif8(9, 4, TableCouleurs(), [](int x, int y) { return uint8_t(x + 9 * y); });
  struct Case {
    const char* nom;
    QByteArray contenu;
    FormatImage format;
    int w, h;
  };
  const Case cases[] = {
      {"BMP", bmp, FormatImage::BMP, 7, 5},
      {"BMP rows top-down", Modifie(bmp, 22, Le32Octets(-5)), FormatImage::BMP, 7, 5},
      {"BMP palette", Bmp8(37, 11, TableCouleurs(), [](int x, int y) { return uint8_t(x * y); }), FormatImage::BMP, 37, 11},
      {"BMP RLE8", BmpRle8(6, 4, 9), FormatImage::BMP, 6, 4},
      {"GIF", gif, FormatImage::GIF, 9, 4},
      {"GIF without its trailer", gif.chopped(1), FormatImage::GIF, 9, 4},
      {"JPEG", jpeg, FormatImage::JPEG, 48, 32},
      {"JPEG progressive", Encode(degrade, "jpeg", true), FormatImage::JPEG, 48, 32},
      {"JPEG with a marker inside a segment", jpeg.left(2) + app1 + jpeg.mid(2), FormatImage::JPEG, 48, 32},
      {"JPEG followed by other bytes", jpeg + QByteArray("trailing"), FormatImage::JPEG, 48, 32},
      {"PNG", Encode(degrade, "png"), FormatImage::PNG, 48, 32},
      // One picture coded several ways by libjpeg's cjpeg and jpegtran.
      {"JPEG baseline", Fixture("imaging/fixtures/jpeg_baseline.jpg"), FormatImage::JPEG, 160, 48},
      {"JPEG progressive scans", Fixture("imaging/fixtures/jpeg_progressive.jpg"), FormatImage::JPEG, 160, 48},
      {"JPEG restart markers", Fixture("imaging/fixtures/jpeg_restarts.jpg"), FormatImage::JPEG, 160, 48},
      {"JPEG arithmetic-coded", Fixture("imaging/fixtures/jpeg_arithmetic.jpg"), FormatImage::JPEG, 160, 48},
      // Three fill bytes (FF) before each restart marker, which the JPEG
      // standard allows before any marker.
      {"JPEG fill bytes before its restart markers", Fixture("imaging/fixtures/jpeg_restart_fill_bytes.jpg"),
       FormatImage::JPEG, 160, 48},
      // An Exif segment of 6000 bytes and a comment of 1000 after APP0, as
      // cameras write them: segments skipped across many of the pieces the
      // decoder is given.
      {"JPEG with a long Exif segment and comment", Fixture("imaging/fixtures/jpeg_exif_comment.jpg"), FormatImage::JPEG,
       160, 48},
  };
  std::vector<QImage> cjpeg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    const QString p = dossier + "/fichier.jpg";
    ASSERT_TRUE(EcritFichier(p, c.contenu));
    const PictureLue lue = LitPicture(p);
    EXPECT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
    EXPECT_EQ(lue.format, c.format);
    EXPECT_EQ(lue.image.size(), QSize(c.w, c.h));
    EXPECT_TRUE(lue.message.isEmpty());
    EXPECT_TRUE(lue.avertissement.isEmpty()) << lue.avertissement.toStdString();
    if (c.w == 160) cjpeg.push_back(lue.image);
  }
  // The same coefficients in another order, another coding or with
  // restarts: the same pixels.
  ASSERT_EQ(cjpeg.size(), 6u);
  for (size_t i = 1; i < cjpeg.size(); ++i) EXPECT_EQ(PixelsDifferents(cjpeg[i], cjpeg[0]), 0) << i;
}

// Information headers the platform's reader does not take, though each
// starts as one it does: the OS/2 header of 16 bytes and the 40-byte one
// followed by its colour masks (52 and 56 bytes) open with the pixels of
// the same file under a 40-byte header, a 56-byte header's alpha mask
// leaving the colours as they are. So do files coded through masks under
// the 108- and 124-byte headers, whose compression 3 names those masks
// (under the 64-byte OS/2 header alone it is a Huffman coding).
TEST_F(FichierImage, BmpHeadersOf16To124BytesOpenWithThePixelsOfThe40ByteHeader) {
  const uint32_t masques565[3] = {0xF800, 0x07E0, 0x001F}, masques888[3] = {0xFF0000, 0xFF00, 0xFF};
  BmpRle rle(9, 5, false);
  for (int y = 0; y < 5; ++y) rle.suite(4, uint8_t(y + 1)).suite(5, uint8_t(200 - y)).finLigne();
  rle.finImage();
  struct Case {
    const char* nom;
    QByteArray bmp;
    std::vector<int> tailles;
  };
  const Case cases[] = {
      {"8-bit palette", Bmp8(9, 5, TableCouleurs(), [](int x, int y) { return uint8_t(x * 29 + y * 7); }), {16, 52, 56}},
      {"24-bit", Bmp24(9, 5, Motif), {16, 52, 56}},
      // Eight bytes between the header and the pixels, which only the
      // pixels' offset tells.
      {"24-bit, pixels apart", Modifie(Bmp24(9, 5, Motif), 10, Le32Octets(62)).insert(54, QByteArray(8, '\x5A')), {16, 52, 56}},
      {"16-bit through masks", BmpMasques(9, 5, 16, masques565, [](int x, int y) { return uint32_t(x * 2311 + y * 977); }),
       {52, 56, 108, 124}},
      {"32-bit through masks",
       BmpMasques(9, 5, 32, masques888, [](int x, int y) { return 0x40000000u | uint32_t(x * 0x123457 + y * 0x89ABC); }),
       {52, 56, 108, 124}},
      {"RLE8", rle.octets(TableCouleurs()), {52, 56}},
  };
  const QString p = dossier + "/entete.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(EcritFichier(p, c.bmp));
    const QImage attendue = LitPicture(p).image;
    ASSERT_EQ(attendue.size(), QSize(9, 5));
    for (int taille : c.tailles) {
      SCOPED_TRACE(taille);
      ASSERT_TRUE(EcritFichier(p, AutreEntete(c.bmp, taille, 0xFF000000)));
      const PictureLue lue = LitPicture(p);
      EXPECT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
      EXPECT_EQ(PixelsDifferents(lue.image, attendue), 0);
    }
  }
}

// Every JPEG that opens has the pixels, and the resolution, the platform's
// own decoder gives it (which opened them before): the fixtures, whole,
// with a quirk or with damage the decoder does not see, and pictures of
// every colour model coded here.
TEST_F(FichierImage, EveryJpegThatOpensHasThePlatformDecodersPixels) {
  struct Fichier {
    QString nom;
    QByteArray contenu;
  };
  std::vector<Fichier> fichiers;
  const QDir dossierFixtures(QStringLiteral(ZEL_TESTS_DIR "/imaging/fixtures"));
  for (const QString& nom : dossierFixtures.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
    QFile f(dossierFixtures.filePath(nom));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    fichiers.push_back({nom, f.readAll()});
  }
  // Qt's writer stores the resolution in dots per inch; a JFIF header may
  // give it in dots per centimetre (unit 2) instead.
  QImage dense = Degrade(61, 37);
  dense.setDotsPerMeterX(11811);
  dense.setDotsPerMeterY(5906);
  const QByteArray parPouce = Encode(dense, "jpeg");
  ASSERT_EQ(parPouce.mid(6, 5), QByteArray("JFIF\0", 5));
  ASSERT_EQ(parPouce[13], 1);
  fichiers.push_back({"4:2:0, 300 x 150 dpi", parPouce});
  fichiers.push_back({"dots per centimetre", Modifie(parPouce, 13, QByteArray(1, 2))});
  fichiers.push_back({"progressive", Encode(Degrade(48, 32), "jpeg", true)});
  fichiers.push_back({"grey", Encode(Degrade(33, 17).convertToFormat(QImage::Format_Grayscale8), "jpeg")});

  // The platform's decoder logs what it reports; the program does not use it.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
  QStringList ouverts;
  for (const Fichier& fichier : fichiers) {
    SCOPED_TRACE(fichier.nom.toStdString());
    const QString p = dossier + "/fichier.jpg";
    ASSERT_TRUE(EcritFichier(p, fichier.contenu));
    const PictureLue lue = LitPicture(p);
    QImageReader lecteur(p, "jpeg");
    lecteur.setAutoTransform(false);
    QImage plateforme = lecteur.read();
    if (lue.image.isNull()) continue;
    ouverts << fichier.nom;
    ASSERT_FALSE(plateforme.isNull());
    plateforme.convertTo(QImage::Format_RGB32);
    EXPECT_EQ(lue.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelsDifferents(lue.image, plateforme), 0);
    EXPECT_EQ(lue.image.dotsPerMeterX(), plateforme.dotsPerMeterX());
    EXPECT_EQ(lue.image.dotsPerMeterY(), plateforme.dotsPerMeterY());
  }
  QLoggingCategory::setFilterRules(QString());
  // The colour models and codings the comparison must have seen. The grey,
  // CMYK and YCCK fixtures hold jpeg_baseline.jpg's picture, written by
  // libjpeg's cjpeg (grey) and compressor: CMYK without an Adobe marker,
  // and inverted CMYK and YCCK with one, as Adobe's writers store them.
  // jpeg_rgb.jpg codes it as RGB (an Adobe marker of transform 0), and the
  // jpeg_laths_* files are larger pictures in 4:2:0, 4:4:4 and grey.
  for (const char* nom : {"jpeg_baseline.jpg", "jpeg_progressive.jpg", "jpeg_arithmetic.jpg", "jpeg_grey.jpg",
                          "jpeg_cmyk.jpg", "jpeg_cmyk_adobe_inverted.jpg", "jpeg_ycck_adobe_inverted.jpg", "jpeg_rgb.jpg",
                          "jpeg_laths_420.jpg", "jpeg_laths_444.jpg", "jpeg_laths_grey.jpg", "jpeg_corrupt_scan.jpg",
                          "jpeg_exif_comment.jpg",
                          "4:2:0, 300 x 150 dpi", "dots per centimetre", "grey"})
    EXPECT_TRUE(ouverts.contains(QString::fromUtf8(nom))) << nom;
}

// Bytes the decoder skips with a warning, a scan header out of place that
// it takes as baseline, an unknown JFIF revision and a scan given twice,
// as encoders write them: the intact file's pixels, with a line a kind of
// report for the user, in the user's language. A scan whose damage the
// decoder reports only by the bytes it skipped, and an RGB file whose
// Adobe marker names no known transform, open with that report too.
TEST_F(FichierImage, WarningsThatLeaveThePixelsOpenWithTheDecodersReport) {
  const QImage intact = LitPicture(QStringLiteral(ZEL_TESTS_DIR "/imaging/fixtures/jpeg_baseline.jpg")).image;
  ASSERT_FALSE(intact.isNull());
  struct Case {
    std::string nom;
    QByteArray contenu;
    const char* fr;
    const char* en;
    bool intact;
  };
  auto fixture = [](const std::string& nom) { return Fixture(("imaging/fixtures/" + nom).c_str()); };
  std::vector<Case> cases;
  for (const JpegAvecRapport& j : kJpegIntactsAvecRapport) cases.push_back({j.fichier, fixture(j.fichier), j.fr, j.en, true});
  cases.push_back({"jpeg_corrupt_scan.jpg", fixture("jpeg_corrupt_scan.jpg"), "107 octets en trop avant le marqueur 0xd9",
                   "107 extraneous bytes before marker 0xd9", false});
  // Its transform (byte 17) set to 3: the decoder takes the RGB data for YCbCr.
  cases.push_back({"jpeg_rgb.jpg, transform 3", Modifie(fixture("jpeg_rgb.jpg"), 17, Suite({3})),
                   "transformation de couleur Adobe inconnue 3", "unknown Adobe colour transform 3", false});
  for (bool anglais : {false, true}) {
    SetAnglais(anglais);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.nom);
      const QString p = dossier + "/fichier.jpg";
      ASSERT_TRUE(EcritFichier(p, c.contenu));
      const PictureLue lue = LitPicture(p);
      EXPECT_EQ(lue.raison, RefusImage::Aucun) << lue.message.toStdString();
      EXPECT_TRUE(lue.message.isEmpty());
      ASSERT_EQ(lue.image.size(), intact.size());
      if (c.intact) {
        EXPECT_EQ(PixelsDifferents(lue.image, intact), 0);
      } else {
        EXPECT_GT(PixelsDifferents(lue.image, intact), intact.width() * intact.height() / 2);
      }
      EXPECT_EQ(lue.avertissement, TexteImageDouteuse(FormatImage::JPEG, QString::fromUtf8(anglais ? c.en : c.fr).split('\n')));
    }
  }
  // One report follows the colon; several go one a line.
  SetAnglais(false);
  EXPECT_EQ(TexteImageDouteuse(FormatImage::JPEG, {"X"}),
            QString::fromUtf8("Le décodeur JPEG signale : X\r\nL'image est ouverte mais peut être endommagée : regardez-la "
                              "avant de mesurer."));
  EXPECT_EQ(TexteImageDouteuse(FormatImage::JPEG, {"X", "Y"}),
            QString::fromUtf8("Le décodeur JPEG signale :\r\n- X\r\n- Y\r\nL'image est ouverte mais peut être endommagée : "
                              "regardez-la avant de mesurer."));
  SetAnglais(true);
  EXPECT_EQ(TexteImageDouteuse(FormatImage::JPEG, {"X"}),
            "The JPEG decoder reports: X\r\nThe picture is open but may be damaged: look at it before measuring.");
  EXPECT_EQ(TexteImageDouteuse(FormatImage::JPEG, {"X", "Y"}),
            "The JPEG decoder reports:\r\n- X\r\n- Y\r\nThe picture is open but may be damaged: look at it before measuring.");
  SetAnglais(false);
}

// A JPEG within the pixel limit whose memory cannot be had is refused as
// memory short, with its size, in colour and in grey, and the process goes
// on: in a child process whose address space may grow by 128 MB at most,
// files that declare 8192 x 8192 pixels (256 MB at four bytes a pixel). The
// picture is allocated before anything is decoded.
TEST_F(FichierImage, AJpegWithinTheLimitWhoseMemoryCannotBeHadIsMemoryShort) {
  constexpr char kEnfant[] = "ZEL_MEMOIRE_COURTE";
  if (!qEnvironmentVariableIsSet(kEnfant)) {
    AttendReussite(RejoueAvecVariable(kEnfant));
    return;
  }

  // In the child.
  const QByteArray fichiers[] = {TailleDeclaree(Fixture("imaging/fixtures/jpeg_baseline.jpg"), 8192, 8192),
                                 TailleDeclaree(Fixture("imaging/fixtures/jpeg_grey.jpg"), 8192, 8192)};
  const QString p = dossier + "/grande.jpg";
  ASSERT_TRUE(EcritFichier(p, fichiers[0]));
  // The same file with the memory it needs: libjpeg finds its data short.
  EXPECT_EQ(LitPicture(p).raison, RefusImage::Incomplet);
  ASSERT_TRUE(LimiteEspaceAdresses(128 << 20));
  SetAnglais(false);
  for (const QByteArray& contenu : fichiers) {
    ASSERT_TRUE(EcritFichier(p, contenu));
    const PictureLue lue = LitPicture(p);
    EXPECT_EQ(lue.raison, RefusImage::Memoire);
    EXPECT_TRUE(lue.image.isNull());
    EXPECT_EQ(lue.message, QString::fromUtf8("Impossible de charger l'image JPEG : mémoire insuffisante (8192 x 8192)"));
  }
}

TEST_F(FichierImage, TheRefusalNamesFormatAndReasonInBothLanguages) {
  struct Case {
    FormatImage format;
    RefusImage raison;
    const char* detail;
    const char* fr;
    const char* en;
  };
  const Case cases[] = {
      {FormatImage::BMP, RefusImage::Incomplet, "", "Impossible de charger l'image BMP : fichier incomplet",
       "Cannot load image BMP: incomplete file"},
      {FormatImage::GIF, RefusImage::Endommage, "", "Impossible de charger l'image GIF : fichier endommagé",
       "Cannot load image GIF: damaged file"},
      {FormatImage::Inconnu, RefusImage::Vide, "", "Impossible de charger l'image : fichier vide",
       "Cannot load image: empty file"},
      {FormatImage::JPEG, RefusImage::TailleNonValide, "0 x 3", "Impossible de charger l'image JPEG : taille non valide (0 x 3)",
       "Cannot load image JPEG: size not valid (0 x 3)"},
      {FormatImage::PNG, RefusImage::TropGrande, "9 x 9", "Impossible de charger l'image PNG : image trop grande (9 x 9)",
       "Cannot load image PNG: image too large (9 x 9)"},
      {FormatImage::TIFF, RefusImage::Illisible, "", "Impossible de charger l'image TIFF : lecture du fichier impossible",
       "Cannot load image TIFF: the file cannot be read"},
      {FormatImage::Inconnu, RefusImage::NonPrisEnCharge, "", "Impossible de charger l'image : format non pris en charge",
       "Cannot load image: format not supported"},
      {FormatImage::BMP, RefusImage::Memoire, "6000 x 4000", "Impossible de charger l'image BMP : mémoire insuffisante (6000 x 4000)",
       "Cannot load image BMP: not enough memory (6000 x 4000)"},
  };
  for (const Case& c : cases) {
    SetAnglais(false);
    EXPECT_EQ(TexteImageRefusee(c.format, c.raison, QString::fromUtf8(c.detail)), QString::fromUtf8(c.fr));
    SetAnglais(true);
    EXPECT_EQ(TexteImageRefusee(c.format, c.raison, QString::fromUtf8(c.detail)), QString::fromUtf8(c.en));
  }
}

// A GIF whose codes stop one pixel short: French agrees with the pixel
// missing, English with the pixels declared.
TEST_F(FichierImage, AGifOnePixelShortCountsItInEachLanguage) {
  // 2399 pixels coded in one row, 2400 declared by the screen and the image
  // (whose descriptor follows the 768 bytes of the colour table).
  const QByteArray codee = Gif8(2399, 1, TableCouleurs(), [](int x, int) { return uint8_t(x); });
  const QByteArray gif = Modifie(Modifie(codee, 6, Suite({0x60, 0x09})), 781 + 5, Suite({0x60, 0x09}));
  const QString p = dossier + "/court.gif";
  ASSERT_TRUE(EcritFichier(p, gif));
  for (const auto& [anglais, attendu] :
       {std::pair{false, "Impossible de charger l'image GIF : fichier incomplet (2400 x 1 pixels annoncés, il manque 1 pixel sur "
                         "2400)"},
        std::pair{true, "Cannot load image GIF: incomplete file (2400 x 1 pixels declared, 1 of 2400 pixels missing)"}}) {
    SetAnglais(anglais);
    EXPECT_EQ(LitPicture(p).message, QString::fromUtf8(attendu));
  }
  SetAnglais(false);
}

// A TIFF file cut short is refused as incomplete wherever the cut falls;
// the entries past the end still show as zeros in the dump.
TEST_F(FichierImage, ATiffCutShortIsRefusedAsIncomplete) {
  const Image8 rvb = Image8Rvb(5, 3);
  const QByteArray pixels(5 * 3 * 3, '\x33');
  // Directory last (strips, values, directory) or first (directory, values, strips).
  const QByteArray finale = TiffImage(rvb, pixels), premier = TiffImage(rvb, pixels, 0, false, true);
  const qsizetype ifd = Le(finale, 4, 4);
  struct Case {
    const char* nom;
    QByteArray contenu;
    int16_t statut;
    const char* detail;
  };
  const Case cases[] = {
      {"header cut", finale.left(6), kTiffIncomplet, "header or directory cut short"},
      {"directory cut", finale.left(ifd + 2 + 12 * 3), kTiffIncomplet, "header or directory cut short"},
      {"sample sizes cut", premier.left(8 + 2 + 12 * 10 + 4 + 2), kTiffIncomplet, "header or directory cut short"},
      {"strips cut", premier.chopped(5), kTiffTaille, "5 x 3 pixels declared, the strips run past the end of the file"},
      {"strip table cut", [&] {
         Image8 d = rvb;
         d.lignesParBande = 1;
         QByteArray b = TiffImage(d, pixels, 0, false, true);
         // The three strip offsets are the first values after the directory.
         const qsizetype n = Le(b, 8, 2);
         return b.left(8 + 2 + 12 * n + 4 + 6 + 4);
       }(), kTiffIncomplet, "header or directory cut short"},
  };
  SetAnglais(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nom);
    QByteArray octets = c.contenu;
    QBuffer f(&octets);
    f.open(QIODevice::ReadOnly);
    const TiffFormat t = AnalyseFormatTIFF(f, "cut.tif");
    EXPECT_EQ(t.statut, c.statut);
    EXPECT_EQ(t.canaux, 0);
    ASSERT_EQ(t.messages.size(), 1u);
    EXPECT_EQ(t.messages[0].texte, "Cannot load image TIFF: incomplete file (" + QString::fromUtf8(c.detail) + ")");
  }
  // The whole files are read.
  for (QByteArray octets : {finale, premier}) {
    QBuffer f(&octets);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(AnalyseFormatTIFF(f, "entier.tif").statut, kTiffRVB);
  }
}
