/*
 * Draws the grain-size graph and the count/cumulative histogram from the class table TabCSD (rows
 * 1 to 128, column 0 the class size) and the maxima CSDmax and CSDmaxNa, and fits log-linear lines
 * to the densities. DessineGraphiqueCSD picks a plot frame from its code, then draws axes,
 * optional count bars, density curves with their points, the scales, and finally the lines from
 * RegressionCSD, returning their texts. DessineHistogrammeCSD draws in a fixed 50..450 by 75..275
 * frame and returns StatistiquesCSD's quartiles and mean. Every coordinate goes through borne
 * before reaching the surface.
 */
#include "grainsize/graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grainsize/tables.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace graphe_csd {

constexpr int32_t kNoir = RGB(0, 0, 0);
// Graduation loops end here whatever the typed axis asks for.
constexpr int kGraduationsMax = 1000;
// Coordinates are kept within this distance of the origin: a line whose end
// lies far beyond the plot is drawn toward it, never with an overflowing value.
constexpr double kLoin = 1e6;

double borne(double v) {
  // std::clamp hands a NaN back unchanged, so NaN is sent to 0 before clamping.
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kLoin, kLoin);
}

void ligne(Surface& s, double x1, double y1, double x2, double y2, int32_t c) {
  s.Line(borne(x1), borne(y1), borne(x2), borne(y2), c);
}

void boite(Surface& s, double x1, double y1, double x2, double y2, int32_t c) {
  s.Line(borne(x1), borne(y1), borne(x2), borne(y2), c, true);
}

void texte(Surface& s, double x, double y, const QString& t) {
  s.CurrentX = borne(x);
  s.CurrentY = borne(y);
  s.Print(t);
}

// Pattern of a size graduation by the step.
QString motifGraduation(double pas) {
  // One more decimal per decade of the step: a step of 0.05 gives "0.00", so labels 0.05 and 0.10
  // stay distinct.
  if (pas < 0.0001) return QStringLiteral("0.00000");
  if (pas < 0.001) return QStringLiteral("0.0000");
  if (pas < 0.01) return QStringLiteral("0.000");
  if (pas < 0.1) return QStringLiteral("0.00");
  if (pas < 1) return QStringLiteral("0.0");
  return QStringLiteral("0");
}

// A logarithm usable as a denominator: a degenerate scale is taken as one unit.
double lnEchelle(double v) {
  const double l = std::log(v);
  // A scale at or below 1 (log ≤ 0), or at zero or infinity, gives 1, so divisions by it never
  // blow up.
  return l > 0 && std::isfinite(l) ? l : 1;
}

// The line through the classes up to lmax, each point joined to the one before.
template <class X, class Y>
void courbeClasses(Surface& s, double lmax, int colonne, X x, Y y, int32_t c) {
  bool premier = true;
  double px = 0, py = 0;
  for (int i = 1; i <= 128; ++i) {
    // A skipped class does not reset the chain, so the next kept class is joined to the last kept
    // one.
    if (TabCSD(i, 0) > lmax) continue;
    const double cx = x(TabCSD(i, 0)), cy = y(TabCSD(i, colonne));
    if (!premier) ligne(s, px, py, cx, cy, c);
    premier = false;
    px = cx;
    py = cy;
  }
}

}  // namespace graphe_csd

using namespace graphe_csd;

// Least-squares fit of ln(v) against L over the classes whose size lies in [lmin, lmax] and whose
// value is positive. The fit is y = no + pente·L.
DroiteCSD RegressionCSD(int colonne, double lmin, double lmax) {
  DroiteCSD d;
  double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (int i = 1; i <= 128; ++i) {
    const double L = TabCSD(i, 0), v = TabCSD(i, colonne);
    if (L >= lmin && L <= lmax && v > 0) {
      const double y = std::log(v);
      n = n + 1;
      sx = sx + L;
      sy = sy + y;
      sxy = sxy + L * y;
      sxx = sxx + L * L;
    }
  }
  // D is minus the usual denominator, and both numerators are negated to match. Example: points
  // (1, ln v = 1) and (2, 3) give n=2, sx=3, sy=4, sxy=7, sxx=5, D=-1, pente=2, no=-1.
  double D = sx * sx - n * sxx;
  // Zero or one usable class makes D zero. With none, all sums are zero, so pente and no come out
  // 0.
  if (D == 0) D = 0.00001;
  d.pente = (sx * sy - n * sxy) / D;
  d.no = (sx * sxy - sxx * sy) / D;
  d.n = int(n);
  return d;
}

