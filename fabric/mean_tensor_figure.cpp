/*
 * Draws the mean-tensor figure of the selected objects into a page cell or into its own result
 * window, with two text lines and a table row. DessinTenseurMoyen checks that objects exist and
 * sets up the frame and cell geometry. It then computes the tensor of the population chosen by the
 * options through calcule, prints the texts, and scales the drawing to three quarters of the cell.
 * Reference axes, circle, sub-population tensors and the main tensor are drawn in that order. Kind
 * 1 to 3 is passed to CalculTenseurMoyen as kind − 1 and decides how area and diameter are
 * derived. The options are read before the draw and written back after it, because the
 * sub-population pass and PopulationDesOptions change boxes in them.
 */
#include <QPointF>
#include <cmath>
#include <vector>

#include "fabric/figure_frame.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "imaging/helpers.h"
#include "imaging/symbols.h"
#include "imaging/vectors.h"
#include "objects/frmObjetSel.h"
#include "objects/tensor.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {


// Colours of one drawing of the tensor: main figure or sub-population.
struct Teintes {
  // Colours of the equal-area ellipse and the tensor curve, then of the short-axis line drawn
  // along the tensor angle (petitAxe) and the long-axis line drawn 90° from it (grandAxe).
  int32_t ellipse, tenseur, petitAxe, grandAxe;
};
constexpr Teintes kPrincipale{RGB(0, 150, 200), RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 0, 0)};
// Each sub-population uses these colours, so it stands apart from the main figure drawn over it.
constexpr Teintes kSousPopulation{RGB(0, 200, 250), RGB(100, 100, 255), RGB(128, 0, 200), RGB(255, 128, 0)};

// A tensor with the area and diameter that the kind draws.
struct Tenseur {
  ResultatsTenseur r;
  // A is the area of the equal-area ellipse, and P/2 is the radius of the reference circle.
  double A = 0, P = 0;
};

// Computes the tensor of pop in mode kind − 1, limited to fenetre when it is non-null. Kind 1
// takes area and diameter from the results. Kinds 2 and 3 derive them from the semi-axes: a = 2
// and b = 1 give A = 2π ≈ 6.283 and P = 3, so the circle has radius 1.5.
Tenseur calcule(const PopulationTenseur& pop, int16_t kind, const FenetreTenseur* fenetre) {
  Tenseur t;
  CalculTenseurMoyen(pop, int16_t(kind - 1), fenetre, t.r);
  if (kind == 1) {
    t.A = t.r.surface;
    t.P = t.r.diametre;
  } else {
    t.A = kPi * t.r.a * t.r.b;
    t.P = t.r.a + t.r.b;
  }
  return t;
}

// Ellipse, tensor curve and the two axes of one tensor at the figure's
// centre and scale, each when its box is ticked.
void dessineTenseur(Surface& c, const Tenseur& t, int16_t kind, const OptionsFigures& o, double cx, double cy,
                    double s, const Teintes& teinte) {
  const double a = t.r.a, b = t.r.b, R = t.r.rapport, al = t.r.angle;
  if (o.chkEllipse && R > 0) {
    // The ellipse has area A and axis ratio R, since A1·B1 = A/π and A1/B1 = R. For A = 2π and R =
    // 2 this gives A1 = 2 and B1 = 1. The R > 0 test keeps the division defined.
    const double A1 = std::sqrt(t.A * R / kPi), B1 = std::sqrt(t.A / (R * kPi));
    CourbeFigure(c, CourbePolaire(cx, cy, s, A1, B1, al), teinte.ellipse, teinte.ellipse, -1, 182);
  }
  // Kind 2 never draws the tensor curve, and a zero axis skips it as well.
  if (o.chkTensor && kind != 2 && a > 0 && b > 0)
    CourbeFigure(c, CourbePolaire(cx, cy, s, a, b, al), teinte.tenseur, teinte.tenseur, -1, 182);
  if (o.chkTensorDir[1]) {
    const double vx = std::cos(rad(al)), vy = std::sin(rad(al));
    // The short axis b runs from −b to +b times the scale, along the tensor angle.
    TraitFigure(c, cx - b * s * vx, cy - b * s * vy, cx + b * s * vx, cy + b * s * vy, teinte.petitAxe);
  }
  if (o.chkTensorDir[0]) {
    const double wx = std::cos(rad(al + 90)), wy = std::sin(rad(al + 90));
    // The long axis a is drawn at right angles to the short one.
    TraitFigure(c, cx - a * s * wx, cy - a * s * wy, cx + a * s * wx, cy + a * s * wy, teinte.grandAxe);
  }
}

