// The rows of the companion export: the section windows and their fields,
// the pitch, the sub-population tensors against a decomposition written
// here, the bucketed sections against the plain window loop, the sectors and
// odd/even modes, as "Transfert" computes them from the export window.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "export_fixture.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "workfiles/export.h"

using namespace zel;
using namespace zel::test;

namespace {

class ExportRows : public ExportTest {};

// Sections 3 × 2 on 600 × 400: windows 300 × 266.67 stepped by 150 and
// 133.33, row of windows by row of windows; the last window has no object.
TEST_F(ExportRows, SectionsThreeByTwoGiveSixWindowsInRowOrder) {
  ouvre();
  metsObjets({{6, 3, 20, 0, 100, 50}, {5, 2, 40, 1, 200, 50}, {7, 3, 60, 0, 400, 50},
              {6, 2, 80, 1, 100, 300}, {8, 4, 100, 0, 200, 300}});
  frmExportTriaxelid& e = exportation();
  e.Combo3(0).setListIndex(2);
  e.Combo3(1).setListIndex(1);
  e.Command2.Press();

  ASSERT_EQ(Nbfaces, 6);
  const double h = 800.0 / 3, y1 = 400.0 / 3;
  const struct {
    double x0, y0;
    int n;
  } fen[6] = {{0, 0, 2}, {150, 0, 2}, {300, 0, 1}, {0, y1, 2}, {150, y1, 1}, {300, y1, 0}};
  for (int t = 1; t <= 6; ++t) {
    SCOPED_TRACE(t);
    const auto& f = fen[t - 1];
    EXPECT_EQ(TabFaces(t, 0), f.n);
    if (f.n == 0) {
      for (int j = 0; j <= 25; ++j) EXPECT_EQ(TabFaces(t, j), 0) << j;
      continue;
    }
    const double zone[6] = {f.x0, f.x0 + 300, f.y0, f.y0 + h, f.x0 + 150, f.y0 + h / 2};
    for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(TabFaces(t, 15 + j), zone[j]) << 15 + j;
    EXPECT_EQ(TabFaces(t, 24), (t - 1) % 3 + 1);
    EXPECT_EQ(TabFaces(t, 25), (t - 1) / 3 + 1);
  }
  // The empty window keeps the texts of its row: name, plane, weight.
  EXPECT_EQ(ligne(6), (QStringList{"6", "6_A", "0", "0", "", "", "", "1", "", ""}));
  EXPECT_EQ(ligne(1)[8], QStringLiteral("150.00"));
  EXPECT_EQ(ligne(1)[9], QStringLiteral("133.33"));
}

// The pitch in the table refers the long axis (10°) to the main window's X
// axis; a number typed with the foreign separator is mended, a text that is
// no number becomes "0".
TEST_F(ExportRows, PitchFollowsTheMainWindowsAxis) {
  const struct {
    bool axe;
    const char* xo;
    const char* yo;
    const char* pitch;
    const char* xoApres;
  } cas[] = {{true, "30", "+90", "160.000", "30"},
             {true, "30", "-90", "20.000", "30"},
             {false, "30", "+90", "10.000", "30"},
             {true, "3,0e1", "+90", "160.000", "3.0e1"},
             {true, "nord", "-90", "170.000", "0"},
             // Beyond one turn, folded all the way.
             {true, "750", "+90", "160.000", "750"},
             {true, "-690", "-90", "20.000", "-690"}};
  frmZEL& z = ouvre();
  metsObjets({{6, 3, 10, 0}});
  frmExportTriaxelid& e = exportation();
  e.Option1(0).setValue(true);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.xo);
    z.chkXY.setValue(c.axe ? 1 : 0);
    z.txtXo.setText(QString::fromLatin1(c.xo));
    z.cmbYo.setListIndex(QString::fromLatin1(c.yo) == QLatin1String("+90") ? 0 : 1);
    e.Command2.Press();
    EXPECT_EQ(grille().TextMatrix(1, 4), QString::fromLatin1(c.pitch));
    EXPECT_EQ(z.txtXo.Text(), QString::fromLatin1(c.xoApres));
    if (c.axe) {
      EXPECT_EQ(e.txtEuler(2).Text(), z.txtXo.Text());
    }
  }
}

// Eigen-decomposition of a mean 2 × 2 tensor: eigenvalues and the direction
// of the major axis in degrees, in [0, 180).
struct Propre {
  double l1, l2, psi;
};
Propre decompose(double xx, double xy, double yy) {
  const double m = (xx + yy) / 2, d = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
  const double l1 = m + d, l2 = m - d;
  return {l1, l2, std::fmod(std::atan2(l1 - xx, xy) * 180 / kPi + 360, 180.0)};
}
double ecartAngle(double u, double v) {
  const double d = std::fmod(std::fabs(u - v), 180.0);
  return std::min(d, 180 - d);
}
void proche(double v, double attendu, const char* quoi) {
  EXPECT_NEAR(v, attendu, 1e-12 * std::max(1.0, std::fabs(attendu))) << quoi;
}

