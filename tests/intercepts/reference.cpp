/*
 * Recomputes the intercept tables by brute force from the shared image state. Each pixel is mapped
 * to a phase, and parallel scan lines are traced across the counting frame at every angle step.
 * Each line's per-phase profile is smoothed by a weighted window and scanned for threshold
 * crossings. Crossings feed intercept totals, chord-length histograms and per-line densities,
 * which become standard deviations at the end. The pixel counter tallies phase pixels inside the
 * counting frame, optionally shrunk by the filter margin.
 */
#include "tests/intercepts/reference.h"

#include <cmath>

#include "shared/numbers.h"
#include "shared/state.h"

namespace zel::test {

// sigma reads poids[0..2h-1], so with ten weights h can be at most 5.
ComptageReference CompteReference(int pas, int inter, bool alt, int pasCSD, const int poids[10], int h, int T) {
  ComptageReference r;
  r.NInter.redim(0, 8, 0, 179, 0.0);
  r.EcartInter.redim(0, 8, 0, 179, 0.0);
  r.HistoInter.redim(0, 8, 0, 179, 0, 128, 0);
  r.NbLignes.redim(0, 179, 0);
  Arr2<double> SI(0, 8, 0, 179, 0.0), S2I(0, 8, 0, 179, 0.0);

  Arr2<int> carte(0, Xmax - 1, 0, Ymax - 1, 0);
  // carte holds the phase index plus one for pixels whose colour matches a palette entry, and 0
  // otherwise; a later phase with the same colour overwrites an earlier one.
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x)
      for (int k = 0; k <= NomaxPhase; ++k)
        if (Image(x, y) == PalettePhases(k)) carte(x, y) = k + 1;

  const int L = int(Cadres(1, 0)), Tm = int(Cadres(1, 1)), W = int(Cadres(1, 2)), H = int(Cadres(1, 3));
  const int xa = L + 1, xb = L + W - 1, ya = Tm + 1, yb = Tm + H - 1;
  // The core region is the frame interior shrunk by h+1 on each side; only positions inside it are
  // counted, so the smoothing window sees profile data on both sides.
  const int cx0 = xa + h + 1, cx1 = xb - h - 1, cy0 = ya + h + 1, cy1 = yb - h - 1;
  const int len = int(CRound(std::sqrt(double((W - 2) * (W - 2) + (H - 2) * (H - 2))) + 200));
  Arr2<int> profils(0, len, 0, NbmaxPhases + 1, 0);
  // zero is a cleared copy that resets profils before each line.
  const Arr2<int> zero = profils;
  const double pi = 4 * std::atan(1.0);

  // Weighted count over the 2h positions p-h+1..p+h whose value equals ref; for the background
  // value 0 the score is mirrored to 2T − s, so a background run scores low.
  auto sigma = [&](int p, int ref, int i) {
    int s = 0;
    for (int k = 1; k <= 2 * h; ++k)
      if (profils(p + k - h, i) == ref) s += poids[k - 1];
    return ref == 0 ? 2 * T - s : s;
  };
  auto classe = [&](int corde) {
    if (alt) {
      for (int n = 1; n <= 128; ++n)
        if (corde <= ClassesCSD(n, 0)) return n;
      return 128;
    }
    // Uniform classes offset by half a step: with pasCSD 4, a chord of 10 gives (10−2)/4 = 2,
    // class 2; results are clamped to 0..128.
    int j = int(CRound((corde - pasCSD / 2.0) / pasCSD));
    return j < 0 ? 0 : j > 128 ? 128 : j;
  };
  auto comptageLigne = [&](int first, int last, int theta) {
    for (int i = 0; i <= NbmaxPhases; ++i) {
      double w = 0;
      int n = 1, start = 0;
      bool inside = false;
      // The first score samples the profile about half a window before first; later scores sample
      // half a window ahead of p.
      int ref = profils(int(CRound(first - (h + 1) / 2.0)), i);
      int S = sigma(first, ref, i);
      for (int p = first; p <= last; ++p) {
        ++n;
        const int P = S;
        ref = profils(int(CRound(p + h / 2.0)), i);
        S = sigma(p, ref, i);
        // An upward crossing of T opens an intercept and a downward one closes it; each crossing
        // adds inter, hence the halving at the end. A chord is histogrammed only if a start was
        // seen on this line.
        if (P < T && S >= T) {
          w += inter;
          inside = true;
          start = p;
        } else if (P >= T && S < T) {
          w += inter;
          if (inside) {
            const int j = classe(p - start);
            r.HistoInter(i, theta, j) += inter;
            r.CSDLmax = std::max(r.CSDLmax, j);
            inside = false;
          }
        }
      }
      // Only phase 0 increments NbLignes, so each line counts once whatever the number of phases.
      if (i == 0) r.NbLignes(theta) += inter;
      r.NInter(i, theta) += w;
      // n is one more than the number of scanned positions, so x is the crossing density along
      // this line.
      const double x = w / n;
      SI(i, theta) += x;
      S2I(i, theta) += x * x;
    }
  };

