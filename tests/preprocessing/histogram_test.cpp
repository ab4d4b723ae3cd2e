/*
 * Builds seeded random pictures, computes the grey-level counts, mean and deviation independently,
 * and checks them against ComptesNiveauxGris, band thresholding and the histogram window. The
 * window tests read its drawing back through the Surface in plot units: level v is drawn at x = 15
 * + v and bars rise from y = 200. They also drive the window through mouse moves, real Qt clicks
 * and its buttons, and check the captions in both languages. Each window test runs
 * CalculHistogramme first, so the counts exist before the form is inspected.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <random>

#include "common/test_env.h"
#include "fixture.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/histogram.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// Phase slot 0 colour, which thresholding paints on every kept pixel.
const Pixel24 kP = Rvb(10, 20, 30);
// Bar colour as grey 200 packed r + 256·g + 65536·b, the form Surface::Point returns.
constexpr int32_t kGrisBarre = 200 + 256 * 200 + 65536 * 200;

// Grey level is the channel mean rounded; a sum divided by 3 never ends in .5, so ties never
// arise. For example, (10 + 20 + 30) / 3 gives 20 and (1 + 1 + 0) / 3 gives 1.
int GrisDe(Pixel24 p) { return Arrondi((p.r + p.g + p.b) / 3.0); }

// Fixed seed 11, so every test calling this sees the same 64 x 64 picture.
void ImageAleatoire() {
  std::mt19937 rng(11);
  ChargeImage(64, 64, [&](int, int) { return Rvb(int(rng() % 256), int(rng() % 256), int(rng() % 256)); });
  PalettePhases(0) = kP;
}

// Expected picture after keeping the band lo..hi (s >= 0) or the rest.
Arr2<Pixel24> Bande(const Arr2<Pixel24>& avant, int lo, int hi, int s) {
  Arr2<Pixel24> e = avant;
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x) {
      const int v = GrisDe(avant(x, y));
      const bool dedans = v >= lo && v <= hi;
      // A pixel turns kP when its in-band status matches the sign: inside the band for s >= 0,
      // outside it for s < 0. Any other pixel turns white, and padding columns keep the copied
      // values.
      e(x, y) = (dedans == (s >= 0)) ? kP : kWhite;
    }
  return e;
}

}  // namespace

using Histogram = AppTest;

TEST_F(Histogram, CountsMeanAndDeviationOfARandomPicture) {
  ImageAleatoire();
  std::vector<int> n(256, 0);
  double somme = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ++n[size_t(GrisDe(Image(x, y)))], somme += GrisDe(Image(x, y));
  // Population deviation: the squared gaps are divided by N = 4096, not N - 1.
  const double N = 64 * 64, moyenne = somme / N;
  double ecarts = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ecarts += std::pow(GrisDe(Image(x, y)) - moyenne, 2);
  const double ecartType = std::sqrt(ecarts / N);

  const StatistiquesGris st = ComptesNiveauxGris();
  for (int v = 0; v < 256; ++v) EXPECT_EQ(HistoGris(v), n[size_t(v)]) << v;
  // Slot 256 holds the largest count, which the plot uses as its full-height reference M.
  EXPECT_EQ(HistoGris(256), *std::max_element(n.begin(), n.end()));
  EXPECT_NEAR(st.moyenne, moyenne, 1e-9);
  EXPECT_NEAR(st.ecartType, ecartType, 1e-9);
}

TEST_F(Histogram, BoundsInEitherOrderThresholdTheSameBand) {
  struct { int b1, b2, s; } cas[] = {{200, 100, 1}, {100, 200, 1}, {200, 100, -1}, {100, 200, -1},
                                     {100, 100, 1}, {0, 255, 1},   {255, 0, -1},   {0, 0, -1}};
  for (auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.b1 << " " << c.b2 << " " << c.s);
    ImageAleatoire();
    // The expectation always orders the bounds, so swapped arguments must give the same band; {0,
    // 0, -1} keeps everything except level 0.
    const Arr2<Pixel24> e = Bande(Image, std::min(c.b1, c.b2), std::max(c.b1, c.b2), c.s);
    // Set beforehand so the later check proves SeuillageBande clears the flag.
    ObjetsOK = true;
    SeuillageBande(c.s, c.b1, c.b2);
    EXPECT_TRUE(Image == e);
    EXPECT_TRUE(Bitmap_image == Image);
    EXPECT_FALSE(ObjetsOK);
  }
}

TEST_F(Histogram, WindowOfAWhitePicture) {
  ChargeImage(20, 10, [](int, int) { return kWhite; });
  CalculHistogramme();
  frmHisto& f = form<frmHisto>();
  EXPECT_EQ(HistoGris(255), 200);
  // All 20 x 10 = 200 pixels are level 255, so the mean is 255.0 and the deviation 0.0.
  EXPECT_EQ(f.Label3.Caption(), "255.0");
  EXPECT_EQ(f.Label4.Caption(), "0.0");
  EXPECT_EQ(f.LabelS1.Caption(), "0");
  EXPECT_EQ(f.LabelS2.Caption(), "0");
  Surface& s = f.surface();
  // The bar at x = 270 (level 255) fills y from 200 up to 50, the full 150 units, so 51 is inside
  // and 45 is above it.
  EXPECT_EQ(s.Point(270, 51), kGrisBarre);    // level 255 at full height (150 units)
  EXPECT_EQ(s.Point(270, 198), kGrisBarre);
  EXPECT_NE(s.Point(268.5, 120), kGrisBarre);  // level 254 has no height
  EXPECT_NE(s.Point(270, 45), kGrisBarre);
  bool axe = false;  // the left axis, within a pixel of x = 14
  // Looks for black (0) on the left axis at x = 14, one pixel either side to allow for rounding to
  // pixels.
  for (int px = int(s.ToPixelX(14)) - 1; px <= int(s.ToPixelX(14)) + 1; ++px) axe |= s.GetPixel(px, int(s.ToPixelY(120))) == 0;
  EXPECT_TRUE(axe);
}

TEST_F(Histogram, LogScaleLiftsASinglePixel) {
  // 1000 black pixels and one of grey 100: M = 1000.
  ChargeImage(143, 7, [](int x, int y) { return x == 5 && y == 3 ? Rvb(100, 100, 100) : Rvb(0, 0, 0); });
  CalculHistogramme();
  frmHisto& f = form<frmHisto>();
  Surface& s = f.surface();
  // Linear height is 150 · 1 / 1000 = 0.15 units, below the probe 2 units over the baseline.
  EXPECT_NE(s.Point(115, 198), kGrisBarre);  // linear: 0.15 units
  f.Check2.setValue(1);
  // Log height matches 150 · log(1 + 10n) / log(1 + 10M) with n = 1 and M = 1000.
  const double h = 150 * std::log(11.0) / std::log(10001.0);  // about 39 units
  EXPECT_NEAR(h, 39.05, 0.01);
  // The ±1.5 unit probes bracket the bar top while tolerating pixel rounding.
  EXPECT_EQ(s.Point(115, 200 - h + 1.5), kGrisBarre);
  EXPECT_NE(s.Point(115, 200 - h - 1.5), kGrisBarre);
}

TEST_F(Histogram, MouseSetsTheBoundsAndTheShare) {
  ImageAleatoire();
  CalculHistogramme();
  frmHisto& f = form<frmHisto>();
  f.Show();

  // The expected levels are x − 15 rounded half to even and clamped to 0..255. For example, 15.5
  // gives 0, 16.5 gives 2, and 10 and 280 clamp to 0 and 255.
  struct { double x; int v; } niveaux[] = {{10, 0}, {15.5, 0}, {16.5, 2}, {280, 255}, {115, 100}, {215.4, 200}};
  for (auto& n : niveaux) {
    f.Form_MouseMove(0, 0, n.x, 100);
    EXPECT_EQ(f.Label5.Caption(), QString::number(n.v)) << n.x;
    EXPECT_EQ(f.Label10.Caption(), QString::number(HistoGris(n.v)));
  }
  EXPECT_EQ(f.LabelS1.Caption(), "0");  // moving without a button sets nothing

  // Real clicks: left at level 200, right at level 100.
  Surface& s = f.surface();
  // Clicks at x = 215.2 and 115.2 give levels 200 and 100; the lower bound may exceed the upper
  // one.
  QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(int(s.ToPixelX(215.2)), int(s.ToPixelY(120))));
  QTest::mouseClick(&f, Qt::RightButton, {}, QPoint(int(s.ToPixelX(115.2)), int(s.ToPixelY(120))));
  EXPECT_EQ(f.LabelS1.Caption(), "200");
  EXPECT_EQ(f.LabelS2.Caption(), "100");
  int dansBande = 0;
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x) dansBande += GrisDe(Image(x, y)) >= 100 && GrisDe(Image(x, y)) <= 200;
  const double pourCent = 100.0 * dansBande / (Xmax * Ymax);
  // Label8 shows the in-band share with one decimal and a trailing '%', hence the 0.05 tolerance.
  EXPECT_NEAR(f.Label8.Caption().chopped(1).toDouble(), pourCent, 0.05 + 1e-9);
  EXPECT_TRUE(f.Label8.Caption().endsWith('%'));
  EXPECT_NEAR(f.Line1.X1(), PixelsToTwips(s.ToPixelX(215)), 1e-6);
  EXPECT_NEAR(f.Line2.X1(), PixelsToTwips(s.ToPixelX(115)), 1e-6);

  // A held left button drags the lower bound.
  f.Form_MouseMove(1, 0, 65, 100);
  EXPECT_EQ(f.LabelS1.Caption(), "50");

  const Arr2<Pixel24> e = Bande(Image, 50, 100, 1);
  // Command1 keeps the band 50..100 between the current bounds, as s = 1 in Bande.
  f.Command1.Press();
  EXPECT_TRUE(Image == e);
}

TEST_F(Histogram, CaptionsFollowTheLanguage) {
  SetAnglais(true);
  frmHisto& f = form<frmHisto>();
  EXPECT_EQ(f.Caption(), "Histogram");
  EXPECT_EQ(f.Command2.Caption(), "-]Threshold[-");
  EXPECT_EQ(f.Label11.Caption(), "Left Button gauche = lower bound      Right Button = upper bound");
  SetAnglais(false);
  // LangueHisto reapplies the captions after the language switch; the form does not update on its
  // own here.
  LangueHisto();
  EXPECT_EQ(f.Caption(), "Histogramme");
  EXPECT_EQ(f.Label2.Caption(), "écart-type");
  EXPECT_EQ(f.Check1(3).Caption(), "Gris");
  EXPECT_TRUE(f.Check1(3).Visible());
  EXPECT_FALSE(f.Check1(0).Visible());
}
