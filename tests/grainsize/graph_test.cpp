// The two views of the grain-size graph drawn on a plain surface: scales,
// graduations, points, the least-squares lines and their labels, the count
// view's statistics, and the degenerate axes and scales they must survive.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "grainsize/graph.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class GraphTest : public AppTest {
 protected:
  Surface s{1000, 600};
  std::vector<Surface::Trace> trace;
  void SetUp() override {
    AppTest::SetUp();
    s.trace = &trace;
  }
  // Texts drawn in a colour, in order.
  std::vector<QString> textes(int32_t couleur) const {
    std::vector<QString> v;
    for (const auto& t : trace)
      if (t.kind == 'T' && t.colour == couleur) v.push_back(t.text);
    return v;
  }
  const Surface::Trace* texte(const QString& t) const {
    for (const auto& e : trace)
      if (e.kind == 'T' && e.text == t) return &e;
    return nullptr;
  }
  int compte(char kind, int32_t couleur) const {
    int n = 0;
    for (const auto& t : trace) n += t.kind == kind && t.colour == couleur;
    return n;
  }
  static ReglagesGrapheCSD reglages(double lmax, double lpas) {
    ReglagesGrapheCSD r;
    r.lmax = lmax;
    r.lpas = lpas;
    r.unite = QStringLiteral("mm");
    return r;
  }
};

TEST_F(GraphTest, DensityLnAndSizeScalesOfTheWindow) {
  CSDmaxNa = 500;
  DessineGraphiqueCSD(s, 0, reglages(100, 20));
  EXPECT_DOUBLE_EQ(s.ScaleWidth(), 500);
  EXPECT_DOUBLE_EQ(s.ScaleHeight(), 300);
  const std::vector<QString> noirs = textes(RGB(0, 0, 0));
  const std::vector<QString> attendus = {"0", "20", "40", "60", "80", "100", " mm",
                                         "1.0e-01", "1.0e+00", "1.0e+01", "1.0e+02"};
  ASSERT_EQ(noirs.size(), attendus.size());
  for (size_t k = 0; k < attendus.size(); ++k) EXPECT_EQ(noirs[k], attendus[k]);
  EXPECT_EQ(textes(RGB(255, 0, 0)),
            (std::vector<QString>{"ln", "1", "2", "3", "4", "5", "6"}));
  // The density 1 on the L axis, 0.1 below it; the last size label at x = 450.
  EXPECT_DOUBLE_EQ(texte(QStringLiteral("1.0e+00"))->y1, 275);
  EXPECT_GT(texte(QStringLiteral("1.0e-01"))->y1, 275);
  EXPECT_NEAR(texte(QStringLiteral("1.0e+02"))->y1, 275 - 270 * std::log(100.0) / std::log(500.0), 1e-4);
  EXPECT_DOUBLE_EQ(texte(QStringLiteral("100"))->x1, 450);
  EXPECT_GT(texte(QStringLiteral(" mm"))->x1, 450);
  // Label of a density right-aligned half a text unit left of the axis.
  const auto* d = texte(QStringLiteral("1.0e+01"));
  EXPECT_LT(d->x1 + s.TextWidth(QStringLiteral("1.0e+01")), 50);

  trace.clear();
  DessineGraphiqueCSD(s, 0, reglages(2, 0.5));
  const std::vector<QString> noirs2 = textes(RGB(0, 0, 0));
  ASSERT_GE(noirs2.size(), 6u);
  EXPECT_EQ(std::vector<QString>(noirs2.begin(), noirs2.begin() + 6), (std::vector<QString>{"0.0", "0.5", "1.0", "1.5", "2.0", " mm"}));
}

TEST_F(GraphTest, PointsColouredByTheRangeAndTheSingleObjectLevel) {
  CSDmaxNa = 1000;
  for (int i = 1; i <= 4; ++i) {
    TabCSD(i, 0) = i;
    TabCSD(i, 3) = 100.0 / i;
    TabCSD(i, 5) = 50.0 / i;
  }
  TabCSD(4, 3) = 0.5;  // below 1: on the axis and without a point
  FacteursCSD(3) = 10;
  CSDLmax = 5;
  ReglagesGrapheCSD r = reglages(10, 1);
  r.classMin = 2;
  r.classMax = 3;
  r.classMinI = 1;
  r.classMaxI = 1;
  DessineGraphiqueCSD(s, 0, r);
  std::vector<Surface::Trace> objets, cordes;
  for (const auto& t : trace)
    if (t.kind == 'C') (t.colour == RGB(255, 0, 255) ? cordes : objets).push_back(t);
  ASSERT_EQ(objets.size(), 3u);
  EXPECT_EQ(objets[0].colour, RGB(0, 100, 250));  // L = 1 outside 2..3
  EXPECT_EQ(objets[0].fill, RGB(0, 255, 255));
  EXPECT_EQ(objets[1].colour, RGB(0, 0, 255));  // L = 2 inside, the limit included
  EXPECT_EQ(objets[1].fill, RGB(255, 255, 0));
  EXPECT_EQ(objets[2].fill, RGB(255, 255, 0));
  EXPECT_DOUBLE_EQ(objets[0].x2, 2);  // radius K·lw
  ASSERT_EQ(cordes.size(), 4u);
  EXPECT_EQ(cordes[0].fill, RGB(0, 255, 0));
  EXPECT_EQ(cordes[1].fill, RGB(250, 200, 200));
  // The dashed single-object level: from the right axis to the size of class 2, then up.
  int tirets = 0;
  for (const auto& t : trace)
    if (t.kind == 'L' && t.drawStyle == kDrawDash) {
      ++tirets;
      EXPECT_EQ(t.colour, RGB(150, 150, 250));
    }
  EXPECT_EQ(tirets, 2);
  EXPECT_EQ(s.DrawStyle, kDrawSolid);
  EXPECT_EQ(s.FillStyle, kFillSolid);
}