// Each mean type of the odd objects against the tensors summed here; the
// shape factors only for the tensor type, the written values per type.
TEST_F(ExportRows, OddRowEqualsTheDecompositionOfTheSummedTensors) {
  ouvre();
  Echelle = 0.5;
  const std::vector<Objet> objets = {{6, 3, 30, 0}, {9, 9.5, 0, 1}, {5, 2, 70, 1}, {1, 1, 0, 0}, {8, 3, 150, 0}};
  metsObjets(objets);
  frmExportTriaxelid& e = exportation();
  e.Option1(0).setValue(true);
  const int impairs[3] = {1, 3, 5};
  for (int16_t m : {0, 1, 2, 3, 5, 7}) {
    SCOPED_TRACE(m);
    e.Option2(m).setValue(true);
    e.Command2.Press();
    double xx = 0, xy = 0, yy = 0, sR = 0, sh = 0, ss = 0;
    for (int i : impairs) {
      const double phi = TabObjets(i, 14), c = std::cos(phi), s = std::sin(phi);
      const double a = TabObjets(i, 7), b = TabObjets(i, 8);
      double t[3];
      switch (m) {
        case 0: t[0] = TabObjets(i, 15), t[1] = TabObjets(i, 16), t[2] = TabObjets(i, 17); break;
        case 1:
          for (int k = 0; k < 3; ++k) t[k] = TabObjets(i, 15 + k) / TabObjets(i, 3);
          break;
        case 2:
          t[0] = c * c / (a * a) + s * s / (b * b), t[1] = (1 / (a * a) - 1 / (b * b)) * s * c,
          t[2] = s * s / (a * a) + c * c / (b * b);
          break;
        default: {
          const double w = m == 3 ? 1 : m == 5 ? a * a : TabObjets(i, 22);
          t[0] = w * c * c, t[1] = w * s * c, t[2] = w * s * s;
        }
      }
      xx += t[0] / 3, xy += t[1] / 3, yy += t[2] / 3;
      sR += TabObjets(i, 6) / 3, sh += TabObjets(i, 22) / 3, ss += TabObjets(i, 3) / 3;
    }
    const Propre p = decompose(xx, xy, yy);
    double a, b;
    if (m == 2) a = 1 / std::sqrt(p.l2), b = 1 / std::sqrt(p.l1);
    else if (m == 3 || m == 7) a = std::sqrt(p.l1), b = std::sqrt(p.l2);
    else a = 2 * std::sqrt(p.l1), b = 2 * std::sqrt(p.l2);
    const double angle = m <= 2 ? p.psi + 90 : p.psi;

    EXPECT_EQ(TabFaces(1, 0), 3);
    proche(TabFaces(1, 1), ss, "s");
    EXPECT_LT(ecartAngle(TabFaces(1, 3), angle), 1e-10);
    proche(TabFaces(1, 4), a / b, "sr");
    proche(TabFaces(1, 5), a, "a");
    proche(TabFaces(1, 6), b, "b");
    EXPECT_EQ(TabFaces(1, 7), m);
    const double K = (a * a / (b * b) - 1) / (a * a / (b * b) + 1);
    const double km = (sR * sR - 1) / (sR * sR + 1), kbm = (sh * sh - 1) / (sh * sh + 1);
    const double facteurs[7] = {K, km, K / km, std::sqrt((1 + K / km) / (1 - K / km)), kbm, K / kbm,
                                std::sqrt((1 + K / kbm) / (1 - K / kbm))};
    for (int j = 0; j < 7; ++j) {
      if (m == 0) proche(TabFaces(1, 8 + j), facteurs[j], "factor");
      else EXPECT_EQ(TabFaces(1, 8 + j), 0) << 8 + j;
    }
    // Full axes in user units, in pixels for "/A", the semi-axes otherwise.
    const double f = m == 1 ? 2 : m == 3 || m == 7 ? 1 : 2 * Echelle;
    proche(TabFaces(1, 21), f * a, "ae");
    proche(TabFaces(1, 22), f * b, "be");
    EXPECT_EQ(grille().TextMatrix(1, 5), Format(f * a, QStringLiteral("0.000000")));
  }
}

