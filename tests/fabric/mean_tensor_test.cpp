#include <gtest/gtest.h>

#include <cmath>

#include "common/test_env.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "fixtures.h"
#include "imaging/vectors.h"
#include "shared/numbers.h"

using namespace zel;
using namespace zel::test;

namespace {

class MeanTensorTest : public AppTest {};

const std::vector<Objet> kTrois = {{6, 3, 30, 0}, {5, 2, 70, 1}, {8, 4, 130, 0}};

// Eigen-decomposition of a mean 2 × 2 tensor written here: semi-axes 2√λ and
// the direction of the major eigenvector turned by 90° into the convention of
// column 5, folded into [0, 180).
struct Propre {
  double a, b, alpha;
};
Propre decompose(double xx, double xy, double yy) {
  const double m = (xx + yy) / 2, d = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
  const double l1 = m + d, l2 = m - d;
  double alpha = std::atan2(l1 - xx, xy) * 180 / kPi + 90;
  alpha = std::fmod(alpha + 360, 180.0);
  return {2 * std::sqrt(l1), 2 * std::sqrt(l2), alpha};
}
double F(double x) { return (x * x - 1) / (x * x + 1); }
double G(double x) { return x > -1 && x < 1 ? std::sqrt((1 + x) / (1 - x)) : 0; }
double angleDiff(double u, double v) {
  double d = std::fmod(std::fabs(u - v), 180.0);
  return std::min(d, 180 - d);
}

struct Entree {
  const EntreeMeta* e;
  int index;
};
// Figures, lines and texts of a saved list, in order.
struct Figure {
  int32_t couleur, remplissage, sommets;  // sommets -1: a two-point line
  int premier;                            // 1-based entry
};
std::vector<Figure> figures(const ListeMeta& l) {
  std::vector<Figure> out;
  for (int i = 1; i <= l.Longueur(); ++i) {
    const EntreeMeta& e = l(i);
    if (e.MetaCouleur >= 0) out.push_back({e.MetaCouleur, e.MetaRemplissage, e.MetaStyle, i});
    else if (e.MetaCouleur <= -2) out.push_back({e.MetaCouleur, -1, 0, i});
  }
  return out;
}
QString texte(const ListeMeta& l, const EntreeMeta& e) { return l.MetaTextes[size_t(-e.MetaCouleur - 2)]; }

}  // namespace

