// The image view: geometry, scroll bars, overlays, the drawn picture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "common/test_env.h"
#include "imaging/frmVImage.h"
#include "imaging/images_fixtures.h"
#include "imaging/main_window_links.h"
#include "imaging/pixels.h"
#include "imaging/image_view.h"
#include "imaging/frmDecompte.h"
#include "imaging/frmVide.h"
#include "imaging/progress.h"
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
  Image = Bitmap_image;
}

// The view window with an inner size of w x h pixels, geometry recomputed
// twice as after a change of size.
frmVImage& VueDeTaille(int w, int h) {
  frmVImage& v = form<frmVImage>();
  VIactif = kFalse;
  v.resize(w, h);
  if (VIxm == 0) VIxm = Xmax;
  if (VIym == 0) VIym = Ymax;
  RecadrageVImage();
  RecadrageVImage();
  VIactif = kTrue;
  return v;
}

// Where a window was put: its position and inner size in pixels, which the
// frame the platform adds once the window shows does not change.
QRect Place(const QWidget& w) { return QRect(w.pos(), w.size()); }
QRect EnTwips(double l, double t, double w, double h) {
  return QRect(TwipsToPixels(l), TwipsToPixels(t), TwipsToPixels(w), TwipsToPixels(h));
}

QImage Vue(frmVImage& v) { return v.Picture2.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

using ImageView = AppTest;

TEST_F(ImageView, GeometryFollowsTheWindowTheZoomAndTheImage) {
  struct Case {
    int xmax, ymax;
    double zoom;
    int innerW, innerH;
    int vixm, viym;
    bool barreH, barreV;
    int left, top;      // Picture2 after the second call
    int maxH, maxV;     // scroll ranges
  };
  const Case cases[] = {
      {300, 200, 1, 500, 400, 300, 200, false, false, 100, 100, 0, 0},
      {1000, 800, 1, 600, 400, 583, 383, true, true, 0, 0, 417, 417},   // bars 17 pixels thick
      {602, 300, 1, 600, 400, 600, 300, false, false, 0, 50, 2, 0},     // two columns unseen, no bar
      {100, 100, 2, 500, 500, 100, 100, false, false, 150, 150, 0, 0},  // never larger than the zoomed image
      {17, 17, 1, 10, 10, 16, 16, false, false, 0, 0, 1, 1},            // never smaller than 16 pixels
      {9, 9, 2, 10, 10, 8, 8, false, false, 0, 0, 1, 1},
      {400, 100, 1, 300, 300, 300, 100, true, false, 0, 92, 100, 0},    // horizontal bar only: centred above it (91.5 to even)
      {100, 400, 0.5, 300, 100, 100, 200, false, true, 116, 0, 0, 200},  // vertical bar only (116.5 to even)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xmax << "x" << c.ymax << " zoom " << c.zoom << " in " << c.innerW << "x" << c.innerH);
    UnloadAllForms();
    ImageMotif(c.xmax, c.ymax);
    Zoom = c.zoom;
    VIxm = VIym = 0;
    frmVImage& v = VueDeTaille(c.innerW, c.innerH);
    EXPECT_EQ(VIxm, c.vixm);
    EXPECT_EQ(VIym, c.viym);
    EXPECT_EQ(v.HScroll1.Visible(), c.barreH);
    EXPECT_EQ(v.VScroll1.Visible(), c.barreV);
    EXPECT_EQ(v.CmdRien.Visible(), c.barreH || c.barreV);
    EXPECT_EQ(v.Picture2.x(), c.left);
    EXPECT_EQ(v.Picture2.y(), c.top);
    EXPECT_EQ(v.Picture2.width(), int(std::nearbyint(c.vixm * c.zoom)));
    EXPECT_EQ(v.Picture2.height(), int(std::nearbyint(c.viym * c.zoom)));
    EXPECT_EQ(v.HScroll1.Max(), c.maxH);
    EXPECT_EQ(v.VScroll1.Max(), c.maxV);
    if (c.barreH) {
      EXPECT_EQ(v.HScroll1.geometry(), QRect(0, c.innerH - 17, c.innerW - 17, 17));
    }
    if (c.barreV) {
      EXPECT_EQ(v.VScroll1.geometry(), QRect(c.innerW - 17, 0, 17, c.innerH - 17));
    }
  }
}

TEST_F(ImageView, TheDrawnViewIsTheZoomedPartOfTheImageAtEveryZoomAndOrigin) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  ImageMotif(301, 219);
  Zoom = 1;
  InitialiseVImage();
  RecadrageVImage();
  frmVImage& v = VueDeTaille(170, 130);
  for (int index = 0; index < 5; ++index) {
    ChoixZoom(index);
    SCOPED_TRACE(testing::Message() << "zoom " << Zoom);
    for (int origine : {0, 1, 37}) {
      if (v.HScroll1.Visible()) v.HScroll1.setValue_(std::min(origine, v.HScroll1.Max()));
      if (v.VScroll1.Visible()) v.VScroll1.setValue_(std::min(origine + 3, v.VScroll1.Max()));
      SCOPED_TRACE(testing::Message() << "origin " << VIxo << "," << VIyo << " part " << VIxm << "x" << VIym);
      EXPECT_EQ(PixelsDifferents(Vue(v), ImageZoomee(Bitmap_image, VIxo, VIyo, VIxm, VIym, Zoom)), 0);
    }
  }
}

