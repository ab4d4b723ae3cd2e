/*
 * Turns the per-direction intercept counts into a Fourier spectrum and a traverse tensor, and
 * shows them in the spectrum window. FourierIntercepts adds the checked phase rows into row 8 of
 * NInter, HistoInter and NpixPhase. It then passes that row to TenseurDesTraverses and
 * CoefficientsFourier, draws the spectrum, and places the cut-off marker at the value LitCoupure
 * reads. The results are kept in the namespace globals, which the reset handler sets back to zero.
 * FourierEtRoses chains the analysis with the roses and saves the options.
 */
#include "intercepts/fourier.h"

#include <algorithm>
#include <cmath>

#include "fabric/figure_frame.h"
#include "fabric/options.h"
#include "imaging/helpers.h"
#include "intercepts/intercept_count.h"
#include "intercepts/frmFourier.h"
#include "intercepts/roses.h"
#include "objects/labelling.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/rnd.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

double nDirections = 0;
Arr1<double> FourierC(0, 90, 0.0);
Arr1<double> FourierPhi(0, 90, 0.0);
double kmax = 0;
Arr1<double> TenseurTraverses(0, 2, 0.0);

namespace {

// The arrays go back to their starting bounds: 0..90 for the coefficients and 0..2 for the tensor.
ZEL_ON_RESET([] {
  nDirections = 0;
  kmax = 0;
  FourierC.redim(0, 90, 0.0);
  FourierPhi.redim(0, 90, 0.0);
  TenseurTraverses.redim(0, 2, 0.0);
});

// A step must split 0..179 into whole directions. 7 fails because 180 % 7 = 5, while 10 gives 18
// directions.
bool pasValide(int pas) { return pas >= 1 && pas <= 180 && 180 % pas == 0; }

QString messagePhaseVide(const QString& lettres) {
  return Lang("la phase " + lettres + " est vide : recalculez les intercepts",
              "phase " + lettres + " is empty : run intercepts again");
}

// The spectrum: ln(C(k) + 0.1) of harmonic 2k at x0 + 2k·dx, a tick and its
// label 2k under each point; the marker of the cut-off is placed after.
struct Repere {
  double x0, y0, Hd, dx;
};

// For step 10 there are 18 directions and dx = 0.8·SW/18, so the last point, k = 9, lands at x0 +
// 18·dx, the end of the axis. Logs are scaled so the largest reaches y0 + Hd (Hd is negative, so
// upward) and ln(0.1), a zero amplitude, sits on the axis.
Repere dessineSpectre(Surface& s, const Arr1<double>& C, double directions) {
  const double SW = s.ScaleWidth(), SH = s.ScaleHeight();
  const Repere r{0.1 * SW, 0.9 * SH, -0.8 * SH, 0.8 * SW / directions};
  const double Wd = 0.8 * SW, ln01 = std::log(0.1);
  // CoefficientsFourier never sets k = directions/2, so that point plots as 0.
  const int dernier = std::min(int(directions / 2), 90);
  std::vector<double> L(size_t(dernier) + 1);
  double haut = 0;
  for (int k = 0; k <= dernier; ++k) {
    L[size_t(k)] = std::log(C(k) + 0.1);
    haut = std::max(haut, L[size_t(k)]);
  }
  const double ymax = haut - ln01;
  const int32_t noir = RGB(0, 0, 0), bleu = RGB(0, 0, 255);
  s.Line(r.x0, r.y0, r.x0 + Wd, r.y0, noir);
  for (int k = 0; k <= dernier; ++k) {
    const double x = r.x0 + 2 * k * r.dx;
    s.Line(x, r.y0, x, r.y0 + 5, noir);
    s.CurrentX = x - 4;
    s.CurrentY = r.y0 + 12;
    const int32_t avant = s.ForeColor;
    s.ForeColor = noir;
    s.Print(QString::number(2 * k));
    s.ForeColor = avant;
  }
  s.Line(r.x0, r.y0, r.x0, r.y0 + r.Hd, noir);
  for (int k = 0; k <= dernier; ++k) {
    const double x = r.x0 + 2 * k * r.dx, y = r.y0 + (L[size_t(k)] - ln01) * r.Hd / ymax;
    if (k == 0) s.Line(x, y, x, y, bleu);
    else s.LineTo(x, y, bleu);
  }
  return r;
}

}  // namespace

