// The grain-size computation on plain data: classes, counts, conversions,
// smoothing, densities, the cells and labels it writes, and the settings it
// refuses without changing anything.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"

using namespace zel;
using namespace zel::test;

namespace {

class CompteCSDTest : public AppTest {
 protected:
  AffichageEnregistre a;
  // The recorded display is reset first, so cells and counts from an earlier run cannot pass for
  // this run's output.
  bool lance(const ReglagesCSD& r) {
    a = AffichageEnregistre();
    return ComptageCSD(r, a);
  }
  // Reads classes 1 to n (rows start at 1) of column c of TabCSD.
  static std::vector<double> colonne(int c, int n) {
    std::vector<double> v;
    for (int i = 1; i <= n; ++i) v.push_back(TabCSD(i, c));
    return v;
  }
};

void attendsProches(const std::vector<double>& vu, const std::vector<double>& attendu) {
  ASSERT_EQ(vu.size(), attendu.size());
  for (size_t k = 0; k < vu.size(); ++k)
    EXPECT_NEAR(vu[k], attendu[k], 1e-9 * std::max(1.0, std::abs(attendu[k]))) << "class " << k + 1;
}

TEST_F(CompteCSDTest, RawCountsOfEightObjectsWithTheirCumulativeColumnAndMeanSize) {
  Fx8();
  ASSERT_TRUE(lance(ReglagesFx8()));
  // Sizes 1..8 with step 2: classes 1, 2, 2, 2, 3, 4, 4, 4 (halves to even).
  EXPECT_EQ(colonne(1, 5), (std::vector<double>{1, 3, 1, 3, 0}));
  // Column 2 counts from each class upward: 8 = 1+3+1+3, then 7, 4, 3.
  EXPECT_EQ(colonne(2, 5), (std::vector<double>{8, 7, 4, 3, 0}));
  // The mean size of objects 1 to 8 is 36 / 8 = 4.5.
  EXPECT_EQ(Hinertie, 4.5);
  EXPECT_EQ(nobjsel, 8);
  EXPECT_EQ(CSDsampling, 30);
  EXPECT_EQ(CSDHcm, 1);
  // Class sizes end in user units; the grid shows them in pixels and in units.
  EXPECT_DOUBLE_EQ(TabCSD(3, 0), 5 * 0.01);
  EXPECT_EQ(a.cellules[3][1], QStringLiteral("5"));
  EXPECT_EQ(a.cellules[3][2], QStringLiteral("0.0500"));
  EXPECT_EQ(a.cellules[2][3], QStringLiteral("3.000"));
  EXPECT_EQ(a.cellules[0][5], QStringLiteral("Na"));
  EXPECT_EQ(a.cellules[0][8], QStringLiteral("Ln Nl"));
  EXPECT_EQ(a.cellules[0][9], QStringLiteral("max"));
  EXPECT_EQ(a[ChampCSD::Ntot], QStringLiteral("8"));
  EXPECT_EQ(a[ChampCSD::Taille], QString::fromUtf8("Diamètre disque"));
  EXPECT_EQ(a[ChampCSD::Hinertie], QStringLiteral("4.50"));
  EXPECT_EQ(a[ChampCSD::HinertieCm], QStringLiteral("0.045"));
  EXPECT_EQ(a[ChampCSD::PasCm], QStringLiteral("0.020"));
  // Modal fraction of phase A: 2500 of 10000 pixels.
  EXPECT_EQ(a[ChampCSD::APhases], QStringLiteral("2500"));
  EXPECT_EQ(a[ChampCSD::Mode], QStringLiteral("25"));
  EXPECT_EQ(TabPhases(8, 3), 2500);
  EXPECT_EQ(TabPhases(8, 4), 8);
  // The objects frame is shown once and the intercepts frame not at all, since the fixture has no
  // chords.
  EXPECT_EQ(a.cadreObjetsVu, 1);
  EXPECT_EQ(a.cadreInterceptsVu, 0);
  EXPECT_EQ(a.caches, 1);
  EXPECT_EQ(a.montres, 1);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CompteCSDTest, ConversionsAndSmoothingOfTheObjectCounts) {
  Fx8();
  const struct Cas {
    const char* nom;
    int mode;
    bool hcm, quatreSurPi, lisse;
    const char* poids[3];
    std::vector<double> attendu;  // classes 1..5
  } cas[] = {
      {"raw, 1 2 1", 3, true, true, true, {"1", "2", "1"}, {1, 2, 2, 1.75, 0.75}},
      {"raw, 0 1 0", 3, true, true, true, {"0", "1", "0"}, {1, 3, 1, 3, 0}},
      {"raw, sum 0 used as typed", 3, true, true, true, {"1", "-1", "0"}, {1, -2, 2, -2, 3}},
      {"Nl, H in pixels", 0, false, true, false, {"1", "2", "1"}, {4.5, 13.5, 4.5, 13.5, 0}},
      {"Nl, H in units (divisor times Echelle once)", 0, true, true, false, {"1", "2", "1"}, {450, 1350, 450, 1350, 0}},
      {"Na", 1, true, true, false, {"1", "2", "1"}, {100, 300, 100, 300, 0}},
      {"Nv, 4/pi", 2, false, true, false, {"1", "2", "1"}, {1 / (4.5 * 4 / M_PI), 3 / (4.5 * 4 / M_PI), 1 / (4.5 * 4 / M_PI), 3 / (4.5 * 4 / M_PI), 0}},
      {"Nv", 2, false, false, false, {"1", "2", "1"}, {1 / 4.5, 3 / 4.5, 1 / 4.5, 3 / 4.5, 0}},
  };
  // Smoothing leaves class 1 alone. Each later class takes (w1·n(i−1) + w2·n(i) + w3·n(i+1)) /
  // (w1+w2+w3); for class 4 with weights 1 2 1 that is (1 + 6 + 0) / 4 = 1.75. A weight sum of 0
  // divides by nothing, so 1 −1 0 gives 1 − 3 = −2 in class 2. The Nl rows are the counts times
  // 4.5, and 100 times more with H in units.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ReglagesCSD r = ReglagesFx8();
    r.mode = c.mode;
    r.hcm = c.hcm;
    r.quatreSurPi = c.quatreSurPi;
    r.lisseObjets = c.lisse;
    for (int k = 0; k < 3; ++k) r.poids[size_t(k)] = QString::fromLatin1(c.poids[k]);
    ASSERT_TRUE(lance(r));
    attendsProches(colonne(1, 5), c.attendu);
  }
}