// From /4 with the whole image in view to x4: the transfer never draws more
// than the window shows (the previous part enlarged would be 16 times it).
TEST_F(ImageView, AZoomChangeTransfersOnlyWhatTheWindowShows) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  ImageMotif(1200, 900);
  Zoom = 0.25;
  InitialiseVImage();
  RecadrageVImage();
  frmVImage& v = form<frmVImage>();
  ASSERT_EQ(VIxm, 1200);
  Surface& s = v.Picture2.surface();
  QSize plusGrande;
  auto suite = s.Changed;
  s.Changed = [&] {
    plusGrande = plusGrande.expandedTo(s.Picture().size());
    if (suite) suite();
  };
  ChoixZoom(4);
  s.Changed = suite;
  EXPECT_GT(plusGrande.width(), 0);
  // At most the window and the image pixel it shows in part.
  EXPECT_LE(plusGrande.width(), v.width() + 3);
  EXPECT_LE(plusGrande.height(), v.height() + 3);
  EXPECT_EQ(PixelsDifferents(Vue(v), ImageZoomee(Bitmap_image, VIxo, VIyo, VIxm, VIym, 4)), 0);
}

TEST_F(ImageView, FirstShowSizesCentresAndClearsTheOverlays) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  QString xw = "?", yw = "?";
  LiensPrincipaux().positionVue = [&](const QString& x, const QString& y) { xw = x; yw = y; };
  LiensPrincipaux().nomImage = [] { return QStringLiteral("roche.bmp"); };
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) Cadres(k, j) = 10 + k + j;

  // A 4000 x 3000 image at zoom 1 takes 80 % of the screen both ways.
  ImageMotif(4000, 3000);
  Zoom = 1;
  InitialiseVImage();
  frmVImage& v = form<frmVImage>();
  EXPECT_EQ(Place(v), EnTwips(1920, 1536, 0.8 * 1280 * 15, 0.8 * 1024 * 15));
  EXPECT_EQ(v.Caption(), QStringLiteral("roche.bmp"));
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(VIactif, kTrue);
  EXPECT_EQ(xw, "0");
  EXPECT_EQ(yw, "0");
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Cadres(k, j), 0.0);
  for (QWidget* forme : {static_cast<QWidget*>(&v.CadreObjet), static_cast<QWidget*>(&v.CadreObjetW),
                         static_cast<QWidget*>(&v.RectangleMesure), static_cast<QWidget*>(&v.CadreFenetre)})
    EXPECT_EQ(forme->geometry().size(), QSize(0, 0));
  EXPECT_EQ(v.Line1.X1(), 0);
  EXPECT_EQ(v.Line1.X2(), 0);
  EXPECT_EQ(v.Line2.Y2(), 0);

  // A small image: the window is the image plus the frame, centred.
  UnloadAllForms();
  ImageMotif(300, 200);
  InitialiseVImage();
  const double larg = 300 * 15 + 120, haut = 200 * 15 + HauteurCadreFenetre();
  EXPECT_EQ(Place(form<frmVImage>()), EnTwips((1280 * 15 - larg) / 2, (1024 * 15 - haut) / 2, larg, haut));
}

TEST_F(ImageView, OverlaysArePlacedFromTheirCadresRow) {
  ImageMotif(200, 150);
  Zoom = 2;
  VueDeTaille(300, 250);
  VIxo = 10;
  VIyo = 20;
  frmVImage& v = form<frmVImage>();
  const std::pair<QWidget*, int> formes[] = {
      {&v.RectangleMesure, 0}, {&v.CadreObjetW, 1}, {&v.CadreObjet, 2}, {&v.DisqueMesure, 3}};
  for (auto [forme, k] : formes) {
    Cadres(k, 0) = 30 + k;
    Cadres(k, 1) = 40;
    Cadres(k, 2) = 50;
    Cadres(k, 3) = 60 + 2 * k;
  }
  AfficheImage();
  for (auto [forme, k] : formes) {
    SCOPED_TRACE(k);
    // ((30 + k - 10) x 2, (40 - 20) x 2, 50 x 2, (60 + 2k) x 2)
    EXPECT_EQ(forme->geometry(), QRect(40 + 2 * k, 40, 100, 120 + 4 * k));
  }
}

