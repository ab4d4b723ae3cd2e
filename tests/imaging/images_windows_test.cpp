// The magnifier and the raw-image window.
#include <gtest/gtest.h>

#include "common/test_env.h"
#include "imaging/frmDetail.h"
#include "imaging/frmImage.h"
#include "imaging/images_fixtures.h"
#include "imaging/main_window_links.h"
#include "imaging/pixels.h"
#include "imaging/image_view.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

void ImageMotif(int w, int h) {
  Xmax = w;
  Ymax = h;
  AlloueTableauxImage();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Bitmap_image(x, y) = Motif(x, y);
}

// Colour shown by magnifier square (j, i), taken at the square's centre.
QRgb Carre(const QImage& img, int c, int j, int i) {
  const int n = 2 * c + 1;
  const int px = int((c + j + 0.5) * img.width() / n), py = int((c + i + 0.5) * img.height() / n);
  return img.pixel(px, py) & 0xFFFFFF;
}

}  // namespace

class Magnifier : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ImageMotif(40, 30);
    LiensPrincipaux().texteDetail = [this] { return texte; };
    LiensPrincipaux().fixeTexteDetail = [this](const QString& t) { texte = t; };
    form<frmDetail>().Show();
  }
  QImage Picture() { return form<frmDetail>().Picture1.surface().Picture(); }
  QString texte;
};

TEST_F(Magnifier, ShowsTheSquareAroundThePixelGreyOutsideTheImage) {
  texte = "2";
  AfficheDetail(0, 0);
  const QImage img = Picture();
  const QRgb gris = qRgb(128, 128, 128) & 0xFFFFFF;
  int grisComptes = 0;
  // The squares left of and above the centre's lower right corner (where
  // the coordinates are written), the centre itself aside.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) {
      if ((i > 0 && j > 0) || (i == 0 && j == 0)) continue;
      const bool dedans = j >= 0 && i >= 0;
      const QRgb attendu = dedans ? EnRgb(Motif(j, i)) & 0xFFFFFF : gris;
      EXPECT_EQ(Carre(img, 2, j, i), attendu) << j << "," << i;
      if (!dedans) ++grisComptes;
    }
  EXPECT_EQ(grisComptes, 16);
  // The centre square is outlined in the complement of its colour.
  const Pixel24 p = Motif(0, 0);
  const QRgb marque = qRgb(255 - p.r, 255 - p.g, 255 - p.b) & 0xFFFFFF;
  const int coin = int(std::nearbyint(2.0 * img.width() / 5));
  EXPECT_EQ(img.pixel(coin, coin) & 0xFFFFFF, marque);
  EXPECT_EQ(Carre(img, 2, 0, 0), EnRgb(p) & 0xFFFFFF);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(texte, "2");
}

TEST_F(Magnifier, SizeBelowOneIsReportedAndTakenAsOne) {
  struct Case {
    const char* tape;
    const char* message;  // "" = none
    const char* apres;
    int c;
  };
  const Case cases[] = {
      {"0", "trop petit - too small: 0", "1", 1},
      {"-3", "trop petit - too small: -3", "1", 1},
      {"", "trop petit - too small: ", "1", 1},
      {"2,5", "", "2.5", 2},  // the foreign separator first; 2.5 counts as 2
      {"3", "", "3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tape);
    dialogs.shown.clear();
    texte = c.tape;
    AfficheDetail(20, 15);
    if (*c.message) {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8(c.message));
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
    }
    EXPECT_EQ(texte, QString::fromUtf8(c.apres));
    // The far corner squares show the pixels c away: the grid is 2c + 1 wide.
    const QImage img = Picture();
    EXPECT_EQ(Carre(img, c.c, -c.c, -c.c), EnRgb(Motif(20 - c.c, 15 - c.c)) & 0xFFFFFF);
    EXPECT_EQ(Carre(img, c.c, c.c, -c.c), EnRgb(Motif(20 + c.c, 15 - c.c)) & 0xFFFFFF);
  }
  // Hidden, the magnifier draws nothing and says nothing.
  form<frmDetail>().Hide();
  dialogs.shown.clear();
  texte = "0";
  AfficheDetail(1, 1);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(texte, "0");
}

