// Compaction statistics and their clipboard text from the sums of the loop.
#include <gtest/gtest.h>

#include "centre_fixtures.h"
#include "common/test_env.h"
#include "spatial/centre_stats.h"
#include "spatial/centre_vectors.h"

using namespace zel;
using namespace zel::test;

namespace {

// Runs the vector loop on the square of four centres with r 15 in a 50 × 50 window, copies its
// sums into the input, and sets mm with English text.
EntreeCompaction entreeCarre(bool symetrie) {
  metsObjetsCentres(carreFxSq());
  std::vector<CentreFry> c;
  for (int i = 1; i <= 4; ++i) c.push_back(CentreObjet(i, false));
  ParametresVecteurs p;
  p.r = 15;
  p.symetrie = symetrie;
  p.xmax = p.ymax = 50;
  p.W2 = p.H2 = 266;
  const ResultatVecteurs res = BoucleVecteurs(c, p);
  EntreeCompaction e;
  e.rayonCC = 15;
  e.r = 15;
  e.xmax = e.ymax = 50;
  e.nobjsel = 4;
  SommesDesVecteurs(e, res);
  e.unite = QStringLiteral("mm");
  e.anglais = true;
  return e;
}

// The text ends with CRLF, so the split leaves an empty last entry, which is checked and dropped.
QStringList lignes(const QString& t) {
  QStringList l = t.split(QStringLiteral("\r\n"));
  EXPECT_TRUE(l.back().isEmpty());
  l.pop_back();
  return l;
}

}  // namespace

class CentreStatsTest : public AppTest {};

TEST_F(CentreStatsTest, SquareOfFourCentres) {
  const SortieCompaction s = Compaction(entreeCarre(false));
  // Mean length (8·10 + 4·14.142)/12 = 11.38, and 11.38/15 = 0.759. Dc is 2√(2500/4/π) = 28.2.
  // Dv/Dc = 10/28.2 = 0.354, and the mean diameter 2√(25/π) = 5.64 over 10 gives 0.564.
  EXPECT_EQ(s.lblDmoyD, QStringLiteral("11.4"));
  EXPECT_EQ(s.lblDmoyDm, QStringLiteral("0.759"));
  EXPECT_EQ(s.lblSmoy, QStringLiteral("25.0"));
  EXPECT_EQ(s.lblDmoy, QStringLiteral("5.6"));
  EXPECT_EQ(s.lblDmin, QStringLiteral("10.0"));
  EXPECT_EQ(s.lblDminN, QStringLiteral("4"));
  EXPECT_EQ(s.lblDmaxc, QStringLiteral("28.2"));
  EXPECT_EQ(s.lblCvoisin, QStringLiteral("0.564"));
  EXPECT_EQ(s.lblSvoisin, QStringLiteral("0.354"));
  EXPECT_EQ(s.lblRvoisin, QStringLiteral("0.591"));
  const QStringList l = lignes(s.texte);
  ASSERT_EQ(l.size(), 17);
  EXPECT_EQ(l[0], QStringLiteral("Radius\t15"));
  EXPECT_EQ(l[2], QStringLiteral("window X\t50"));
  EXPECT_EQ(l[6], QStringLiteral("N image\t4"));
  EXPECT_EQ(l[8], QStringLiteral("centres\t12"));
  EXPECT_EQ(l[9], QStringLiteral("Sm\t25"));
  EXPECT_EQ(l[11], QStringLiteral("Dv\t10"));
  EXPECT_TRUE(l[12].startsWith(QStringLiteral("Dc\t28.2094791")));
  EXPECT_EQ(l[16], QStringLiteral("mm/pxl\t1"));

  // The symmetry doubles the vectors and their sum, not their mean.
  const SortieCompaction d = Compaction(entreeCarre(true));
  EXPECT_EQ(lignes(d.texte)[8], QStringLiteral("centres\t24"));
  EXPECT_EQ(d.lblDmoyD, s.lblDmoyD);
}

TEST_F(CentreStatsTest, UnitFactorFormsAndFrenchTextWithCommas) {
  InitialiseDecimales(QLocale(QLocale::French, QLocale::France));
  EntreeCompaction e = entreeCarre(false);
  e.anglais = false;
  e.facteur = e.echelle = 0.01;
  const SortieCompaction s = Compaction(e);
  // Lengths × 0.01 and areas × 0.0001, three decimals; ratios unchanged.
  EXPECT_EQ(s.lblDmin, QStringLiteral("0,100"));
  // 25 × 0.0001 = 0.0025, rounded to three decimals.
  EXPECT_EQ(s.lblSmoy, QStringLiteral("0,003"));
  EXPECT_EQ(s.lblCvoisin, QStringLiteral("0,564"));
  const QStringList l = lignes(s.texte);
  EXPECT_EQ(l[0], QStringLiteral("Rayon\t15"));
  EXPECT_EQ(l[7], QString::fromUtf8("N fenêtre\t4"));
  // The text stays in pixels.
  EXPECT_EQ(l[11], QStringLiteral("Dv\t10"));
  EXPECT_EQ(l[16], QStringLiteral("mm/pxl\t0,01"));
  // Restores the C locale for later tests.
  InitialiseDecimales(QLocale::c());
}

TEST_F(CentreStatsTest, NoVectorOrNoWindowLeavesQuestionMarks) {
  EntreeCompaction e = entreeCarre(false);
  // With no vectors, the length labels show ?, the optional labels stay unset, and the text keeps
  // 10 lines.
  e.m = 0;
  const SortieCompaction s = Compaction(e);
  for (const auto& l : {s.lblDmin, s.lblDmaxc, s.lblCvoisin, s.lblSvoisin, s.lblRvoisin}) EXPECT_EQ(l, QStringLiteral("?"));
  for (const auto& l : {s.lblDmoyD, s.lblDmoyDm, s.lblSmoy, s.lblDmoy, s.lblDminN}) EXPECT_FALSE(l.has_value());
  const QStringList t = lignes(s.texte);
  ASSERT_EQ(t.size(), 10);
  EXPECT_EQ(t[9], QStringLiteral("mm/pxl\t1"));

  // A boundary that leaves no window area: no Dc and no ratios.
  e = entreeCarre(false);
  // 50 − 2·25 leaves a window of zero area.
  e.b = 25;
  e.bordureCC = 25;
  const SortieCompaction w = Compaction(e);
  EXPECT_EQ(w.lblDmaxc, QStringLiteral("?"));
  EXPECT_EQ(w.lblCvoisin, QStringLiteral("?"));
  EXPECT_EQ(lignes(w.texte).size(), 13);
}

TEST_F(CentreStatsTest, CompactionDiameterOfTheWindowArea) {
  // 400 × 300, b = 20, 30 window centres: Dc = 2·√(360·260 / 30 / π).
  EntreeCompaction e;
  e.xmax = 400;
  e.ymax = 300;
  e.b = 20;
  e.r = 50;
  e.n = 30;
  e.nReel = 30;
  e.m = 60;
  e.sommeL = 1200;
  e.sommeV = 30 * 13.26;
  e.sommeA = 30 * 100;
  e.sommeD = 30 * 11.28;
  const SortieCompaction s = Compaction(e);
  // 360·260/30 = 3120, divided by π is 993.1, and its root 31.51 doubled is 63.03. Dmin is
  // sommeV/30 = 13.26, shown as 13.3.
  EXPECT_NEAR(s.Dc, 63.03, 0.005);
  EXPECT_EQ(s.lblDmin, QStringLiteral("13.3"));
}
