#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include "common/test_env.h"
#include "fabric/figure_frame.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "fixtures.h"
#include "imaging/vectors.h"
#include "shared/numbers.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class RoseTest : public AppTest {};

// Objects of the given directions, all of phase A.
void directions(const std::vector<double>& deg) {
  std::vector<Objet> v;
  for (double d : deg) v.push_back({6, 3, d, 0});
  metsObjets(v);
}

// Points of the recorded figure of the given colour and vertex count.
std::vector<QPointF> figure(const ListeMeta& l, int32_t couleur, int points) {
  for (int i = 1; i <= l.Longueur(); ++i) {
    const EntreeMeta& e = l(i);
    if (e.MetaCouleur != couleur || e.MetaStyle < 1) continue;
    std::vector<QPointF> p;
    for (int k = 0; k < points && i + k <= l.Longueur(); ++k) p.emplace_back(l(i + k).MetaX / 48, l(i + k).MetaY / 48);
    return p;
  }
  return {};
}

}  // namespace

TEST_F(RoseTest, SmoothingWidthAndItsLabel) {
  struct Cas {
    int32_t N;
    int curseur;
    const char* legende;
    int32_t couleur;
    double K;
  };
  const Cas cas[] = {
      {1, 7, "90.0°", RGB(0, 0, 255), 90},
      {100, 7, "11.4°", RGB(0, 0, 255), std::acos(99.0 / 101) * 180 / kPi},
      {205, 7, "8.0°", RGB(255, 0, 0), 8},
      {8000, 7, "8.0°", RGB(255, 0, 0), 8},
      {100, 8, "8°", RGB(0, 0, 0), 8},
      {100, 15, "15°", RGB(0, 0, 0), 15},
  };
  for (const Cas& c : cas) {
    const LissageRose l = LargeurLissage(c.N, c.curseur, true);
    EXPECT_EQ(l.legende, QString::fromUtf8(c.legende)) << c.N << " " << c.curseur;
    EXPECT_EQ(l.couleur, c.couleur) << c.N;
    EXPECT_NEAR(l.K, c.K, 1e-12) << c.N;
    EXPECT_NEAR(l.kappa, 1 / (1 - std::cos(c.K * kPi / 180)), 1e-9);
    EXPECT_EQ(LargeurLissage(c.N, c.curseur, false).kappa, 0);
  }

  // The figure writes the label it used.
  directions(std::vector<double>(100, 40));
  OptionsFigures o = deuxPhases();
  o.HScroll1 = 7;
  int16_t cell = 0;
  DessinRoseDirections(form<frmDirectionTAV>().surface(), cell, o);
  EXPECT_EQ(o.lbltxtK, QStringLiteral("11.4°"));
  EXPECT_EQ(o.lbltxtKCouleur, RGB(0, 0, 255));
}