using RawImageWindow = AppTest;

TEST_F(RawImageWindow, ScrollsAPictureLargerThanTheWindowAndReadsItsPixels) {
  frmImage& f = form<frmImage>();
  QImage photo(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) photo.setPixel(x, y, EnRgb(Motif(x, y)));
  f.Picture2.surface().Picture() = photo;
  f.Picture2.setPixelSize(400, 300);
  Xmax = 400;
  Ymax = 300;
  f.resize(200, 150);
  f.Form_Resize();
  EXPECT_TRUE(f.HScroll1.Visible());
  EXPECT_TRUE(f.VScroll1.Visible());
  EXPECT_TRUE(f.CmdRien.Visible());
  EXPECT_EQ(f.HScroll1.Max(), 200);
  EXPECT_EQ(f.VScroll1.Max(), 150);
  // With both bars shown, the full range shifts by the range plus the other bar.
  f.HScroll1.setValue_(200);
  EXPECT_EQ(f.Picture2.x(), -(200 + f.VScroll1.width()));
  f.VScroll1.setValue_(10);
  EXPECT_EQ(f.Picture2.y(), -(10 + f.HScroll1.height()));

  QString lx, ly;
  int32_t echantillon = -1;
  int r = -1, v = -1, b = -1;
  LiensPrincipaux().positionImage = [&](const QString& a, const QString& c) { lx = a; ly = c; };
  LiensPrincipaux().couleurEcran = [&](int32_t c) { echantillon = c; };
  LiensPrincipaux().composantesEcran = [&](int a, int c, int d) { r = a; v = c; b = d; };
  f.Picture2.MouseMove(0, 0, 10.4, 5.6);
  EXPECT_EQ(lx, "10.4");
  EXPECT_EQ(ly, "5.6");
  const Pixel24 p = Motif(10, 6);
  EXPECT_EQ(echantillon, RGB(p.r, p.g, p.b));
  EXPECT_EQ(r, p.r);
  EXPECT_EQ(v, p.g);
  EXPECT_EQ(b, p.b);
  EXPECT_EQ(xprec, 0);  // the drawing position had not moved
  // Outside the picture the position is clamped and becomes the drawing position.
  f.Picture2.MouseMove(0, 0, -5, 1000);
  EXPECT_EQ(lx, "0");
  EXPECT_EQ(ly, "299");
  EXPECT_EQ(xprec, 0);
  EXPECT_EQ(yprec, 299);
  EXPECT_EQ(echantillon, ColourValue(Motif(0, 299)));
}

TEST_F(RawImageWindow, CornerButtonOfASmallPictureAtLoadAndAfterResize) {
  frmImage& f = form<frmImage>();
  f.Picture2.setPixelSize(50, 40);
  Xmax = 50;
  Ymax = 40;
  // Wider than the picture but as tall: the corner shows at load, not after a resize.
  f.resize(200, 40);
  f.Form_Load();
  EXPECT_TRUE(f.CmdRien.Visible());
  EXPECT_FALSE(f.HScroll1.Visible());
  EXPECT_FALSE(f.VScroll1.Visible());
  f.Form_Resize();
  EXPECT_FALSE(f.CmdRien.Visible());
  EXPECT_EQ(f.Picture2.pos(), QPoint(75, 0));
  // Larger both ways: the corner shows after a resize too.
  f.resize(200, 100);
  f.Form_Resize();
  EXPECT_TRUE(f.CmdRien.Visible());

  // The fit button makes the window the picture plus 400 and 150 twips.
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  f.CmdRien.Press();
  EXPECT_EQ(f.size(), QSize(TwipsToPixels(50 * 15 + 150), TwipsToPixels(40 * 15 + 400)));
}