TEST_F(GraphTest, LeastSquaresLinesAndTheirLabels) {
  CSDmaxNa = 1000;
  for (int i = 1; i <= 3; ++i) {
    TabCSD(i, 0) = i;
    TabCSD(i, 3) = std::exp(6.0 - i);  // ln d = 5, 4, 3
  }
  const DroiteCSD d = RegressionCSD(3, 1, 3);
  EXPECT_NEAR(d.pente, -1, 1e-12);
  EXPECT_NEAR(d.no, 6, 1e-12);
  EXPECT_EQ(TexteNoCSD(d, true, false), QStringLiteral("6.00"));
  EXPECT_EQ(TextePenteCSD(d, true), QStringLiteral("-1.00"));
  EXPECT_EQ(TexteNoCSD(d, false, false), QStringLiteral("4.03E+02"));
  EXPECT_EQ(TextePenteCSD(d, false), QStringLiteral("-1.00E+00"));
  DroiteCSD haut;
  haut.no = 150;
  EXPECT_EQ(TexteNoCSD(haut, false, true), QStringLiteral("1.28E+19"));
  // The objects' density above the doubles is shown, not fatal.
  haut.no = 800;
  EXPECT_EQ(TexteNoCSD(haut, false, false), QStringLiteral("Inf"));
  // One class: no slope, no line.
  const DroiteCSD une = RegressionCSD(3, 2, 2);
  EXPECT_EQ(une.pente, 0);
  EXPECT_EQ(TexteNoCSD(une, true, false), QStringLiteral("0.00"));
  EXPECT_EQ(TextePenteCSD(une, true), QStringLiteral("0.00"));
  EXPECT_EQ(TexteNoCSD(une, false, false), QStringLiteral("1.00E+00"));

  ReglagesGrapheCSD r = reglages(10, 1);
  r.classMin = 1;
  r.classMax = 3;
  const ResultatGrapheCSD res = DessineGraphiqueCSD(s, 0, r);
  EXPECT_EQ(res.no, QStringLiteral("6.00"));
  EXPECT_EQ(res.pente, QStringLiteral("-1.00"));
  EXPECT_FALSE(res.intercepts);
  // The line from L = 0 down to ln n = 0 at L = 6.
  ASSERT_EQ(compte('L', RGB(0, 0, 255)), 1);
  for (const auto& t : trace)
    if (t.kind == 'L' && t.colour == RGB(0, 0, 255)) {
      EXPECT_NEAR(t.x1, 50, 1e-9);
      EXPECT_NEAR(t.y1, 275 - 270 * 6 / std::log(1000.0), 1e-9);
      EXPECT_NEAR(t.x2, 50 + 400 * 6 / 10.0, 1e-9);
      EXPECT_NEAR(t.y2, 275, 1e-9);
    }
  // An increasing distribution ends at the right edge instead.
  for (int i = 1; i <= 3; ++i) TabCSD(i, 3) = std::exp(2.0 + i);
  trace.clear();
  DessineGraphiqueCSD(s, 0, r);
  for (const auto& t : trace) {
    if (t.kind == 'L' && t.colour == RGB(0, 0, 255)) {
      EXPECT_NEAR(t.x2, 450, 1e-9);
    }
  }
}

