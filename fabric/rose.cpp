/*
 * Draws a rose of object directions in a figure cell. Each selected object's direction, weighted
 * by the choice indexed in kPoids, goes into a histogram over 0..180° at the chosen step and, when
 * kappa is positive, into a smoothed profile over 0..360°. The same pass sums a weighted
 * second-moment tensor of the directions; its eigenvalues give the ellipse, the axes and the Rf½
 * ratio. LargeurLissage turns the slider and the object count into the smoothing width K and its
 * kernel concentration. The options overload reads the figure options, draws, and writes them
 * back, so values the drawing stores in them persist.
 */
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "fabric/figure_frame.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "imaging/helpers.h"
#include "imaging/vectors.h"
#include "objects/labelling.h"
#include "platform/surface.h"
#include "shared/array.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {


// Captions for one weighting choice: the French and English window captions and the title that
// leads the result line, indexed by the same choice that poidsObjet switches on.
struct Poids {
  const char* captionFr;
  const char* captionEn;
  const char* titre;
};
const Poids kPoids[6] = {
    {"Rose des directions", "Rose of directions", "Directions"},
    {"Directions x D(A)", "Directions x D(A)", "Directions*D"},
    {"Directions x a", "Directions x a", "Directions*a"},
    {"Directions x r", "Directions x r", "Directions*r"},
    {"Directions x a'", "Directions x a'", "Directions*a'"},
    {"Directions x r'", "Directions x r'", "Directions*r'"},
};

// Weight of object row i: 1 for choice 0 or any value outside 1..5, otherwise a TabObjets column,
// or for choice 4 half the difference of two columns.
double poidsObjet(int choix, int i) {
  switch (choix) {
    case 1: return TabObjets(i, 4);
    case 2: return TabObjets(i, 7);
    case 3: return TabObjets(i, 6);
    case 4: return (TabObjets(i, 18) - TabObjets(i, 19)) / 2;
    case 5: return TabObjets(i, 22);
    default: return 1;
  }
}

// Kernel of the smoothing at an angular difference d (radians).
inline double noyau(double kappa, double d) { return std::exp(kappa * (std::cos(2 * d) - 1)); }

// Index of a histogram entry: a direction rounded to a whole degree, folded
// into the histogram.
int entree(double d) {
  double v = CRound(d);
  // Values in 0..180 pass unchanged, 180 included, so the closing bin is reachable. fmod keeps the
  // sign of its argument, hence the + 180: -3 gives 177, and 190 gives 10.
  if (v > 180 || v < 0) {
    v = std::fmod(v, 180.0);
    if (v < 0) v += 180;
  }
  return int(v);
}

}  // namespace

// With the slider at or below its minimum, K follows the object count as acos((N-1)/(N+1)): N = 3
// gives 60° and N = 1 gives 90°. K is floored at 8° and then shown in red, otherwise in blue. Any
// other slider value is K itself, shown in black.
LissageRose LargeurLissage(int32_t N, int curseur, bool filtrage) {
  LissageRose l;
  if (curseur <= OptionsFigures::HScroll1Min) {
    const double u = (double(N) - 1) / (double(N) + 1);
    l.K = std::acos(u) * 180 / kPi;
    if (l.K < 8) {
      l.K = 8;
      l.couleur = RGB(255, 0, 0);
    } else {
      l.couleur = RGB(0, 0, 255);
    }
    l.legende = Format(l.K, QStringLiteral("0.0°"));
  } else {
    l.K = curseur;
    l.couleur = RGB(0, 0, 0);
    l.legende = Format(l.K, QStringLiteral("0°"));
  }
  // kappa = 1/(1 - cos K) makes noyau fall to 1/e at an angle gap of K/2, since there cos 2d - 1 =
  // cos K - 1. K = 60° gives kappa = 2. Without filtering, or with K = 0, kappa is 0 and all
  // smoothing below is off.
  l.kappa = l.K > 0 && filtrage ? 1 / (1 - std::cos(rad(l.K))) : 0;
  return l;
}

