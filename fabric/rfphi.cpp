/*
 * Draws the Rf/phi diagram: each selected object's ratio value (minus one when chkRfm1 is ticked)
 * against its direction. The plot is a polar rose or a Cartesian plot, with a kernel-smoothed mean
 * and rose, secondary peak directions and the r-weighted direction tensor. DessinRfPhi first
 * passes over the selected phases to count objects and find the largest value. A second pass over
 * the chosen odd/even population collects points and tensor sums and draws grey dots. The tensor
 * lines, texts and table row come last, and the options are written back because the smoothing
 * legend and population boxes change.
 */
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "fabric/figure_frame.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "imaging/helpers.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/array.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {

const char* const kMessageRfPhiFr = "Les moments d'inertie doivent être calculés en premier";

struct PointRf {
  double r, psi;  // plotted value, direction in radians
};

// The r-weighted direction tensor of the plotted objects.
struct TenseurRf {
  // Stays false when the sums give no tensor.
  bool existe = false;
  double theta = 0;  // radians, as found (before the fold for printing)
  double a = 0, b = 0;
  // Polar radius at u (radians) from the long axis.
  double rayon(double u) const {
    // Polar radius of the ellipse with semi-axes a and b: u = 0 gives a, and u = π/2 gives b.
    const double c = std::cos(u) / a, n = std::sin(u) / b;
    return 1 / std::sqrt(c * c + n * n);
  }
};

// Divides the sums by m to get mean second moments, then finds the principal direction from tan 2θ
// = 2sxy / (sxx − syy). A denominator of 1e-8 stands in when the two moments are equal. A zero
// trace or a non-positive l1 returns no tensor.
TenseurRf tenseurRf(double sxx, double sxy, double syy, int32_t m) {
  TenseurRf t;
  sxx /= m;
  sxy /= m;
  syy /= m;
  if (sxx + syy == 0) return t;
  const double d = sxx - syy;
  const double tg = d != 0 ? 2 * sxy / d : 2 * sxy / 1e-8;
  double beta = std::atan(tg);
  if (sxx < 0) beta += kPi;
  else if (syy < 0) beta += 2 * kPi;
  double th = beta / 2;
  const double c = std::cos(th), s = std::sin(th), s2 = std::sin(2 * th);
  // Moments along θ and across it. For example sxx = 1, syy = 0.25, sxy = 0 give θ = 0, l1 = 1 and
  // l2 = 0.25, hence a = 2, b = 1 and a ratio a/b of 2.
  double l1 = c * c * sxx + s * s * syy + s2 * sxy;
  double l2 = s * s * sxx + c * c * syy - s2 * sxy;
  // The swap turns θ by 90° so that it always points along the larger moment.
  if (l1 < l2) {
    std::swap(l1, l2);
    th += kPi / 2;
  }
  // The floor keeps b at 0.02 or more, so rayon and a/b never divide by zero.
  if (l2 < 0.0001) l2 = 0.0001;
  // A negative mean of the plotted values has no tensor either.
  if (!(l1 > 0)) return t;
  t.existe = true;
  t.theta = th;
  t.a = 2 * std::sqrt(l1);
  t.b = 2 * std::sqrt(l2);
  return t;
}

// Direction d (degrees) at radius q around (cx, cy).
QPointF polaire(double cx, double cy, double d, double q) {
  // 0° points along +y of the surface, that is 90° from the x axis; a negative q puts the point on
  // the opposite side.
  return {cx + q * std::cos(rad(d + 90)), cy + q * std::sin(rad(d + 90))};
}

}  // namespace

// The tick step grows with the largest value: rmax 2 gives 0.2, 7 gives 1, and 120 gives 12.
double PasGraduationRf(double rmax) {
  if (rmax < 1.5) return 0.1;
  if (rmax < 3) return 0.2;
  if (rmax < 5) return 0.5;
  if (rmax < 10) return 1;
  if (rmax < 50) return 5;
  return CRound(rmax / 10);
}

std::vector<double> GraduationsRf(double rmax) {
  const double s = PasGraduationRf(rmax);
  std::vector<double> v;
  // The loop below could never end on a step that is not positive.
  if (!(s > 0)) return v;
  // Ticks run from 0 to one step past rmax. For example rmax 1.25 gives 0, 0.1, … up to 1.3.
  for (double x = 0; x <= rmax + s; x = x + s) v.push_back(x);
  return v;
}