// Sub-populations of the companion export, drawn under the main figure.
// Changes the boxes as the pass leaves them.
void sousPopulations(Surface& c, int16_t kind, OptionsFigures& o, double cx, double cy, double s) {
  // Results with no object (n = 0) or a zero ratio are skipped.
  auto dessine = [&](const Tenseur& t) {
    if (t.r.n > 0 && t.r.rapport > 0) dessineTenseur(c, t, kind, o, cx, cy, s, kSousPopulation);
  };
  // Option 0 draws odd then even objects, option 1 each enabled phase slot alone, and option 2
  // overlapping windows over the object field.
  switch (o.exportOption) {
    case 0: {
      // Ticks only the odd box on the first pass and only the even one on the second. Both boxes
      // end up ticked, whatever they were before.
      for (int impair = 1; impair >= 0; --impair) {
        o.chkPop1 = impair == 1;
        o.chkPop2 = impair == 0;
        dessine(calcule(PopulationDesOptions(o), kind, nullptr));
      }
      o.chkPop1 = o.chkPop2 = true;
      break;
    }
    case 1: {
      // Every enabled slot is unticked first, so each pass below counts one slot only. Every
      // enabled slot is left ticked afterwards, whatever its earlier state.
      for (int k = 0; k <= 7; ++k)
        if (o.phaseActive[size_t(k)]) o.phaseCochee[size_t(k)] = false;
      for (int k = 0; k <= 7; ++k) {
        if (!o.phaseActive[size_t(k)]) continue;
        o.phaseCochee[size_t(k)] = true;
        dessine(calcule(PopulationDesOptions(o), kind, nullptr));
        o.phaseCochee[size_t(k)] = false;
      }
      for (int k = 0; k <= 7; ++k)
        if (o.phaseActive[size_t(k)]) o.phaseCochee[size_t(k)] = true;
      break;
    }
    case 2: {
      // Division index k gives k + 2 steps per side, and each window is two steps wide, so
      // neighbours overlap by half. With Xmax = 1000 and index 1: nx = 3, windows are 666.7 wide
      // with step 333.3, and x0 takes 0 and 333.3 (the limit is 1000 − 666.7 + 1 = 334.3).
      const double nx = o.exportDivisions[0] + 2, ny = o.exportDivisions[1] + 2;
      const double wx = 2 * double(Xmax) / nx, wy = 2 * double(Ymax) / ny;
      const double px = double(Xmax) / nx, py = double(Ymax) / ny;
      // One population serves every window; only the window bounds change.
      const PopulationTenseur pop = PopulationDesOptions(o);
      for (double y0 = 0; y0 <= double(Ymax) - wy + 1; y0 = y0 + py)
        for (double x0 = 0; x0 <= double(Xmax) - wx + 1; x0 = x0 + px) {
          const FenetreTenseur f{x0, x0 + wx, y0, y0 + wy};
          dessine(calcule(pop, kind, &f));
        }
      break;
    }
    default: break;
  }
}

}  // namespace