// Weight 1: the direction tensor of 50 random directions against the
// doubled-angle mean resultant; the "FC" rose against the kernel sum.
TEST_F(RoseTest, DirectionTensorOfRandomDirectionsAndKernelRose) {
  std::mt19937 gen(20240611);
  std::normal_distribution<double> loi(60, 35);
  std::vector<double> deg;
  for (int k = 0; k < 50; ++k) {
    double d = std::fmod(loi(gen) + 720, 180.0);
    deg.push_back(d == 0 ? 180 : d);
  }
  directions(deg);
  OptionsFigures o = deuxPhases();
  o.mnuTexteLegende = false;
  o.Combo3 = 1;  // FC
  o.CheckB1 = false;
  frmDirectionTAV& w = form<frmDirectionTAV>();
  int16_t cell = 0;
  DessinRoseDirections(w.surface(), cell, o);
  EXPECT_EQ(nobjsel, 50);

  double C = 0, S = 0;
  for (int i = 1; i <= 50; ++i) {
    C += std::cos(2 * TabObjets(i, 14));
    S += std::sin(2 * TabObjets(i, 14));
  }
  const double rho = std::hypot(C, S) / 50;
  const QStringList c = champsDerniereLigne(w.Text1.Text());
  ASSERT_EQ(c.size(), 10) << w.Text1.Text().toStdString();
  EXPECT_EQ(c[2], QStringLiteral("Rose des directions"));
  EXPECT_EQ(c[4], QStringLiteral("50"));
  const double a = c[5].toDouble(), b = c[6].toDouble();
  EXPECT_NEAR(a * a + b * b, 1, 1e-12);
  EXPECT_NEAR(a / b, std::sqrt((1 + rho) / (1 - rho)), 1e-9);
  EXPECT_NEAR(c[7].toDouble(), a / b, 1e-12);
  const double theta = std::atan2(S, C) / 2 * 180 / kPi;
  EXPECT_NEAR(std::fmod(c[8].toDouble() - theta + 360, 180.0), 0, 1e-9);
  EXPECT_GT(c[8].toDouble(), -45);
  EXPECT_LT(c[8].toDouble(), 135);

  // Smoothed rose: radius R/Hmax × 2n/Σ × Σ k(ψ − θ), Hmax the fullest
  // 5-degree bin per degree.
  std::vector<double> bins(181, 0);
  for (double d : deg) {
    double x = CRound(d / 5) * 5;
    if (x >= 180) x -= 180;
    bins[size_t(x)] += 1.0 / 5;
  }
  const double hmax = *std::max_element(bins.begin(), bins.end());
  const double kappa = 1 / (1 - std::cos(15 * kPi / 180));
  std::vector<double> somme(361, 0);
  double total = 0;
  for (int t = 0; t <= 360; ++t)
    for (int i = 1; i <= 50; ++i) {
      const double k = std::exp(kappa * (std::cos(2 * (TabObjets(i, 14) - t * kPi / 180)) - 1));
      somme[size_t(t)] += k;
      total += k;
    }
  const double cw = w.surface().ScaleWidth(), ch = w.surface().ScaleHeight();
  const double R = 0.85 * std::max(cw, ch) / 2;
  const std::vector<QPointF> rose = figure(ListesMeta(kListeRoseDirections), RGB(250, 180, 60), 363);
  ASSERT_EQ(rose.size(), 363u);
  for (int t = 0; t <= 360; t += 15) {
    const double r = R / hmax * 100.0 / total * somme[size_t(t)];
    EXPECT_NEAR(rose[size_t(t)].x(), cw / 2 + r * std::cos((t + 90) * kPi / 180), 2e-3) << t;
    EXPECT_NEAR(rose[size_t(t)].y(), ch / 2 + r * std::sin((t + 90) * kPi / 180), 2e-3) << t;
  }
}

// Two clusters: both secondary directions are listed, one field each.
TEST_F(RoseTest, TwoClustersGiveBothSecondaryDirections) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> bruit(-3, 3);
  std::vector<double> deg;
  for (int k = 0; k < 60; ++k) deg.push_back(30 + bruit(gen));
  for (int k = 0; k < 40; ++k) deg.push_back(120 + bruit(gen));
  directions(deg);
  OptionsFigures o = deuxPhases();
  o.mnuTexteLegende = true;
  frmDirectionTAV& w = form<frmDirectionTAV>();
  int16_t cell = 0;
  DessinRoseDirections(w.surface(), cell, o);
  const QStringList lignes = w.Text1.Text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lignes.size(), 3);
  const QStringList e = lignes[0].split('\t'), c = lignes[1].split('\t');
  ASSERT_EQ(c.size(), 12) << lignes[1].toStdString();
  EXPECT_EQ(e.mid(10), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_LE(std::fabs(c[10].toDouble() - 30), 1);
  EXPECT_LE(std::fabs(c[11].toDouble() - 120), 1);
  // Their labels and lines are recorded.
  const ListeMeta& l = ListesMeta(kListeRoseDirections);
  int lignesSec = 0;
  for (int i = 1; i <= l.Longueur(); ++i) lignesSec += l(i).MetaCouleur == RGB(128, 128, 255);
  EXPECT_EQ(lignesSec, 2);
  EXPECT_TRUE(l.MetaTextes.end() != std::find(l.MetaTextes.begin(), l.MetaTextes.end(),
                                              QStringLiteral("(1) ") + c[10] + QStringLiteral("° ")));
}

