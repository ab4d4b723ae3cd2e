/*
 * Turns the object table into whole-pixel centres, and those centres into vectors to their close
 * neighbours that are summed for the statistics and accumulated for the picture. CollecteCentres
 * reads niobj, TabObjets and TabPhases and keeps the objects of the checked phases. BoucleVecteurs
 * and PairesDansAnneau then build a GrilleVoisinsFry over that vector and ask it for the
 * candidates around each centre. The grid keeps a reference to the centre vector, so the vector
 * must stay alive and unchanged while the grid is in use; both callers build the grid locally for
 * one pass.
 */
#include "spatial/centre_vectors.h"

#include <algorithm>
#include <cmath>

#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {

// Centres sorted by square cells of side `cote`; each cell keeps its
// centres in ascending index. A cell at least as wide as the search radius
// puts every neighbour within the 3 × 3 cells around a centre's own.
class GrilleVoisinsFry {
 public:
  // A counting sort into cells: debut_[k]..debut_[k+1] is the slice of indices_ that belongs to
  // cell k. Example: a radius of 7.5 gives a side of 8, but 100 centres over a 400 × 400 box ask
  // for ceil(√(160000/400)) = 20, so the side is 20 and the grid is 20 × 20 cells.
  GrilleVoisinsFry(const std::vector<CentreFry>& c, double rayon) : c_(c) {
    if (c.empty()) return;
    int64_t x1 = c[0].x, y1 = c[0].y;
    x0_ = x1;
    y0_ = y1;
    for (const CentreFry& p : c) {
      x0_ = std::min<int64_t>(x0_, p.x);
      y0_ = std::min<int64_t>(y0_, p.y);
      x1 = std::max<int64_t>(x1, p.x);
      y1 = std::max<int64_t>(y1, p.y);
    }
    const double etendue = double(x1 - x0_ + 1) * double(y1 - y0_ + 1);
    // Wider than the radius, and not so fine that empty cells outnumber the centres.
    double cote = std::isfinite(rayon) && rayon > 0 ? std::floor(rayon) + 1 : 1;
    cote = std::max(cote, std::ceil(std::sqrt(etendue / (4.0 * double(c.size())))));
    // When the side is capped at the box's wider span, one cell holds every centre, so the 3 × 3
    // search still finds every neighbour.
    cote = std::min(cote, double(std::max(x1 - x0_, y1 - y0_) + 1));
    cote_ = std::max<int64_t>(1, int64_t(cote));
    nx_ = (x1 - x0_) / cote_ + 1;
    ny_ = (y1 - y0_) / cote_ + 1;
    debut_.assign(size_t(nx_ * ny_ + 1), 0);
    // Each count goes one slot ahead, so the prefix sums below turn the counts into start offsets.
    for (const CentreFry& p : c) ++debut_[size_t(cellule(p.x, p.y)) + 1];
    for (size_t k = 1; k < debut_.size(); ++k) debut_[k] += debut_[k - 1];
    indices_.resize(c.size());
    std::vector<int32_t> place(debut_.begin(), debut_.end() - 1);
    // Filling in ascending j keeps the indices of each cell ascending; place[cell] is the next
    // free slot of that cell.
    for (size_t j = 0; j < c.size(); ++j) indices_[size_t(place[size_t(cellule(c[j].x, c[j].y))]++)] = int32_t(j);
  }

  // fn(j) for every centre of the 3 × 3 cells around (x, y).
  template <class F>
  void voisins(int32_t x, int32_t y, F&& fn) const {
    if (c_.empty()) return;
    // Both callers query from centres inside the box, so cx and cy are never negative; the clamps
    // stop at the grid's edges. Cells are visited row by row, so fn gets the indices in cell
    // order, not in overall ascending order.
    const int64_t cx = (x - x0_) / cote_, cy = (y - y0_) / cote_;
    for (int64_t gy = std::max<int64_t>(0, cy - 1); gy <= std::min<int64_t>(ny_ - 1, cy + 1); ++gy)
      for (int64_t gx = std::max<int64_t>(0, cx - 1); gx <= std::min<int64_t>(nx_ - 1, cx + 1); ++gx) {
        const size_t k = size_t(gy * nx_ + gx);
        for (int32_t q = debut_[k]; q < debut_[k + 1]; ++q) fn(indices_[size_t(q)]);
      }
  }