TEST_F(ImageView, RedisplayCopiesTheWorkingImageAndShowsProgressOnlyWhenAsked) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  ImageMotif(64, 48);
  Zoom = 1;
  InitialiseVImage();
  RecadrageVImage();
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x) Image(x, y) = Pixel24{uint8_t(x), 0, uint8_t(y)};

  struct CompteAffichages : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) ++n;
      return false;
    }
  } compte;
  form<frmDécompte>().installEventFilter(&compte);
  ReaffichageImage(0);
  EXPECT_EQ(compte.n, 0);
  EXPECT_TRUE(Bitmap_image == Image);
  frmVImage& v = form<frmVImage>();
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(PixelsDifferents(Vue(v), ImageZoomee(Image, VIxo, VIyo, VIxm, VIym, 1)), 0);

  ReaffichageImage(1);
  EXPECT_EQ(compte.n, 1);
  ProgressState st = ProgressWindowState();
  EXPECT_FALSE(st.visible);
  EXPECT_EQ(st.value, 0);
  // The progress window is 5640 x 900 twips.
  EXPECT_DOUBLE_EQ(st.left, (1280 * 15 - 5640) / 2);
  EXPECT_DOUBLE_EQ(st.top, (1024 * 15 - 900) / 2);
  EXPECT_FALSE(services.busy);
}

TEST_F(ImageView, FitShrinksTheWindowToTheImageWhereTheScreenAllows) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  ImageMotif(300, 200);
  Zoom = 1;
  frmVImage& v = VueDeTaille(900, 700);
  v.Move(0, 0, 900 * 15, 700 * 15);
  v.CmdRien.Press();
  EXPECT_DOUBLE_EQ(v.Width(), 300 * 15 + 120);
  EXPECT_DOUBLE_EQ(v.Height(), 200 * 15 + HauteurCadreFenetre());
  EXPECT_DOUBLE_EQ(v.Left(), (1280 * 15 - v.Width()) / 2);
  EXPECT_DOUBLE_EQ(v.Top(), (1024 * 15 - v.Height()) / 2);
  EXPECT_EQ(VIactif, kTrue);
  EXPECT_EQ(v.Picture2.pos(), QPoint(0, 0));

  // An image wider than the screen keeps the window's width.
  UnloadAllForms();
  ImageMotif(1300, 200);
  frmVImage& w = VueDeTaille(600, 500);
  w.Move(450, 0, 600 * 15, 500 * 15);
  w.CmdRien.Press();
  EXPECT_DOUBLE_EQ(w.Width(), 600 * 15);
  EXPECT_DOUBLE_EQ(w.Left(), 450);
}

// "Auto" stays in the bottom left corner, over the picture and above the
// horizontal bar; a click on it fits the window like the corner button.
TEST_F(ImageView, TheAutoButtonIsShownAndAClickFitsTheWindow) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  ImageMotif(300, 200);
  Zoom = 1;
  frmVImage& v = VueDeTaille(250, 150);
  v.Show();
  ASSERT_TRUE(v.HScroll1.Visible());
  EXPECT_TRUE(v.Command1.isVisible());
  EXPECT_EQ(v.Command1.Caption(), "Auto");
  EXPECT_EQ(v.Command1.x(), 0);
  EXPECT_EQ(v.Command1.geometry().bottom() + 1, v.HScroll1.y());
  const QPoint centre = v.Command1.geometry().center();
  EXPECT_EQ(v.childAt(centre), &v.Command1);

  QTest::mouseClick(v.windowHandle(), Qt::LeftButton, {}, centre);
  EXPECT_DOUBLE_EQ(v.Width(), 300 * 15 + 120);
  EXPECT_DOUBLE_EQ(v.Height(), 200 * 15 + HauteurCadreFenetre());
  EXPECT_EQ(VIactif, kTrue);
  EXPECT_FALSE(v.HScroll1.Visible());
  EXPECT_FALSE(v.VScroll1.Visible());
  EXPECT_TRUE(v.Command1.isVisible());
  EXPECT_EQ(v.Command1.geometry().bottom() + 1, v.height());
}

TEST_F(ImageView, MousePositionMapsToTheImagePixel) {
  ImageMotif(400, 300);
  Zoom = 2;
  frmVImage& v = VueDeTaille(300, 200);
  VIxo = 100;
  VIyo = 7;
  QString xw, yw, x, y;
  LiensPrincipaux().positionVue = [&](const QString& a, const QString& b) { xw = a; yw = b; };
  LiensPrincipaux().positionImage = [&](const QString& a, const QString& b) { x = a; y = b; };
  struct Case {
    double X, Y;
    int c, r;
    const char* xw;
  };
  const Case cases[] = {
      {41, 4, 120, 9, "20.5"},            // 41 / 2 + 100 = 120.5, to even
      {43, 5, 122, 10, "21.5"},           // 121.5 -> 122; 5 / 2 + 7 = 9.5 -> 10
      {-1, 0, 100, 7, "0"},               // left of the picture: the origin column
      {10000, 0, 100 + VIxm - 1, 7, ""},  // right of the picture: the last column shown
  };
  for (const Case& c : cases) {
    double X = c.X, Y = c.Y;
    PixelVue p = PositionVersPixel(X, Y);
    EXPECT_EQ(p.c, c.c) << c.X;
    EXPECT_EQ(p.r, c.r) << c.X;
    EXPECT_EQ(x, QString::number(c.c));
    if (*c.xw) {
      EXPECT_EQ(xw, c.xw);
    }
  }
  (void)v;
}