QString TexteNoCSD(const DroiteCSD& d, bool logForme, bool intercepts) {
  if (logForme) return Format(d.no, QStringLiteral("0.00"));
  // For intercepts with no above 100, a fixed value is shown instead of exp(no).
  const double v = intercepts && d.no > 100 ? std::exp(43.0) * 2.7 : std::exp(d.no);
  // Beyond the doubles the density is shown as infinite.
  return std::isfinite(v) ? Format(v, QStringLiteral("Scientific")) : FormatGeneral(v);
}

QString TextePenteCSD(const DroiteCSD& d, bool logForme) {
  return Format(d.pente, logForme ? QStringLiteral("0.00") : QStringLiteral("Scientific"));
}

ResultatGrapheCSD DessineGraphiqueCSD(Surface& s, int code, const ReglagesGrapheCSD& r) {
  ResultatGrapheCSD res;
  // 4. Pen and font.
  const bool imprimante = code >= 10;
  // Codes 10 and up are the printer variants of codes 0 and up: a pen three times wider and a
  // larger font.
  if (imprimante) code -= 10;
  int lw = std::max(1, r.lw);
  s.DrawWidth = imprimante ? 3 * lw : lw;
  s.FontSize = imprimante ? 8 : 6;
  // 5. Text units in the surface's scale of the moment.
  const double tw = CRound(s.TextWidth(QStringLiteral("0000")));
  const double lh = CRound(s.TextHeight(QStringLiteral("0000")) * 12 / 9);
  // 6, 7. Plot frame.
  double x0, pw, y0, ph, K;
  // Code 0 is the window view with its own 500 by 300 scale. Other codes take one third of the
  // surface's height: 1–2 the top, 3–4 the middle, the rest the bottom.
  if (code == 0) {
    K = 2;
    s.Scale(0, 0, 500, 300);
    s.DrawWidth = lw;
    x0 = 50;
    pw = 400;
    y0 = 275;
    ph = -270;
  } else {
    const double W = s.ScaleWidth(), T = s.ScaleHeight() / 3;
    // Example: ScaleHeight 900 and code 3 give T=300, B=300 and y0=575, with the plot rising 270
    // above it.
    const double B = code <= 2 ? 0 : code <= 4 ? T : 2 * T;
    K = tw / 8;
    x0 = 0.1 * W;
    pw = W * 4 / 5;
    y0 = T * 2.75 / 3 + B;
    ph = -2.7 * T / 3;
  }
  const double Lmax = r.lmax, Lpas = r.lpas;
  const double lnMax = lnEchelle(CSDmaxNa);
  auto x = [&](double L) { return x0 + pw * L / Lmax; };
  // Densities are on a log scale topped by CSDmaxNa. Example: CSDmaxNa=e^10 puts d=e^5 halfway up.
  // Values below 1 sit on the axis.
  auto yd = [&](double d) { return d >= 1 ? y0 + ph * std::log(d) / lnMax : y0; };
  s.ForeColor = kNoir;

  // 8. Axes, no top edge.
  ligne(s, x0, y0, x0 + pw, y0, kNoir);
  ligne(s, x0, y0, x0, y0 + ph, kNoir);
  ligne(s, x0 + pw, y0, x0 + pw, y0 + ph, kNoir);

  // 9. Count histogram and its right-hand scale.
  if (r.histo) {
    // A zero maximum is taken as 1, so the linear scale does not divide by zero.
    const double cmax = CSDmax > 0 ? CSDmax : 1;
    const double ln2max = lnEchelle(2 * CSDmax);
    auto yc = [&](double c) {
      if (!r.histoLog) return y0 + ph * c / cmax;
      // In log mode the top of the scale is 2·CSDmax. Counts below 1 map to ln(0.1c+1), so zero
      // lands on the axis.
      const double cc = c >= 1 ? c : 0.1 * c + 1;
      return y0 + ph * std::log(cc) / ln2max;
    };
    // Bar width in size units: the class step in pixels times Echelle.
    const double sz = Echelle * r.pasPx;
    s.FillStyle = kFillSolid;
    s.FillColor = RGB(0, 255, 255);
    for (int i = 1; i <= 128; ++i)
      if (TabCSD(i, 0) <= Lmax)
        boite(s, x(TabCSD(i, 0) - sz / 2), y0, x(TabCSD(i, 0) + sz / 2), yc(TabCSD(i, 1)), RGB(145, 245, 245));
    s.FillStyle = kFillTransparent;
    // Column 4 is drawn as outlines over the filled column-1 bars, so both stay visible.
    for (int i = 1; i <= 128; ++i)
      if (TabCSD(i, 0) <= Lmax)
        boite(s, x(TabCSD(i, 0) - sz / 2), y0, x(TabCSD(i, 0) + sz / 2), yc(TabCSD(i, 4)), RGB(245, 145, 245));
    auto graduation = [&](double v, double y) {
      ligne(s, x0 + pw, y, x0 + pw + tw / 4, y, kNoir);
      texte(s, x0 + pw + tw / 2, y, Format(v, QStringLiteral("0.0e+00")));
    };
    if (!r.histoLog) {
      double pas;
      if (CSDmax < 1) pas = 0.1;
      else if (CSDmax < 5) pas = 0.5;
      else if (CSDmax < 10) pas = 1;
      else if (CSDmax < 50) pas = 5;
      else if (CSDmax < 100) pas = 10;
      else if (CSDmax < 500) pas = 50;
      else if (CSDmax < 1000) pas = 100;
      else if (CSDmax < 5000) pas = 500;
      else if (CSDmax < 10000) pas = 1000;
      else pas = 10000;
      double v = 0;
      // Comparing as floats stops sums that drifted below the top. With CSDmax=0.8, eight steps of
      // 0.1 give 0.7999999999999999, which equals 0.8 as a float, so no tick is drawn at the top.
      for (int k = 0; float(v) < float(CSDmax) && k < kGraduationsMax; ++k) {
        graduation(v, y0 + v * ph / cmax);
        v = v + pas;
      }
    } else {
      // Decades 1, 10, 100… below 2·CSDmax. Each has ticks at 1× to 10×, with labels only at 1×
      // and 5×.
      for (double v = 1; v < 2 * CSDmax; v = v * 10) {
        for (int k = 0; k <= 9; ++k) {
          const double val = (k + 1) * v;
          const double y = y0 + ph * std::log(val) / ln2max;
          if (k == 0 || k == 4) graduation(val, y);
          else ligne(s, x0 + pw, y, x0 + pw + tw / 4, y, kNoir);
          // Stops before a mark would pass the top. With CSDmax=30, the ticks end at 50 and the
          // labels are 1, 5, 10 and 50.
          if ((k + 2) * v >= 2 * CSDmax) break;
        }
      }
    }
  }

  // 10. Size graduations, then the unit.
  {
    const QString motif = motifGraduation(Lpas);
    double v = 0;
    // The cap also ends the loop when Lpas is zero.
    for (int k = 0; v <= Lmax && k < kGraduationsMax; ++k) {
      ligne(s, x(v), y0, x(v), y0 + tw / 4, kNoir);
      texte(s, x(v), y0 + tw / 4 + 5, Format(v, motif));
      v = v + Lpas;
    }
    // Print continues from the last graduation label, so the unit follows it.
    s.Print(QStringLiteral(" ") + r.unite);
  }
  // 11.
  s.FillStyle = kFillSolid;

  auto courbe = [&](int colonne, int32_t c) { courbeClasses(s, Lmax, colonne, x, yd, c); };
  auto points = [&](int colonne, double lmin, double lmaxFit, int32_t horsTrait, int32_t horsFond, int32_t dansTrait,
                    int32_t dansFond) {
    for (int i = 1; i <= 128; ++i) {
      const double L = TabCSD(i, 0), v = TabCSD(i, colonne);
      if (L > Lmax || !(v >= 1)) continue;
      // Classes inside the fit range take the "dans" colours, so the points show which classes
      // entered the regression.
      const bool hors = L < lmin || L > lmaxFit;
      s.FillColor = hors ? horsFond : dansFond;
      s.Circle(borne(x(L)), borne(yd(v)), K * lw, hors ? horsTrait : dansTrait);
    }
  };

  // 12. Envelopes of the chords over the angles.
  if (r.enveloppes) {
    courbe(6, RGB(200, 200, 200));
    courbe(7, RGB(200, 200, 200));
  }
  // 13. Chords.
  if (r.courbeI) {
    courbe(5, RGB(200, 100, 200));
    points(5, r.classMinI, r.classMaxI, RGB(255, 0, 255), RGB(250, 200, 200), RGB(255, 0, 255), RGB(0, 255, 0));
  }
  // 14. Objects.
  if (r.courbeO) {
    if (r.minO) {
      // Dashed guide from the right edge at the height of FacteursCSD(3) to the size of class 2,
      // then up to the top of the plot.
      const double ym = yd(FacteursCSD(3)), xs = x(TabCSD(2, 0));
      s.DrawStyle = kDrawDash;
      ligne(s, x0 + pw, ym, xs, ym, RGB(150, 150, 250));
      ligne(s, xs, ym, xs, y0 + ph, RGB(150, 150, 250));
      s.DrawStyle = kDrawSolid;
    }
    courbe(3, RGB(0, 100, 200));
    points(3, r.classMin, r.classMax, RGB(0, 100, 250), RGB(0, 255, 255), RGB(0, 0, 255), RGB(255, 255, 0));
  }

  // 15. Density scale of the left axis.
  {
    // Starts at 0.1, whose mark lies below the base line because its log is negative.
    float d = 0.1f;
    for (int k = 0; d < CSDmaxNa && k < kGraduationsMax; ++k) {
      const double y = y0 + ph * std::log(double(d)) / lnMax;
      ligne(s, x0 - tw / 4, y, x0, y, kNoir);
      const QString t = Format(double(d), QStringLiteral("0.0e+00"));
      texte(s, x0 - tw / 2 - s.TextWidth(t), y, t);
      d = d * 10;
    }
  }
  // 16. ln scale in red, then the fits.
  s.ForeColor = RGB(255, 0, 0);
  // Whole ln values below ln(CSDmaxNa), ticked inward from the left axis. The text is red, but the
  // ticks are passed black.
  for (int v = 0; v < std::log(CSDmaxNa) && v < kGraduationsMax; ++v) {
    const double y = y0 + v * ph / lnMax;
    ligne(s, x0 + tw / 4, y, x0, y, kNoir);
    texte(s, x0 + tw / 4, y, v == 0 ? QStringLiteral("ln") : Format(v, QStringLiteral("0")));
  }
  s.ForeColor = kNoir;
  const double ky = ph / lnMax, kx = pw / Lmax;
  auto droite = [&](const DroiteCSD& d, bool montre, bool objets, int32_t c) {
    // The line starts at the left axis at height no and ends where it reaches ln = 0, at L =
    // -no/pente. Example: no=10, pente=-2, Lmax=10 ends at mid-width.
    if (d.pente == 0) return;
    const double xa = x0, ya = y0 + ky * d.no;
    double xb = x0 + kx * (-d.no / d.pente), yb = y0;
    // When that end falls at or left of x = 0, the line runs instead to the right edge, at its
    // fitted value at Lmax.
    if (xb <= 0) {
      xb = x0 + pw;
      yb = y0 + ky * (d.no + d.pente * Lmax);
    }
    const bool dedans = objets ? xa >= 0 && xb >= 0 && xa <= 1e9 && xb <= 1e9 : xa >= 0 && xb >= 0;
    if (montre && dedans) ligne(s, xa, ya, xb, yb, c);
  };
  res.noI = r.noI;
  res.penteI = r.penteI;
  // The intercept fit runs only when CSDLmax is non-zero. Otherwise the texts the caller passed in
  // are returned unchanged.
  if (CSDLmax != 0) {
    const DroiteCSD di = RegressionCSD(5, r.classMinI, r.classMaxI);
    droite(di, r.courbeI, false, RGB(255, 0, 255));
    res.intercepts = true;
    res.noI = TexteNoCSD(di, r.noLog, true);
    res.penteI = TextePenteCSD(di, r.noLog);
  }
  const DroiteCSD dob = RegressionCSD(3, r.classMin, r.classMax);
  droite(dob, r.courbeO, true, RGB(0, 0, 255));
  res.no = TexteNoCSD(dob, r.noLog, false);
  res.pente = TextePenteCSD(dob, r.noLog);

  // 17. Legend on the page and the printer.
  if (code > 0) {
    texte(s, tw, y0 + 2 * lh, QStringLiteral("CSD : ") + r.fichier);
    s.ForeColor = RGB(0, 0, 255);
    texte(s, tw, y0 + 4 * lh,
          r.cadre1 + QStringLiteral(" : ") + (r.mesureD ? QStringLiteral(" d") : r.axes + ' ' + r.mesure));
    texte(s, tw, y0 + 5 * lh, r.labelD13);
    texte(s, 3 * tw, y0 + 5 * lh, res.no);
    texte(s, tw, y0 + 6 * lh, r.labelD14);
    texte(s, 3 * tw, y0 + 6 * lh, res.pente);
    if (r.cadre2Visible) {
      s.ForeColor = RGB(255, 0, 255);
      texte(s, 10 * tw, y0 + 4 * lh, r.cadre2 + QStringLiteral(" : ") + r.direction);
      texte(s, 10 * tw, y0 + 5 * lh, r.labelD21);
      texte(s, 12 * tw, y0 + 5 * lh, res.noI);
      texte(s, 10 * tw, y0 + 6 * lh, r.labelD20);
      texte(s, 12 * tw, y0 + 6 * lh, res.penteI);
    }
    s.ForeColor = kNoir;
  }
  return res;
}

