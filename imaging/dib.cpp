/*
 * Copies pixels between the Pixel24 arrays and a Surface's QImage in both directions, and saves
 * that image as BMP. Each transfer first checks a one-shot injected error. It then validates sizes
 * and array bounds, raising numbered RuntimeErrors that name the routine. Writes convert the
 * picture once to Format_BGR888 so rows copy byte for byte, and a completed write calls the
 * surface's Changed hook.
 */
#include "imaging/dib.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "platform/surface.h"
#include "imaging/frmDecompte.h"
#include "shared/lang.h"
#include "shared/numbers.h"

namespace zel {

namespace {

const QString kSourceGet = QStringLiteral("DIBHelper.GetDIBPixels24Bit");
const QString kSourceSet = QStringLiteral("DIBHelper.SetDIBPixels24Bit");

// Numbers are taken relative to the base; 1008, and any number not listed, fall to the
// StretchDIBits text.
QString descriptionErreur(int32_t n) {
  switch (n - kErrObjectBase) {
    case 1002: return QStringLiteral("Error creating compatible device context");
    case 1003: return QStringLiteral("Error creating compatible bitmap");
    case 1004: return QStringLiteral("Error selecting palette into compatible bitmap");
    case 1005: return QStringLiteral("Error copying image from PictureBox into compatible bitmap");
    case 1006: return QStringLiteral("Error deselecting the compatible bitmap");
    case 1007: return QStringLiteral("Error using GetDIBits");
    default: return QStringLiteral("Error using StretchDIBits");
  }
}

[[noreturn]] void leve(int32_t n, const QString& source) { throw RuntimeError(n, source, descriptionErreur(n)); }

// 0 means nothing is injected; verifieInjection clears the value before raising, so only one call
// fails.
int32_t erreurInjectee = 0;

void verifieInjection(int32_t lo, int32_t hi, const QString& source) {
  if (erreurInjectee >= lo && erreurInjectee <= hi) {
    int32_t n = erreurInjectee;
    erreurInjectee = 0;
    leve(n, source);
  }
}

// 40 is the size of the bitmap info header, and compression 0 means uncompressed RGB.
void remplitEntete(BitmapInfo& h, int32_t w, int32_t ht) {
  h.biSize = 40;
  h.biWidth = w;
  h.biHeight = ht;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = 0;
}

void remplitEnteteComplet(BitmapInfo& h, int32_t w, int32_t ht) {
  remplitEntete(h, w, ht);
  h.biSizeImage = 0;
  h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
  h.biClrUsed = h.biClrImportant = 0;
}

// True when the array holds elements (0..w-1, 0..h-1).
bool couvre(const Arr2<Pixel24>& p, int32_t w, int32_t h) {
  return p.lo1() <= 0 && p.hi1() >= w - 1 && p.lo2() <= 0 && p.hi2() >= h - 1;
}

// The picture as a 24-bit image that can be written row by row.
QImage& pictureBGR(Surface& picture, int32_t erreur, const QString& source) {
  // Converted in place on first use, so later writes find BGR888 already. A throw or a null result
  // from the conversion becomes the given error.
  QImage& img = picture.Picture();
  if (img.format() != QImage::Format_BGR888) {
    try {
      img = img.convertToFormat(QImage::Format_BGR888);
    } catch (const std::bad_alloc&) {
      leve(erreur, source);
    }
    if (img.isNull()) leve(erreur, source);
  }
  return img;
}

// The hook may be empty, so it is tested before the call.
void signaleChangement(Surface& picture) {
  if (picture.Changed) picture.Changed();
}

}  // namespace

void InjecteErreurTransfert(int32_t numero) { erreurInjectee = numero; }

QImage VueBGR(Arr2<Pixel24>& pixels, int w, int h) {
  if (pixels.empty() || w <= 0 || h <= 0) return QImage();
  // The stride is the array's full first-dimension length in bytes: columns 0..103 give 312, so
  // padding columns are stepped over between rows.
  auto stride = qsizetype(pixels.hi1() - pixels.lo1() + 1) * 3;
  return QImage(reinterpret_cast<uchar*>(pixels.row(pixels.lo2())), w, h, stride, QImage::Format_BGR888);
}

QImage VueBGR(const Arr2<Pixel24>& pixels, int w, int h) {
  if (pixels.empty() || w <= 0 || h <= 0) return QImage();
  auto stride = qsizetype(pixels.hi1() - pixels.lo1() + 1) * 3;
  // Because it is built over const data, Qt deep-copies the buffer before any change rather than
  // writing into the array.
  return QImage(reinterpret_cast<const uchar*>(pixels.row(pixels.lo2())), w, h, stride, QImage::Format_BGR888);
}

void GetDIBPixels24Bit(Surface& picture, BitmapInfo& header, Arr2<Pixel24>& pixels) {
  // Errors follow the order of the checks: null picture 1002, no image size 1003, picture smaller
  // than the image 1005, array too small 1007.
  verifieInjection(kErrDibContexte, kErrDibLecture, kSourceGet);
  const QImage& src = picture.Picture();
  if (src.isNull()) leve(kErrDibContexte, kSourceGet);
  if (Xmax <= 0 || Ymax <= 0) leve(kErrDibBitmap, kSourceGet);
  if (src.width() < Xmax || src.height() < Ymax) leve(kErrDibCopie, kSourceGet);
  remplitEntete(header, Xmax, Ymax);
  if (!couvre(pixels, Xmax, Ymax)) leve(kErrDibLecture, kSourceGet);

  // 24-bit rows move in one block each and 32-bit rows are repacked on the
  // way; any other picture (palette, grey) is converted once, palette
  // pictures through their colour table, as displayed.
  QImage converti;
  const QImage* s = &src;
  const bool direct = src.format() == QImage::Format_BGR888 || src.format() == QImage::Format_RGB32 ||
                      src.format() == QImage::Format_ARGB32;
  if (!direct) {
    try {
      // Only the Xmax x Ymax corner is copied before conversion, so the converted image is no
      // larger than needed.
      converti = src.copy(0, 0, Xmax, Ymax).convertToFormat(QImage::Format_BGR888);
    } catch (const std::bad_alloc&) {
      leve(kErrDibBitmap, kSourceGet);
    }
    if (converti.isNull()) leve(kErrDibBitmap, kSourceGet);
    s = &converti;
  }
  const bool blocs = s->format() == QImage::Format_BGR888;

  frmDécompte& progres = form<frmDécompte>();
  const bool suivi = progres.Visible();
  const size_t octets = size_t(Xmax) * 3;
  // Bottom-up like the bitmap rows: the bar counts from the bottom line.
  for (int32_t i = 0; i < Ymax; ++i) {
    if (suivi) progres.ProgressBar1.setValue(i);
    // Array row y takes picture row y; only the loop order runs from the bottom, for the progress
    // bar.
    const int32_t y = Ymax - 1 - i;
    Pixel24* d = &pixels(0, y);
    if (blocs) {
      std::memcpy(d, s->constScanLine(y), octets);
    } else {
      const auto* q = reinterpret_cast<const QRgb*>(s->constScanLine(y));
      for (int32_t x = 0; x < Xmax; ++x) d[x] = Pixel24{uint8_t(qBlue(q[x])), uint8_t(qGreen(q[x])), uint8_t(qRed(q[x]))};
    }
  }
}

void SetDIBPixels24Bit(Surface& picture, BitmapInfo& header, const Arr2<Pixel24>& pixels) {
  verifieInjection(kErrDibDessin, kErrDibDessin, kSourceSet);
  remplitEnteteComplet(header, Xmax, Ymax);
  // The header is filled even for an empty image, but nothing is drawn and Changed is not called.
  if (Xmax <= 0 || Ymax <= 0) return;
  if (!couvre(pixels, Xmax, Ymax)) leve(kErrDibDessin, kSourceSet);
  QImage& img = pictureBGR(picture, kErrDibDessin, kSourceSet);
  const int w = std::min<int>(Xmax, img.width()), h = std::min<int>(Ymax, img.height());
  frmDécompte& progres = form<frmDécompte>();
  // Unlike the read, the bar is set whether or not its window shows, and rows past the picture
  // still advance it.
  for (int32_t i = 0; i < Ymax; ++i) {
    progres.ProgressBar1.setValue(i);
    if (i < h) std::memcpy(img.scanLine(i), &pixels(0, i), size_t(w) * 3);
  }
  signaleChangement(picture);
}

void SetDIBPixels24BitZoom(Surface& picture, BitmapInfo& header, const Arr2<Pixel24>& pixels, int32_t x0,
                           int32_t y0, int32_t w, int32_t h) {
  verifieInjection(kErrDibDessin, kErrDibDessin, kSourceSet);
  remplitEnteteComplet(header, w, h);
  // A negative origin or an empty window returns with the header set to w and h, drawing nothing.
  if (x0 < 0 || y0 < 0 || w < 1 || h < 1) return;
  if (!couvre(pixels, Xmax, Ymax)) leve(kErrDibDessin, kSourceSet);
  // Cut the window at the last image row, and likewise at the last column.
  if (y0 + h - 1 >= Ymax) h = Ymax - y0;
  if (x0 + w - 1 >= Xmax) w = Xmax - x0;
  if (w < 1 || h < 1) return;

  QImage& img = pictureBGR(picture, kErrDibDessin, kSourceSet);
  const int larg = img.width(), haut = img.height();

  if (Zoom >= 1) {
    // Each array pixel becomes a block: destination column X shows source
    // column X * w / W (X / Zoom for the whole zooms).
    const int64_t W = int64_t(CRound(w * Zoom)), H = int64_t(CRound(h * Zoom));
    const int wd = int(std::min<int64_t>(W, larg)), hd = int(std::min<int64_t>(H, haut));
    if (wd <= 0 || hd <= 0) return;
    std::vector<int32_t> colonne(static_cast<size_t>(wd));
    // For example, w 10 and Zoom 2.5 give W 25; destination column 7 reads source column 70 / 25 =
    // 2.
    for (int X = 0; X < wd; ++X) colonne[size_t(X)] = int32_t(int64_t(X) * w / W);
    int ligneSource = -1;
    for (int Y = 0; Y < hd; ++Y) {
      const int sy = int(int64_t(Y) * h / H);
      uchar* d = img.scanLine(Y);
      // Consecutive destination rows that share a source row reuse the row just drawn. The -1
      // start keeps row 0 from copying a row above it.
      if (sy == ligneSource) {
        std::memcpy(d, img.constScanLine(Y - 1), size_t(wd) * 3);
        continue;
      }
      ligneSource = sy;
      const Pixel24* s = &pixels(x0, y0 + sy);
      // W equal to w means no enlargement, so the source row is copied as one block.
      if (W == w) {
        std::memcpy(d, s, size_t(wd) * 3);
      } else {
        auto* dp = reinterpret_cast<Pixel24*>(d);
        for (int X = 0; X < wd; ++X) dp[X] = s[colonne[size_t(X)]];
      }
    }
  } else {
    // Reduction: one sample in s x s, taken only where the whole block lies
    // inside the window; destination pixels without a sample stay black.
    const int pas = int(CRound(1 / Zoom));
    const int wr = int(CRound(w * Zoom)), hr = int(CRound(h * Zoom));
    // limT and limL stop sampling before a block that would reach past the window. For example, w
    // 12 with Zoom 0.25 gives limT 8, samples at 0, 4 and 8, and wr 3.
    const int limT = int(CRound(w - 1 / Zoom)), limL = int(CRound(h - 1 / Zoom));
    // In this branch the header takes the reduced size, while the enlarging branch leaves it at w
    // and h.
    header.biWidth = wr;
    header.biHeight = hr;
    const int wd = std::min(wr, larg), hd = std::min(hr, haut);
    if (wd <= 0 || hd <= 0 || pas < 1) return;
    int Y = 0;
    for (int l = 0; l <= limL && Y < hd; l += pas, ++Y) {
      auto* dp = reinterpret_cast<Pixel24*>(img.scanLine(Y));
      const Pixel24* s = &pixels(x0, y0 + l);
      int X = 0;
      for (int t = 0; t <= limT && X < wd; t += pas, ++X) dp[X] = s[t];
      // Columns between the last sample and wd are painted black, and so are the rows below the
      // last sample.
      std::fill(dp + X, dp + wd, kBlack);
    }
    for (; Y < hd; ++Y) {
      auto* dp = reinterpret_cast<Pixel24*>(img.scanLine(Y));
      std::fill(dp, dp + wd, kBlack);
    }
  }
  signaleChangement(picture);
}

void PosePicture(Surface& picture, QImage img) {
  picture.Picture() = std::move(img);
  signaleChangement(picture);
}

bool EnregistrePictureBMP(const Surface& picture, const QString& path, QString* raison) {
  const QImage& img = picture.Picture();
  // Encoded whole in memory first: the file is then written in one checked
  // save, never from the encoder's own unchecked writes.
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "bmp");
    if (img.isNull() || !ecrivain.write(img)) {
      if (raison) *raison = Lang("L'image n'a pas pu être codée en BMP", "The picture could not be encoded as BMP");
      return false;
    }
  }
  return EnregistreOctets(path, octets, raison);
}

void SignaleEchecBMP(const QString& path, const QString& raison) {
  MsgBox(AvecRaison(Lang("Impossible d'enregistrer l'image .BMP", "Cannot save image .BMP") + QStringLiteral("\r\n") + path,
                    raison),
         vbCritical);
}

}  // namespace zel
