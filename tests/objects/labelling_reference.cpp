/*
 * Counts and measures every object of the phase image in one plain pass over the shared state.
 * run() rebuilds the map Carte from the image colours (phaseMap); label() then scans the interior
 * in row order, grows each object with a flood fill (grow) and measures it at once (measure).
 * Per-object rows, colours and moment totals stay in the class's members until labelling ends.
 * They are copied into TabObjets only then, because the table may first have to be resized to the
 * capacity reached. Boundary pixels are then given to phases, the two mean rows are written and
 * the modal fractions computed.
 */
#include "labelling_reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "objects/colour_codes.h"
#include "objects/modal.h"
#include "shared/flood.h"
#include "shared/numbers.h"
#include "shared/rnd.h"
#include "shared/state.h"

namespace zel::test {

namespace {

// Running totals over kept objects: the plain second moments, the same moments divided by each
// object's area, and the total area. meanRows uses them for the two mean rows.
struct Sums {
  double Mxx = 0, Mxy = 0, Myy = 0, MxxS = 0, MxyS = 0, MyyS = 0, s = 0;
};

// Sums of one object, relative to its first pixel (x0, y0).
struct Seed {
  // k is the phase index, the negated map code the object was grown from.
  int32_t x0, y0, k;
  double s;
  int32_t xmin, xmax, ymin, ymax;
  double sdx, sdy, sdx2, sdxdy, sdy2;
};

class Reference {
 public:
  // Holds a reference to the options, so opt must outlive the object; ComptageReference keeps it
  // only for the duration of run().
  explicit Reference(const OptionsComptage& opt) : opt_(opt) {}

  void run() {
    // Rows run from 1 to niobjmax + 2, so that the two mean rows n + 1 and n + 2 fit after the
    // last object; there are 26 columns, 0 to 25.
    TabCouleurs.redim(1, niobjmax + 2);
    TabObjets.redim(1, niobjmax + 2, 0, 25, 0.0);
    ObjetsOK = false;
    if (opt_.preparePhases) opt_.preparePhases();
    // A negative NomaxPhase means no phase is defined: the count ends with no objects and the
    // tables stay freshly sized.
    if (NomaxPhase < 0) {
      niobj = 0;
      return;
    }
    // The map is Xpad columns wide. It is reallocated and filled with kCarteFond only when its
    // bounds differ; otherwise phaseMap overwrites every cell it needs.
    if (Carte.lo1() != 0 || Carte.hi1() != Xpad - 1 || Carte.lo2() != 0 || Carte.hi2() != Ymax - 1)
      Carte.redim(0, Xpad - 1, 0, Ymax - 1, kCarteFond);
    phaseMap();
    label();
    // label() may raise capacity_ by kNiobjmaxStep steps past niobjmax. The tables are resized
    // before the object rows are copied in, so the copy lands in tables large enough for niobj + 2
    // rows.
    if (capacity_ != niobjmax) {
      niobjmax = capacity_;
      TabCouleurs.redim(1, niobjmax + 2);
      TabObjets.redim(1, niobjmax + 2, 0, 25, 0.0);
      TabPalette.redim(1, niobjmax + 2, 0);
    }
    for (int32_t i = 1; i <= niobj; ++i) {
      for (int c = 0; c < 26; ++c) TabObjets(i, c) = rows_[size_t(i - 1)][size_t(c)];
      TabCouleurs(i) = colours_[size_t(i - 1)];
    }
    if (niobj == 0) {
      ObjetsOK = false;
      return;
    }
    // ObjetsOK must be true before FractionModale, which does nothing without a valid table.
    // meanRows divides by niobj, which the early return above keeps above zero.
    boundaries();
    meanRows();
    ObjetsOK = true;
    FractionModale(opt_.fraction);
    objsurvol = 1;
  }

 private:
  // Returns the first palette entry matching the colour, among at most eight (indices 0 to 7), or
  // -1 for any other colour.
  int phaseOf(const Pixel24& c) const {
    for (int k = 0; k <= std::min(NbmaxPhases, 7); ++k)
      if (c == PalettePhases(k)) return k;
    return -1;
  }