// These are discrete Fourier sums over the sampled angles only. For step 10, C(0) averages 18
// counts and k runs 1..8 (harmonics 2..16), while k = 9 stays 0.
void CoefficientsFourier(const Arr2<double>& n, int ligne, int pas, Arr1<double>& C, Arr1<double>& Phi) {
  C.fill(0.0);
  Phi.fill(0.0);
  if (!pasValide(pas)) return;
  const double directions = 180.0 / pas;
  for (int a = 0; a <= 179; a += pas) C(0) += n(ligne, a);
  C(0) = C(0) / directions;
  for (int k = 1; k <= directions / 2 - 1 && k <= 90; ++k) {
    double sa = 0, sb = 0;
    for (int a = 0; a <= 179; a += pas) {
      const double tr = a * kPi / 180;
      sa += n(ligne, a) * std::cos(2 * k * tr);
      sb += n(ligne, a) * std::sin(2 * k * tr);
    }
    const double A = (2 / directions) * sa, B = (2 / directions) * sb;
    // A zero amplitude has no phase, so C(k) and Phi(k) both stay 0.
    if (A * A + B * B == 0) continue;
    C(k) = std::sqrt(A * A + B * B);
    // Phi is the angle of (A, B) divided by 2k, so that C·cos(2k(θ − Phi)) = A·cos 2kθ + B·sin
    // 2kθ. When A < 0, adding π moves the angle into the other half-plane.
    if (A > 0) Phi(k) = std::atan(B / A) / (2 * k);
    else if (A < 0) Phi(k) = (std::atan(B / A) + kPi) / (2 * k);
    else Phi(k) = (B > 0 ? kPi : -kPi) / (4 * k);  // the limit of both forms
  }
}

bool TenseurDesTraverses(const Arr2<double>& n, int ligne, int pas, double npix, Arr1<double>& tenseur) {
  if (!pasValide(pas)) return false;
  double sxx = 0, sxy = 0, syy = 0;
  int utilises = 0, angles = 0;
  for (int a = 0; a <= 179; a += pas) {
    ++angles;
    const double N = n(ligne, a);
    // A direction without intercepts has no mean chord: it stays out.
    if (!(N > 0)) continue;
    ++utilises;
    // npix / N is the mean chord in this direction, so the sums build the second moments of the
    // chord vectors.
    const double tr = a * kPi / 180, r = npix / N, c = std::cos(tr), s = std::sin(tr);
    sxx += r * r * (c * c);
    sxy += r * r * c * s;
    syy += r * r * (s * s);
  }
  if (utilises == 0) return false;
  // When every direction is used, pas/180 equals 1/angles, so both branches take the mean over the
  // used directions.
  if (utilises == angles) {
    sxx = sxx * pas / 180;
    sxy = sxy * pas / 180;
    syy = syy * pas / 180;
  } else {
    sxx = sxx / utilises;
    sxy = sxy / utilises;
    syy = syy / utilises;
  }
  double angle, a, b;
  if (sxx - syy == 0 && sxy == 0) {
    // No direction stands out: one is drawn, the axes are equal.
    angle = 1 + 180 * double(RndNext());
    a = b = std::sqrt(2 * sxx);
  } else {
    double phi, l1, l2;
    if (sxx - syy == 0) {
      // Equal diagonal terms: the limit of the same formulas, 45° off the axes.
      phi = (sxy > 0 ? kPi : -kPi) / 4;
      l1 = sxx + std::abs(sxy);
      l2 = sxx - std::abs(sxy);
    } else {
      const DiagonaleTenseur d = DiagonaliseTenseur(sxx, sxy, syy);
      phi = d.theta;
      l1 = d.l1;
      l2 = d.l2;
    }
    // l2 is kept positive so that a and b stay defined. The formulas give a/b = l1/l2 and a·b =
    // 2·sqrt(l1·l2); for example, l1 = 4 and l2 = 1 give a = 4 and b = 1.
    if (l2 <= 0) l2 = 1e-7;
    angle = phi * 180 / kPi;
    // The long-axis angle is folded into 0..180 degrees.
    if (angle > 180) angle = angle - 180;
    if (angle < 0) angle = angle + 180;
    a = b = 0;
    if (l1 > 0 && l2 > 0) {
      a = std::sqrt(2 * std::pow(l1, 1.5) / std::pow(l2, 0.5));
      b = std::sqrt(2 * std::pow(l2, 1.5) / std::pow(l1, 0.5));
    }
    if (b == 0) b = 1e-6;
  }
  tenseur(0) = angle;
  tenseur(1) = a;
  tenseur(2) = b;
  return true;
}