 private:
  int64_t cellule(int32_t x, int32_t y) const { return ((y - y0_) / cote_) * nx_ + (x - x0_) / cote_; }
  const std::vector<CentreFry>& c_;
  int64_t x0_ = 0, y0_ = 0, cote_ = 1, nx_ = 0, ny_ = 0;
  std::vector<int32_t> debut_, indices_;
};

struct VecteurFry {
  int32_t j, dx, dy;
  double d;
};

}  // namespace

// Rounds columns 1 and 2 to get the centre. With boite, the rounded centroid is moved by a along θ
// + 90° and by b along θ + 180°. θ is in degrees from column 5, and a and b are the means of
// columns 18–19 and 20–21. All of this is done in float before the final rounding.
CentreFry CentreObjet(int32_t i, bool boite) {
  CentreFry c;
  c.ligne = i;
  c.x = arrondi(TabObjets(i, 1));
  c.y = arrondi(TabObjets(i, 2));
  if (!boite) return c;
  const double theta = TabObjets(i, 5);
  const float ux = float(std::cos(rad(theta + 90))), uy = float(std::sin(rad(theta + 90)));
  const float vx = float(std::cos(rad(theta + 180))), vy = float(std::sin(rad(theta + 180)));
  const float a = 0.5f * float(TabObjets(i, 18) + TabObjets(i, 19));
  const float b = 0.5f * float(TabObjets(i, 20) + TabObjets(i, 21));
  const float x = float(c.x) + a * ux + b * vx;
  const float y = float(c.y) + a * uy + b * vy;
  c.x = arrondi(x);
  c.y = arrondi(y);
  return c;
}

std::vector<CentreFry> CollecteCentres(bool boite, const std::function<bool(int slot)>& phaseCochee,
                                       const std::function<void(int32_t i)>& avance) {
  std::vector<CentreFry> centres;
  for (int32_t i = 1; i <= niobj; ++i) {
    if (avance) avance(i);
    // A phase row outside the table or naming no slot keeps no object.
    const double p = CRound(TabObjets(i, 23));
    // The test is written as a negated range, so a NaN phase value fails it as well.
    if (!(p >= 0 && p <= 8)) continue;
    const int slot = TabPhases(int(p), 1);
    // An empty phaseCochee keeps no object.
    if (slot < 0 || slot > 7 || !phaseCochee || !phaseCochee(slot)) continue;
    centres.push_back(CentreObjet(i, boite));
  }
  return centres;
}

// The kernel spans ±f·s, but an entry is non-zero only where the distance is below f. Example f =
// 3, s = 2: 13 × 13 entries; (1, 0) gives 4, (2, 2) gives round(0.34) = 0, and (3, 0) gives 0.
Arr2<int32_t> NoyauFry(int32_t f, int32_t s) {
  const int32_t n = f * s;
  Arr2<int32_t> k(-n, n, -n, n, 0);
  for (int32_t y = -n; y <= n; ++y)
    for (int32_t x = -n; x <= n; ++x)
      k(x, y) = arrondi(std::max(0.0, 2.0 * (f - std::sqrt(double(x) * x + double(y) * y))));
  return k;
}

