/*
 * Draws the mean tensor of the selected objects in a figure cell, for kind 1, 2 or 3. calcule runs
 * CalculTenseurMoyen and picks the area and diameter that the kind draws. The results go to two
 * text lines and, in the own window, to a table row. dessineTenseur then draws the ellipse, the
 * tensor curve and the axes in one colour set. When the export frame is visible, sousPopulations
 * first draws each sub-population in lighter colours, changing option boxes as it goes, and the
 * main tensor is recomputed from the boxes it leaves. The options overload writes those boxes
 * back.
 */
#include <QPointF>
#include <cmath>
#include <vector>

#include "fabric/cadre.h"
#include "fabric/fenetres.h"
#include "fabric/figures.h"
#include "imaging/helpers.h"
#include "imaging/symbols.h"
#include "imaging/vectors.h"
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
  int32_t ellipse, tenseur, petitAxe, grandAxe;
};
constexpr Teintes kPrincipale{RGB(0, 150, 200), RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 0, 0)};
constexpr Teintes kSousPopulation{RGB(0, 200, 250), RGB(100, 100, 255), RGB(128, 0, 200), RGB(255, 128, 0)};

// A tensor with the area and diameter that the kind draws.
struct Tenseur {
  ResultatsTenseur r;
  double A = 0, P = 0;
};

Tenseur calcule(const PopulationTenseur& pop, int16_t kind, const FenetreTenseur* fenetre) {
  Tenseur t;
  CalculTenseurMoyen(pop, int16_t(kind - 1), fenetre, t.r);
  // Kind 1 takes the surface and diameter from the results. The other kinds take the ellipse area
  // π·a·b and a + b.
  if (kind == 1) {
    t.A = t.r.surface;
    t.P = t.r.diametre;
  } else {
    t.A = kPi * t.r.a * t.r.b;
    t.P = t.r.a + t.r.b;
  }
  return t;
}

// Polar curve of semi-axes A1, B1 turned by alpha + 90°, 182 points every 2°.
std::vector<QPointF> courbePolaire(double cx, double cy, double s, double A1, double B1, double alpha) {
  std::vector<QPointF> pts;
  pts.reserve(182);
  // k runs 0..181, so th covers 0..362° and the last point overlaps the first. r is the polar
  // radius of an ellipse with semi-axes A1 and B1, and s turns units into pixels.
  for (int k = 0; k < 182; ++k) {
    const double th = 2.0 * k;
    const double c = std::cos(rad(th)) / A1, n = std::sin(rad(th)) / B1;
    const double r = 1 / std::sqrt(c * c + n * n);
    const double phi = rad(th + alpha + 90);
    pts.emplace_back(cx + s * r * std::cos(phi), cy + s * r * std::sin(phi));
  }
  return pts;
}

// Ellipse, tensor curve and the two axes of one tensor at the figure's
// centre and scale, each when its box is ticked.
void dessineTenseur(Surface& c, const Tenseur& t, int16_t kind, const OptionsFigures& o, double cx, double cy,
                    double s, const Teintes& teinte) {
  const double a = t.r.a, b = t.r.b, R = t.r.rapport, al = t.r.angle;
  if (o.chkEllipse && R > 0) {
    // These semi-axes give the ellipse area A and axis ratio R, since π·A1·B1 = A and A1/B1 = R.
    // For example, A = 2π and R = 2 give A1 = 2 and B1 = 1. R > 0 keeps the roots and the division
    // defined.
    const double A1 = std::sqrt(t.A * R / kPi), B1 = std::sqrt(t.A / (R * kPi));
    CourbeFigure(c, courbePolaire(cx, cy, s, A1, B1, al), teinte.ellipse, teinte.ellipse, -1, 182);
  }
  // courbePolaire divides by the semi-axes, so both must be positive. Kind 2 never gets this
  // curve.
  if (o.chkTensor && kind != 2 && a > 0 && b > 0)
    CourbeFigure(c, courbePolaire(cx, cy, s, a, b, al), teinte.tenseur, teinte.tenseur, -1, 182);
  // The minor axis reaches b·s each way along the angle; the major axis reaches a·s each way at
  // 90° to it.
  if (o.chkTensorDir[1]) {
    const double vx = std::cos(rad(al)), vy = std::sin(rad(al));
    TraitFigure(c, cx - b * s * vx, cy - b * s * vy, cx + b * s * vx, cy + b * s * vy, teinte.petitAxe);
  }
  if (o.chkTensorDir[0]) {
    const double wx = std::cos(rad(al + 90)), wy = std::sin(rad(al + 90));
    TraitFigure(c, cx - a * s * wx, cy - a * s * wy, cx + a * s * wx, cy + a * s * wy, teinte.grandAxe);
  }
}