TEST_F(GraphTest, HistogramScalesOfTheCounts) {
  CSDmaxNa = 100;
  const struct {
    double cmax;
    bool log;
    std::vector<QString> labels;
  } cas[] = {
      {7, false, {"0.0e+00", "1.0e+00", "2.0e+00", "3.0e+00", "4.0e+00", "5.0e+00", "6.0e+00"}},
      {10000, false, {"0.0e+00"}},
      {30, true, {"1.0e+00", "5.0e+00", "1.0e+01", "5.0e+01"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cmax);
    CSDmax = c.cmax;
    ReglagesGrapheCSD r = reglages(10, 5);
    r.histo = true;
    r.histoLog = c.log;
    trace.clear();
    DessineGraphiqueCSD(s, 0, r);
    std::vector<QString> v;
    for (const auto& t : trace)
      if (t.kind == 'T' && t.x1 > 450 && t.text != QStringLiteral(" mm")) v.push_back(t.text);
    EXPECT_EQ(v, c.labels);
  }
}

TEST_F(GraphTest, PageAndPrinterFrameWithTheLegend) {
  CSDmaxNa = 100;
  Surface page(800, 1200);
  page.trace = &trace;
  ReglagesGrapheCSD r = reglages(10, 5);
  r.fichier = QStringLiteral("/lames/g1.zel");
  r.cadre1 = QStringLiteral("Inertie");
  r.cadre2 = QStringLiteral("Intercepts");
  r.direction = QStringLiteral("mean");
  r.labelD13 = QStringLiteral("no");
  r.noI = QStringLiteral("ancien");
  DessineGraphiqueCSD(page, 3, r);
  const double W = page.ScaleWidth(), T = page.ScaleHeight() / 3;
  // The L axis of the middle third of the page.
  ASSERT_FALSE(trace.empty());
  EXPECT_NEAR(trace[0].x1, 0.1 * W, 1e-9);
  EXPECT_NEAR(trace[0].y1, T * 2.75 / 3 + T, 1e-9);
  EXPECT_NE(texte(QStringLiteral("CSD : /lames/g1.zel")), nullptr);
  EXPECT_NE(texte(QStringLiteral("Inertie :  d")), nullptr);
  EXPECT_NE(texte(QStringLiteral("Intercepts : mean")), nullptr);
  // Without a chord count the chord labels keep what they showed.
  EXPECT_NE(texte(QStringLiteral("ancien")), nullptr);
  EXPECT_DOUBLE_EQ(page.FontSize, 6);
  // The printer: font 8 and lines three times the list's width.
  trace.clear();
  r.lw = 2;
  DessineGraphiqueCSD(page, 13, r);
  EXPECT_DOUBLE_EQ(page.FontSize, 8);
  EXPECT_EQ(trace[0].drawWidth, 6);
}

TEST_F(GraphTest, DegenerateScalesNeitherFailNorLoop) {
  // A density scale of 1 (ln 0), a count scale of 0.5 (ln 2·0.5 = 0), huge
  // ratios of the axis to its step, points far outside.
  CSDmaxNa = 1;
  CSDmax = 0.5;
  TabCSD(1, 0) = 1;
  TabCSD(1, 3) = 1e300;
  ReglagesGrapheCSD r = reglages(1e9, 1e-9);
  r.histo = true;
  DessineGraphiqueCSD(s, 0, r);
  int textes = 0;
  for (const auto& t : trace) {
    EXPECT_TRUE(std::isfinite(t.x1) && std::isfinite(t.y1) && std::isfinite(t.x2) && std::isfinite(t.y2));
    textes += t.kind == 'T';
  }
  EXPECT_LE(textes, 3000);
}

TEST_F(GraphTest, CountViewWithQuartilesAndMean) {
  Fx8();
  ReglagesCSD rc = ReglagesFx8();
  AffichageEnregistre a;
  ASSERT_TRUE(ComptageCSD(rc, a));
  s.Scale(0, 0, 500, 300);
  ReglagesHistoCSD r;
  r.lmax = 0.1;
  r.lpas = 0.02;
  r.pasPx = 2;
  r.unite = QStringLiteral("mm");
  // Shares left from class i up: 1, 0.875, 0.5, 0.375, 0: Q1 in class 3,
  // Q2 in the next class at or below one half (4), Q3 in class 5.
  EXPECT_EQ(DessineHistogrammeCSD(s, r), QStringLiteral("Quartiles\t0.050\t0.070\t0.090\t\tmoy\t0.045\t"));
  SetAnglais(true);
  EXPECT_EQ(StatistiquesCSD(), QStringLiteral("Quartiles\t0.050\t0.070\t0.090\t\tmean\t0.045\t"));
  SetAnglais(false);
  // Log count scale with CSDmax 3: 0 and 1 only; linear: 0, 1, 2; the cumulative
  // log scale of 8 objects: 0 only.
  // Right-hand labels stand at x = 456, left-hand ones left of the axis.
  auto labels = [&](bool aDroite) {
    std::vector<QString> v;
    for (const auto& t : trace)
      if (t.kind == 'T' && (aDroite ? t.x1 == 456 : t.x1 < 50)) v.push_back(t.text);
    return v;
  };
  EXPECT_EQ(labels(true), (std::vector<QString>{"0", "1"}));
  EXPECT_EQ(labels(false), (std::vector<QString>{"0"}));
  EXPECT_NE(texte(QStringLiteral(" mm")), nullptr);
  // Bars of the classes up to Lmax: five object bars, five chord bars.
  EXPECT_EQ(compte('B', RGB(0, 0, 255)), 5);
  EXPECT_EQ(compte('B', RGB(255, 0, 255)), 5);

  trace.clear();
  r.log = false;
  DessineHistogrammeCSD(s, r);
  EXPECT_EQ(labels(true), (std::vector<QString>{"0", "1", "2"}));

  // The last class still holding more than a quarter: no third quartile.
  for (int i = 1; i <= 126; ++i) TabCSD(i, 2) = 8;
  TabCSD(127, 2) = 4.8;
  TabCSD(128, 2) = 2.4;
  const QString st = StatistiquesCSD();
  EXPECT_EQ(st.count(QLatin1Char('\t')), 6) << st.toStdString();
}

}  // namespace