ResultatVecteurs BoucleVecteurs(const std::vector<CentreFry>& centres, const ParametresVecteurs& p,
                                const std::function<void(int32_t px, int32_t py)>& marque,
                                const std::function<void(int32_t k)>& avance) {
  ResultatVecteurs res;
  const float r = p.r;
  const double b = p.b;
  // Mode 1: cells of c pixels; mode 2: the ends, counted by picture offset
  // inside the open box, are spread by the cone once the loop is done.
  if (p.mode == 1) {
    // Example r = 50, c = 10: nc = 6, so the cells run −6..6 on each axis.
    res.nc = arrondi(double(r) / p.c + 1);
    res.comptes.redim(-res.nc, res.nc, -res.nc, res.nc, 0);
  }
  Arr2<int64_t> bouts;
  // These are the offsets of the open box (−W2, W2) × (−H2, H2), the same box as the drawing test
  // below.
  if (p.mode == 2 && p.W2 > 0 && p.H2 > 0) bouts.redim(1 - p.W2, p.W2 - 1, 1 - p.H2, p.H2 - 1, 0);

  const GrilleVoisinsFry grille(centres, double(r));
  std::vector<VecteurFry> acceptes;
  std::vector<uint64_t> ordre;
  const bool sym = p.symetrie;
  // No distance at or above r + 1 can pass the test: its square is ruled out
  // in whole numbers, before any square root.
  const double rayonLarge = std::floor(double(r)) + 1;
  // Example r = 7.5: horsDe = 64, so d² = 64 (d = 8) is dropped without a root, while d² = 57 (d ≈
  // 7.55) reaches the float test and fails there. With r ≤ 0, horsDe is 0 and every pair is
  // dropped.
  const int64_t horsDe = r > 0 ? int64_t(rayonLarge * rayonLarge) : 0;
  for (size_t i = 0; i < centres.size(); ++i) {
    if (avance) avance(int32_t(i) + 1);
    const CentreFry& ci = centres[i];
    // A window centre with no neighbour under r adds r itself to sommeV.
    double nn = r;
    // Only centres at least b from every edge start vectors; their neighbours may lie anywhere.
    // Example xmax = 1000, b = 20: x runs from 20 to 979.
    if (!(b <= ci.x && ci.x < p.xmax - b && b <= ci.y && ci.y < p.ymax - b)) continue;
    ++res.nFenetre;
    acceptes.clear();
    ordre.clear();
    grille.voisins(ci.x, ci.y, [&](int32_t j) {
      if (size_t(j) == i) return;
      const int32_t dx = centres[size_t(j)].x - ci.x, dy = centres[size_t(j)].y - ci.y;
      const int64_t d2 = int64_t(dx) * dx + int64_t(dy) * dy;
      if (d2 >= horsDe) return;
      const double d = std::sqrt(double(d2));
      // The distance is compared in single precision against the float radius.
      if (!(float(d) < r)) return;
      // The key holds the neighbour index in the upper 32 bits and the slot in acceptes in the
      // lower 32, so sorting orders the candidates by index.
      ordre.push_back(uint64_t(j) << 32 | uint64_t(acceptes.size()));
      acceptes.push_back({j, dx, dy, d});
    });
    // The other centres in ascending order, as the loop over all pairs
    // meets them: the sums come out the same to the last bit.
    std::sort(ordre.begin(), ordre.end());
    for (const uint64_t cle : ordre) {
      const VecteurFry& v = acceptes[size_t(cle & 0xFFFFFFFFu)];
      if (v.d < nn) nn = v.d;
      res.sommeL += v.d;
      ++res.m;
      if (sym) {
        res.sommeL += v.d;
        ++res.m;
      }
      // The length, the count and the nearest neighbour are already taken here; the picture box
      // below only limits what is drawn or binned.
      const int32_t px = p.s * v.dx, py = p.s * v.dy;
      if (!(-p.W2 < px && px < p.W2 && -p.H2 < py && py < p.H2)) continue;
      if (p.mode == 1) {
        // Mode 1 bins the unscaled vector by rounding dx/c and dy/c; ends beyond ±nc are not
        // counted.
        const int32_t cx = arrondi(double(v.dx) / p.c), cy = arrondi(double(v.dy) / p.c);
        auto compte = [&res](int32_t x, int32_t y) {
          if (x >= -res.nc && x <= res.nc && y >= -res.nc && y <= res.nc) ++res.comptes(x, y);
        };
        compte(cx, cy);
        if (sym) compte(-cx, -cy);
      } else if (p.mode == 2) {
        ++bouts(px, py);
        if (sym) ++bouts(-px, -py);
      } else if (marque) {
        marque(px, py);
        if (sym) marque(-px, -py);
      }
    }
    res.sommeV += nn;
    res.sommeA += TabObjets(ci.ligne, 3);
    res.sommeD += TabObjets(ci.ligne, 4);
    res.nReel += 1;
  }

  // Mode 2 spreads each end count over the non-zero kernel entries, clipped to the kept offsets.
  // Example r = 20, f = 3, s = 2: K = 46, so the offsets run −46..45, and they are cut to −39..39
  // when W2 = 40.
  if (p.mode == 2) {
    res.K = (r + float(p.f)) * float(p.s);
    const int32_t x0 = std::max(arrondi(-res.K), 1 - p.W2), x1 = std::min(arrondi(res.K - 1), p.W2 - 1);
    const int32_t y0 = std::max(arrondi(-res.K), 1 - p.H2), y1 = std::min(arrondi(res.K - 1), p.H2 - 1);
    if (x0 <= x1 && y0 <= y1 && !bouts.empty()) {
      res.grille.redim(x0, x1, y0, y1, 0);
      const Arr2<int32_t> noyau = NoyauFry(p.f, p.s);
      struct Terme {
        int32_t x, y, v;
      };
      std::vector<Terme> termes;
      // Only the non-zero kernel entries are kept, in row order.
      for (int32_t y = noyau.lo2(); y <= noyau.hi2(); ++y)
        for (int32_t x = noyau.lo1(); x <= noyau.hi1(); ++x)
          if (noyau(x, y) != 0) termes.push_back({x, y, noyau(x, y)});
      for (int32_t ey = bouts.lo2(); ey <= bouts.hi2(); ++ey) {
        const int64_t* ligne = bouts.row(ey);
        for (int32_t ex = bouts.lo1(); ex <= bouts.hi1(); ++ex) {
          const int64_t k = ligne[ex - bouts.lo1()];
          if (k == 0) continue;
          for (const Terme& t : termes) {
            const int32_t gx = ex + t.x, gy = ey + t.y;
            if (gx >= x0 && gx <= x1 && gy >= y0 && gy <= y1) res.grille(gx, gy) += k * t.v;
          }
        }
      }
    }
  }
  return res;
}

// Both bounds are inclusive, and each unordered pair is met from both of its ends, so n and the
// sums count every pair twice. Example r1 = 5, r2 = 10 with centres (0, 0) and (6, 8): d = 10
// passes, giving n = 2, sxx = 72, sxy = 96 and syy = 128.
SommesPaires PairesDansAnneau(const std::vector<CentreFry>& centres, double r1, double r2) {
  SommesPaires s;
  // A reversed ring, a negative r2 or a NaN bound returns the zero sums.
  if (!(r2 >= r1) || !(r2 >= 0)) return s;
  // Cells wider than r2 keep every ring partner inside the 3 × 3 block.
  const GrilleVoisinsFry grille(centres, r2);
  for (size_t i = 0; i < centres.size(); ++i) {
    const CentreFry& ci = centres[i];
    grille.voisins(ci.x, ci.y, [&](int32_t j) {
      if (size_t(j) == i) return;
      const double dx = double(centres[size_t(j)].x) - ci.x, dy = double(centres[size_t(j)].y) - ci.y;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (r1 <= d && d <= r2) {
        ++s.n;
        s.sxx += dx * dx;
        s.sxy += dx * dy;
        s.syy += dy * dy;
      }
    });
  }
  return s;
}

}  // namespace zel
