// The JPEG decoder on its own: large pictures with every pixel as Qt's
// reader gives it and their memory given back, a bad code anywhere in a
// scan refused, and the memory a picture refused at its first rows touches.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "common/memory_limits.h"
#include "common/test_env.h"
#include "imaging/images_fixtures.h"
#include "imaging/jpeg_decoder.h"
#include "shared/lang.h"

using namespace zel;
using namespace zel::test;

namespace {

QImage Texture(int w, int h, QImage::Format format) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) ligne[x] = qRgb((x / 5 + y / 9) & 0xFF, (x * y / 2048 + (x ^ y) % 13) & 0xFF, (x + 3 * y) & 0xFF);
  }
  return img.convertToFormat(format);
}

QByteArray Jpeg(const QImage& img) { return Encode(img, "jpeg", false, 90); }

// Where a file's first scan starts: after its header.
qsizetype DebutScan(const QByteArray& jpeg) {
  const qsizetype sos = jpeg.indexOf("\xFF\xDA");
  EXPECT_GT(sos, 0);
  return sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
}

// A copy with n times FF 00 (8 one bits each) written at a place of the
// coded data, moved past an FF that would take the first for a marker: 16
// one bits or more hold a bad Huffman code.
QByteArray AvecUns(QByteArray jpeg, qsizetype p, int n) {
  while (jpeg[p - 1] == '\xFF') ++p;
  return jpeg.replace(p, 2 * n, QByteArray("\xFF\x00", 2).repeated(n));
}

}  // namespace

TEST(JpegDecoder, LargePicturesHaveQtsPixelsAndDamageFarInIsRefused) {
  SetAnglais(false);
  // 2048 x 1536: 12 MB of pixels, in a block of their own.
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
    SCOPED_TRACE(format == QImage::Format_RGB32 ? "colour" : "grey");
    const QByteArray fichier = Jpeg(Texture(2048, 1536, format));
    QBuffer tampon;
    tampon.setData(fichier);
    QImageReader lecteur(&tampon, "jpeg");
    const QImage attendue = lecteur.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(attendue.isNull());

    DecodageImage j = DecodeJPEG(fichier);
    ASSERT_EQ(j.raison, RefusImage::Aucun) << j.motif.toStdString();
    ASSERT_EQ(j.image.size(), attendue.size());
    for (int y = 0; y < attendue.height(); ++y)
      ASSERT_EQ(std::memcmp(j.image.constScanLine(y), attendue.constScanLine(y), size_t(attendue.width()) * 4), 0) << y;
    // Written in place, as the image arrays and the editing commands do,
    // and its 12 MB given back to the system with the last copy.
    QImage copie = j.image;
    j.image.setPixel(5, 7, 0xFF123456);
    EXPECT_EQ(j.image.pixel(5, 7), 0xFF123456);
    EXPECT_EQ(copie.pixel(5, 7), attendue.pixel(5, 7));
    const long long avant = EtatProcessus("VmSize");
    j = DecodageImage();
    copie = QImage();
    EXPECT_LT(EtatProcessus("VmSize"), avant - (8 << 20));

    // 64 one bits a third into the scan, and the file cut in half.
    const qsizetype scan = DebutScan(fichier);
    const DecodageImage a = DecodeJPEG(AvecUns(fichier, scan + (fichier.size() - scan) / 3, 8));
    EXPECT_EQ(a.raison, RefusImage::Endommage);
    EXPECT_EQ(a.motif, "code de Huffman non valide");
    EXPECT_TRUE(a.image.isNull());
    const DecodageImage c = DecodeJPEG(fichier.left(fichier.size() / 2));
    EXPECT_EQ(c.raison, RefusImage::Incomplet);
    EXPECT_TRUE(c.image.isNull());
  }
}

// libjpeg's Huffman decoder takes a fast path for a block whenever it has
// 512 bytes of coded data at hand, and that path decodes a bad code as zero
// without a word. Each of these copies of a grey picture (one block an MCU)
// has 24, 32 or 64 one bits at a place (bytes past the scan's start) where,
// for every size of piece from 513 bytes to the whole file handed to libjpeg
// at once, one copy at least has its bad code decoded on that path; in
// pieces of 512 bytes or fewer, every one is refused. The laths picture's
// copies cover 514 bytes and up, the texture's (Texture(256, 192) in grey,
// written by Qt at quality 90) 513.
TEST(JpegDecoder, ABadCodeAnywhereInTheScanIsRefused) {
  SetAnglais(false);
  const char* const lattes = "imaging/fixtures/jpeg_laths_grey.jpg";
  const char* const texture = "imaging/fixtures/jpeg_texture_grey.jpg";
  struct Dommage {
    const char* original;
    int position;
    int octetsUns;
  };
  const Dommage dommages[] = {{lattes, 0, 4},     {lattes, 192, 3},   {lattes, 206, 3},  {lattes, 250, 4},
                              {lattes, 342, 3},   {lattes, 498, 3},   {lattes, 766, 3},  {lattes, 1220, 3},
                              {lattes, 1722, 8},  {lattes, 1726, 4},  {lattes, 1751, 4}, {lattes, 3851, 4},
                              {texture, 2743, 4}, {texture, 4280, 8}};
  for (const Dommage& d : dommages) {
    SCOPED_TRACE(testing::Message() << d.original << ", " << d.position << ", " << d.octetsUns * 8 << " one bits");
    const QByteArray fichier = Fixture(d.original);
    ASSERT_EQ(DecodeJPEG(fichier).raison, RefusImage::Aucun);
    const DecodageImage j = DecodeJPEG(AvecUns(fichier, DebutScan(fichier) + d.position, d.octetsUns));
    EXPECT_EQ(j.raison, RefusImage::Endommage);
    EXPECT_EQ(j.motif, "code de Huffman non valide");
    EXPECT_TRUE(j.image.isNull());
  }
}

// A file that declares 8192 x 8192 pixels (256 MB) and holds 64 rows of
// them, refused where its data ends, or a few kilobytes that end before the
// first row: at most 4 MB of the picture is ever touched, beside the
// decoder's own few.
TEST(JpegDecoder, APictureRefusedAtItsFirstRowsTouchesLittleMemory) {
  const QByteArray premieresLignes = TailleDeclaree(Jpeg(Texture(8192, 64, QImage::Format_Grayscale8)), 8192, 8192);
  const QByteArray petit = TailleDeclaree(Jpeg(Texture(8192, 8, QImage::Format_RGB32)).left(3000), 8192, 8192);
  for (const QByteArray& fichier : {premieresLignes, petit}) {
    SCOPED_TRACE(fichier.size());
    // Once beforehand, for the decoder's own memory.
    EXPECT_EQ(DecodeJPEG(fichier).raison, RefusImage::Incomplet);
    const long long avant = EtatProcessus("VmRSS");
    ASSERT_TRUE(RemetPicMemoire());
    const DecodageImage j = DecodeJPEG(fichier);
    const long long pic = EtatProcessus("VmHWM");
    EXPECT_EQ(j.raison, RefusImage::Incomplet);
    EXPECT_EQ(j.largeur, 8192);
    EXPECT_EQ(j.hauteur, 8192);
    EXPECT_LT(pic - avant, 5 << 20);
  }
}