// Kind 1 of three objects in the own window: text lines, table row and saved
// list against an eigen-decomposition of the mean moments done here.
TEST_F(MeanTensorTest, ThreeObjectsMatchAnIndependentEigenDecomposition) {
  metsObjets(kTrois);
  Echelle = 0.5;
  OptionsFigures o = deuxPhases();
  o.unite = QStringLiteral("mm");
  o.TextEchGr = QStringLiteral("10");
  o.mnuTexteLegende = false;

  frmInertiaTAV& w = form<frmInertiaTAV>();
  int16_t cell = 0;
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  ASSERT_TRUE(w.Visible());
  EXPECT_EQ(w.Caption(), QStringLiteral("TAV"));

  double xx = 0, xy = 0, yy = 0, sR = 0, sh = 0, sd = 0;
  for (int i = 1; i <= 3; ++i) {
    xx += TabObjets(i, 15) / 3;
    xy += TabObjets(i, 16) / 3;
    yy += TabObjets(i, 17) / 3;
    sR += TabObjets(i, 6) / 3;
    sh += TabObjets(i, 22) / 3;
    sd += TabObjets(i, 4) / 3;
  }
  const Propre p = decompose(xx, xy, yy);
  const double R = p.a / p.b, K = F(R), k = F(sR), kb = F(sh), Kn = K / k, Kbn = K / kb;

  const QStringList c = champsDerniereLigne(w.Text1.Text());
  ASSERT_EQ(c.size(), 17) << w.Text1.Text().toStdString();
  EXPECT_TRUE(w.Text1.Text().endsWith(QStringLiteral("\r\n")));
  EXPECT_EQ(w.Text1.Text().count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(c[0], QStringLiteral("essai.zel"));
  EXPECT_EQ(c[1], QStringLiteral("Titre"));
  EXPECT_EQ(c[2], QStringLiteral("TAV"));
  EXPECT_EQ(c[3], QStringLiteral("AB"));
  EXPECT_EQ(c[4], QStringLiteral("3"));
  const double attendus[] = {2 * p.a * 0.5, 2 * p.b * 0.5, R, G(Kn), G(Kbn)};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(c[5 + j].toDouble(), attendus[j], 1e-9 * std::fabs(attendus[j])) << j;
  EXPECT_LT(angleDiff(c[10].toDouble(), p.alpha), 1e-9);
  EXPECT_EQ(c[11], c[10]);  // axis off: ang.X is the angle
  const double facteurs[] = {K, Kn, k, Kbn, kb};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(c[12 + j].toDouble(), facteurs[j], 1e-9) << j;

  // Saved list: two text lines, circle, ellipse, tensor curve, short and
  // long axes, the scale bar and its label.
  const ListeMeta& l = ListesMeta(kListeTenseurMoyen);
  const std::vector<Figure> fg = figures(l);
  ASSERT_EQ(fg.size(), 9u);
  const QString f4 = QStringLiteral("0.0000 "), f3 = QStringLiteral("0.000");
  EXPECT_EQ(texte(l, l(fg[0].premier)),
            QStringLiteral("AB n=3  a=") + Format(p.a, f4) + QStringLiteral("mm  b=") + Format(p.b, f4) +
                QStringLiteral("mm  R=") + Format(R, f3) + QStringLiteral(" [") + Format(G(Kn), f3) +
                QStringLiteral("]n [") + Format(G(Kbn), f3) + QStringLiteral("]b , ") +
                Format(c[10].toDouble(), QStringLiteral("0.00°")));
  EXPECT_EQ(texte(l, l(fg[1].premier)), QStringLiteral(" K=") + Format(K, f3) + QStringLiteral(",  Kn=") +
                                            Format(Kn, f3) + QStringLiteral(" {") + Format(k, f3) +
                                            QStringLiteral("},  Kbn=") + Format(Kbn, f3) + QStringLiteral(" {") +
                                            Format(kb, f3) + QStringLiteral("}"));
  const int32_t couleurs[] = {RGB(0, 200, 0), RGB(0, 150, 200), RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 0, 0)};
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(fg[size_t(2 + j)].couleur, couleurs[j]);
    EXPECT_EQ(fg[size_t(2 + j)].sommets, 182);
    EXPECT_EQ(fg[size_t(2 + j)].remplissage, -1);
    EXPECT_EQ(fg[size_t(3 + j)].premier - fg[size_t(2 + j)].premier, 182);
  }
  for (int j = 3; j < 5; ++j) {
    EXPECT_EQ(fg[size_t(2 + j)].couleur, couleurs[j]);
    EXPECT_EQ(fg[size_t(2 + j)].sommets, -1);
  }
  EXPECT_EQ(fg[7].couleur, RGB(0, 0, 0));
  EXPECT_EQ(fg[7].remplissage, RGB(255, 255, 255));
  EXPECT_EQ(fg[7].sommets, 5);
  EXPECT_EQ(texte(l, l(fg[8].premier)), QStringLiteral("10 mm"));
  EXPECT_EQ(l.Longueur(), fg[8].premier);

  // Geometry: the scale fills three quarters of the smaller side per round(2a).
  const double cw = w.surface().ScaleWidth(), ch = w.surface().ScaleHeight();
  EXPECT_FLOAT_EQ(TailleFenetres(0, kListeTenseurMoyen), float(cw));
  EXPECT_FLOAT_EQ(TailleFenetres(1, kListeTenseurMoyen), float(ch));
  const double s = double(float(0.75 * std::min(cw, ch) / CRound(2 * p.a)));
  const EntreeMeta& cercle = l(fg[2].premier);
  EXPECT_NEAR(cercle.MetaX / 48, cw / 2 + s * sd / 2, 1e-3);
  EXPECT_NEAR(cercle.MetaY / 48, ch / 2, 1e-3);
  const EntreeMeta& grand = l(fg[6].premier + 1);
  const double th = (p.alpha + 90) * kPi / 180;
  EXPECT_NEAR(grand.MetaX / 48, cw / 2 + p.a * s * std::cos(th), 1e-3);
  EXPECT_NEAR(grand.MetaY / 48, ch / 2 + p.a * s * std::sin(th), 1e-3);
  const EntreeMeta& barre = l(fg[7].premier + 2);
  EXPECT_NEAR(barre.MetaX / 48 - 4, 10 * s / 0.5, 1e-3);
}