  void phaseMap() {
    // Columns 3 to 5 of TabPhases (area, object count, boundary pixels) are rebuilt on each count.
    for (int k = 0; k <= 8; ++k)
      for (int c = 3; c <= 5; ++c) TabPhases(k, c) = 0;
    // The mask is counted only when masking is on and its phase index lies in 0..8; otherwise mask
    // is -1 and nothing is counted.
    const int mask = (opt_.masque && NomaxPhase >= 0 && NomaxPhase <= 8) ? NomaxPhase : -1;
    int64_t nMask = 0;
    for (int32_t y = 0; y < Ymax; ++y)
      for (int32_t x = 0; x < Xmax; ++x) {
        // The one-pixel frame is forced to white and background. This lets measure and boundaries
        // read the neighbours of any interior pixel without leaving the map.
        if (x < 1 || x > Xmax - 2 || y < 1 || y > Ymax - 2) {
          Image(x, y) = kWhite;
          Carte(x, y) = kCarteFond;
          continue;
        }
        const int k = phaseOf(Image(x, y));
        // Phase k is stored as -k, so phase 0 maps to 0 and every phase code is zero or below;
        // other colours become kCarteFond.
        Carte(x, y) = k >= 0 ? -k : kCarteFond;
        if (mask >= 0 && Image(x, y) == PalettePhases(mask)) ++nMask;
      }
    if (mask >= 0) TabPhases(mask, 3) = int32_t(std::min<int64_t>(nMask, INT32_MAX));
  }

  void label() {
    sums_ = Sums{};
    niobj = 0;
    nobjsel = 0;
    capacity_ = niobjmax;
    for (int32_t y = 1; y <= Ymax - 2; ++y)
      for (int32_t x = 1; x <= Xmax - 2; ++x) {
        const int32_t code = Carte(x, y);
        // Positive codes are skipped; this includes pixels already given an object number.
        if (code > 0) continue;
        // The capacity grows in kNiobjmaxStep steps whenever the next number would exceed it, so
        // niobj never passes capacity_.
        if (niobj >= capacity_) capacity_ += kNiobjmaxStep;
        ++niobj;
        Carte(x, y) = niobj;
        // The seed is counted in the initial values (s = 1, bounds at x and y, zero offsets) and
        // already carries the number n.
        Seed g{x, y, -code, 1.0, x, x, y, y, 0, 0, 0, 0, 0};
        grow(g, niobj, code);
        // Objects of 16 pixels or fewer are rejected: 16 pixels go, 17 stay. Their pixels are
        // marked kCarteRejete and the number is given back, so the next kept object reuses it.
        if (g.s <= 16) {
          for (const PointFlood& q : flood_.Pris()) Carte(q.x, q.y) = kCarteRejete;
          --niobj;
          continue;
        }
        measure(g, niobj);
      }
  }

  // Floods the 4-connected region whose map code equals code. Each accepted pixel updates g and is
  // renumbered n at once, so it no longer matches the predicate and is never counted twice.
  void grow(Seed& g, int32_t n, int32_t code) {
    flood_.Remplit(
        g.x0, g.y0, Xmax, Ymax, [&](int x, int y) { return Carte(x, y) == code; },
        [&](int x, int y) {
          g.s += 1;
          if (x < g.xmin) g.xmin = x;
          else if (x > g.xmax) g.xmax = x;
          if (y < g.ymin) g.ymin = y;
          else if (y > g.ymax) g.ymax = y;
          // Offsets from the seed keep the sums small. measure then subtracts mean squares of
          // small numbers, which loses less precision than absolute coordinates would.
          const double dx = x - g.x0, dy = y - g.y0;
          g.sdx += dx;
          g.sdy += dy;
          g.sdx2 += dx * dx;
          g.sdxdy += dx * dy;
          g.sdy2 += dy * dy;
          Carte(x, y) = n;
        });
  }

