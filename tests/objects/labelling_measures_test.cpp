// Measures of single objects whose moments, axes, boxes and perimeters are
// known in closed form.
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "labelling_fixture.h"
#include "objects/colour_codes.h"
#include "shared/numbers.h"
#include "imaging/progress.h"

using namespace zel;
using namespace zel::test;

namespace {


struct Shape {
  std::string name;
  std::function<void(ImageTest&, Pixel24)> draw;  // drawn in a 40 x 40 image, away from the border
  int s;
  double Mxx, Myy;   // NaN = not checked
  double alpha;      // NaN = object without elongation
  double a, b;       // semi-axes
  double ap, bp;     // extents along and across the long axis
  double perimeter;
};

double nan() { return std::nan(""); }

class Labelling : public ImageTest {};
class LabellingMeasures : public ImageTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(LabellingMeasures, RowOfTheObjectTable) {
  const Shape& sh = GetParam();
  image(40, 40);
  phases({kRouge, kVert});
  sh.draw(*this, kVert);  // phase row 1
  count();
  ASSERT_EQ(niobj, 1) << sh.name;
  const double s = sh.s;
  EXPECT_EQ(TabObjets(1, 0), 1);
  EXPECT_EQ(TabObjets(1, 3), s);
  EXPECT_NEAR(TabObjets(1, 4), 2 * std::sqrt(s / kPi), 1e-12);
  if (!std::isnan(sh.Mxx)) {
    EXPECT_NEAR(TabObjets(1, 15), sh.Mxx, 1e-12) << sh.name;
    EXPECT_NEAR(TabObjets(1, 17), sh.Myy, 1e-12) << sh.name;
  }
  EXPECT_NEAR(TabObjets(1, 7), sh.a, 1e-9) << sh.name;
  EXPECT_NEAR(TabObjets(1, 8), sh.b, 1e-9) << sh.name;
  EXPECT_NEAR(TabObjets(1, 6), sh.a / sh.b, 1e-9) << sh.name;
  if (std::isnan(sh.alpha)) {
    // No elongation: random angle, not folded, grey, no ellipse excess.
    EXPECT_GE(TabObjets(1, 5), 91) << sh.name;
    EXPECT_LT(TabObjets(1, 5), 271) << sh.name;
    EXPECT_EQ(TabObjets(1, 9), 0);
    EXPECT_EQ(TabCouleurs(1), (Pixel24{128, 128, 128}));
  } else {
    EXPECT_NEAR(TabObjets(1, 5), sh.alpha, 1e-7) << sh.name;
    EXPECT_GT(TabObjets(1, 5), 0);
    EXPECT_LE(TabObjets(1, 5), 180);
    EXPECT_NEAR(TabObjets(1, 9), (kPi * sh.a * sh.b / s - 1) * 100, 1e-9) << sh.name;
    // Coloured by the angle plus a half, rounded (an exact 135 gives 136).
    EXPECT_EQ(TabCouleurs(1), CouleurAngle(int16_t(std::nearbyint(sh.alpha + 0.5)), false)) << sh.name;
  }
  EXPECT_NEAR(TabObjets(1, 14), TabObjets(1, 5) * kPi / 180, 1e-12);
  if (!std::isnan(sh.ap)) {  // the box of an object without elongation lies along a random direction
    EXPECT_NEAR(TabObjets(1, 18) - TabObjets(1, 19), sh.ap, 1e-9) << sh.name;
    EXPECT_NEAR(TabObjets(1, 20) - TabObjets(1, 21), sh.bp, 1e-9) << sh.name;
    EXPECT_NEAR(TabObjets(1, 22), sh.ap / sh.bp, 1e-9) << sh.name;
    EXPECT_NEAR(TabObjets(1, 24), (sh.ap * sh.bp / s - 1) * 100, 1e-9) << sh.name;
  }
  EXPECT_NEAR(TabObjets(1, 25), sh.perimeter, 1e-12) << sh.name;
  EXPECT_EQ(TabObjets(1, 23), 1);
  EXPECT_EQ(TabPhases(1, 3), sh.s);
  EXPECT_EQ(TabPhases(1, 4), 1);
  EXPECT_EQ(TabPhases(0, 4), 0);
  EXPECT_TRUE(ObjetsOK);
  EXPECT_EQ(objsurvol, 1);
  EXPECT_FALSE(ProgressWindowState().visible);
}

const double kB0 = 2 * std::sqrt(0.001);

INSTANTIATE_TEST_SUITE_P(
    Shapes, LabellingMeasures,
    ::testing::Values(
        Shape{"bar10x4", [](ImageTest& t, Pixel24 c) { t.rect(5, 5, 10, 4, c); }, 40, 8.25, 1.25, 90,
              2 * std::sqrt(8.25), 2 * std::sqrt(1.25), 10, 4, 25.7},
        Shape{"line20h", [](ImageTest& t, Pixel24 c) { t.rect(5, 9, 20, 1, c); }, 20, 33.25, 0, 90,
              2 * std::sqrt(33.25), kB0, 20, 1, 27.5},
        Shape{"line20v", [](ImageTest& t, Pixel24 c) { t.rect(9, 5, 1, 20, c); }, 20, 0, 33.25, 180,
              2 * std::sqrt(33.25), kB0, 20, 1, 27.5},
        Shape{"square5", [](ImageTest& t, Pixel24 c) { t.rect(10, 10, 5, 5, c); }, 25, 2, 2, nan(),
              std::sqrt(25 / kPi), std::sqrt(25 / kPi), nan(), nan(), 17.7}),
    [](const auto& info) { return info.param.name; });

// Pixels (i, i), (i + 1, i), (i, i + 1): a band three pixels wide, symmetric
// about the down-right diagonal.
void diagonalBand(ImageTest& t, Pixel24 c, int n) {
  for (int i = 0; i < n; ++i) {
    t.put(5 + i, 5 + i, c);
    t.put(6 + i, 5 + i, c);
    t.put(5 + i, 6 + i, c);
  }
}

TEST_F(Labelling, DiagonalBandTakesTheNearZeroDifferencePath) {
  image(40, 40);
  phases({kRouge});
  diagonalBand(*this, kRouge, 12);
  count();
  ASSERT_EQ(niobj, 1);
  EXPECT_EQ(TabObjets(1, 15), TabObjets(1, 17));
  EXPECT_GT(TabObjets(1, 16), 0);
  EXPECT_NEAR(TabObjets(1, 5), 135, 1e-7);
  // A single object: both mean rows take the same path ("mean/A" divides the
  // cross term by the area, so its angle is a little less close).
  EXPECT_NEAR(TabObjets(2, 5), 135, 1e-7);
  EXPECT_NEAR(TabObjets(3, 5), 135, 1e-6);
}

TEST_F(Labelling, SixteenPixelsAreRejectedSeventeenKept) {
  struct Case {
    int extra;  // pixels added to a 4 x 4 square
    int objects;
  } cases[] = {{0, 0}, {1, 1}};
  for (const Case& c : cases) {
    image(30, 30);
    phases({kRouge});
    rect(10, 10, 4, 4, kRouge);
    if (c.extra) put(14, 10, kRouge);
    count();
    EXPECT_EQ(niobj, c.objects);
    EXPECT_EQ(ObjetsOK, c.objects > 0);
    EXPECT_EQ(Carte(10, 10), c.objects ? 1 : kCarteRejete);
    EXPECT_EQ(Carte(13, 13), c.objects ? 1 : kCarteRejete);
    EXPECT_EQ(TabPhases(0, 3), c.objects ? 17 : 0);
  }
}

TEST_F(Labelling, MeanRowsOfASingleElongatedObject) {
  image(40, 40);
  phases({kRouge});
  rect(5, 5, 10, 4, kRouge);
  count();
  ASSERT_EQ(niobj, 1);
  const double s = 40;
  // "mean": the object's own values.
  for (int c : {3, 4, 5, 6, 7, 8, 9, 14, 15, 16, 17}) EXPECT_NEAR(TabObjets(2, c), TabObjets(1, c), 1e-12) << c;
  // Box columns filled by the modal fractions: the object's a', b', ratios, perimeter.
  EXPECT_NEAR(TabObjets(2, 18), 10, 1e-9);
  EXPECT_NEAR(TabObjets(2, 20), 4, 1e-9);
  EXPECT_NEAR(TabObjets(2, 22), 2.5, 1e-9);
  EXPECT_NEAR(TabObjets(2, 25), 25.7, 1e-12);
  for (int c : {0, 1, 2, 10, 11, 12, 13, 19, 21, 23}) EXPECT_EQ(TabObjets(2, c), 0) << c;
  // "mean/A": the area-normalised tensor.
  EXPECT_NEAR(TabObjets(3, 5), 90, 1e-9);
  EXPECT_NEAR(TabObjets(3, 6), TabObjets(1, 6), 1e-9);
  EXPECT_NEAR(TabObjets(3, 7), TabObjets(1, 7) / std::sqrt(s), 1e-12);
  EXPECT_NEAR(TabObjets(3, 8), TabObjets(1, 8) / std::sqrt(s), 1e-12);
  EXPECT_NEAR(TabObjets(3, 15), 8.25 / s, 1e-15);
  EXPECT_NEAR(TabObjets(3, 17), 1.25 / s, 1e-15);
  EXPECT_NEAR(TabObjets(3, 3), s, 0);
  for (int c : {0, 1, 2, 9, 10, 11, 12, 13, 18, 19, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(TabObjets(3, c), 0) << c;
}

TEST_F(Labelling, MeanRowsOfEqualSquaresAreWithoutElongation) {
  image(40, 40);
  phases({kRouge});
  rect(5, 5, 5, 5, kRouge);
  rect(20, 20, 5, 5, kRouge);
  count();
  ASSERT_EQ(niobj, 2);
  EXPECT_EQ(TabObjets(4, 7), 1);
  EXPECT_EQ(TabObjets(4, 8), 1);
  EXPECT_EQ(TabObjets(4, 6), 1);
  EXPECT_NEAR(TabObjets(3, 7), std::sqrt(25 / kPi), 1e-12);  // half the mean diameter
  for (int row : {3, 4}) {
    EXPECT_GE(TabObjets(row, 5), 91);
    EXPECT_LT(TabObjets(row, 5), 271);
  }
}

// The perimeter's rounding to one decimal agrees bit for bit with CRoundN,
// halves in the binary value and near misses of halves included.
TEST(LabellingRounding, TenthsAsCRoundN) {
  std::vector<double> valeurs = {0.0,  0.25, 0.35, 0.45,  0.75, 1.05, 2.675, 17.65, 25.656854249492383, 27.455844122715714,
                                 1e15 + 0.25, 4503599627370495.5, -0.25, -2.675, 1e300, 0x1p-1074};
  for (int k = 0; k < 4000; ++k) {
    const double h = (k + 0.5) / 10;  // near a half of the last kept digit
    valeurs.insert(valeurs.end(), {h, std::nextafter(h, 0.0), std::nextafter(h, 1e9), k / 20.0});
  }
  std::mt19937 gen(3);
  for (int k = 0; k < 4000; ++k) {
    double p = 0;  // perimeters: sums of 1 and the square root of 2
    for (int i = int(gen() % 600); i > 0; --i) p += gen() % 3 ? 1.0 : std::sqrt(2.0);
    valeurs.push_back(p);
  }
  for (double v : valeurs) {
    const double a = ArrondiDixieme(v), b = CRoundN(v, 1);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << std::hexfloat << v << ": " << a << " / " << b;
  }
}

}  // namespace