TEST_F(CompteCSDTest, NegativeWeightSumIsRefusedAndChangesNothing) {
  Fx8();
  ASSERT_TRUE(lance(ReglagesFx8()));
  // Kept so that the refused run can be checked to leave TabCSD exactly as it was.
  const Arr2<double> avant = TabCSD;
  ReglagesCSD r = ReglagesFx8();
  r.poids = {QStringLiteral("1"), QStringLiteral("-3"), QStringLiteral("1")};
  r.minimum = QStringLiteral("6");
  EXPECT_FALSE(lance(r));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The weights sum to 1 − 3 + 1 = −1.
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("filtre : -1 < 0"));
  EXPECT_EQ(dialogs.shown[0].style & vbCritical, vbCritical);
  EXPECT_TRUE(TabCSD == avant);
  EXPECT_EQ(a.caches, 0);
  // The minimum of 6 is not shown either: the refusal comes before any field is written.
  EXPECT_EQ(a[ChampCSD::Minimum], QStringLiteral("<none>"));
}

TEST_F(CompteCSDTest, GeometricClassBoundsAndMembership) {
  const struct {
    int i;
    const char* borne;
  } bornes[] = {{1, "4.000"}, {2, "4.823"}, {3, "5.815"}, {10, "21.534"}, {20, "139.772"}};
  // Each bound is the previous one times about 1.206, starting at 4. Class 20 is at 139.772.
  for (auto b : bornes) EXPECT_EQ(Format(BorneGeometrique(b.i), QStringLiteral("0.000")), QString::fromLatin1(b.borne));

  // 4.000 lands in class 1 and 4.001 in class 2, just past the bound. 1e12 goes to the last class,
  // 128, instead of out of range.
  ObjetsDiametres({4.000, 4.001, 1e12});
  SurfAnalyse(0) = 10000;
  Echelle = 0.01;
  SurfPixel = 1e-4;
  ReglagesCSD r = ReglagesFx8();
  r.geometrique = true;
  ASSERT_TRUE(lance(r));
  EXPECT_EQ(TabCSD(1, 1), 1);
  EXPECT_EQ(TabCSD(2, 1), 1);
  EXPECT_EQ(TabCSD(128, 1), 1);
  EXPECT_EQ(nobjsel, 3);
  // Geometric classes give a sampling value of 31, where the linear run above gives 30.
  EXPECT_EQ(CSDsampling, 31);
  EXPECT_NEAR(TabCSD(1, 0), 3.5885 * 0.01, 1e-12);
  EXPECT_EQ(ClassesCSD(5, 0), BorneGeometrique(5));
  // Classes 1 and 128 of the objects are per area only; class 2 per width too.
  EXPECT_NEAR(TabCSD(1, 3), TabCSD(128, 3), 1e-9 * TabCSD(1, 3));
  // Class 2's width is its bound difference times the scale 0.01 times the unit factor 0.1.
  const double largeur2 = (BorneGeometrique(2) - BorneGeometrique(1)) * 0.01 * 0.1;
  EXPECT_NEAR(TabCSD(2, 3), TabCSD(1, 3) / largeur2, 1e-9 * TabCSD(2, 3));
  EXPECT_EQ(a.cellules[1][1], QStringLiteral("4"));
}

