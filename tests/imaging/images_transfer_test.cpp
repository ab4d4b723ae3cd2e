// Pixel transfer between the arrays and pictures, and the load of a decoded
// picture into the arrays.
#include <gtest/gtest.h>

#include "common/test_env.h"
#include "imaging/dib.h"
#include "imaging/frmImage.h"
#include "imaging/images_fixtures.h"
#include "imaging/pixels.h"
#include "platform/surface.h"
#include "imaging/progress.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

const QRgb kMagenta = qRgb(255, 0, 255);

// An image of w x h in the arrays, patterned; the padding stays black.
void ImageMotif(int w, int h) {
  Xmax = w;
  Ymax = h;
  AlloueTableauxImage();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Bitmap_image(x, y) = Motif(x, y);
}

QImage Region(const QImage& img, int w, int h) { return img.copy(0, 0, w, h).convertToFormat(QImage::Format_RGB32); }

}  // namespace

using PixelTransfer = AppTest;

TEST_F(PixelTransfer, EachZoomDrawsItsRuleAndLeavesTheRestOfThePicture) {
  ImageMotif(9, 7);
  struct Case {
    double zoom;
    int x0, y0, w, h;
    int W, H;  // size drawn, from the rounding of w x zoom and h x zoom (halves to even)
  };
  const Case cases[] = {
      {2, 1, 2, 3, 2, 6, 4},       // each pixel a 2 x 2 block
      {4, 8, 6, 1, 1, 4, 4},       // last pixel of the image
      {1, 2, 3, 5, 4, 5, 4},
      {0.5, 0, 0, 4, 4, 2, 2},     // elements (0,0), (2,0), (0,2), (2,2)
      {0.5, 1, 1, 7, 5, 4, 2},     // 3.5 -> 4 columns, three samples fit
      {0.5, 0, 0, 5, 3, 2, 2},     // 1.5 -> 2 rows, one sample row fits
      {0.25, 0, 0, 9, 7, 2, 2},    // 2.25 -> 2, 1.75 -> 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " window " << c.x0 << "," << c.y0 << " " << c.w << "x" << c.h);
    Zoom = c.zoom;
    Surface s(c.W + 3, c.H + 2);
    s.Picture().fill(kMagenta);
    SetDIBPixels24BitZoom(s, Bitmap_info, Bitmap_image, c.x0, c.y0, c.w, c.h);
    const QImage& img = s.Picture();
    EXPECT_EQ(PixelsDifferents(Region(img, c.W, c.H), ImageZoomee(Bitmap_image, c.x0, c.y0, c.w, c.h, c.zoom)), 0);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        if (x >= c.W || y >= c.H) {
          ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, kMagenta & 0xFFFFFF) << x << "," << y;
        }
      }
  }

  // The reductions as written out: samples and black places.
  Zoom = 0.5;
  Surface s(4, 2);
  SetDIBPixels24BitZoom(s, Bitmap_info, Bitmap_image, 0, 0, 7, 4);
  for (int X = 0; X < 3; ++X) EXPECT_EQ(s.Picture().pixel(X, 1), EnRgb(Motif(2 * X, 2))) << X;
  EXPECT_EQ(s.Picture().pixel(3, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(s.Picture().pixel(3, 1) & 0xFFFFFF, 0u);
}

TEST_F(PixelTransfer, AWindowPastTheLastRowOrColumnDrawsTheImagePartOnly) {
  ImageMotif(9, 7);
  for (double zoom : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(zoom);
    Zoom = zoom;
    Surface s(40, 40);
    s.Picture().fill(kMagenta);
    // Rows 5..6 and columns 6..8 exist; the window asks for 6 x 6 from (6, 5).
    SetDIBPixels24BitZoom(s, Bitmap_info, Bitmap_image, 6, 5, 6, 6);
    const QImage expected = ImageZoomee(Bitmap_image, 6, 5, 3, 2, zoom);
    EXPECT_EQ(PixelsDifferents(Region(s.Picture(), expected.width(), expected.height()), expected), 0);
    EXPECT_EQ(s.Picture().pixel(expected.width(), 0), kMagenta);
    EXPECT_EQ(s.Picture().pixel(0, expected.height()), kMagenta);
  }
  // A window of one pixel at zoom 0.5 has no room for a sample: nothing is drawn.
  Zoom = 0.5;
  Surface s(4, 4);
  s.Picture().fill(kMagenta);
  SetDIBPixels24BitZoom(s, Bitmap_info, Bitmap_image, 0, 0, 1, 1);
  EXPECT_EQ(s.Picture().pixel(0, 0), kMagenta);
}

TEST_F(PixelTransfer, ReadAndWriteKeepPixelsRowOrderAndPadding) {
  // A 5 x 3 picture read into arrays 32 wide whose other columns hold a mark.
  Xmax = 5;
  Ymax = 3;
  AlloueTableauxImage();
  Bitmap_image.fill(Pixel24{1, 2, 3});
  Surface picture(7, 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) picture.Picture().setPixel(x, y, EnRgb(Motif(x, y)));
  GetDIBPixels24Bit(picture, Bitmap_info, Bitmap_image);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Bitmap_image(x, y), Motif(x, y)) << x << "," << y;
    for (int x = 5; x < 32; ++x) {
      ASSERT_EQ(Bitmap_image(x, y), (Pixel24{1, 2, 3})) << x << "," << y;
    }
  }
  EXPECT_EQ(Bitmap_info.biWidth, 5);
  EXPECT_EQ(Bitmap_info.biHeight, 3);
  EXPECT_EQ(Bitmap_info.biBitCount, 24);
  EXPECT_EQ(LongueurLigneDIB(5), 16);

  // Written into a larger picture: the top-left corner only; read back equal.
  Surface cible(8, 6);
  cible.Picture().fill(kMagenta);
  SetDIBPixels24Bit(cible, Bitmap_info, Bitmap_image);
  EXPECT_EQ(PixelsDifferents(Region(cible.Picture(), 5, 3), ImageZoomee(Bitmap_image, 0, 0, 5, 3, 1)), 0);
  EXPECT_EQ(cible.Picture().pixel(5, 0), kMagenta);
  EXPECT_EQ(cible.Picture().pixel(0, 3), kMagenta);
  Arr2<Pixel24> relu(0, 31, 0, 2);
  GetDIBPixels24Bit(cible, Bitmap_info, relu);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(relu(x, y), Motif(x, y));

  // A palette picture arrives in its displayed colours.
  QImage indexe(5, 3, QImage::Format_Indexed8);
  const auto table = TableCouleurs();
  QList<QRgb> couleurs;
  for (const Pixel24& c : table) couleurs << EnRgb(c);
  indexe.setColorTable(couleurs);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) indexe.setPixel(x, y, uint(x * 40 + y * 3));
  picture.Picture() = indexe;
  GetDIBPixels24Bit(picture, Bitmap_info, Bitmap_image);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Bitmap_image(x, y), table[size_t(x * 40 + y * 3)]);
}