// Kind 2 draws no tensor curve nor scale bar, shows bare axes and a scale 0.7
// times smaller; kind 3 draws its tensor curve on its equivalent ellipse.
TEST_F(MeanTensorTest, KindsTwoAndThree) {
  metsObjets(kTrois);
  Echelle = 0.5;
  OptionsFigures o = deuxPhases();
  o.mnuTexteLegende = true;
  frmInertiaTAV& w = form<frmInertiaTAV>();
  int16_t cell = 0;
  DessinTenseurMoyen(w.surface(), 2, cell, o);
  EXPECT_EQ(w.Caption(), QStringLiteral("TAV /A"));
  {
    const ListeMeta& l = ListesMeta(kListeTenseurMoyen);
    const std::vector<Figure> fg = figures(l);
    ASSERT_EQ(fg.size(), 6u);  // 2 texts, circle, ellipse, two axes
    EXPECT_EQ(fg[3].couleur, RGB(0, 150, 200));
    EXPECT_EQ(fg[4].couleur, RGB(255, 0, 255));
    EXPECT_FALSE(texte(l, l(fg[0].premier)).contains(QStringLiteral("cm")));
    double xx = 0, xy = 0, yy = 0;
    for (int i = 1; i <= 3; ++i) {
      xx += TabObjets(i, 15) / TabObjets(i, 3) / 3;
      xy += TabObjets(i, 16) / TabObjets(i, 3) / 3;
      yy += TabObjets(i, 17) / TabObjets(i, 3) / 3;
    }
    const Propre p = decompose(xx, xy, yy);
    const double cw = w.surface().ScaleWidth(), ch = w.surface().ScaleHeight();
    const double s = double(float(0.7 * double(float(0.75 * std::min(cw, ch) / CRound(2 * p.a)))));
    const EntreeMeta& grand = l(fg[5].premier + 1);
    const double th = (p.alpha + 90) * kPi / 180;
    EXPECT_NEAR(grand.MetaX / 48, cw / 2 + p.a * s * std::cos(th), 1e-3);
    const QStringList lignes = w.Text1.Text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3);  // header, row, ""
    EXPECT_EQ(lignes[0], QStringLiteral("Fichier\tTitre\t \tphase\tn\ta cm\t  b cm\tR\tRn\tRb\tangle\tang.X\tK\tKn\tk\tKbn\tkb"));
    EXPECT_NEAR(lignes[1].split('\t')[5].toDouble(), 2 * p.a, 1e-9 * p.a);
  }

  DessinTenseurMoyen(w.surface(), 3, cell, o);
  EXPECT_EQ(w.Caption(), QStringLiteral("TAV ellipses"));
  const ListeMeta& l = ListesMeta(kListeTenseurMoyen);
  const std::vector<Figure> fg = figures(l);
  ASSERT_EQ(fg.size(), 9u);
  ASSERT_EQ(fg[3].couleur, RGB(0, 150, 200));
  ASSERT_EQ(fg[4].couleur, RGB(0, 0, 255));
  for (int k = 0; k < 182; ++k) {
    EXPECT_NEAR(l(fg[3].premier + k).MetaX, l(fg[4].premier + k).MetaX, 1e-2);
    EXPECT_NEAR(l(fg[3].premier + k).MetaY, l(fg[4].premier + k).MetaY, 1e-2);
  }
}

