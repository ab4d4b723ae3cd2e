/*
 * Tests the mean-tensor calculation. Objects are written into TabObjets, CalculTenseurMoyen
 * reduces the selected ones to a mean area, diameter, angle, axes, ratio and shape factors, and
 * each method is compared with an eigen-decomposition worked out in the test. Further cases cover
 * a single object, equal diagonal terms, and an isotropic mean whose angle is drawn from the
 * program's sequence. The last test selects objects through phase boxes, the population controls
 * and a window. Those controls are installed globally and capture the test's locals, so the test
 * clears them at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/test_env.h"
#include "imaging/helpers.h"
#include "objects/ellipse_rows.h"
#include "objects/tensor.h"
#include "shared/numbers.h"
#include "shared/state.h"

using namespace zel;

namespace {

using zel::test::metsObjets;
using zel::test::Objet;

// Phase rows 0 and 1 hold slots A and B.
void twoPhases() {
  // Slot 0 goes to phase row 0 and slot 1 to row 1. Both maxima are set to 1, the highest row and
  // slot in use.
  TabPhases(0, 1) = 0;
  TabPhases(1, 1) = 1;
  NbmaxPhases = NomaxPhase = 1;
}

// Population that accepts every phase slot.
PopulationTenseur everyone() {
  PopulationTenseur p;
  p.phaseCochee = [](int) { return true; };
  return p;
}

// F maps a ratio to (x² − 1)/(x² + 1): 0 for x = 1, and F(2) = 0.6. G undoes it for positive
// ratios: G(0.6) = sqrt(1.6/0.4) = 2.
double F(double x) { return (x * x - 1) / (x * x + 1); }
double G(double x) { return std::sqrt((1 + x) / (1 - x)); }

class TensorTest : public zel::test::AppTest {};

}  // namespace

// Each method against an eigen-decomposition of the mean tensor computed here.
TEST_F(TensorTest, EveryMethodMatchesAnEigenDecomposition) {
  twoPhases();
  const std::vector<Objet> objs = {{6, 3, 30, 0, 10, 10}, {5, 2, 50, 1, 20, 10}, {8, 4, 100, 0, 30, 20},
                                 {4, 2.5, 20, 1, 40, 30}, {7, 2, 60, 0, 50, 40}, {3, 2, 140, 1, 60, 50}};
  metsObjets(objs);

  enum Axes { Doubled, Inverse, Plain };
  struct Method {
    int16_t m;
    Axes axes;
    bool plus90;
    // The tensor of object row i.
    std::function<void(int i, double& xx, double& xy, double& yy)> tensor;
  };
  // dir(w) builds weight·(cos²t, cos t·sin t, sin²t) from the angle in column 14. A negative w
  // takes the weight from the object: −4 uses column 6, −5 the square of column 7, −6 the squared
  // difference of columns 18 and 19, and −7 column 22.
  auto dir = [](double w) {
    return [w](int i, double& xx, double& xy, double& yy) {
      double t = TabObjets(i, 14), weight = w;
      if (w == -4) weight = TabObjets(i, 6);
      if (w == -5) weight = TabObjets(i, 7) * TabObjets(i, 7);
      if (w == -6) weight = std::pow(TabObjets(i, 18) - TabObjets(i, 19), 2);
      if (w == -7) weight = TabObjets(i, 22);
      xx = weight * std::cos(t) * std::cos(t);
      xy = weight * std::cos(t) * std::sin(t);
      yy = weight * std::sin(t) * std::sin(t);
    };
  };
  // Doubled axes are twice the square roots of the eigenvalues. Plain axes are the roots
  // themselves. Inverse axes are reciprocal roots with the eigenvalues swapped, because that form
  // holds 1/a² along the long axis. plus90 turns the eigenvector's angle by 90°.
  const Method methods[] = {
      {kTenseur, Doubled, true,
       [](int i, double& xx, double& xy, double& yy) {
         xx = TabObjets(i, 15);
         xy = TabObjets(i, 16);
         yy = TabObjets(i, 17);
       }},
      {kTenseurSurA, Doubled, true,
       [](int i, double& xx, double& xy, double& yy) {
         double s = TabObjets(i, 3);
         xx = TabObjets(i, 15) / s;
         xy = TabObjets(i, 16) / s;
         yy = TabObjets(i, 17) / s;
       }},
      {kTenseurEllipse, Inverse, true,
       [](int i, double& xx, double& xy, double& yy) {
         // The quadratic form of the ellipse: 1/a² along the long axis, 1/b² across.
         double t = TabObjets(i, 14), a = TabObjets(i, 7), b = TabObjets(i, 8);
         double ua = 1 / (a * a), ub = 1 / (b * b), c = std::cos(t), n = std::sin(t);
         xx = ua * c * c + ub * n * n;
         yy = ua * n * n + ub * c * c;
         xy = (ua - ub) * c * n;
       }},
      {kCosinusDirecteurs, Plain, false, dir(1)},
      {kRfEllipse, Plain, false, dir(-4)},
      {kAEllipse, Doubled, false, dir(-5)},
      {kABoite, Doubled, false, dir(-6)},
      {kRfBoite, Plain, false, dir(-7)},
  };

  // These sums give the mean area, diameter, ratio (column 6) and column 22. The results must
  // report these the same way for every method.
  double sumS = 0, sumD = 0, sumR = 0, sumH = 0;
  for (int i = 1; i <= 6; ++i) {
    sumS += TabObjets(i, 3);
    sumD += TabObjets(i, 4);
    sumR += TabObjets(i, 6);
    sumH += TabObjets(i, 22);
  }
  for (const Method& m : methods) {
    SCOPED_TRACE(testing::Message() << "method " << m.m);
    double mxx = 0, mxy = 0, myy = 0;
    for (int i = 1; i <= 6; ++i) {
      double xx, xy, yy;
      m.tensor(i, xx, xy, yy);
      mxx += xx / 6;
      mxy += xy / 6;
      myy += yy / 6;
    }
    // Largest eigenvalue and its eigenvector (Mxy, λ1 − Mxx).
    const double tr = mxx + myy, disc = std::hypot(mxx - myy, 2 * mxy);
    // l2 is taken as the determinant over l1, which equals (tr − disc)/2.
    const double l1 = (tr + disc) / 2, l2 = (mxx * myy - mxy * mxy) / l1;
    // The eigenvector (Mxy, λ1 − Mxx) is turned into an angle. Adding 720 before fmod brings
    // negative angles into [0, 180): −30 becomes 690, and 690 mod 180 = 150.
    double deg = std::atan2(l1 - mxx, mxy) * 180 / kPi + (m.plus90 ? 90 : 0);
    deg = std::fmod(deg + 720, 180);
    double a = 0, b = 0;
    switch (m.axes) {
      case Doubled: a = 2 * std::sqrt(l1); b = 2 * std::sqrt(l2); break;
      case Plain: a = std::sqrt(l1); b = std::sqrt(l2); break;
      case Inverse: a = 1 / std::sqrt(l2); b = 1 / std::sqrt(l1); break;
    }

    ResultatsTenseur r;
    CalculTenseurMoyen(everyone(), m.m, nullptr, r);
    EXPECT_EQ(r.n, 6);
    EXPECT_NEAR(r.surface, sumS / 6, 1e-12 * sumS);
    EXPECT_NEAR(r.diametre, sumD / 6, 1e-12 * sumD);
    EXPECT_NEAR(r.angle, deg, 1e-9);
    EXPECT_NEAR(r.a, a, 1e-12 * a);
    EXPECT_NEAR(r.b, b, 1e-12 * b);
    EXPECT_NEAR(r.rapport, a / b, 1e-12 * a / b);
    // fTenseur comes from the tensor's ratio a/b. fRapport and fBoite come from the mean of column
    // 6 and column 22. The s values are quotients by those, and the g values are G of the
    // quotients.
    const double ft = F(a / b), fr = F(sumR / 6), fh = F(sumH / 6);
    EXPECT_NEAR(r.fTenseur, ft, 1e-12);
    EXPECT_NEAR(r.fRapport, fr, 1e-12);
    EXPECT_NEAR(r.sRapport, ft / fr, 1e-12);
    EXPECT_NEAR(r.gRapport, G(ft / fr), 1e-11);
    EXPECT_NEAR(r.fBoite, fh, 1e-12);
    EXPECT_NEAR(r.sBoite, ft / fh, 1e-12);
    EXPECT_NEAR(r.gBoite, G(ft / fh), 1e-11);
  }
}

// One object by the moment tensor gives back its own angle and axes.
TEST_F(TensorTest, OneObjectGivesItsOwnEllipse) {
  // Only slot 0 is ticked, so only the first object takes part. Its moment tensor gives back angle
  // 30 and axes 6 and 3. fRapport is F(2), the ratio 6/3.
  twoPhases();
  metsObjets({{6, 3, 30, 0, 10, 10}, {5, 2, 50, 1, 20, 10}});
  PopulationTenseur onlyA;
  onlyA.phaseCochee = [](int slot) { return slot == 0; };
  ResultatsTenseur r;
  CalculTenseurMoyen(onlyA, kTenseur, nullptr, r);
  EXPECT_EQ(r.n, 1);
  EXPECT_NEAR(r.angle, 30, 1e-9);
  EXPECT_NEAR(r.a, 6, 1e-12 * 6);
  EXPECT_NEAR(r.b, 3, 1e-12 * 3);
  EXPECT_NEAR(r.fRapport, F(2), 1e-15);
}

// Equal mean diagonal terms: the direction is the diagonal, by the sign of xy.
TEST_F(TensorTest, EqualDiagonalTermsGiveTheDiagonal) {
  // The diameter 2·sqrt(10/π) belongs to a circle of area 10. With xx = yy the eigenvector lies on
  // a diagonal. For the moment tensor, xy 0.5 gives 45°, turned by 90 to 135, and xy −0.5 gives
  // 135, turned to 45. The ellipse cases give back their own angle.
  twoPhases();
  niobj = 1;
  TabObjets(1, 23) = 0;
  TabObjets(1, 3) = 10;
  TabObjets(1, 4) = 2 * std::sqrt(10 / kPi);
  struct Case {
    int16_t method;
    double xx, xy, yy, thetaDeg, a, b;
    double expected;
  };
  const Case cases[] = {
      {kTenseur, 3, 0.5, 3, 0, 0, 0, 135},      {kTenseur, 3, -0.5, 3, 0, 0, 0, 45},
      {kTenseurSurA, 3, 2, 3, 0, 0, 0, 135},    {kTenseurEllipse, 0, 0, 0, 45, 5, 2, 45},
      {kTenseurEllipse, 0, 0, 0, 135, 5, 2, 135},
  };
  for (const Case& c : cases) {
    TabObjets(1, 15) = c.xx;
    TabObjets(1, 16) = c.xy;
    TabObjets(1, 17) = c.yy;
    TabObjets(1, 14) = c.thetaDeg * kPi / 180;
    TabObjets(1, 7) = c.a;
    TabObjets(1, 8) = c.b;
    ResultatsTenseur r;
    CalculTenseurMoyen(everyone(), c.method, nullptr, r);
    EXPECT_NEAR(r.angle, c.expected, 1e-6) << "method " << c.method << " xy " << c.xy;
    // Equal eigenvalues must not give infinite or undefined axes.
    EXPECT_TRUE(std::isfinite(r.a) && std::isfinite(r.b));
  }
}

// An isotropic mean: a circle of the mean diameter, at a drawn angle.
TEST_F(TensorTest, IsotropicPopulationGivesTheMeanCircle) {
  // The two moment tensors, (4,0,1) and (1,0,4), average to (2.5,0,2.5). Both eigenvalues are
  // equal, so the result is the circle of the mean diameter 5, radius 2.5.
  twoPhases();
  niobj = 2;
  const double d[2] = {4, 6}, m[2][3] = {{4, 0, 1}, {1, 0, 4}};
  for (int i = 1; i <= 2; ++i) {
    TabObjets(i, 3) = kPi * d[i - 1] * d[i - 1] / 4;
    TabObjets(i, 4) = d[i - 1];
    TabObjets(i, 6) = 2;
    TabObjets(i, 22) = 1.5;
    TabObjets(i, 15) = m[i - 1][0];
    TabObjets(i, 16) = m[i - 1][1];
    TabObjets(i, 17) = m[i - 1][2];
    TabObjets(i, 23) = 0;
  }
  ResultatsTenseur r;
  CalculTenseurMoyen(everyone(), kTenseur, nullptr, r);
  EXPECT_EQ(r.n, 2);
  EXPECT_DOUBLE_EQ(r.a, 2.5);
  EXPECT_DOUBLE_EQ(r.b, 2.5);
  // With a ratio of 1, fTenseur is F(1) = 0, and so are both s quotients. gRapport and gBoite are
  // then G(0) = 1.
  EXPECT_EQ(r.rapport, 1);
  EXPECT_EQ(r.fTenseur, 0);
  EXPECT_EQ(r.sRapport, 0);
  EXPECT_EQ(r.sBoite, 0);
  EXPECT_DOUBLE_EQ(r.gRapport, 1);
  EXPECT_DOUBLE_EQ(r.gBoite, 1);
  // The first number of the program's sequence: x = (327680·1140671485 + 12820163) mod 2^24.
  const uint64_t x = (327680ull * 1140671485ull + 12820163ull) % (1ull << 24);
  // The angle is 91 plus 180 times x/2^24, so it lies in [91, 271).
  EXPECT_NEAR(r.angle, 91 + 180 * (double(x) / 16777216.0), 1e-9);
  EXPECT_GE(r.angle, 91);
  EXPECT_LT(r.angle, 271);

  // All ratios 1: the shape-factor quotients are 0.
  TabObjets(1, 6) = TabObjets(2, 6) = 1;
  TabObjets(1, 22) = TabObjets(2, 22) = 1;
  CalculTenseurMoyen(everyone(), kTenseur, nullptr, r);
  EXPECT_EQ(r.fRapport, 0);
  EXPECT_EQ(r.sRapport, 0);
  EXPECT_EQ(r.gRapport, 0);
  EXPECT_EQ(r.gBoite, 0);
}

// Which objects take part: the odd/even boxes of the main window, the phase
// boxes (a slot that is not a phase never qualifies) and the window bounds.
TEST_F(TensorTest, PopulationPhaseAndWindowSelection) {
  // Objects 1–4 sit in row 0 (slot A, ticked) and 5 in row 1 (slot B, unticked). 6 is in the
  // emptied row 2, 7 in row 3 (slot C, disabled) and 8 in row 9, which has no slot set. Only
  // objects 1–4 qualify, with mean area (10 + 20 + 40 + 80)/4 = 37.5.
  twoPhases();
  TabPhases(2, 1) = -1;  // a row emptied after the count
  TabPhases(3, 1) = 2;   // slot C: ticked but disabled
  const double areas[8] = {10, 20, 40, 80, 1000, 2000, 3000, 4000};
  const int rows[8] = {0, 0, 0, 0, 1, 2, 3, 9};
  niobj = 8;
  for (int i = 1; i <= 8; ++i) {
    TabObjets(i, 3) = areas[i - 1];
    TabObjets(i, 6) = 1.5;
    TabObjets(i, 14) = 0.3 * i;
    TabObjets(i, 23) = rows[i - 1];
    TabObjets(i, 1) = 10 * i;  // centres (10, 5), (20, 10) ...
    TabObjets(i, 2) = 5 * i;
  }
  SetPhaseBoxReader([](int slot) { return slot == 0; });  // A ticked; B unticked; C disabled
  // v1 and v2 are read as the two population boxes, and the third callback counts resets and sets
  // both back to 1. From the cases, v1 alone keeps objects 1 and 3 (mean 25) and v2 alone keeps
  // objects 2 and 4 (mean 50). Both 0, or a 2, triggers the reset and takes all four.
  int v1 = 1, v2 = 1, ticks = 0;
  SetControlesPopulation({[&] { return v1; }, [&] { return v2; }, [&] {
                            ++ticks;
                            v1 = v2 = 1;
                          }});
  struct Case {
    int pop1, pop2;
    int n;
    double meanArea;
    int ticksAfter;
  };
  const Case cases[] = {{1, 1, 4, 37.5, 0}, {1, 0, 2, 25, 0}, {0, 1, 2, 50, 0}, {0, 0, 4, 37.5, 1}, {2, 0, 4, 37.5, 1}};
  for (const Case& c : cases) {
    v1 = c.pop1;
    v2 = c.pop2;
    ticks = 0;
    int32_t n = 0;
    double s = 0, d = 0, ang = 0, rt = 0, a = 0, b = 0, f9 = 0, f10 = 0, f11 = 0, f12 = 0, f13 = 0, f14 = 0, f15 = 0;
    TenseurMoyen(n, s, d, ang, rt, a, b, kCosinusDirecteurs, f9, f10, f11, f12, f13, f14, f15);
    EXPECT_EQ(n, c.n) << c.pop1 << c.pop2;
    EXPECT_DOUBLE_EQ(s, c.meanArea) << c.pop1 << c.pop2;
    EXPECT_EQ(ticks, c.ticksAfter) << c.pop1 << c.pop2;
    if (c.ticksAfter) {
      EXPECT_TRUE(v1 == 1 && v2 == 1);
    }
  }

  // Bounds: lower ones included, upper ones excluded. Object 2 sits on x0,
  // object 3 on y0 of the second window; object 4 on x1, then on y1.
  struct Win {
    double x0, x1, y0, y1;
    int n;
    double meanArea;
  };
  // Centres are (10i, 5i). The first window, x in [20, 40), keeps objects 2 and 3 (mean 30). The
  // second, y in [15, 20), keeps object 3 alone, since object 4 at y = 20 is excluded. x below 40
  // or y below 20 keeps objects 1–3 (70/3). x from 100 keeps none.
  const Win wins[] = {{20, 40, 0, 100, 2, 30}, {0, 100, 15, 20, 1, 40}, {0, 40, 0, 100, 3, 70.0 / 3},
                      {0, 100, 0, 20, 3, 70.0 / 3}, {100, 200, 0, 100, 0, -1}};
  v1 = v2 = 1;
  for (const Win& w : wins) {
    int32_t n = 0;
    // The outputs are preset to sentinel values, so the empty case shows which ones the function
    // writes.
    double s = -1, d = -1, ang = 7, rt = 7, a = 7, b = 7, f9 = -1, f10 = -1, f11 = -1, f12 = -1, f13 = -1,
           f14 = -1, f15 = -1;
    TenseurMoyenFenetre(n, s, d, ang, rt, a, b, kCosinusDirecteurs, f9, f10, f11, f12, f13, f14, f15, w.x0, w.x1,
                        w.y0, w.y1);
    EXPECT_EQ(n, w.n) << w.x0 << " " << w.y0;
    EXPECT_DOUBLE_EQ(s, w.meanArea) << w.x0 << " " << w.y0;
    if (w.n == 0) {
      // Nothing selected: only the angle, ratio and axes are written.
      EXPECT_EQ(ang, 0);
      EXPECT_EQ(rt, 0);
      EXPECT_EQ(a, 0);
      EXPECT_EQ(b, 0);
      EXPECT_EQ(d, -1);
      for (double v : {f9, f10, f11, f12, f13, f14, f15}) EXPECT_EQ(v, -1);
    }
  }
  // The readers capture this test's locals, so the controls are cleared before those locals go out
  // of scope.
  SetControlesPopulation({});  // its readers point at this test's locals
}