QString StatistiquesCSD() {
  // C is column 2 of the first class, and the quartiles divide by it, so they are skipped when it
  // is zero.
  const double C = TabCSD(1, 2);
  QString t = QStringLiteral("Quartiles\t");
  if (C != 0) {
    const double limites[3] = {0.75, 0.5, 0.25};
    int q = 0;
    // Scanning upward, the first class whose ratio falls to 0.75 gives the first quartile, then
    // 0.5, then 0.25. A class meets at most one limit, so after a steep drop the next quartiles
    // come from the following classes.
    for (int i = 1; i <= 128 && q < 3; ++i)
      if (TabCSD(i, 2) / C <= limites[q]) {
        t += Format(TabCSD(i, 0), QStringLiteral("0.000")) + '\t';
        ++q;
      }
  }
  double sLn = 0, sn = 0;
  for (int i = 1; i <= 128; ++i) {
    sLn = sLn + TabCSD(i, 0) * TabCSD(i, 1);
    sn = sn + TabCSD(i, 1);
  }
  // Count-weighted mean size. Example: sizes 1 and 2 with counts 3 and 1 give 1.25. Without counts
  // it is 0.
  const double moyenne = sn != 0 ? sLn / sn : 0;
  t += QStringLiteral("\t") + Lang("moy", "mean") + '\t' + Format(moyenne, QStringLiteral("0.000")) + '\t';
  return t;
}

