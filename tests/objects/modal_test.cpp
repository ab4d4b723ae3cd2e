// Modal fractions, the mean-grain correction of the analysed area and the
// mean box row.
#include <cmath>

#include "common/test_env.h"
#include "objects/modal.h"
#include "shared/numbers.h"
#include "shared/state.h"

using namespace zel;

namespace {

class ModalTest : public zel::test::AppTest {
 protected:
  // A 400 x 300 image with two objects whose long extent a' is `ap`, phase
  // rows 0 (slot 0) and 1 (slot 2) with their areas, counts and boundaries.
  void table(double ap) {
    // The image is 400 × 300 = 120000 pixels, the analysed area when there is no mask or
    // correction.
    Xmax = 400;
    Ymax = 300;
    niobj = 2;
    ObjetsOK = true;
    const double rows[2][8] = {
        // 18, 19, 20, 21, 22, 24, 25 and the phase row
        {ap / 2 + 1, -ap / 2 + 1, 3, -2, 2.0, 10, 30, 0},
        {ap / 2 - 2, -ap / 2 - 2, 2, -1, 4.0, 30, 50, 1},
    };
    // Column 18 minus column 19 is always ap, and column 20 minus column 21 is 5 and 3, so the
    // mean box sides are ap and 4.
    for (int i = 1; i <= 2; ++i) {
      const double* r = rows[i - 1];
      TabObjets(i, 18) = r[0];
      TabObjets(i, 19) = r[1];
      TabObjets(i, 20) = r[2];
      TabObjets(i, 21) = r[3];
      TabObjets(i, 22) = r[4];
      TabObjets(i, 24) = r[5];
      TabObjets(i, 25) = r[6];
      TabObjets(i, 23) = r[7];
    }
    NbmaxPhases = NomaxPhase = 1;
    // Column 1 is the label slot: phase 0 shows in slot 0 and phase 1 in slot 2. Columns 3, 4 and
    // 5 hold the area, object count and boundary pixels.
    TabPhases(0, 1) = 0;
    TabPhases(1, 1) = 2;
    TabPhases(0, 3) = 12000;
    TabPhases(0, 4) = 7;
    TabPhases(0, 5) = 600;
    TabPhases(1, 3) = 30000;
    TabPhases(1, 4) = 9;
    TabPhases(1, 5) = 0;
  }
};

// Row niobj + 1 = 3 receives the means of a' (20), b' ((5 + 3) / 2 = 4) and columns 22, 24 and 25,
// with 19 and 21 left at 0. A second call does not recompute the perimeter mean after row 1
// changes.
TEST_F(ModalTest, MeanBoxRowIsFilledOnce) {
  table(20);
  FractionModale({});
  EXPECT_DOUBLE_EQ(TabObjets(3, 18), 20);
  EXPECT_DOUBLE_EQ(TabObjets(3, 20), 4);
  EXPECT_DOUBLE_EQ(TabObjets(3, 22), 3);
  EXPECT_DOUBLE_EQ(TabObjets(3, 24), 20);
  EXPECT_DOUBLE_EQ(TabObjets(3, 25), 40);
  EXPECT_EQ(TabObjets(3, 19), 0);
  EXPECT_EQ(TabObjets(3, 21), 0);
  TabObjets(1, 25) = 1000;
  FractionModale({});
  EXPECT_DOUBLE_EQ(TabObjets(3, 25), 40);
}

TEST_F(ModalTest, MeanGrainCorrection) {
  struct Case {
    const char* name;
    double ap;
    bool enabled, ticked;
    double d;  // expected correction length, -1 = rectangle untouched
    bool visible;
    double factor;  // FacteurSurface expected
    double area;    // SurfAnalyse(0) expected
  } cases[] = {
      {"ticked", 20, true, true, 20, true, 0.8867, 380 * 280},
      {"enabled, not ticked", 20, true, false, 20, false, 1, 120000},
      {"disabled", 20, false, true, -1, false, 1, 120000},
      {"no length", 0, true, true, 0, true, 1, 120000},
      {"as tall as the image", 300, true, true, 0, true, 1, 120000},
  };
  for (const Case& c : cases) {
    // State is reset for each case, since FractionModale changes Cadres, FacteurSurface and
    // SurfAnalyse. The -7 marks a rectangle that was left untouched.
    zel::ResetAllState();
    table(c.ap);
    Cadres(0, 0) = -7;
    OptionsFraction o;
    o.grainMoyActif = c.enabled;
    o.grainMoyCoche = c.ticked;
    AffichageFraction a = FractionModale(o);
    ASSERT_TRUE(a.fait);
    EXPECT_EQ(a.rectangleVisible, c.visible) << c.name;
    if (c.d < 0) {
      EXPECT_EQ(Cadres(0, 0), -7) << c.name;
    } else {
      EXPECT_EQ(Cadres(0, 0), c.d / 2) << c.name;
      EXPECT_EQ(Cadres(0, 1), c.d / 2) << c.name;
      EXPECT_EQ(Cadres(0, 2), 400 - c.d) << c.name;
      EXPECT_EQ(Cadres(0, 3), 300 - c.d) << c.name;
    }
    EXPECT_NEAR(FacteurSurface, c.factor, 1e-4) << c.name;
    EXPECT_DOUBLE_EQ(SurfAnalyse(0), c.area) << c.name;
  }
}

// Fractions are over 120000 pixels: 12000 gives 10% in slot 0 and 30000 gives 25% in slot 2. Slot
// 1 has no phase, so it stays empty.
TEST_F(ModalTest, PhaseFractionsAndCounts) {
  table(20);
  OptionsFraction o;
  AffichageFraction a = FractionModale(o);  // "+ bordures" disabled: no label
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(a.LabelMode[size_t(k)].has_value());

  o.bordureActif = true;
  a = FractionModale(o);
  EXPECT_EQ(a.LabelMode[0], QStringLiteral("10%"));
  EXPECT_EQ(a.LabelMode[2], QStringLiteral("25%"));
  EXPECT_EQ(a.LabelObjets[0], QStringLiteral("7"));
  EXPECT_EQ(a.LabelObjets[2], QStringLiteral("9"));
  EXPECT_FALSE(a.LabelMode[1].has_value());

  // Ticking the boundaries adds the 600 boundary pixels: 12600 / 120000 = 10.5%.
  o.bordureCoche = true;
  a = FractionModale(o);
  EXPECT_EQ(a.LabelMode[0], QStringLiteral("10.5%"));

  DécimaleV = QStringLiteral(",");
  // 1234 / 120000 ≈ 1.028% prints as "1%" with no decimal, while 1300 / 120000 ≈ 1.083% prints as
  // "1,1%" with the comma separator.
  TabPhases(1, 3) = 1234;
  a = FractionModale(o);
  EXPECT_EQ(a.LabelMode[2], QStringLiteral("1%"));  // 1.028 -> 1.0
  TabPhases(1, 3) = 1300;
  a = FractionModale(o);
  EXPECT_EQ(a.LabelMode[2], QStringLiteral("1,1%"));
}

TEST_F(ModalTest, PercentagesRoundHalvesToEven) {
  EXPECT_EQ(Pourcentage(1, 400), QStringLiteral("0.2%"));   // 0.25
  EXPECT_EQ(Pourcentage(3, 400), QStringLiteral("0.8%"));   // 0.75
  EXPECT_EQ(Pourcentage(1, 3), QStringLiteral("33.3%"));
  EXPECT_EQ(Pourcentage(2, 5), QStringLiteral("40%"));
  EXPECT_EQ(Pourcentage(5, 0), QStringLiteral("-"));
}

TEST_F(ModalTest, MaskPhaseLeavesTheAnalysedArea) {
  table(20);
  // The mask phase's 20000 pixels are reported against the whole image (16.7%) in its slot 5. They
  // are removed from the analysed area, which leaves 100000, so 12000 gives 12% and 30000 gives
  // 30%.
  NomaxPhase = 2;  // the mask, after the checked rows
  TabPhases(2, 1) = 5;
  TabPhases(2, 3) = 20000;
  OptionsFraction o;
  o.masque = true;
  o.bordureActif = true;
  AffichageFraction a = FractionModale(o);
  EXPECT_EQ(a.LabelMode[5], QStringLiteral("16.7%"));  // of the whole image
  EXPECT_EQ(SurfAnalyse(0), 100000);
  EXPECT_EQ(a.LabelMode[0], QStringLiteral("12%"));
  EXPECT_EQ(a.LabelMode[2], QStringLiteral("30%"));

  o.grainMoyActif = o.grainMoyCoche = true;
  a = FractionModale(o);
  // With a mask, the correction treats the analysed area as a square of side sqrt(100000) and
  // shortens that side by a' = 20.
  const double side = std::sqrt(100000.0) - 20;
  EXPECT_DOUBLE_EQ(SurfAnalyse(0), side * side);
  EXPECT_DOUBLE_EQ(FacteurSurface, side * side / 100000);
}

TEST_F(ModalTest, PointCountingFractions) {
  table(20);
  // Before NpixCadre is set, no point-counting label appears and SurfAnalyse(1) keeps its value.
  SurfAnalyse(1) = 123;
  AffichageFraction a = FractionModale({});
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(a.LabelModeI[size_t(i)].has_value());
  EXPECT_EQ(SurfAnalyse(1), 123);

  NpixCadre = 1000;
  NpixPhase(0) = 100;
  NpixPhase(1) = 250;
  OptionsFraction o;
  a = FractionModale(o);
  EXPECT_EQ(SurfAnalyse(1), 1000);
  EXPECT_EQ(a.LabelModeI[0], QStringLiteral("10%"));
  EXPECT_EQ(a.LabelModeI[1], QStringLiteral("25%"));
  // 100 phase pixels plus 600 boundary pixels over 1000 gives 70%.
  o.bordureCoche = true;  // boundaries of row 0 (600 pixels) added
  a = FractionModale(o);
  EXPECT_EQ(a.LabelModeI[0], QStringLiteral("70%"));

  // The 200 mask pixels are 20% of 1000 and leave 800. Then 250 / 800 = 31.25% rounds half to even
  // as 31.2%.
  NomaxPhase = 2;
  NpixPhase(2) = 200;
  o.masque = true;
  o.bordureCoche = false;
  a = FractionModale(o);
  EXPECT_EQ(a.LabelModeI[2], QStringLiteral("20%"));
  EXPECT_EQ(SurfAnalyse(1), 800);
  EXPECT_EQ(a.LabelModeI[1], QStringLiteral("31.2%"));  // 31.25, half to even
}

// FractionModale needs ObjetsOK and a table with at least niobj + 2 rows. Without them it reports
// nothing done and leaves FacteurSurface alone.
TEST_F(ModalTest, NothingWithoutAValidTable) {
  table(20);
  ObjetsOK = false;
  FacteurSurface = 0.5;
  EXPECT_FALSE(FractionModale({}).fait);
  EXPECT_EQ(FacteurSurface, 0.5);
  ObjetsOK = true;
  TabObjets.redim(1, 3, 0, 25, 0.0);  // fewer than niobj + 2 rows
  EXPECT_FALSE(FractionModale({}).fait);
}

}  // namespace