// The X axis adds its clause, two reference lines and a marker.
TEST_F(MeanTensorTest, XAxisClauseAndReferenceLines) {
  metsObjets(kTrois);
  Echelle = 1;
  OptionsFigures o = deuxPhases();
  o.chkXY = true;
  o.txtXo = QStringLiteral("30");
  o.cmbYo = QStringLiteral("-90");
  o.mnuTexteLegende = false;
  frmInertiaTAV& w = form<frmInertiaTAV>();
  int16_t cell = 0;
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  const QStringList c = champsDerniereLigne(w.Text1.Text());
  ASSERT_EQ(c.size(), 17);
  double angX = 30 + 180 - c[10].toDouble();
  for (int k = 0; k < 2; ++k) angX = angX < 0 ? angX + 180 : angX > 180 ? angX - 180 : angX;
  EXPECT_NEAR(c[11].toDouble(), angX, 1e-9);
  const ListeMeta& l = ListesMeta(kListeTenseurMoyen);
  EXPECT_TRUE(texte(l, l(1)).endsWith(QStringLiteral(" , angle X : ") + Format(angX, QStringLiteral("0.00°"))));
  const std::vector<Figure> fg = figures(l);
  // texts, X axis, its marker (19 vertices), Y axis, then the figure.
  ASSERT_GE(fg.size(), 5u);
  EXPECT_EQ(fg[2].couleur, RGB(100, 100, 150));
  EXPECT_EQ(fg[2].sommets, -1);
  EXPECT_EQ(fg[3].sommets, 19);
  EXPECT_EQ(fg[3].remplissage, RGB(255, 255, 255));
  EXPECT_EQ(fg[4].couleur, RGB(100, 100, 150));
}

// No object selected: the texts only, saved list kept.
TEST_F(MeanTensorTest, NoSelectedObjectStopsAfterTheTexts) {
  metsObjets(kTrois);
  OptionsFigures o = deuxPhases();
  frmInertiaTAV& w = form<frmInertiaTAV>();
  int16_t cell = 0;
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  const ListeMeta avant = ListesMeta(kListeTenseurMoyen);
  o.phaseCochee = {};
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  EXPECT_EQ(ListesMeta(kListeTenseurMoyen), avant);
  EXPECT_EQ(champsDerniereLigne(w.Text1.Text())[4], QStringLiteral("0"));
}

// Sub-populations of the export: sections of the image and odd/even numbers.
TEST_F(MeanTensorTest, SubPopulationsOfTheExport) {
  Xmax = 900;
  Ymax = 600;
  // One object in each corner window only, one in all four windows.
  metsObjets({{6, 3, 30, 0, 100, 100},
              {5, 2, 70, 0, 800, 100},
              {8, 4, 130, 0, 100, 500},
              {6, 2, 100, 0, 800, 500},
              {7, 3, 60, 0, 450, 300}});
  OptionsFigures o = deuxPhases();
  o.exportVisible = true;
  o.exportOption = 2;
  o.exportDivisions = {1, 1};
  frmInertiaTAV& w = form<frmInertiaTAV>();
  int16_t cell = 0;
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  auto compte = [](int32_t couleur) {
    int n = 0;
    for (const Figure& f : figures(ListesMeta(kListeTenseurMoyen))) n += f.couleur == couleur;
    return n;
  };
  EXPECT_EQ(compte(RGB(0, 200, 250)), 4);    // one ellipse per window
  EXPECT_EQ(compte(RGB(100, 100, 255)), 4);  // and one tensor curve
  EXPECT_EQ(compte(RGB(0, 150, 200)), 1);

  // Odd then even numbers: two sub-populations; the texts describe the odd
  // objects selected before the pass, and both boxes end ticked.
  o.exportOption = 0;
  o.chkPop1 = true;
  o.chkPop2 = false;
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  EXPECT_EQ(compte(RGB(0, 200, 250)), 2);
  EXPECT_TRUE(o.chkPop1 && o.chkPop2);
  EXPECT_EQ(champsDerniereLigne(w.Text1.Text())[4], QStringLiteral("3"));

  // Phases as sectors: every enabled phase ends ticked.
  o.exportOption = 1;
  o.phaseCochee = {true, false};
  DessinTenseurMoyen(w.surface(), 1, cell, o);
  EXPECT_EQ(compte(RGB(0, 200, 250)), 1);  // phase B has no object
  EXPECT_TRUE(o.phaseCochee[0] && o.phaseCochee[1]);
}
