// Pictures large enough for the JPEG decoder to make their rows ready on
// other threads while it decodes (also run under ThreadSanitizer): every
// pixel as Qt's reader gives it, in colour and in grey, and damage or a cut
// far into the scan refused, the threads stopped before the picture goes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

#include "imaging/jpeg_decoder.h"
#include "shared/lang.h"

using namespace zel;

namespace {

QImage Texture(int w, int h, QImage::Format format) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) ligne[x] = qRgb((x / 5 + y / 9) & 0xFF, (x * y / 2048 + (x ^ y) % 13) & 0xFF, (x + 3 * y) & 0xFF);
  }
  return img.convertToFormat(format);
}

QByteArray Jpeg(const QImage& img) {
  QByteArray b;
  QBuffer tampon(&b);
  tampon.open(QIODevice::WriteOnly);
  QImageWriter ecrivain(&tampon, "jpeg");
  ecrivain.setQuality(90);
  EXPECT_TRUE(ecrivain.write(img));
  return b;
}

}  // namespace

TEST(JpegLarge, EveryRowIsDecodedOnceItsPagesAreReadyAndDamageStopsTheThreads) {
  SetAnglais(false);
  // 2048 x 1536: 12 MB of pixels, a dozen parts for the threads.
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
    SCOPED_TRACE(format == QImage::Format_RGB32 ? "colour" : "grey");
    const QByteArray fichier = Jpeg(Texture(2048, 1536, format));
    QBuffer tampon;
    tampon.setData(fichier);
    QImageReader lecteur(&tampon, "jpeg");
    const QImage attendue = lecteur.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(attendue.isNull());

    const DecodageJPEG j = DecodeJPEG(fichier);
    ASSERT_EQ(j.raison, RefusImage::Aucun) << j.motif.toStdString();
    ASSERT_EQ(j.image.size(), attendue.size());
    for (int y = 0; y < attendue.height(); ++y)
      ASSERT_EQ(std::memcmp(j.image.constScanLine(y), attendue.constScanLine(y), size_t(attendue.width()) * 4), 0) << y;

    // 64 one bits a third into the scan, and the file cut in half.
    const qsizetype scan = fichier.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    QByteArray abime = fichier;
    qsizetype p = scan + (fichier.size() - scan) / 3;
    while (abime[p - 1] == '\xFF') ++p;
    abime.replace(p, 16, QByteArray("\xFF\x00", 2).repeated(8));
    const DecodageJPEG a = DecodeJPEG(abime);
    EXPECT_EQ(a.raison, RefusImage::Endommage);
    EXPECT_EQ(a.motif, "code de Huffman non valide");
    EXPECT_TRUE(a.image.isNull());
    const DecodageJPEG c = DecodeJPEG(fichier.left(fichier.size() / 2));
    EXPECT_EQ(c.raison, RefusImage::Incomplet);
    EXPECT_TRUE(c.image.isNull());
  }
}