// Sub-populations of the companion export, drawn under the main figure.
// Changes the boxes as the pass leaves them.
void sousPopulations(Surface& c, int16_t kind, OptionsFigures& o, double cx, double cy, double s) {
  // Sub-populations without objects or without a positive ratio are skipped.
  auto dessine = [&](const Tenseur& t) {
    if (t.r.n > 0 && t.r.rapport > 0) dessineTenseur(c, t, kind, o, cx, cy, s, kSousPopulation);
  };
  switch (o.exportOption) {
    case 0: {
      // Draws odd rows alone, then even rows alone; afterwards both boxes are ticked.
      for (int impair = 1; impair >= 0; --impair) {
        o.chkPop1 = impair == 1;
        o.chkPop2 = impair == 0;
        dessine(calcule(PopulationDesOptions(o), kind, nullptr));
      }
      o.chkPop1 = o.chkPop2 = true;
      break;
    }
    case 1: {
      // Each active phase is drawn alone: every active box is unticked, the boxes are ticked one
      // at a time, and then all are ticked again, whatever they held before.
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
      // Windows are twice as wide as the step, so neighbours overlap by half. With 2 divisions, nx
      // = 4 and each window is Xmax/2 wide, starting at 0, Xmax/4 and Xmax/2. That gives divisions
      // + 1 windows per axis; the + 1 in the bound admits a last start that float steps land just
      // past.
      const double nx = o.exportDivisions[0] + 2, ny = o.exportDivisions[1] + 2;
      const double wx = 2 * double(Xmax) / nx, wy = 2 * double(Ymax) / ny;
      const double px = double(Xmax) / nx, py = double(Ymax) / ny;
      // Every window uses one population; only the window changes.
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

// A positive number typed in a text box, 0 otherwise.
double nombrePositif(const QString& t) {
  if (!IsNumeric(t)) return 0;
  const double v = Val(t);
  return v > 0 ? v : 0;
}

}  // namespace

void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell, OptionsFigures& o) {
  if (!PorteObjets(QString::fromUtf8(kMessageMomentsFr))) return;
  if (kind < 1 || kind > 3) return;
  GardePlume garde(cible);
  CadreFigure f;
  PlumeFigure(cible, cell, o, f);
  MetaCommence(kListeTenseurMoyen, float(cible.ScaleWidth()), float(cible.ScaleHeight()));

  frmInertiaTAV* fen = nullptr;
  // Cell 0 is the own window. It is cleared and shown, and it is the only case that gets a table
  // and a scale bar.
  if (f.cellule == 0) {
    fen = &form<frmInertiaTAV>();
    cible.Cls();
    fen->Show();
  }
  GeometrieCellule(f.cellule, cible.ScaleWidth(), cible.ScaleHeight(), f);
  f.x0 = float(CRound(f.x0));
  f.y0 = float(CRound(f.y0));
  ReferenceAxeX(o, f);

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
  // Kind 2 has no unit and a scale of 1. a and b are doubled to give full axes.
  const QString U = kind == 2 ? QString() : o.unite;
  const double E = kind == 2 ? 1 : Echelle;
  const ResultatsTenseur& r = t.r;
  const double ax = 2 * r.a * E, bx = 2 * r.b * E;
  const double angX = AngleX(r.angle, f.Xo, o.chkXY, o.cmbYo);
  const QString f3 = QStringLiteral("0.000"), f4 = QStringLiteral("0.0000 ");
  const QString ligne1 = L + QStringLiteral(" n=") + QString::number(r.n) + QStringLiteral("  a=") + Format(ax, f4) +
                         U + QStringLiteral("  b=") + Format(bx, f4) + U + QStringLiteral("  R=") +
                         Format(r.rapport, f3) + QStringLiteral(" [") + Format(r.gRapport, f3) +
                         QStringLiteral("]n [") + Format(r.gBoite, f3) + QStringLiteral("]b , ") +
                         Format(r.angle, QStringLiteral("0.00°")) + ClauseAngleX(angX, o.chkXY);
  TexteFigure(cible, f.x0, f.y0, ligne1);

  if (fen) {
    const QStringList entetes{QStringLiteral("n"), QStringLiteral("a ") + o.unite, QStringLiteral("  b ") + o.unite,
                              QStringLiteral("R"), QStringLiteral("Rn"), QStringLiteral("Rb"),
                              QStringLiteral("angle"), QStringLiteral("ang.X"), QStringLiteral("K"),
                              QStringLiteral("Kn"), QStringLiteral("k"), QStringLiteral("Kbn"), QStringLiteral("kb")};
    const QStringList valeurs{QString::number(r.n), FormatGeneral(ax), FormatGeneral(bx), FormatGeneral(r.rapport),
                              FormatGeneral(r.gRapport), FormatGeneral(r.gBoite), FormatGeneral(r.angle),
                              FormatGeneral(angX), FormatGeneral(r.fTenseur), FormatGeneral(r.sRapport),
                              FormatGeneral(r.fRapport), FormatGeneral(r.sBoite), FormatGeneral(r.fBoite)};
    fen->Text1.setText_(TexteTableau(o, fen->Caption(), L, entetes, valeurs));
  }

  const QString ligne2 = QStringLiteral(" K=") + Format(r.fTenseur, f3) + QStringLiteral(",  Kn=") +
                         Format(r.sRapport, f3) + QStringLiteral(" {") + Format(r.fRapport, f3) +
                         QStringLiteral("},  Kbn=") + Format(r.sBoite, f3) + QStringLiteral(" {") +
                         Format(r.fBoite, f3) + QStringLiteral("}");
  TexteFigure(cible, f.x0, f.y0 + f.h, ligne2);

  if (r.a == 0) return;  // no object selected: the texts only

  // Pixels per tensor unit: the figure spans three quarters of the cell.
  const double q = std::max(1.0, CRound(2 * r.a));
  // Example: a = 10 in a 400 × 300 cell gives q = 20 and s = 0.75·300/20 = 11.25. The full major
  // axis, 2a·s = 225, then spans three quarters of the smaller side. Kind 2 is drawn at 70 % of
  // that.
  float s = f.ch / q > f.cw / q ? float(0.75 * f.cw / q) : float(0.75 * f.ch / q);
  if (kind == 2) s = float(0.7 * s);
  const double cx = f.cx, cy = f.cy;

  if (o.exportVisible) {
    // Sub-populations are drawn first, so the main figure lies over them. They may leave other
    // boxes ticked than the user chose, so the main tensor is computed again, and the list is
    // closed even when it comes out empty.
    sousPopulations(cible, kind, o, cx, cy, s);
    t = calcule(PopulationDesOptions(o), kind, nullptr);
  }
  if (t.r.a == 0) {
    MetaEnregistreListe(kListeTenseurMoyen);
    return;
  }
  const double a = t.r.a;

  // Draws a grey line through the centre at f.Xo - 90°, reaching 1.1·a·s each way, with a circle
  // at one end, plus a half-line at f.Yd - 90°.
  if (o.chkXY) {
    const int32_t gris = RGB(100, 100, 150);
    const double rho = 1.1 * a * s;
    const double ux = std::cos(rad(f.Xo - 90)), uy = std::sin(rad(f.Xo - 90));
    TraitFigure(cible, cx - rho * ux, cy - rho * uy, cx + rho * ux, cy + rho * uy, gris);
    DessineSymbole(kSymboleCercle, cible, cx + rho * ux, cy + rho * uy, 2, gris, RGB(255, 255, 255), 1);
    TraitFigure(cible, cx, cy, cx + rho * std::cos(rad(f.Yd - 90)), cy + rho * std::sin(rad(f.Yd - 90)), gris);
  }
  if (o.chkCircle) {
    std::vector<QPointF> pts;
    pts.reserve(182);
    // The circle has diameter P: the results' diameter for kind 1, a + b for the other kinds.
    const double rc = t.P / 2;
    for (int k = 0; k < 182; ++k) {
      const double th = rad(2.0 * k);
      pts.emplace_back(cx + s * rc * std::cos(th), cy + s * rc * std::sin(th));
    }
    CourbeFigure(cible, pts, RGB(0, 200, 0), RGB(0, 200, 0), -1, 182);
  }
  dessineTenseur(cible, t, kind, o, cx, cy, s, kPrincipale);

  // Scale bar of the own window, when a positive length can be drawn.
  const double longueur = nombrePositif(o.TextEchGr);
  if (f.cellule == 0 && kind != 2 && longueur > 0 && Echelle > 0) {
    // The typed length divided by Echelle gives tensor units, and times s gives pixels. The bar
    // sits 1.5 text heights above the cell's bottom edge; kind 2 has no unit and gets no bar.
    const double yt = f.ch + f.y0 - 1.5 * f.h, yb = yt + f.h, xl = f.x0, xr = xl + longueur * s / Echelle;
    CadreEchelleFigure(cible, xl, yt, xr, yb);
    TexteFigure(cible, xr + f.tw / 4.0, yt, o.TextEchGr + QStringLiteral(" ") + o.unite);
  }

  MetaEnregistreListe(kListeTenseurMoyen);
}

void DessinTenseurMoyen(Surface& cible, int16_t kind, int16_t& cell) {
  OptionsFigures o = LitOptionsFigures();
  DessinTenseurMoyen(cible, kind, cell, o);
  EcritOptionsFigures(o);
}

}  // namespace zel