void DessinRfPhi(Surface& cible, int16_t flag, int16_t& cell, OptionsFigures& o) {
  if (!PorteObjets(QString::fromUtf8(kMessageRfPhiFr))) return;
  // Xo is used only when chkXY is ticked and txtXo is numeric; otherwise it is 0.
  const double Xo = o.chkXY && IsNumeric(o.txtXo) ? Val(o.txtXo) : 0;
  const LissageRose lis = LargeurLissage(niobj, o.HScroll1, o.chkFiltrage);
  // The smoothing legend and its colour are written back into the options.
  o.lbltxtK = lis.legende;
  o.lbltxtKCouleur = lis.couleur;
  const double kappa = lis.kappa;

  GardePlume garde(cible);
  CadreFigure f;
  PlumeFigure(cible, cell, o, f);
  frmDirectionRfPhi* fen = FenetreFigure<frmDirectionRfPhi>(f.cellule, cible);
  GeometrieCellule(f.cellule, cible.ScaleWidth(), cible.ScaleHeight(), f);
  // The centre falls on a whole pixel of its cell.
  double offX = 0, offY = 0;
  // Page cells are numbered from 1, in two columns and at most three rows. Cell 4 is offset by cw
  // and ch.
  if (f.cellule > 0) {
    offX = double((f.cellule - 1) % 2) * f.cw;
    offY = double(std::min((f.cellule - 1) / 2, 2)) * f.ch;
  }
  const double demiW = CRound(f.cw / 2), demiH = CRound(f.ch / 2);
  const double cx = demiW + offX, cy = demiH + offY;
  // In the own window the radius is 0.75 of the larger centre coordinate; in a page cell it is
  // 0.75 of the smaller half side.
  const double R = f.cellule == 0 ? 0.75 * std::max(cx, cy) : 0.75 * std::min(demiW, demiH);
  const double x0 = f.x0, y0 = f.y0, h = f.h, tw = f.tw;

  if (fen) fen->setCaption(QStringLiteral("Rf phi"));
  else ImprimeTexte(cible, 3 * tw, cible.ScaleHeight() - h, o.lblFichierZEL);

  Progress progres(ProgressPlace::UnderMain, false);
  progres.caption(Lang(QStringLiteral("Analyse des %1 objets").arg(niobj),
                       QStringLiteral("Analyse %1 objects").arg(niobj)));
  // Two passes over niobj objects each give a total of 2·niobj; the second pass reports niobj + i.
  const AvanceProgres avance(progres, 2 * niobj);

  const bool boite = o.ComboRfPhi == QLatin1String("Box");
  const int colonne = boite ? 22 : 6;
  // Stops at the last row of TabObjets even when niobj is larger.
  const int dernier = std::min(niobj, TabObjets.hi1());
  auto valeur = [&](int i) { return o.chkRfm1 ? TabObjets(i, colonne) - 1 : TabObjets(i, colonne); };

  // Pass 1: the objects of the selected phases, both populations.
  int32_t n = 0;
  double rmax = 0;
  for (int i = 1; i <= dernier; ++i) {
    avance(i);
    if (!PhaseObjetRetenue(o, i)) continue;
    ++n;
    rmax = std::max(rmax, valeur(i));
  }
  // nobjsel receives the pass-1 count before any return below.
  nobjsel = n;
  if (n == 0) return;

  // Pixels per unit of r; with no positive largest r nothing scaled is drawn.
  const bool echelle = rmax > 0;
  // sigma is pixels per unit of r: R 150 and rmax 2 give 75.
  const double sigma = echelle ? R / rmax : 0;
  const bool polaireForme = o.chkRfRose;

  // Pass 2: the plotted objects of the population rule.
  const PopulationTenseur pop = PopulationDesOptions(o);
  // Odd only visits 1, 3, 5…, even only visits 2, 4…, and both visit every object.
  const int premier = pop.impair ? 1 : 2, pas = pop.impair && pop.pair ? 1 : 2;
  std::vector<PointRf> liste;
  double sxx = 0, sxy = 0, syy = 0, somme = 0, somme2 = 0, fmax = 0, fmin = 100000;
  for (int i = premier; i <= dernier; i += pas) {
    avance(niobj + i);
    if (!PhaseObjetRetenue(o, i)) continue;
    const double r = valeur(i), psi = TabObjets(i, 14);
    liste.push_back({r, psi});
    const double c = std::cos(psi), s = std::sin(psi);
    // Second-moment sums weighted by r: r = 1 at ψ = 0 adds 1 to sxx only.
    sxx += r * (c * c);
    sxy += r * (c * s);
    syy += r * (s * s);
    somme += r;
    somme2 += r * r;
    fmax = std::max(fmax, r);
    fmin = std::min(fmin, r);
    // Dots go at both ends of a diameter, only for the polar form with flag 0 and a scale. They
    // take the angle of column 5 in degrees, while the sums use column 14 in radians.
    if (polaireForme && flag == 0 && echelle) {
      const double al = TabObjets(i, 5), rs = r * sigma;
      const double ux = std::cos(rad(al + 90)), uy = std::sin(rad(al + 90));
      cible.Circle(CRound(cx + rs * ux), CRound(cy + rs * uy), 0.5, RGB(150, 150, 150));
      cible.Circle(CRound(cx - rs * ux), CRound(cy - rs * uy), 0.5, RGB(150, 150, 150));
    }
  }
  const int32_t m = int32_t(liste.size());
  // Pass 2 found no object; the progress bar is closed before the message.
  if (m == 0) {
    progres.end();
    MsgBox(QStringLiteral("niobj=0"), vbCritical);
    return;
  }

  // Smoothed mean of r and ratio-weighted rose at every whole degree.
  std::vector<double> lisse(361, 0.0), rose(361, 0.0);
  double emax = 0, emin = 0;
  // With kappa 0 both curves stay zero and neither is drawn.
  if (kappa > 0) {
    std::vector<double> num(361, 0.0), den(361, 0.0), norme(361, 0.0);
    // cos(ψ − θ) and cos 2(ψ − θ) from the sines and cosines of each side:
    // one exponential per kernel value and no other function in the loop.
    std::vector<double> ct(361), st(361), c2t(361), s2t(361);
    for (int th = 0; th <= 360; ++th) {
      ct[size_t(th)] = std::cos(rad(th));
      st[size_t(th)] = std::sin(rad(th));
      c2t[size_t(th)] = std::cos(2 * rad(th));
      s2t[size_t(th)] = std::sin(2 * rad(th));
    }
    for (const PointRf& p : liste) {
      const double rho = o.chkRfm1 ? p.r + 1 : p.r;
      const double c = std::cos(p.psi), sn = std::sin(p.psi), c2 = std::cos(2 * p.psi), s2 = std::sin(2 * p.psi);
      for (size_t th = 0; th <= 360; ++th) {
        // The weight is 1 when θ equals ψ or ψ + 180°, and e^(−2κ) at right angles; with κ = 2
        // that is about 0.018.
        const double k = std::exp(kappa * (c2 * c2t[th] + s2 * s2t[th] - 1));
        // lisse gets the kernel-weighted mean of r. The rose sums rho, which brings back the raw
        // value when chkRfm1 removed one.
        num[th] += k * p.r;
        den[th] += k;
        rose[th] += k * rho;
        // The norm uses the kernel of |cos(ψ − θ)|; its sum over all objects and degrees scales
        // the rose.
        norme[th] += std::exp(kappa * (std::abs(c * ct[th] + sn * st[th]) - 1));
      }
    }
    double total = 0;
    for (double v : norme) total += v;
    // The summed norm over the 361 entries is divided by 180 before it scales the rose.
    total /= 180;
    for (int th = 0; th <= 360; ++th) {
      // den is a sum of exponentials, so it is positive for a non-empty list.
      lisse[size_t(th)] = num[size_t(th)] / den[size_t(th)];
      rose[size_t(th)] /= total;
      // Without chkRfm1, one is added to every rose value.
      if (!o.chkRfm1) rose[size_t(th)] += 1;
    }
    emax = emin = rose[0];
    for (double v : rose) {
      emax = std::max(emax, v);
      emin = std::min(emin, v);
    }
  }

  // Polar curves, the rose's radii kept in single precision.
  Arr2<double> profil(0, 2, -2, 361, 0.0);
  if (polaireForme && kappa > 0 && echelle) {
    for (int courbe = 0; courbe < 2; ++courbe) {
      const std::vector<double>& v = courbe == 0 ? rose : lisse;
      std::vector<QPointF> pts;
      pts.reserve(361);
      for (int th = 0; th <= 360; ++th) {
        const float q = float(sigma * v[size_t(th)]);
        if (courbe == 0) profil(0, th) = q;
        const QPointF p = polaire(cx, cy, th, q);
        pts.emplace_back(float(p.x()), float(p.y()));
      }
      TraceCourbe(cible, pts, courbe == 0 ? RGB(250, 180, 60) : RGB(60, 250, 180));
    }
  }

  // Secondary directions: peaks of the rose.
  QStringList entetesSec, valeursSec;
  if (polaireForme && flag == 0 && o.CheckB1) {
    int j = 0;
    // Each peak degree gets a line through the centre reaching 1.1 times its rose radius on each
    // side, a numbered text line and a table column.
    for (int th : DirectionsSecondaires(profil, false, true, 21)) {
      ++j;
      const double q = 1.1 * profil(0, th);
      const QPointF a = polaire(cx, cy, th, -q), b = polaire(cx, cy, th, q);
      cible.Line(a.x(), a.y(), b.x(), b.y(), RGB(128, 128, 255));
      ImprimeTexte(cible, x0, y0 + h + 1.2 * h * j, QStringLiteral("(%1) %2°").arg(j).arg(th));
      entetesSec << QString::number(j);
      valeursSec << QString::number(th);
    }
  }

  // The tensor comes from the pass-2 sums and the count m.
  const TenseurRf t = tenseurRf(sxx, sxy, syy, m);
  const double thetaDeg = t.theta * 180 / kPi;
  if (polaireForme && t.existe) {
    auto courbe = [&](bool cercle, int32_t colour) {
      std::vector<QPointF> pts;
      pts.reserve(181);
      // 181 points, u from 0° to 360° in 2° steps turned by θ. The circle has radius sigma, which
      // is r = 1.
      for (int u = 0; u <= 360; u += 2) pts.push_back(polaire(cx, cy, u + thetaDeg, cercle ? sigma : sigma * t.rayon(rad(u))));
      TraceCourbe(cible, pts, colour);
    };
    // Drawn only when raw values are plotted, where radius sigma marks a ratio of 1.
    if (!o.chkRfm1 && echelle) courbe(true, RGB(180, 100, 180));
    if (o.chkEllipse && echelle) courbe(false, RGB(120, 120, 120));
    if (o.chkTensorDir[1] && echelle) {
      // The short-axis line reaches b·sigma on each side along θ. The long-axis line at θ + 90°
      // spans 1.1 R each side and needs no scale.
      const double vx = t.b * sigma * std::cos(t.theta), vy = t.b * sigma * std::sin(t.theta);
      cible.Line(cx - vx, cy - vy, cx + vx, cy + vy, RGB(180, 150, 180));
    }
    if (o.chkTensorDir[0]) {
      const double wx = 1.1 * R * std::cos(t.theta + kPi / 2), wy = 1.1 * R * std::sin(t.theta + kPi / 2);
      cible.Line(cx - wx, cy - wy, cx + wx, cy + wy, RGB(250, 80, 60));
    }
  }
  // Folds θ into 0..180°: −30° becomes 150°.
  const double thetaPlie = thetaDeg < 0 ? thetaDeg + 180 : thetaDeg;

  if (!polaireForme) {
    // Statistics of the plotted values and of the rose.
    if (o.chkRfm1) {
      fmax += 1;
      fmin += 1;
      emax += 1;
      emin += 1;
    }
    // The variance is the mean of r² minus the squared mean; a value that is not positive is
    // printed as it is, without a root.
    const double moy = somme / m, v = somme2 / m - moy * moy;
    auto ligne = [&](int j, const QString& label, double val) {
      ImprimeTexte(cible, x0, y0 + h + 1.2 * h * j, label + Format(val, QStringLiteral("0.000")));
    };
    auto paire = [&](int j, const char* nom, double hi, double lo, bool produit) {
      // Rs is √(max·min) and Ri is √(max/min): max 4 and min 1 give 2 and 2. When min ≤ 0, only
      // √max is printed and the name carries a star.
      if (lo > 0) ligne(j, QString::fromLatin1(nom) + QStringLiteral(" "), produit ? std::sqrt(hi * lo) : std::sqrt(hi / lo));
      else ligne(j, QString::fromLatin1(nom) + QStringLiteral("* "), std::sqrt(hi));
    };
    ligne(1, QStringLiteral("moy(r) "), moy);
    ligne(2, QStringLiteral("ect(r) "), v > 0 ? std::sqrt(v) : v);
    paire(3, "Rs", fmax, fmin, true);
    paire(4, "Ri", fmax, fmin, false);
    paire(6, "Es", emax, emin, true);
    paire(7, "Ei", emax, emin, false);
    ligne(8, QStringLiteral("max "), emax);
    ligne(9, QStringLiteral("min "), emin);

    // The plot: r across, the direction from 0° at the top to 180° below.
    const double xL = CRound(x0 + 3 * tw), yT = CRound(y0 + 2 * h);
    // Plot width is the cell width minus the left label space, the margins and one text width.
    const double pw = (x0 - 4) + f.cw - 4 - tw - xL;
    const double yB = CRound((y0 - 4) + f.ch - 4 - 2 * h), ph = yB - yT;
    // Maps 0° to the top of the plot (yB − ph) and 180° to its baseline yB.
    auto yDir = [&](double d) { return yB - ph + ph * d / 180; };
    const int32_t noir = RGB(0, 0, 0);
    cible.Line(xL, yB, xL + pw, yB, noir);
    cible.Line(xL, yB, xL, yB - ph, noir);
    for (int d = 0; d <= 180; d += 10) {
      const double y = CRound(yB - ph * d / 180);
      // Long ticks fall every 30°, short ones every 10°.
      cible.Line(xL, y, xL - (d % 30 == 0 ? tw / 3.0 : tw / 5.0), y, noir);
    }
    // p pixels per unit leaves one tick step of room past rmax: pw 300 with rmax 2 (step 0.2)
    // gives p ≈ 136.4.
    const double p = pw / (rmax + PasGraduationRf(rmax));
    for (double v2 : GraduationsRf(rmax)) {
      const double x = CRound(xL + p * v2);
      cible.Line(x, yB, x, yB + h / 3, noir);
    }
    // The vertical line marks r = 1 on raw values.
    if (!o.chkRfm1) cible.Line(CRound(xL + p), yB, CRound(xL + p), yB - ph, RGB(180, 100, 180));
    for (int courbe = 0; courbe < 2; ++courbe) {
      const std::vector<double>& v2 = courbe == 0 ? lisse : rose;
      std::vector<QPointF> pts;
      pts.reserve(181);
      // Only degrees 0 to 180 of the axial curves are plotted.
      for (int th = 0; th <= 180; ++th) pts.emplace_back(xL + p * v2[size_t(th)], yDir(th));
      TraceCourbe(cible, pts, courbe == 0 ? RGB(60, 250, 180) : RGB(250, 180, 60));
    }
    if (t.existe) {
      QPointF avant;
      bool premierPoint = true;
      // Walks the ellipse in 2° steps, shifted by θ and folded into 0..180°. A segment is skipped
      // when the fold makes it jump more than half the plot height, and also when it ends past
      // 180°.
      for (int u = -180; u <= 180; u += 2) {
        double w = u + thetaDeg;
        if (w < 0) w += 180;
        const QPointF pt(xL + p * t.rayon(rad(u)), yDir(w));
        if (premierPoint) avant = pt;
        premierPoint = false;
        if (std::abs(pt.y() - avant.y()) < ph / 2 && w >= 0 && w <= 180)
          cible.Line(avant.x(), avant.y(), pt.x(), pt.y(), RGB(120, 120, 120));
        avant = pt;
      }
      const double y = CRound(yDir(thetaPlie));
      // The red line marks the folded tensor direction.
      cible.Line(xL, y, xL + pw, y, RGB(255, 0, 0));
    }
    for (const PointRf& q : liste)
      cible.Circle(CRound(xL + p * q.r), CRound(yDir(q.psi * 180 / kPi)), 1, RGB(150, 150, 150));
  }

  const QString P = PhasesCochees([&o](int slot) { return o.phaseRetenue(slot); });
  // The header line gives the retained phases and the pass-1 count n.
  ImprimeTexte(cible, x0, y0, P + QStringLiteral(" n=") + QString::number(n));
  // rangee stays empty when there is no tensor, so the window's text is cleared.
  QString rangee;
  if (t.existe) {
    const double angX = AngleX(thetaPlie, Xo, o.chkXY, o.cmbYo);
    const QString nom = boite ? QStringLiteral("Rf'½") : QStringLiteral("Rf½");
    ImprimeTexte(cible, x0, y0 + h,
                 QStringLiteral("Rf/phi  ") + nom + QStringLiteral("=") + Format(t.a / t.b, QStringLiteral("0.000")) +
                     QStringLiteral(" , ") + Format(thetaPlie, QStringLiteral("0.00°")) +
                     ClauseAngleX(angX, o.chkXY));
    if (fen) {
      QStringList entetes{QStringLiteral("n"), nom, QStringLiteral("angle"), QStringLiteral("ang.X")};
      QStringList valeurs{QString::number(m), FormatGeneral(t.a / t.b), FormatGeneral(thetaPlie),
                          FormatGeneral(angX)};
      // The secondary directions are appended as extra columns.
      entetes += entetesSec;
      valeurs += valeursSec;
      rangee = TexteTableau(o, fen->Caption(), P, entetes, valeurs);
    }
  }
  if (fen) {
    fen->Text1.setText_(rangee);
    fen->Refresh();
  }
}

void DessinRfPhi(Surface& cible, int16_t flag, int16_t& cell) {
  // Reads the main window's options, draws, and writes back what the draw changed in them.
  OptionsFigures o = LitOptionsFigures();
  DessinRfPhi(cible, flag, cell, o);
  EcritOptionsFigures(o);
}

}  // namespace zel