void DessinRoseDirections(Surface& cible, int16_t& cell, OptionsFigures& o) {
  if (!PorteObjets(QString::fromUtf8(kMessageMomentsFr))) return;

  // Angular step of the histogram.
  o.cmbStepAngle = ConvertitDecimale(o.cmbStepAngle);
  // A non-numeric step leaves one 360° step. A numeric step outside 1..90 draws nothing.
  double s = 360;
  if (IsNumeric(o.cmbStepAngle)) {
    s = Val(o.cmbStepAngle);
    if (s < 1 || s > 90) return;
  }
  const double Xo = o.chkXY && IsNumeric(o.txtXo) ? Val(o.txtXo) : 0;

  const LissageRose lis = LargeurLissage(niobj, o.HScroll1, o.chkFiltrage);
  o.lbltxtK = lis.legende;
  o.lbltxtKCouleur = lis.couleur;
  const double kappa = lis.kappa;
  // Choices outside 0..5 fall back to plain directions, which also keeps kPoids indexing in range.
  const int choix = o.cmbRoseDirDL >= 0 && o.cmbRoseDirDL <= 5 ? o.cmbRoseDirDL : 0;
  const bool fc = o.Combo3 == 1;

  GardePlume garde(cible);
  CadreFigure f;
  PlumeFigure(cible, cell, o, f);
  MetaCommence(kListeRoseDirections, float(cible.ScaleWidth()), float(cible.ScaleHeight()));
  frmDirectionTAV* fen = FenetreFigure<frmDirectionTAV>(f.cellule, cible);
  GeometrieCellule(f.cellule, cible.ScaleWidth(), cible.ScaleHeight(), f);
  RayonReference(f, 0.85, 0.75);
  if (fen) fen->setCaption(Lang(kPoids[choix].captionFr, kPoids[choix].captionEn));
  const QString P = PhasesCochees([&o](int slot) { return o.phaseRetenue(slot); });

  Progress progres(ProgressPlace::UnderMain, false);
  progres.caption(Lang(QStringLiteral("Analyse des %1 objets").arg(niobj),
                       QStringLiteral("Analyse %1 objects").arg(niobj)));
  progres.setMax(niobj);

  Arr1<double> histo(0, 180, 0.0), lissee(0, 360, 0.0);
  Arr2<double> profil(0, 2, -2, 361, 0.0);
  double hmax = 0, sxx = 0, sxy = 0, syy = 0, somme = 0;
  int32_t n = 0;

  const PopulationTenseur pop = PopulationDesOptions(o);
  // Rows start at 1 when odd rows are wanted, else at 2. The step is 1 only when both odd and even
  // rows are wanted.
  const int premier = pop.impair ? 1 : 2, pas = pop.impair && pop.pair ? 1 : 2;
  const int dernier = std::min(niobj, TabObjets.hi1());
  for (int i = premier; i <= dernier; i += pas) {
    progres.setValue(i);
    if (!PhaseObjetRetenue(o, i)) continue;
    ++n;
    const double w = poidsObjet(choix, i);
    // The direction is snapped to the step and folded into [0,180). With s = 10, 47° gives 50°,
    // and 178° gives 180° and then 0°. Each bin gains w/s.
    double d = CRound(TabObjets(i, 5) / s) * s;
    if (d >= 180) d = d - 180;
    else if (d < 0) d = d + 180;
    double& h = histo(entree(d));
    h += w / s;
    if (h > hmax) hmax = h;
    // psi is used in radians here and in noyau. The tensor sums weight each object by w squared.
    const double psi = TabObjets(i, 14), c = std::cos(psi), sn = std::sin(psi);
    sxx += w * w * (c * c);
    sxy += w * w * (c * sn);
    syy += w * w * (sn * sn);
    // Per-object smoothing adds the kernel at every whole degree from 0 to 360; somme collects
    // every kernel value for the normalisation.
    if (fc && kappa > 0) {
      for (int th = 0; th <= 360; ++th) {
        const double k = noyau(kappa, psi - rad(th));
        lissee(th) += k;
        somme += k;
      }
    }
  }
  histo(180) = histo(0);
  if (kappa > 0) {
    if (fc) {
      // After this scaling the 361 profile values add up to 2n, whatever kappa is.
      if (somme > 0)
        for (int th = 0; th <= 360; ++th) lissee(th) = lissee(th) * (2.0 * n / somme);
    } else {
      // Histogram smoothing gives each degree th the kernel-weighted mean of the bins at 0, s, 2s,
      // ... up to 180, so the profile stays on the scale of the bars.
      for (int th = 0; th <= 360; ++th) {
        double num = 0, den = 0;
        for (double j = 0; j <= 180; j = j + s) {
          const double k = noyau(kappa, rad(j - th));
          num += k * histo(entree(j));
          den += k;
        }
        lissee(th) = den > 0 ? num / den : 0;
      }
    }
  }

  nobjsel = n;
  if (n == 0) return;

  const double R = f.R, cx = f.cx, cy = f.cy;
  // Screen point at direction dir in degrees and radius r; 0° is drawn 90° from the surface's x
  // axis.
  auto point = [&](double dir, double r) {
    return QPointF(cx + r * std::cos(rad(dir + 90)), cy + r * std::sin(rad(dir + 90)));
  };
  // Without a positive largest bin the radii have no scale: none is drawn.
  const bool echelle = hmax > 0;

  if (o.chkHisto && echelle) {
    std::vector<QPointF> pts;
    // Bars go round the whole circle. Directions 180..359 reuse bin j - 180, and one step past 360
    // closes the outline.
    for (double j = 0; j <= s + 360; j = j + s) {
      const double i = j >= 360 ? j - 360 : (j >= 180 ? j - 180 : j);
      pts.push_back(point(j, R * histo(entree(i)) / hmax));
    }
    CourbeFigure(cible, pts, RGB(128, 128, 128), RGB(200, 200, 200), RGB(200, 200, 200), int32_t(pts.size()));
  }

  if (kappa > 0 && echelle) {
    int32_t c;
    if (!o.mnuNB) c = fc ? RGB(250, 180, 60) : RGB(30, 80, 200);
    else c = f.gris ? RGB(100, 100, 100) : RGB(250, 180, 60);
    std::vector<QPointF> pts;
    pts.reserve(363);
    // Points 360..362 reuse entries 0..2 to close the curve. profil keeps each radius for the peak
    // search below.
    for (int th = 0; th <= 362; ++th) {
      const int i = th >= 360 ? th - 360 : th;
      const double r = R * lissee(i) / hmax;
      profil(0, i) = r;
      pts.push_back(point(th, r));
    }
    CourbeFigure(cible, pts, c, c, -1, 362);
  }

  // Direction tensor of the weighted directions.
  sxx /= n;
  sxy /= n;
  syy /= n;
  // All sums zero, for example when every weight is 0, means no tensor: no ellipse, no axes, and
  // only "?" in the window.
  const bool tenseur = sxx + syy != 0;
  double a = 0, b = 0, thetaT = 0;
  if (tenseur) {
    const auto [th, l1, l2] = DiagonaliseTenseur(sxx, sxy, syy);
    a = std::sqrt(l1);
    // A non-positive second eigenvalue is replaced by sqrt(1e-9), so a/b and the ellipse radius
    // stay finite.
    b = l2 > 0 ? std::sqrt(l2) : std::sqrt(1e-9);
    thetaT = th * 180 / kPi;
  }

  // Secondary directions: peaks of the smoothed rose.
  QStringList entetesSec, valeursSec;
  // Peaks are read from profil, which only the smoothed curve fills, hence the same three
  // conditions. Each peak gets a line through the centre reaching 1.1 times its radius each way, a
  // numbered label, and a table column.
  if (o.CheckB1 && kappa > 0 && echelle) {
    int k = 0;
    for (int th : DirectionsSecondaires(profil, true, false, 0)) {
      const double r = profil(0, th);
      ++k;
      const double ux = 1.1 * r * std::cos(rad(th + 90)), uy = 1.1 * r * std::sin(rad(th + 90));
      TraitFigure(cible, cx - ux, cy - uy, cx + ux, cy + uy, RGB(128, 128, 255));
      TexteFigure(cible, f.x0, f.y0 + f.h + 1.2 * f.h * k,
                  QStringLiteral("(%1) %2° ").arg(k).arg(th), RGB(128, 128, 255));
      entetesSec << QString::number(k);
      valeursSec << QString::number(th);
    }
  }

  if (tenseur) {
    // sigma makes the ellipse semi-axes sigma·a and sigma·b add up to R. The radius
    // sigma/sqrt((cos t/a)² + (sin t/b)²) traces that ellipse, turned by thetaT.
    const double sigma = R / (a + b);
    if (o.chkEllipse) {
      std::vector<QPointF> pts;
      pts.reserve(182);
      for (int t = 0; t <= 362; t += 2) {
        const double ct = std::cos(rad(t)) / a, st = std::sin(rad(t)) / b;
        pts.push_back(point(t + thetaT, sigma / std::sqrt(ct * ct + st * st)));
      }
      CourbeFigure(cible, pts, RGB(120, 180, 220), RGB(120, 180, 220), -1, 182);
    }
    // The minor axis is drawn at its ellipse length, the major axis across the whole reference
    // radius.
    if (o.chkTensorDir[1]) {
      const double vx = b * sigma * std::cos(rad(thetaT)), vy = b * sigma * std::sin(rad(thetaT));
      TraitFigure(cible, cx - vx, cy - vy, cx + vx, cy + vy, RGB(180, 150, 180));
    }
    if (o.chkTensorDir[0]) {
      const double wx = R * std::cos(rad(thetaT + 90)), wy = R * std::sin(rad(thetaT + 90));
      TraitFigure(cible, cx - wx, cy - wy, cx + wx, cy + wy, RGB(250, 80, 60));
    }
    const double angX = AngleX(thetaT, Xo, o.chkXY, o.cmbYo);
    const QString ligne2 = QString::fromUtf8(kPoids[choix].titre) + QStringLiteral(" Rf½=") +
                           Format(a / b, QStringLiteral("0.000")) + QStringLiteral(" , ") +
                           Format(thetaT, QStringLiteral("0.00°")) + ClauseAngleX(angX, o.chkXY);
    TexteFigure(cible, f.x0, f.y0 + f.h, ligne2);
    if (fen) {
      QStringList entetes{QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Rf½"),
                          QStringLiteral("angle"), QStringLiteral("ang.X")};
      QStringList valeurs{QString::number(n), FormatGeneral(a), FormatGeneral(b), FormatGeneral(a / b),
                          FormatGeneral(thetaT), FormatGeneral(angX)};
      entetes += entetesSec;
      valeurs += valeursSec;
      fen->Text1.setText_(TexteTableau(o, fen->Caption(), P, entetes, valeurs));
    }
  } else if (fen) {
    fen->Text1.setText_(QStringLiteral("?"));
  }

  TexteFigure(cible, f.x0, f.y0, P + QStringLiteral(" n=") + QString::number(n));
  MetaEnregistreListe(kListeRoseDirections);
  if (fen) fen->Refresh();
}

void DessinRoseDirections(Surface& cible, int16_t& cell) {
  OptionsFigures o = LitOptionsFigures();
  DessinRoseDirections(cible, cell, o);
  EcritOptionsFigures(o);
}

}  // namespace zel