TEST_F(CompteCSDTest, DensitiesTheirCellsAndTheAutomaticRange) {
  EXPECT_DOUBLE_EQ(FacteurUnite(QStringLiteral("cm"), QStringLiteral("mm")), 0.1);
  EXPECT_DOUBLE_EQ(FacteurUnite(QString::fromUtf8("mm"), QString::fromUtf8("µm")), 0.001);
  // A pixel unit gives a factor of 1, so the sizes pass unchanged.
  EXPECT_DOUBLE_EQ(FacteurUnite(QStringLiteral("cm"), QStringLiteral("pxl")), 1);

  Fx8();
  ReglagesCSD r = ReglagesFx8();
  // A maximum of 0 asks for the automatic range, which the ClassMin and ClassMax fields then show.
  r.classMax = QStringLiteral("0");
  ASSERT_TRUE(lance(r));
  // One object per class gives 5e4 (FacteursCSD(3)), so three objects give 1.5e5.
  attendsProches(colonne(3, 5), {5e4, 1.5e5, 5e4, 1.5e5, 0});
  EXPECT_NEAR(CSDmaxNa, 1.5e6, 1e-3);
  EXPECT_NEAR(FacteursCSD(3), 5e4, 1e-6);
  EXPECT_EQ(a.cellules[2][5], QStringLiteral("1.5E+05"));
  // The ln of 1.5e5 is 11.918. An empty class shows 0, not the ln of 0.
  EXPECT_EQ(a.cellules[2][7], QStringLiteral("11.92"));
  EXPECT_EQ(a.cellules[5][7], QStringLiteral("0"));
  EXPECT_EQ(a[ChampCSD::SurfaceCm], QStringLiteral("1.00"));
  // Peak in class 2: from the class below it to the first empty class above.
  EXPECT_EQ(a[ChampCSD::ClassMin], QStringLiteral("0.010"));
  EXPECT_EQ(a[ChampCSD::ClassMax], QStringLiteral("0.090"));
  // A range the user typed stands.
  ASSERT_TRUE(lance(ReglagesFx8()));
  EXPECT_EQ(a[ChampCSD::ClassMin], QStringLiteral("<none>"));
}