  for (int theta = 0; theta <= 179; theta += pas) {
    // Direction cosines rounded to thousandths; each position advances by (s, −c) from a start
    // taken relative to (xa, ya).
    const double c = CRound(1000 * std::cos(theta * pi / 180) + 0.5) / 1000;
    const double s = CRound(1000 * std::sin(theta * pi / 180) + 0.5) / 1000;
    const int B = theta >= 90 ? 1 : yb - ya;
    auto trace = [&](double x0, double y0) {
      profils = zero;
      int first = len, last = 0, fin = -1;
      for (int t = 0;; ++t) {
        const int px = xa + int(CRound(x0 + t * s)), py = ya + int(CRound(y0 - t * c));
        if (px < xa || px > xb || py < ya || py > yb) break;
        fin = t;
        const int k = carte(px, py) - 1;
        // A pixel of a known phase marks its column with 1, or with its object label plus one when
        // objects exist.
        if (k >= 0 && k <= NbmaxPhases + 1) profils(t, k) = niobj == 0 ? 1 : Carte(px, py) + 1;
        if (px >= cx0 && px <= cx1 && py >= cy0 && py <= cy1) {
          first = std::min(first, t);
          last = std::max(last, t);
        }
      }
      // Lines with fewer than three core positions are dropped; lines whose last position falls
      // outside h..len−h are only tallied in ignorees.
      if (last - first > 2) {
        if (fin >= h && fin <= len - h)
          comptageLigne(first, last, theta);
        else
          ++r.ignorees;
      }
    };
    int off = 0;
    // Starts along the x edge are spaced inter/|c| apart; when c is 0 the start is pushed to
    // 10000, so this loop does not run.
    double x0 = c == 0 ? 10000 : 1 + off / std::fabs(c);
    while (CRound(x0) >= 0 && CRound(x0) <= Xmax - 1) {
      trace(x0, B);
      off += inter;
      x0 = c == 0 ? 10000 : 1 + off / std::fabs(c);
    }
    // The y-edge starts begin one interline offset in, leaving out the start already traced at
    // offset 0; s of 0 again gives an out-of-range start.
    off = inter;
    auto y0de = [&] { return s == 0 ? (theta < 90 ? -10000.0 : 10000.0) : theta < 90 ? B - off / s : B + off / s; };
    double y0 = y0de();
    while (CRound(y0) >= 0 && CRound(y0) <= Ymax - 1) {
      trace(1, y0);
      off += inter;
      y0 = y0de();
    }
  }
  const double A = NpixCadre;
  for (int i = 0; i <= NomaxPhase; ++i)
    for (int theta = 0; theta <= 179; theta += pas) {
      // Halving turns crossing counts into intercept counts; S2I is divided by 4 because its terms
      // came from the unhalved w.
      r.NInter(i, theta) /= 2;
      const double N = r.NInter(i, theta), lam = r.NbLignes(theta);
      double V = S2I(i, theta) / 4 - N * SI(i, theta) / A + (N / A) * lam * (N / A);
      // A negative variance is clamped to 0, and angles with no lines get a deviation of 0.
      if (V < 0) V = 0;
      r.EcartInter(i, theta) = lam != 0 ? A * std::sqrt(V) / lam : 0;
    }
  return r;
}

// With demiFiltre, only pixels at least h+2 inside each frame edge count, and NpixCadre is their
// number; otherwise NpixCadre is the whole image Xmax·Ymax rather than the frame's pixel count.
PixelsReference ComptePixelsReference(bool demiFiltre, int h) {
  PixelsReference r;
  const int x0 = int(Cadres(2, 0)), y0 = int(Cadres(2, 1)), w = int(Cadres(2, 2)), hg = int(Cadres(2, 3));
  for (int y = y0 + 1; y <= y0 + hg - 1; ++y)
    for (int x = x0 + 1; x <= x0 + w - 1; ++x) {
      if (demiFiltre && !(x >= x0 + h + 2 && x <= x0 + w - h - 2 && y >= y0 + h + 2 && y <= y0 + hg - h - 2)) continue;
      for (int d = 0; d <= NomaxPhase; ++d)
        if (Image(x, y) == PalettePhases(d)) r.NpixPhase[d] += 1;
      r.NpixCadre += 1;
    }
  if (!demiFiltre) r.NpixCadre = double(Xmax) * Ymax;
  // Slot 8 receives the sum of phases 0..NbmaxPhases.
  for (int i = 0; i <= NbmaxPhases; ++i) r.NpixPhase[8] += r.NpixPhase[i];
  return r;
}

}  // namespace zel::test