// The bucketed sections equal the plain loop over the whole table for every
// window, bit for bit, centres on window edges included.
TEST_F(ExportRows, BucketedSectionsEqualThePlainWindowLoopBitForBit) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(0, 1);
  const int32_t W = 997, H = 613;
  const int Xi = 7, Yi = 5;
  std::vector<Objet> objets;
  for (int k = 0; k < 3000; ++k) {
    Objet o{2 + 8 * u(gen), 1 + 3 * u(gen), 180 * u(gen), int(gen() % 2), W * u(gen), H * u(gen)};
    if (k % 10 == 0) o.xc = double(int64_t(gen() % Xi) * W) / (Xi + 1);  // on a left edge
    if (k % 10 == 1) o.yc = double(int64_t(gen() % Yi) * H) / (Yi + 1) + 2.0 * H / (Yi + 1);  // on a bottom edge
    objets.push_back(o);
  }
  metsObjets(objets);
  TabPhases(0, 1) = 0;
  TabPhases(1, 1) = 1;
  ReglagesTransfert r;
  r.W = W;
  r.H = H;
  r.Xi = Xi;
  r.Yi = Yi;
  r.population.pair = false;  // odd objects only
  r.population.phaseCochee = [](int slot) { return slot == 0 || slot == 1; };
  for (int16_t m : {0, 4, 6}) {
    r.methode = m;
    const std::vector<LigneFaces> lignes = CalculeTransfert(r);
    const std::vector<FenetreSection> fen = FenetresSections(W, H, Xi, Yi);
    ASSERT_EQ(lignes.size(), size_t(Xi * Yi));
    for (size_t k = 0; k < fen.size(); ++k) {
      const FenetreTenseur f{fen[k].x0, fen[k].x0 + fen[k].w, fen[k].y0, fen[k].y0 + fen[k].h};
      ResultatsTenseur t;
      CalculTenseurMoyen(r.population, m, &f, t);
      const double attendu[7] = {double(t.n), t.surface, t.diametre, t.angle, t.rapport, t.a, t.b};
      for (int j = 0; j < 7; ++j) EXPECT_EQ(lignes[k][size_t(j)], attendu[j]) << "window " << k << " field " << j;
    }
  }
}

// Sectors: one row per enabled phase, whatever was ticked, in the
// shape-ratio format with the object count as weight; every enabled phase
// box ticked afterwards.
TEST_F(ExportRows, SectorsGiveOneRowPerEnabledPhase) {
  frmZEL& z = ouvre();
  phases(3);
  z.chkPhase(1).setValue(0);
  metsObjets({{6, 3, 20, 0}, {5, 2, 40, 1}, {8, 2, 60, 1}, {4, 2, 90, 2}, {9, 3, 120, 2}, {6, 4, 150, 2}});
  frmExportTriaxelid& e = exportation();
  e.Option1(1).setValue(true);
  e.OptionD(3).setValue(true);
  e.Option3(1).setValue(true);
  e.Command2.Press();
  ASSERT_EQ(Nbfaces, 3);
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(TabFaces(r, 0), r);  // phase B's row holds its two objects though B was unticked
    EXPECT_EQ(TabFaces(r, 21), 0);
    EXPECT_EQ(TabFaces(r, 22), 0);
    const QStringList l = ligne(r);
    EXPECT_EQ(l[5], Format(TabFaces(r, 4), QStringLiteral("0.000000")));
    EXPECT_EQ(l[6], QString());
    EXPECT_EQ(l[7], QString::number(r));
    EXPECT_EQ(l[8], QString());
    EXPECT_EQ(l[9], QString());
  }
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(z.chkPhase(k).Value(), 1) << k;
  // Pitch left-aligned, weight centred.
  EXPECT_EQ(grille().item(1, 4)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(grille().item(1, 7)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// Odd/even with one object: the even row is zero and shows only its name,
// plane and weight; both population boxes are ticked afterwards.
TEST_F(ExportRows, OddEvenWithOneObjectLeavesTheEvenRowEmpty) {
  frmZEL& z = ouvre();
  z.chkPop2.setValue(0);
  metsObjets({{6, 3, 20, 0, 120, 80}});
  frmExportTriaxelid& e = exportation();
  e.Option1(0).setValue(true);
  e.OptionD(3).setValue(true);
  e.Text1.setText(QStringLiteral("E"));
  e.Combo2.setListIndex(8);  // "XZ"
  e.Command2.Press();
  ASSERT_EQ(Nbfaces, 2);
  EXPECT_EQ(TabFaces(1, 0), 1);
  const double zone[6] = {0, 599, 0, 399, 300, 200};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(TabFaces(1, 15 + j), zone[j]);
  for (int j = 0; j <= 25; ++j) EXPECT_EQ(TabFaces(2, j), 0) << j;
  EXPECT_EQ(ligne(1)[1], QStringLiteral("E_1_XZ"));
  EXPECT_EQ(ligne(1)[8], QStringLiteral("300"));  // plain number text in this format
  EXPECT_EQ(ligne(2), (QStringList{"2", "E_2_XZ", "0", "0", "", "", "", "1", "", ""}));
  EXPECT_EQ(z.chkPop1.Value(), 1);
  EXPECT_EQ(z.chkPop2.Value(), 1);
}

}  // namespace