TEST_F(CompteCSDTest, MeasureAndPhaseChoices) {
  Fx8();
  ReglagesCSD r = ReglagesFx8();
  // "R" is no size measure: nothing changes.
  r.mesure = QStringLiteral("R");
  TabCSD(5, 5) = 42;
  EXPECT_FALSE(lance(r));
  EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("??????"));
  EXPECT_EQ(TabCSD(5, 5), 42);
  EXPECT_TRUE(a.textes.empty());

  // The long side of the box, and an object whose phase row names no slot.
  for (int i = 1; i <= 8; ++i) {
    TabObjets(i, 18) = 10;
    TabObjets(i, 19) = 10 - i;
  }
  TabObjets(8, 23) = 1;  // row 1: no phase slot
  TabObjets(7, 23) = 9;  // no such row
  r = ReglagesFx8();
  r.mesure = QStringLiteral("a");
  r.axes = QStringLiteral("Box");
  // Only 6 of the 8 objects count: the objects whose phase row names no slot (8) or no row at all
  // (7) are left out.
  ASSERT_TRUE(lance(r));
  EXPECT_EQ(a[ChampCSD::Taille], QStringLiteral("a boite"));
  EXPECT_EQ(nobjsel, 6);
  EXPECT_EQ(colonne(1, 4), (std::vector<double>{1, 3, 1, 1}));

  // Every phase unticked: nothing counted, then no density to scale.
  dialogs.shown.clear();
  // With no phase ticked, two messages appear. H falls back to 1 and the maximum density to 0, but
  // the window is still shown once.
  r.phaseCochee = [](int) { return false; };
  EXPECT_FALSE(lance(r));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("vide/empty ?  mode=4"));
  EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("nomax=0"));
  EXPECT_EQ(Hinertie, 1);
  EXPECT_EQ(a.montres, 1);
  EXPECT_EQ(CSDmaxNa, 0);
}

TEST_F(CompteCSDTest, UnusableSettingsAreRefusedBeforeAnythingChanges) {
  Fx8();
  Cordes(45, 10, 3);
  // The chords are set up too, so the refusals below must also leave the chord columns untouched.
  ASSERT_TRUE(lance(ReglagesFx8()));
  const Arr2<double> avant = TabCSD;
  const struct {
    const char* nom;
    void (*change)(ReglagesCSD&);
    const char* message;
  } cas[] = {
      {"empty minimum", [](ReglagesCSD& r) { r.minimum.clear(); }, "Ce n'est pas un nombre"},
      {"empty step", [](ReglagesCSD& r) { r.pas.clear(); }, "Ce n'est pas un nombre"},
      {"step 0", [](ReglagesCSD& r) { r.pas = QStringLiteral("0"); }, "L'intervalle doit"},
      {"weight", [](ReglagesCSD& r) { r.poids[1] = QStringLiteral("x"); }, "Ce n'est pas un nombre"},
      {"regression maximum", [](ReglagesCSD& r) { r.classMax = QStringLiteral("-"); }, "Ce n'est pas un nombre"},
      {"angle beyond 179", [](ReglagesCSD& r) { r.direction = QStringLiteral("180"); }, "Angle inconnu : 180"},
      {"angle that is no number", [](ReglagesCSD& r) { r.direction = QStringLiteral("moyen"); }, "Angle inconnu"},
  };
  // Each case changes one field from the settings that just succeeded. Exactly one message must
  // appear, TabCSD must be unchanged and nothing hidden.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogs.shown.clear();
    ReglagesCSD r = ReglagesFx8();
    c.change(r);
    EXPECT_FALSE(lance(r));
    EXPECT_EQ(dialogs.countMsg(QString::fromUtf8(c.message)), 1);
    EXPECT_TRUE(TabCSD == avant);
    EXPECT_EQ(a.caches, 0);
  }
}