// Binning of a single direction: the histogram polygon reaches the radius R
// exactly at the plotted directions of its bin.
TEST_F(RoseTest, StepBinningAndRejectedSteps) {
  struct Cas {
    const char* pas;
    double direction;
    std::vector<double> pleins;  // polygon directions at radius R
  };
  const Cas cas[] = {
      {"5", 178, {0, 180, 360}},  // 36 × 5 = 180, folded to bin 0
      {"7", 179, {182}},          // 26 × 7 = 182, folded to entry 2
      {"abc", 50, {0, 360, 720}},  // one bin of 360 degrees
  };
  frmDirectionTAV& w = form<frmDirectionTAV>();
  for (const Cas& c : cas) {
    directions({c.direction});
    OptionsFigures o = deuxPhases();
    o.cmbStepAngle = QString::fromLatin1(c.pas);
    int16_t cell = 0;
    DessinRoseDirections(w.surface(), cell, o);
    const double cw = w.surface().ScaleWidth(), ch = w.surface().ScaleHeight();
    const double R = 0.85 * std::max(cw, ch) / 2;
    const ListeMeta& l = ListesMeta(kListeRoseDirections);
    std::optional<EntreeMeta> debut;
    int i0 = 0;
    for (int i = 1; i <= l.Longueur() && !debut; ++i)
      if (l(i).MetaCouleur == RGB(200, 200, 200)) debut = l(i), i0 = i;
    ASSERT_TRUE(debut.has_value()) << c.pas;
    const double s = QString::fromLatin1(c.pas) == "abc" ? 360 : QString::fromLatin1(c.pas).toDouble();
    EXPECT_EQ(debut->MetaStyle, int(std::floor((s + 360) / s)) + 1) << c.pas;
    std::vector<double> pleins;
    for (int k = 0; k < debut->MetaStyle; ++k) {
      const double r = std::hypot(l(i0 + k).MetaX / 48 - cw / 2, l(i0 + k).MetaY / 48 - ch / 2);
      if (std::fabs(r - R) < 1e-3) pleins.push_back(k * s);
      else EXPECT_NEAR(r, 0, 1e-3) << c.pas << " point " << k;
    }
    EXPECT_EQ(pleins, c.pleins) << c.pas;
  }

  // Steps outside 1..90 draw nothing and keep the previous figure and list.
  const ListeMeta avant = ListesMeta(kListeRoseDirections);
  const QString texte = w.Text1.Text();
  for (const char* pas : {"95", "0,5"}) {
    OptionsFigures o = deuxPhases();
    o.cmbStepAngle = QString::fromLatin1(pas);
    int16_t cell = 0;
    DessinRoseDirections(w.surface(), cell, o);
    EXPECT_EQ(ListesMeta(kListeRoseDirections), avant) << pas;
    EXPECT_EQ(w.Text1.Text(), texte);
    EXPECT_FALSE(o.cmbStepAngle.contains(QLatin1Char(',')));
  }
}

// Every selected weight zero: no scale for the radii, no tensor; the object
// count is still printed and the row is "?".
TEST_F(RoseTest, ZeroWeightsDrawOnlyTheCount) {
  directions({20, 80, 140});
  for (int i = 1; i <= 3; ++i) TabObjets(i, 19) = TabObjets(i, 18);  // a' = 0
  OptionsFigures o = deuxPhases();
  o.cmbRoseDirDL = 4;
  frmDirectionTAV& w = form<frmDirectionTAV>();
  int16_t cell = 0;
  DessinRoseDirections(w.surface(), cell, o);
  EXPECT_EQ(w.Caption(), QStringLiteral("Directions x a'"));
  EXPECT_EQ(w.Text1.Text(), QStringLiteral("?"));
  const ListeMeta& l = ListesMeta(kListeRoseDirections);
  ASSERT_EQ(l.Longueur(), 1);
  EXPECT_EQ(l.MetaTextes.back(), QStringLiteral("AB n=3"));
}

// Population boxes: only even numbers, or both re-ticked when none is.
TEST_F(RoseTest, PopulationBoxesChooseTheObjects) {
  directions({10, 20, 30, 40, 50, 60, 70});
  struct Cas {
    bool impair, pair;
    int32_t n;
  };
  for (const Cas& c : {Cas{false, true, 3}, Cas{true, false, 4}, Cas{false, false, 7}}) {
    OptionsFigures o = deuxPhases();
    o.chkPop1 = c.impair;
    o.chkPop2 = c.pair;
    int16_t cell = 0;
    DessinRoseDirections(form<frmDirectionTAV>().surface(), cell, o);
    EXPECT_EQ(nobjsel, c.n);
    EXPECT_TRUE(o.chkPop1 || o.chkPop2);
  }
}