// With 18 directions, "7" becomes 6 and "25" is clamped to 18, and both set reecrire. A text that
// is not a number, such as "abc", keeps the last value.
double LitCoupure(const QString& texte, double dernier, double directions, bool& reecrire) {
  const QString t = ConvertitDecimale(texte);
  const bool nombre = IsNumeric(t);
  double v = nombre ? Val(t) : dernier;
  // Harmonics beyond the directions are 0: a larger cut-off changes nothing.
  v = std::clamp(v, 0.0, std::max(0.0, directions));
  const double r = CRound(v);
  if (std::fmod(r, 2.0) != 0) v = v - std::fmod(r, 2.0);
  reecrire = !nombre || t != texte || v != Val(t);
  return v;
}

bool FourierIntercepts(OptionsFigures& o) {
  if (!pasValide(PasAngle)) return false;
  nDirections = 180.0 / PasAngle;
  NpixPhase(8) = 0;
  for (int a = 0; a <= 179; ++a) {
    NInter(8, a) = 0;
    for (int j = 0; j <= 128; ++j) HistoInter(8, a, j) = 0;
  }
  int cochees = 0;
  for (int i = 0; i <= std::min(NbmaxPhases, 7); ++i) {
    const int slot = TabPhases(i, 1);
    if (slot < 0 || slot > 7 || !o.phaseCochee[size_t(slot)]) continue;
    ++cochees;
    for (int a = 0; a <= 179; ++a) {
      NInter(8, a) += NInter(i, a);
      for (int j = 0; j <= 128; ++j) HistoInter(8, a, j) += HistoInter(i, a, j);
    }
    NpixPhase(8) += NpixPhase(i);
    // This is checked only while the running total is 0. So the message names the first checked
    // phase when it and every checked phase before it have no pixel.
    if (NpixPhase(8) == 0) {
      MsgBox(messagePhaseVide(QString(QChar('A' + i))), vbCritical);
      return false;
    }
  }
  if (cochees == 0) {
    MsgBox(Lang("aucune phase n'est cochée", "no phase is checked"), vbCritical);
    return false;
  }

  Arr1<double> tenseur(0, 2, 0.0);
  if (!TenseurDesTraverses(NInter, 8, PasAngle, NpixPhase(8), tenseur)) {
    MsgBox(messagePhaseVide(PhasesCochees([&o](int slot) { return o.phaseRetenue(slot); })), vbCritical);
    return false;
  }
  // The tensor is stored only after success. CoefficientsFourier then writes straight into
  // FourierC and FourierPhi.
  TenseurTraverses = tenseur;
  CoefficientsFourier(NInter, 8, PasAngle, FourierC, FourierPhi);

  frmFourier& fen = form<frmFourier>();
  Surface& s = fen.surface();
  s.Cls();
  s.DrawWidth = LargeurTrait(o);
  fen.Show();
  const Repere r = dessineSpectre(s, FourierC, nDirections);

  bool reecrire = false;
  kmax = LitCoupure(fen.txtKT.Text(), kmax, nDirections, reecrire);
  if (reecrire) fen.txtKT.setText_(FormatGeneral(kmax));
  // Harmonic 2k is drawn at x0 + 2k·dx, so with an even kmax the marker falls on the point of
  // harmonic kmax.
  const double x = r.x0 + kmax * r.dx;
  fen.Line1.setCoords(PixelsToTwips(x), PixelsToTwips(r.y0), PixelsToTwips(x), PixelsToTwips(r.y0 + r.Hd));
  fen.Line1.show();
  fen.Refresh();
  return true;
}

bool FourierEtRoses() {
  OptionsFigures o = LitOptionsFigures();
  const bool fait = FourierIntercepts(o);
  // Roses drawn from a failed analysis would mix old and new results.
  if (fait) RosesIntercepts(o);
  // The options are written back whether or not the analysis succeeded.
  EcritOptionsFigures(o);
  return fait;
}

void AnalyseFourierRoses() {
  FourierEtRoses();
  // The direction list is refilled whatever FourierEtRoses returned.
  RemplitDirectionsCSD();
}

}  // namespace zel