// Builds the two figure lines and the 13 table values in the order EntetesTenseur names them. axeA
// and axeB arrive already scaled, so they are printed as given, followed by the unit U.
TextesTenseur TextesDuTenseur(const ResultatsTenseur& r, const QString& L, double axeA, double axeB, const QString& U,
                              double angX, bool chkXY) {
  const QString f3 = QStringLiteral("0.000"), f4 = QStringLiteral("0.0000 ");
  TextesTenseur t;
  t.ligne1 = L + QStringLiteral(" n=") + QString::number(r.n) + QStringLiteral("  a=") + Format(axeA, f4) + U +
             QStringLiteral("  b=") + Format(axeB, f4) + U + QStringLiteral("  R=") + Format(r.rapport, f3) +
             QStringLiteral(" [") + Format(r.gRapport, f3) + QStringLiteral("]n [") + Format(r.gBoite, f3) +
             QStringLiteral("]b , ") + Format(r.angle, QStringLiteral("0.00°")) + ClauseAngleX(angX, chkXY);
  t.ligne2 = QStringLiteral(" K=") + Format(r.fTenseur, f3) + QStringLiteral(",  Kn=") + Format(r.sRapport, f3) +
             QStringLiteral(" {") + Format(r.fRapport, f3) + QStringLiteral("},  Kbn=") + Format(r.sBoite, f3) +
             QStringLiteral(" {") + Format(r.fBoite, f3) + QStringLiteral("}");
  t.valeurs = {QString::number(r.n), FormatGeneral(axeA),       FormatGeneral(axeB),       FormatGeneral(r.rapport),
               FormatGeneral(r.gRapport), FormatGeneral(r.gBoite), FormatGeneral(r.angle), FormatGeneral(angX),
               FormatGeneral(r.fTenseur), FormatGeneral(r.sRapport), FormatGeneral(r.fRapport),
               FormatGeneral(r.sBoite),   FormatGeneral(r.fBoite)};
  return t;
}

// Thirteen headers that match TextesDuTenseur's values position by position; nomK labels the
// eleventh column, the one holding fRapport.
QStringList EntetesTenseur(const QString& unite, const QString& nomK) {
  return {QStringLiteral("n"),     QStringLiteral("a ") + unite, QStringLiteral("  b ") + unite, QStringLiteral("R"),
          QStringLiteral("Rn"),    QStringLiteral("Rb"),          QStringLiteral("angle"),         QStringLiteral("ang.X"),
          QStringLiteral("K"),     QStringLiteral("Kn"),          nomK,                            QStringLiteral("Kbn"),
          QStringLiteral("kb")};
}