TEST_F(PixelTransfer, FailuresAreTheNumberedErrorsOfEachRoutine) {
  Xmax = 6;
  Ymax = 4;
  AlloueTableauxImage();
  struct Attendu {
    int32_t numero;
    const char* source;
    const char* description;
  };
  auto verifie = [](const std::function<void()>& f, Attendu a) {
    try {
      f();
      ADD_FAILURE() << "no error raised, expected " << std::hex << a.numero;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(uint32_t(e.number), uint32_t(a.numero));
      EXPECT_EQ(e.source, QString::fromUtf8(a.source));
      EXPECT_EQ(e.description, QString::fromUtf8(a.description));
    }
  };
  Surface petite(5, 4), vide(1, 1);
  vide.Picture() = QImage();
  Arr2<Pixel24> etroit(0, 4, 0, 3);
  const char* get = "DIBHelper.GetDIBPixels24Bit";
  const char* set = "DIBHelper.SetDIBPixels24Bit";
  verifie([&] { GetDIBPixels24Bit(petite, Bitmap_info, Bitmap_image); },
          {int32_t(0x800403ED), get, "Error copying image from PictureBox into compatible bitmap"});
  verifie([&] { GetDIBPixels24Bit(vide, Bitmap_info, Bitmap_image); },
          {int32_t(0x800403EA), get, "Error creating compatible device context"});
  Surface juste(6, 4);
  verifie([&] { GetDIBPixels24Bit(juste, Bitmap_info, etroit); }, {int32_t(0x800403EF), get, "Error using GetDIBits"});
  verifie([&] { SetDIBPixels24Bit(juste, Bitmap_info, etroit); }, {int32_t(0x800403F0), set, "Error using StretchDIBits"});
  InjecteErreurTransfert(kErrDibDessin);
  verifie([&] { SetDIBPixels24BitZoom(juste, Bitmap_info, Bitmap_image, 0, 0, 6, 4); },
          {int32_t(0x800403F0), set, "Error using StretchDIBits"});
}

TEST_F(PixelTransfer, LoadThatFailsRaisesAndLeavesTheProgressWindowDone) {
  frmImage& brute = form<frmImage>();
  brute.Picture2.setPixelSize(4, 3);
  // The size given is larger than the picture: the block copy cannot be made.
  Xmax = 10;
  Ymax = 3;
  try {
    ChargeFormateImage();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number, kErrDibCopie);
  }
  ProgressState st = ProgressWindowState();
  EXPECT_FALSE(st.visible);
  EXPECT_EQ(st.value, 0);
  EXPECT_EQ(st.caption, QStringLiteral("-"));
  EXPECT_FALSE(services.busy);
}