namespace {

// Radii of a smoothed rose for 0..359° in column 0 of a profile table.
Arr2<double> profil(const std::function<double(int)>& rayon) {
  Arr2<double> p(0, 2, -2, 361, 0.0);
  for (int th = 0; th <= 359; ++th) p(0, th) = rayon(th);
  return p;
}

// Kernel smoothing of a histogram whose bins 0 and 90 hold h0 and h90 (bin
// 180 reads bin 0), K = 15°, radius R at the fuller bin: a rose that is flat
// to the last bit around each bin.
double roseDeuxBins(int th, double h0, double h90, double R) {
  const double kappa = 1 / (1 - std::cos(15 * kPi / 180));
  double num = 0, den = 0;
  for (int j : {0, 90, 180}) {
    const double k = std::exp(kappa * (std::cos(2 * ((j - th) * kPi / 180)) - 1));
    num += k * (j == 90 ? h90 : h0);
    den += k;
  }
  return R * (num / den) / std::max(h0, h90);
}

}  // namespace

// A slope below a billionth of the largest radius is rounding noise: a
// circle lists nothing, a flat top is listed once where it starts whatever
// the last bits of R, and real peaks, even shallow ones, are still found.
TEST_F(RoseTest, SecondaryDirectionsIgnoreRoundingNoise) {
  niobj = 1;
  const double R = 170.3;
  struct Cas {
    const char* nom;
    std::function<double(int)> rayon;
    std::vector<int> attendues;
  };
  const Cas cas[] = {
      // x·h/x is h give or take a bit; without the tolerance this listed 26, 47, 133, 154 and 162.
      {"circle", [&](int th) {
         const double kappa = 1 / (1 - std::cos(15 * kPi / 180)), h = 7.0 / 360;
         const double k = std::exp(kappa * (std::cos(2 * (th * kPi / 180)) - 1));
         return R * (k * h / k) / h;
       }, {}},
      {"exact circle", [&](int) { return R; }, {}},
      // Without the tolerance this listed 66 for R and 67, 84 and 102 for R + 1.3e-8 R.
      {"flat top, R", [&](int th) { return roseDeuxBins(th, 1, 1.3, R); }, {58}},
      {"flat top, R + 1.3e-8 R", [&](int th) { return roseDeuxBins(th, 1, 1.3, R * (1 + 1.3e-8)); }, {58}},
      {"flat top, 0.9 R", [&](int th) { return roseDeuxBins(th, 1, 1.3, 0.9 * R); }, {58}},
      {"peak at 30", [&](int th) { return R * std::exp(3 * (std::cos(2 * ((th - 30) * kPi / 180)) - 1)); }, {30}},
      {"peaks at 30 and 120", [&](int th) {
         return R * (std::exp(8 * (std::cos(2 * ((th - 30) * kPi / 180)) - 1)) +
                     0.6 * std::exp(8 * (std::cos(2 * ((th - 120) * kPi / 180)) - 1)));
       }, {30, 120}},
      // A bump of a millionth of R on a circle is a real peak.
      {"shallow peak at 100", [&](int th) {
         return R * (1 + 1e-6 * std::exp(20 * (std::cos(2 * ((th - 100) * kPi / 180)) - 1)));
       }, {100}},
  };
  for (const Cas& c : cas) {
    Arr2<double> p = profil(c.rayon);
    EXPECT_EQ(DirectionsSecondaires(p, true, false, 0), c.attendues) << c.nom;
  }
}

// The figure itself: one bin of 360° (step "abc") smooths to a circle, which
// lists no direction whatever the number of objects; step 90 lists the same
// directions in windows of other sizes.
TEST_F(RoseTest, ACircularOrFlatRoseListsTheSameDirectionsAtEverySize) {
  frmDirectionTAV& w = form<frmDirectionTAV>();
  for (int n = 1; n <= 12; ++n) {
    directions(std::vector<double>(size_t(n), 50));
    OptionsFigures o = deuxPhases();
    o.mnuTexteLegende = false;
    o.cmbStepAngle = "abc";
    int16_t cell = 0;
    DessinRoseDirections(w.surface(), cell, o);
    EXPECT_EQ(champsDerniereLigne(w.Text1.Text()).size(), 10) << n << " objects";
  }

  std::vector<double> deg(10, 0);
  deg.insert(deg.end(), 13, 90);
  directions(deg);
  QStringList premieres;
  for (int cote : {373, 374, 420, 551}) {
    w.resize(cote, cote);
    OptionsFigures o = deuxPhases();
    o.mnuTexteLegende = false;
    o.cmbStepAngle = "90";
    int16_t cell = 0;
    DessinRoseDirections(w.surface(), cell, o);
    const QStringList c = champsDerniereLigne(w.Text1.Text()).mid(10);
    if (premieres.isEmpty()) premieres = c;
    EXPECT_EQ(c, premieres) << cote;
  }
  EXPECT_EQ(premieres, QStringList({"58"}));
}
