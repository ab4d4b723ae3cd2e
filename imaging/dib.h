#pragma once
// Pixel transfer between the Pixel24 arrays and the picture of a picture box
// (module ImagesDIB). The byte order of a Pixel24 is that of Format_BGR888:
// 24-bit rows move with one block copy each, 32-bit rows are repacked on
// the way. Failures are numbered errors of the application's range, with
// the routine's name.
#include <QImage>
#include <QString>
#include <cstdint>

#include "shared/array.h"
#include "shared/errors.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

class Surface;

// Numbers of the transfer errors (application error base + 1002..1008).
constexpr int32_t kErrDibContexte = kErrObjectBase + 1002;    // 0x800403EA
constexpr int32_t kErrDibBitmap = kErrObjectBase + 1003;      // 0x800403EB
constexpr int32_t kErrDibPalette = kErrObjectBase + 1004;     // 0x800403EC
constexpr int32_t kErrDibCopie = kErrObjectBase + 1005;       // 0x800403ED
constexpr int32_t kErrDibDeselection = kErrObjectBase + 1006; // 0x800403EE
constexpr int32_t kErrDibLecture = kErrObjectBase + 1007;     // 0x800403EF
constexpr int32_t kErrDibDessin = kErrObjectBase + 1008;      // 0x800403F0

// Length in bytes of one row of a 24-bit device-independent bitmap w pixels wide.
constexpr int64_t LongueurLigneDIB(int64_t w) { return ((w * 24 + 31) / 32) * 4; }

// A QImage over the rows of a pixel array (no copy): columns 0..w-1 of rows
// 0..h-1, the stride being the array's row length. The array must outlive it.
QImage VueBGR(Arr2<Pixel24>& pixels, int w, int h);
QImage VueBGR(const Arr2<Pixel24>& pixels, int w, int h);

// Reads the top-left Xmax x Ymax pixels of the picture into pixels
// (0..Xmax-1, 0..Ymax-1); columns Xmax and beyond are not touched. Fills the
// header for a 24-bit picture. The progress bar follows the rows while the
// progress window is visible.
void GetDIBPixels24Bit(Surface& picture, BitmapInfo& header, Arr2<Pixel24>& pixels);

// Draws pixels (0..Xmax-1, 0..Ymax-1) into the top-left corner of the
// picture, one pixel per picture pixel; the progress bar follows the rows.
void SetDIBPixels24Bit(Surface& picture, BitmapInfo& header, const Arr2<Pixel24>& pixels);

// Draws the window of w columns and h rows whose top-left element is
// (x0, y0) at the top-left corner of the picture, enlarged by Zoom (>= 1:
// each pixel a block) or reduced by sampling one pixel in round(1 / Zoom)
// each way (< 1). Rows and columns beyond the image are cut: only the part
// inside the image is drawn and the rest of the picture is left as it was.
void SetDIBPixels24BitZoom(Surface& picture, BitmapInfo& header, const Arr2<Pixel24>& pixels, int32_t x0,
                           int32_t y0, int32_t w, int32_t h);

// The decoded picture into the picture box at one pixel per picture pixel,
// the picture taking the image's size.
void PosePicture(Surface& picture, QImage img);

// Writes the picture as a BMP file, whole or not at all (FichierSur). On
// failure returns false with the reason; an earlier file stays as it was.
bool EnregistrePictureBMP(const Surface& picture, const QString& path, QString* raison = nullptr);
// The failure message of the BMP saves: the file, then the reason.
void SignaleEchecBMP(const QString& path, const QString& raison);

// Makes the next transfer routine able to raise `numero` raise it instead of
// working (one time); used to check the callers' handling of a failure.
void InjecteErreurTransfert(int32_t numero);

}  // namespace zel
