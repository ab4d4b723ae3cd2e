#include "spatial/centre_image.h"

#include <algorithm>
#include <cmath>

#include "shared/numbers.h"

namespace zel {

namespace {

// A level from a real value: below 0 gives 0, above 254 gives 254.
int16_t niveauBorne(double v) {
  if (v < 0) return 0;
  if (v > 254) return 254;
  return int16_t(CRound(v));
}

// Stores the pixel's value and writes its colour; pixels outside the
// picture are skipped.
void peintPixelFry(int32_t X, int32_t Y, int16_t niveau, PeintureFry& p) {
  if (X < 0 || Y < 0 || X >= p.w || Y >= p.h) return;
  const int16_t v = NiveauMasque(niveau, X, Y, p);
  Arr2<int16_t>& n = *p.niveaux;
  if (X <= n.hi1() && Y <= n.hi2()) n(X, Y) = v;
  if (p.image && X < p.image->width() && Y < p.image->height())
    reinterpret_cast<uint32_t*>(p.image->scanLine(Y))[X] = p.palette[v];
}

}  // namespace

int16_t NiveauMasque(int16_t niveau, int32_t X, int32_t Y, const PeintureFry& p) {
  const double hw = double(p.w) / 2, hh = double(p.h) / 2;
  bool dedans = true;
  if (p.masque == kMasqueRectangle) {
    const double ax = p.xmax / 2.0 - double(p.b), ay = p.ymax / 2.0 - double(p.b);
    dedans = hw - ax <= X && X < hw + ax && hh - ay <= Y && Y < hh + ay;
  } else if (p.masque == kMasqueCercle) {
    const double dx = X - hw, dy = Y - hh, r = p.r;
    dedans = dx * dx + dy * dy <= r * r;
  } else {
    return niveau;
  }
  return dedans ? std::min<int16_t>(niveau, 253) : int16_t(255);
}

NoeudsFry LisseComptes(const Arr2<int64_t>& comptes, int32_t nc, double Dv) {
  NoeudsFry n;
  n.nc = nc;
  auto C = [&comptes](int32_t i, int32_t j) -> int64_t {
    if (i < comptes.lo1() || i > comptes.hi1() || j < comptes.lo2() || j > comptes.hi2()) return 0;
    return comptes(i, j);
  };
  // Nodes next to a held count; beyond them every node is 0.
  n.lo1 = std::max(1 - nc, comptes.lo1() - 1);
  n.hi1 = std::min(nc - 1, comptes.hi1() + 1);
  n.lo2 = std::max(1 - nc, comptes.lo2() - 1);
  n.hi2 = std::min(nc - 1, comptes.hi2() + 1);
  if (comptes.empty()) n.hi1 = n.lo1 - 1, n.hi2 = n.lo2 - 1;
  n.v.redim(n.lo1, n.hi1, n.lo2, n.hi2, 0);
  for (int32_t j = n.lo2; j <= n.hi2; ++j)
    for (int32_t i = n.lo1; i <= n.hi1; ++i) {
      const int64_t v = 3 * C(i, j) + 2 * (C(i - 1, j) + C(i + 1, j) + C(i, j - 1) + C(i, j + 1)) + C(i - 1, j - 1) +
                        C(i + 1, j - 1) + C(i - 1, j + 1) + C(i + 1, j + 1);
      n.v(i, j) = v;
      if (v > n.max) n.max = v;
      if (v < n.min && 4 * std::sqrt(double(i) * i + double(j) * j) < Dv) n.min = v;
    }
  // The nearest node not held (it holds 0) lies on an axis.
  for (int32_t k : {n.lo1 - 1, n.hi1 + 1})
    if (k >= 1 - nc && k <= nc - 1 && 4.0 * std::abs(k) < Dv) n.min = std::min<int64_t>(n.min, 0);
  for (int32_t k : {n.lo2 - 1, n.hi2 + 1})
    if (k >= 1 - nc && k <= nc - 1 && 4.0 * std::abs(k) < Dv) n.min = std::min<int64_t>(n.min, 0);
  if (n.min < 1) n.min = 1;
  return n;
}

void PeintMode1(const NoeudsFry& noeuds, int32_t c, int32_t s, PeintureFry& p) {
  const int32_t nc = noeuds.nc, bord = 4 * nc;
  int32_t etape = 0;
  auto avance = [&p, &etape] {
    if (p.avance) p.avance(++etape);
  };
  // The refined grid around the held nodes; every point beyond is 0 and
  // its block lies outside the picture.
  const int32_t gx0 = std::max(-bord, 4 * (noeuds.lo1 - 2)), gx1 = std::min(bord, 4 * (noeuds.hi1 + 2));
  const int32_t gy0 = std::max(-bord, 4 * (noeuds.lo2 - 2)), gy1 = std::min(bord, 4 * (noeuds.hi2 + 2));
  Arr2<int64_t> G(gx0, gx1, gy0, gy1, 0);
  auto dansGrille = [bord](int32_t x, int32_t y) { return x >= -bord && x <= bord && y >= -bord && y <= bord; };
  auto g = [&G](int32_t x, int32_t y) -> int64_t {
    if (x < G.lo1() || x > G.hi1() || y < G.lo2() || y > G.hi2()) return 0;
    return G(x, y);
  };
  for (int32_t j = noeuds.lo2; j <= noeuds.hi2; ++j)
    for (int32_t i = noeuds.lo1; i <= noeuds.hi1; ++i) G(4 * i, 4 * j) = noeuds.v(i, j);

  // M2: inside the cells, each corner weighted by the squared distance to
  // the opposite corner; points on a cell edge wait for M3.
  for (int32_t Y0 = gy0; Y0 <= gy1 - 4; Y0 += 4) {
    avance();
    for (int32_t X0 = gx0; X0 <= gx1 - 4; X0 += 4) {
      const double g00 = double(G(X0, Y0)), g10 = double(G(X0 + 4, Y0)), g01 = double(G(X0, Y0 + 4)),
                   g11 = double(G(X0 + 4, Y0 + 4));
      for (int32_t q = 0; q <= 3; ++q)
        for (int32_t pp = 0; pp <= 3; ++pp) {
          if (pp != 0 && q != 0) {
            const double w00 = (4 - pp) * (4 - pp) + (4 - q) * (4 - q), w10 = pp * pp + (4 - q) * (4 - q),
                         w01 = (4 - pp) * (4 - pp) + q * q, w11 = pp * pp + q * q;
            G(X0 + pp, Y0 + q) = niveauBorne((w00 * g00 + w10 * g10 + w01 * g01 + w11 * g11) / (w00 + w10 + w01 + w11));
          } else if (pp != 0 || q != 0) {
            G(X0 + pp, Y0 + q) = -1;
          }
        }
    }
  }
  // M3: edge points, the mean of their two neighbours across the edge.
  auto moyenne = [&](std::initializer_list<std::pair<int32_t, int32_t>> voisins) {
    double somme = 0;
    int n = 0;
    for (auto [x, y] : voisins)
      if (dansGrille(x, y)) {
        somme += double(g(x, y));
        ++n;
      }
    return n > 0 ? niveauBorne(somme / n) : int16_t(0);
  };
  for (int32_t Y0 = gy0; Y0 <= gy1 - 4; Y0 += 4) {
    avance();
    for (int32_t X0 = gx0; X0 <= gx1 - 4; X0 += 4)
      for (int32_t k = 1; k <= 3; ++k) {
        G(X0 + k, Y0) = moyenne({{X0 + k, Y0 - 1}, {X0 + k, Y0 + 1}});
        G(X0, Y0 + k) = moyenne({{X0 - 1, Y0 + k}, {X0 + 1, Y0 + k}});
      }
  }
  // M4: nodes, the mean of their diagonal neighbours.
  for (int32_t Y0 = gy0; Y0 <= gy1 - 4; Y0 += 4) {
    avance();
    for (int32_t X0 = gx0; X0 <= gx1 - 4; X0 += 4)
      G(X0, Y0) = moyenne({{X0 - 1, Y0 - 1}, {X0 + 1, Y0 - 1}, {X0 - 1, Y0 + 1}, {X0 + 1, Y0 + 1}});
  }
  // M5: no vector end inside the picture.
  int64_t max = noeuds.max;
  const int64_t min = noeuds.min;
  if (max == 0) {
    if (p.vide) p.vide();
    max = 1;
  }
  // M6: levels, every point a block of picture pixels; the later point wins.
  // With max ≤ min, or no node near enough to the origin, no level is
  // defined: every point takes the palest level.
  const bool degenere = max <= min || min == 262144;
  const double cs = double(c), sc = double(s);
  for (int32_t y = gy0; y <= gy1; ++y) {
    avance();
    const int32_t Ya = arrondi((cs * y / 4 - cs / 8) * sc + p.H2), Yb = arrondi((cs * y / 4 + cs / 8) * sc + p.H2);
    if (Yb < 0 || Ya >= p.h) continue;
    for (int32_t x = gx0; x <= gx1; ++x) {
      const int32_t Xa = arrondi((cs * x / 4 - cs / 8) * sc + p.W2), Xb = arrondi((cs * x / 4 + cs / 8) * sc + p.W2);
      if (Xb < 0 || Xa >= p.w) continue;
      const int16_t niveau =
          degenere ? int16_t(254) : niveauBorne(255.0 * double(max - G(x, y) - min) / double(max - min));
      for (int32_t Y = Ya; Y <= Yb; ++Y)
        for (int32_t X = Xa; X <= Xb; ++X) peintPixelFry(X, Y, niveau, p);
    }
  }
}

void PeintMode2(const Arr2<int64_t>& grille, float K, PeintureFry& p) {
  const int32_t a = arrondi(-K), z = arrondi(K - 1);
  auto dedans = [&p](int32_t x, int32_t y) { return -p.W2 < x && x < p.W2 && -p.H2 < y && y < p.H2; };
  auto valeur = [&grille](int32_t x, int32_t y) -> int64_t {
    if (x < grille.lo1() || x > grille.hi1() || y < grille.lo2() || y > grille.hi2()) return 0;
    return grille(x, y);
  };
  // A1, A2: the largest value; none gives "empty" and the palest level.
  int64_t max = 0;
  for (int32_t y = a; y <= z; ++y) {
    if (p.avance) p.avance(y + arrondi(K));
    for (int32_t x = a; x <= z; ++x)
      if (dedans(x, y)) max = std::max(max, valeur(x, y));
  }
  if (max == 0) {
    if (p.vide) p.vide();
    max = 1;
  }
  // A3.
  Arr2<int16_t>& n = *p.niveaux;
  for (int32_t y = a; y <= z; ++y) {
    if (p.avance) p.avance(y + arrondi(K));
    for (int32_t x = a; x <= z; ++x) {
      if (!dedans(x, y)) continue;
      const int16_t niveau = niveauBorne(255.0 * double(max - valeur(x, y)) / double(max));
      const int32_t X = x + p.W2, Y = y + p.H2;
      if (X >= p.w || Y >= p.h) {
        if (X >= 0 && Y >= 0 && X <= n.hi1() && Y <= n.hi2()) n(X, Y) = 255;
        continue;
      }
      peintPixelFry(X, Y, niveau, p);
    }
  }
}

}  // namespace zel