QString DessineHistogrammeCSD(Surface& s, const ReglagesHistoCSD& r) {
  const double C = TabCSD(1, 2);
  const double Lmax = r.lmax, Lpas = r.lpas;
  const double cmax = CSDmax > 0 ? CSDmax : 1;
  auto x = [&](double L) { return 50 + 400 * L / Lmax; };
  const double lnCmax = lnEchelle(10 * CSDmax + 1), lnC10 = lnEchelle(10 * C + 1), lnC = lnEchelle(C);
  auto yn = [&](double n) {
    if (!r.log) return 275 - 200 * n / cmax;
    // ln(10n+1) over ln(10·CSDmax+1) puts 0 on the base and CSDmax at the top. Example: CSDmax=9.9
    // makes n=0.9 reach half height, y=175.
    return n > 0 ? 275 - 200 * std::log(10 * n + 1) / lnCmax : 275.0;
  };
  auto ycum = [&](double c) {
    if (!r.log) return 275 - 200 * c / C;
    return 275 - 200 * std::log(10 * c + 1) / lnC10;
  };
  s.DrawWidth = 1;
  s.DrawStyle = kDrawSolid;
  s.ForeColor = kNoir;
  // 5. Axes.
  ligne(s, 50, 275, 450, 275, kNoir);
  ligne(s, 50, 275, 50, 75, kNoir);
  ligne(s, 450, 275, 450, 75, kNoir);
  // 6. Count scale on the right.
  auto droiteGrad = [&](double v) {
    const double y = yn(v);
    ligne(s, 455, y, 450, y, kNoir);
    texte(s, 456, y, Format(v, QStringLiteral("0")));
  };
  if (!r.log) {
    double pas;
    if (CSDmax < 10) pas = 1;
    else if (CSDmax < 50) pas = 5;
    else if (CSDmax < 100) pas = 10;
    else if (CSDmax < 500) pas = 50;
    else if (CSDmax < 1000) pas = 100;
    else if (CSDmax < 10000) pas = 1000;
    else pas = 10000;
    double v = 0;
    for (int k = 0; v < CSDmax && k < kGraduationsMax; ++k, v = v + pas) droiteGrad(v);
  } else {
    // Marks at 0, 1, 10, 100… below CSDmax.
    for (double v = 0; v < CSDmax; v = v == 0 ? 1 : v * 10) droiteGrad(v);
  }
  // 7. Size graduations and the unit.
  {
    const QString motif = motifGraduation(Lpas);
    bool unite = false;
    double v = 0;
    for (int k = 0; v <= Lmax && k < kGraduationsMax; ++k, v = v + Lpas) {
      ligne(s, x(v), 275, x(v), 280, kNoir);
      texte(s, x(v), 285, Format(v, motif));
      // Only the last pass decides. Example: Lmax=10 and Lpas=3 end at 9, which is within half a
      // step, so the unit is printed there and not again after the loop.
      unite = v >= Lmax - Lpas / 2;
      if (unite) s.Print(QStringLiteral(" ") + r.unite);
    }
    if (!unite) s.Print(QStringLiteral(" ") + r.unite);
  }
  // 8, 9. Bars of the classes shown.
  const double sz = Echelle * r.pasPx;
  s.FillStyle = kFillSolid;
  s.FillColor = RGB(0, 255, 255);
  for (int i = 1; i <= 128; ++i)
    if (TabCSD(i, 0) <= Lmax)
      boite(s, x(TabCSD(i, 0) - sz / 2), 275, x(TabCSD(i, 0) + sz / 2), yn(TabCSD(i, 1)), RGB(0, 0, 255));
  s.FillStyle = kFillTransparent;
  for (int i = 1; i <= 128; ++i)
    if (TabCSD(i, 0) <= Lmax)
      boite(s, x(TabCSD(i, 0) - sz / 2), 275, x(TabCSD(i, 0) + sz / 2), yn(TabCSD(i, 4)), RGB(255, 0, 255));
  // 10. Cumulative scale on the left.
  if (!r.log) {
    double pas, w;
    // w moves the labels left as C gets more digits.
    if (C < 10) pas = 1, w = 3;
    else if (C < 50) pas = 10, w = 3;
    else if (C < 100) pas = 20, w = 6;
    else if (C < 500) pas = 100, w = 6;
    else if (C < 1000) pas = 200, w = 10;
    else if (C < 10000) pas = 1000, w = 10;
    else pas = 10000, w = 12;
    double v = 0;
    for (int k = 0; v < C && k < kGraduationsMax; ++k, v = v + pas) {
      const double y = 275 - 200 * v / C;
      ligne(s, 45, y, 50, y, kNoir);
      texte(s, 37 - w, y, Format(v, QStringLiteral("0")));
    }
  } else {
    int k = 0;
    // Marks at 0, 10, 100… below C. Each decade moves its label 5 further left.
    for (double v = 0; v < C; v = v == 0 ? 10 : v * 10, ++k) {
      const double y = v > 0 ? 275 - 200 * std::log(v) / lnC : 275;
      ligne(s, 45, y, 50, y, kNoir);
      texte(s, 37 - 5 * k, y, Format(v, QStringLiteral("0")));
    }
  }
  // 11. Cumulative curve.
  courbeClasses(s, Lmax, 2, x, ycum, RGB(50, 50, 200));
  return StatistiquesCSD();
}

}  // namespace zel