  void measure(const Seed& g, int32_t n) {
    const double pi = 4 * std::atan(1.0);
    const double s = g.s;
    const double mx = g.sdx / s, my = g.sdy / s;
    const double cx = g.x0 + mx, cy = g.y0 + my;
    // Equivalent circle diameter: s = 100 gives 2 * sqrt(100 / pi) ≈ 11.28.
    const double d = 2 * std::sqrt(s / pi);
    const double Mxx = g.sdx2 / s - mx * mx;
    const double Mxy = g.sdxdy / s - mx * my;
    const double Myy = g.sdy2 / s - my * my;
    double alpha, a, b, r, e;
    Pixel24 colour;
    // Equal variances and no covariance give an isotropic tensor with no orientation. The object
    // gets the equal-area circle, a random angle between 91 and 271 degrees (one RndNext draw) and
    // grey.
    if (Mxx - Myy == 0 && Mxy == 0) {
      a = b = std::sqrt(s / pi);
      r = 1;
      e = 0;
      alpha = 90 + 1 + 180 * double(RndNext());
      colour = Pixel24{128, 128, 128};
    } else {
      const AxesEllipse ax = AxesTenseur(Mxx, Mxy, Myy);
      alpha = ax.alpha;
      a = ax.a;
      b = ax.b;
      r = a / b;
      // Percentage by which the ellipse area pi * a * b exceeds the pixel area.
      e = (pi * a * b / s - 1) * 100;
      colour = CouleurAngle(int16_t(CRound(alpha + 0.5)), opt_.grisOrientation);
    }
    // Every pixel of the object in row order.
    const double beta = (alpha + 90) * pi / 180;
    const double cb = std::cos(beta), sb = std::sin(beta);
    // The extents start at 0, which is allowed because the centroid lies inside the spread of the
    // pixels. This is also why else-if is enough for the min/max updates.
    double pmax = 0, pmin = 0, qmax = 0, qmin = 0, perimeter = 0;
    for (int32_t y = g.ymin; y <= g.ymax; ++y)
      for (int32_t x = g.xmin; x <= g.xmax; ++x) {
        if (Carte(x, y) != n) continue;
        const double p = (x - cx) * cb + (y - cy) * sb;
        const double q = -(x - cx) * sb + (y - cy) * cb;
        if (p > pmax) pmax = p;
        else if (p < pmin) pmin = p;
        if (q > qmax) qmax = q;
        else if (q < qmin) qmin = q;
        // m counts the 4-neighbours outside the object. An edge pixel (m = 1) or a tip (m = 3)
        // adds 1, a diagonal corner (m = 2) adds sqrt(2), and interior or isolated pixels add
        // nothing.
        const int m = (Carte(x, y - 1) != n) + (Carte(x - 1, y) != n) + (Carte(x + 1, y) != n) + (Carte(x, y + 1) != n);
        if (m == 1 || m == 3) perimeter += 1;
        else if (m == 2) perimeter += std::sqrt(2.0);
      }
    // Half a pixel is added on each side to cover pixel extents. For example, p from -3 to 4 gives
    // c18 = 4.5, c19 = -3.5 and a' = 8.
    const double c18 = pmax + 0.5, c19 = pmin - 0.5, c20 = qmax + 0.5, c21 = qmin - 0.5;
    const double ap = c18 - c19, bp = c20 - c21;
    std::array<double, 26> L{};
    L[0] = n;
    L[1] = cx;
    L[2] = cy;
    L[3] = s;
    L[4] = d;
    L[5] = alpha;
    L[6] = r;
    L[7] = a;
    L[8] = b;
    L[9] = e;
    // The frame is one pixel wider than the object: xmin = 5 and xmax = 9 give a left edge of 4
    // and a width of 6.
    L[10] = g.xmin - 1;
    L[11] = g.ymin - 1;
    L[12] = g.xmax - g.xmin + 2;
    L[13] = g.ymax - g.ymin + 2;
    L[14] = alpha * pi / 180;
    L[15] = Mxx;
    L[16] = Mxy;
    L[17] = Myy;
    L[18] = c18;
    L[19] = c19;
    L[20] = c20;
    L[21] = c21;
    L[22] = bp > 0 ? ap / bp : 1;
    L[23] = g.k;
    L[24] = (ap * bp / s - 1) * 100;
    L[25] = CRoundN(perimeter, 1);
    // The phase's area and object count grow only for kept objects, in object order.
    TabPhases(g.k, 3) += int32_t(s);
    TabPhases(g.k, 4) += 1;
    sums_.Mxx += Mxx;
    sums_.Mxy += Mxy;
    sums_.Myy += Myy;
    sums_.MxxS += Mxx / s;
    sums_.MxyS += Mxy / s;
    sums_.MyyS += Myy / s;
    sums_.s += s;
    // Objects arrive numbered 1, 2, …, so resizing to n appends one slot, or reuses the slot of a
    // rejected number.
    rows_.resize(size_t(n));
    colours_.resize(size_t(n));
    rows_[size_t(n - 1)] = L;
    colours_[size_t(n - 1)] = colour;
  }