TEST_F(CompteCSDTest, ChordsOnlyRunWithMeanAndSingleAngles) {
  Cordes(45, 10, 10);
  Echelle = 0.01;
  SurfPixel = 1e-4;
  // These are values from an object count. A chord-only run keeps H but resets the sampling to 0.
  Hinertie = 7;  // an earlier object run
  CSDsampling = 21;
  ReglagesCSD r = ReglagesFx8();
  r.classMaxI = QStringLiteral("0");
  ASSERT_TRUE(lance(r));
  // "mean": the counts of 0, 45, 90 and 135 degrees summed, times 45/180.
  EXPECT_DOUBLE_EQ(TabCSD(1, 4), (4 * 10 + 0 + 45 + 90 + 135) * 45.0 / 180);
  EXPECT_DOUBLE_EQ(TabCSD(3, 4), (4 * 30 + 270) * 45.0 / 180);
  EXPECT_EQ(a[ChampCSD::Direction], QStringLiteral("mean"));
  EXPECT_EQ(Hinertie, 7);
  EXPECT_EQ(CSDsampling, 0);
  EXPECT_EQ(a.cadreObjetsVu, 0);
  EXPECT_EQ(a.vues, 1);
  EXPECT_EQ(a.cadreInterceptsVu, 1);
  // No object area: no modal fraction of the objects, no failure.
  EXPECT_EQ(a[ChampCSD::Mode], QStringLiteral("-"));
  EXPECT_EQ(a[ChampCSD::ModeA], QStringLiteral("40%"));
  EXPECT_GT(CSDmaxNa, 0);
  EXPECT_NE(a[ChampCSD::ClassMaxI], QStringLiteral("<none>"));
  EXPECT_EQ(NpixPhase(8), 4000);
  // Row 8 ends up equal to row 0, the one phase that has chords here.
  EXPECT_EQ(HistoInter(8, 90, 2), HistoInter(0, 90, 2));

  // One angle, and the envelope over the angles before the densities.
  r.direction = QStringLiteral("45");
  r.mode = 3;
  ASSERT_TRUE(lance(r));
  // A single angle takes that angle's counts without the 45/180 factor: 10 + 45 = 55.
  EXPECT_DOUBLE_EQ(TabCSD(1, 4), 10 + 45);
  const double largeur = 2 * 0.01 * 0.1, aire = 0.1 * 0.1 * (1e-4 * 10000);
  // The width is 2 × 0.01 × 0.1 = 0.002 and the area 0.01, so column 6 takes the larger count
  // (145) and column 7 the smaller (10).
  EXPECT_NEAR(TabCSD(1, 6), (10 + 135) / aire / largeur, 1e-6);
  EXPECT_NEAR(TabCSD(1, 7), 10 / aire / largeur, 1e-6);
}

TEST_F(CompteCSDTest, MinimumOnWholeStepsAndChordRowsOfANegativeMinimum) {
  Cordes(90, 10, 10);
  ReglagesCSD r = ReglagesFx8();
  r.minimum = QStringLiteral("5");
  ASSERT_TRUE(lance(r));
  // The minimum is taken down to a whole number of steps: 5 with step 2 becomes 4.
  EXPECT_EQ(a[ChampCSD::Minimum], QStringLiteral("4"));
  // Minimum 4 with step 2: row 1 holds chord class 2.
  EXPECT_DOUBLE_EQ(TabCSD(1, 4), (30 + 0 + 30 + 90) / 2.0);
  r.minimum = QStringLiteral("-4");
  ASSERT_TRUE(lance(r));
  // A minimum of −4 gives rows 1 and 2 sizes below 0, which no chord has. Row 3 takes chord class
  // 1.
  EXPECT_EQ(TabCSD(1, 4), 0);
  EXPECT_EQ(TabCSD(2, 4), 0);
  EXPECT_DOUBLE_EQ(TabCSD(3, 4), (10 + 0 + 10 + 90) / 2.0);
}

TEST_F(CompteCSDTest, EmptyPhaseAndEmptyCountsAreReported) {
  Cordes(90, 10, 10);
  // Phase row 0 ticked but without pixels, row 1 with them.
  TabPhases(1, 1) = 1;
  NbmaxPhases = 1;
  NpixPhase(1) = NpixPhase(0);
  NpixPhase(0) = 0;
  ReglagesCSD r = ReglagesFx8();
  r.phaseCochee = [](int) { return true; };
  r.nomsPhases[0] = QStringLiteral("quartz");
  ASSERT_TRUE(lance(r));
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("la phase A #0 quartzest vide : recalculez les intercepts")), 1);
  EXPECT_EQ(a.cadreInterceptsVu, 0);
  // The message does not stop the count: the chords of the phase that has pixels still fill the
  // rows.
  EXPECT_DOUBLE_EQ(TabCSD(1, 4), (10 + 0 + 10 + 90) / 2.0);

  // Pixels but no chord: the mean chord length is forced to 1.
  HistoInter.fill(0);
  dialogs.shown.clear();
  SetAnglais(true);
  // Its result is not checked, since only the messages and the forced mean matter here.
  lance(r);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("phase A #0 quartzis empty : run intercepts again")), 1);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("sumH=0 foreced to 1")), 1);
  EXPECT_EQ(Hintercepts, 1);
  // The language is restored to French so that later tests see French messages.
  SetAnglais(false);
}

}  // namespace