void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell, OptionsFigures& o) {
  // Nothing is drawn when PorteObjets refuses.
  if (!PorteObjets(QString::fromUtf8(kMessageMomentsFr))) return;
  // Kinds outside 1..3 return before the pen or the metafile list is touched.
  if (kind < 1 || kind > 3) return;
  GardePlume garde(cible);
  CadreFigure f;
  PlumeFigure(cible, cell, o, f);
  MetaCommence(kListeTenseurMoyen, float(cible.ScaleWidth()), float(cible.ScaleHeight()));

  frmInertiaTAV* fen = FenetreFigure<frmInertiaTAV>(f.cellule, cible);
  GeometrieCellule(f.cellule, cible.ScaleWidth(), cible.ScaleHeight(), f);
  // Rounds the text origin to whole pixels.
  f.x0 = float(CRound(f.x0));
  f.y0 = float(CRound(f.y0));
  ReferenceAxeX(o, f);

  // The tensor of the boxes as they stand, before any sub-population pass changes them.
  Tenseur t = calcule(PopulationDesOptions(o), kind, nullptr);
  if (fen) {
    if (kind == 1) {
      LangueInertiaTAV();
      LangueInertiaTAVa();
    } else if (kind == 2) {
      fen->setCaption(Lang("TAV /A", "ZEL /A"));
    } else {
      fen->setCaption(Lang("TAV ellipses", "ZEL ellipses"));
    }
  }

  // Text line 1 and the table row describe the selection made by the user.
  const QString L = PhasesCochees([&o](int slot) { return o.phaseRetenue(slot); });
  // Kind 2 has no unit and scale 1, so its axes are shown as computed; the other kinds multiply by
  // Echelle.
  const QString U = kind == 2 ? QString() : o.unite;
  const double E = kind == 2 ? 1 : Echelle;
  const ResultatsTenseur& r = t.r;
  const double angX = AngleX(r.angle, f.Xo, o.chkXY, o.cmbYo);
  // Full axes 2a and 2b in user units. For example a = 1.5 with Echelle 0.1 prints a = 0.3.
  const TextesTenseur tx = TextesDuTenseur(r, L, 2 * r.a * E, 2 * r.b * E, U, angX, o.chkXY);
  TexteFigure(cible, f.x0, f.y0, tx.ligne1);
  // The table row goes into the hidden text box of the own window only.
  if (fen) fen->Text1.setText_(TexteTableau(o, fen->Caption(), L, EntetesTenseur(o.unite, QStringLiteral("k")), tx.valeurs));
  TexteFigure(cible, f.x0, f.y0 + f.h, tx.ligne2);

  // Returns without recording the metafile list.
  if (r.a == 0) return;  // no object selected: the texts only

  // Pixels per tensor unit: the figure spans three quarters of the cell.
  const double q = std::max(1.0, CRound(2 * r.a));
  // s = 0.75 · min(cw, ch) / q, so a drawing 2a wide spans three quarters of the smaller cell
  // side. With cw 400, ch 300 and 2a rounded to 30, s = 7.5. q of at least 1 keeps a tiny a from
  // dividing by zero.
  float s = f.ch / q > f.cw / q ? float(0.75 * f.cw / q) : float(0.75 * f.ch / q);
  // Kind 2 is shrunk to 70 % of that scale.
  if (kind == 2) s = float(0.7 * s);
  const double cx = f.cx, cy = f.cy;

  // The sub-population pass leaves the population boxes changed, so the main tensor is computed
  // again from the options as the pass left them.
  if (o.exportVisible) {
    sousPopulations(cible, kind, o, cx, cy, s);
    t = calcule(PopulationDesOptions(o), kind, nullptr);
  }
  // A zero long axis after the recomputation draws nothing more but still records the metafile
  // list.
  if (t.r.a == 0) {
    MetaEnregistreListe(kListeTenseurMoyen);
    return;
  }
  const double a = t.r.a;

  if (o.chkXY) {
    const int32_t gris = RGB(100, 100, 150);
    // The reference axes reach 1.1 times the long semi-axis at the drawing scale.
    AxesReference(cible, cx, cy, 1.1 * a * s, f.Xo, f.Yd, gris, gris);
  }
  // The circle's radius P/2 is in tensor units, times the scale s.
  if (o.chkCircle) CourbeFigure(cible, CourbeCercle(cx, cy, s * (t.P / 2)), RGB(0, 200, 0), RGB(0, 200, 0), -1, 182);
  dessineTenseur(cible, t, kind, o, cx, cy, s, kPrincipale);

  // Scale bar of the own window, when a positive length can be drawn.
  const double longueur = LongueurBarreEchelle(o.TextEchGr);
  // The bar's pixel length divides by Echelle, so the bar needs a positive Echelle and a positive
  // length. It is drawn only in the own window (cell 0) and never for kind 2.
  if (f.cellule == 0 && kind != 2 && longueur > 0 && Echelle > 0) {
    // A length L in user units is L / Echelle tensor units, times s pixels. The bar sits 1.5 text
    // lines above the cell bottom, with its label a quarter text width to its right.
    const double yt = f.ch + f.y0 - 1.5 * f.h, xr = f.x0 + longueur * s / Echelle;
    BarreEchelle(cible, f.x0, yt, xr, yt + f.h, xr + f.tw / 4.0, o.TextEchGr + QStringLiteral(" ") + o.unite);
  }

  MetaEnregistreListe(kListeTenseurMoyen);
}

void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell) {
  // Reads the main window's options, draws, and writes back what the draw changed in them.
  OptionsFigures o = LitOptionsFigures();
  DessinTenseurMoyen(cible, kind, cell, o);
  EcritOptionsFigures(o);
}

// The object card's table rows 1 and 2 show their tensor in its window.
ZEL_INSTALL_HOOK(CrochetTenseurMoyenFenetre(), [](int16_t kind) {
  // Cell 0 is the own window, so FenetreFigure clears and shows it.
  int16_t cell = 0;
  DessinTenseurMoyen(form<frmInertiaTAV>().surface(), kind, cell);
});

}  // namespace zel