  // Background pixels next to phase pixels (by colour) go to the most
  // represented phase of their eight neighbours, ties to the lower row.
  void boundaries() {
    // At most eight phases are considered; with none, the background is left untouched.
    const int nPhases = std::clamp(NbmaxPhases + 1, 0, 8);
    if (nPhases == 0) return;
    for (int32_t y = 1; y <= Ymax - 2; ++y)
      for (int32_t x = 1; x <= Xmax - 2; ++x) {
        // Only interior background cells are candidates. Neighbours are read from the image
        // colours, not the map, so cells already reassigned in this pass do not affect later ones.
        if (Carte(x, y) != kCarteFond) continue;
        int counts[8] = {};
        bool any = false;
        for (int j = y - 1; j <= y + 1; ++j)
          for (int i = x - 1; i <= x + 1; ++i) {
            if (i == x && j == y) continue;
            const int k = phaseOf(Image(i, j));
            if (k >= 0) {
              ++counts[k];
              any = true;
            }
          }
        if (!any) continue;
        int win = 0;
        // The strict comparison keeps the lowest index among ties: three neighbours each of phases
        // 1 and 2 give phase 1, stored as -2.
        for (int k = 1; k < nPhases; ++k)
          if (counts[k] > counts[win]) win = k;
        // The stored code is -(win + 1), unlike the -k of phaseMap. Column 5 of the phase row
        // counts these boundary pixels.
        Carte(x, y) = -(win + 1);
        TabPhases(win, 5) += 1;
      }
  }

  void meanRows() {
    const double pi = 4 * std::atan(1.0);
    const int32_t n = niobj;
    const double sMean = sums_.s / n;
    const double dMean = 2 * std::sqrt(sMean / pi);
    // Row n + 2 uses the area-divided moment sums with a unit isotropic axis. Row n + 1 uses the
    // mean moments and half the mean diameter, and is the only one that writes the deviation. This
    // order also fixes the order of any random draws.
    meanRow(n + 2, sMean, dMean, sums_.MxxS, sums_.MxyS, sums_.MyyS, 1, false);
    meanRow(n + 1, sMean, dMean, sums_.Mxx / n, sums_.Mxy / n, sums_.Myy / n, dMean / 2, true);
  }

  // Writes columns 3 to 9 and 14 to 17 of row i; the other columns keep what the table held.
  void meanRow(int32_t i, double sMean, double dMean, double xx, double xy, double yy, double aIso, bool deviation) {
    const double pi = 4 * std::atan(1.0);
    double alpha, a, b, e = 0;
    if (xx - yy == 0 && xy == 0) {
      a = b = aIso;
      alpha = 90 + 1 + 180 * double(RndNext());
    } else {
      const AxesEllipse ax = AxesTenseur(xx, xy, yy);
      alpha = ax.alpha;
      a = ax.a;
      b = ax.b;
      e = (pi * a * b / sMean - 1) * 100;
    }
    TabObjets(i, 3) = sMean;
    TabObjets(i, 4) = dMean;
    TabObjets(i, 5) = alpha;
    TabObjets(i, 6) = a / b;
    TabObjets(i, 7) = a;
    TabObjets(i, 8) = b;
    if (deviation) TabObjets(i, 9) = e;
    TabObjets(i, 14) = alpha * pi / 180;
    TabObjets(i, 15) = xx;
    TabObjets(i, 16) = xy;
    TabObjets(i, 17) = yy;
  }

  const OptionsComptage& opt_;
  Inondation flood_;
  Sums sums_;
  int32_t capacity_ = 0;
  std::vector<std::array<double, 26>> rows_;
  std::vector<Pixel24> colours_;
};

}  // namespace

// Each call runs on a fresh object, so no totals or rows carry over from an earlier count.
void ComptageReference(const OptionsComptage& opt) { Reference(opt).run(); }

}  // namespace zel::test
