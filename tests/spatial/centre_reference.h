#pragma once
// The centre-to-centre computation as written, over every pair of centres,
// to check the faster loop against; and random centres to run both on.
#include <random>

#include "centre_fixtures.h"
#include "spatial/centre_vectors.h"

namespace zel::test {

// The loop over all ordered pairs, accumulating every vector as written:
// cones of the whole kernel box, cells over the whole grid, every mark.
struct Reference {
  int32_t nFenetre = 0;
  int64_t m = 0;
  double sommeL = 0, sommeV = 0, sommeA = 0, sommeD = 0;
  int32_t nc = 0;
  Arr2<int64_t> comptes, grille;
  std::vector<std::pair<int32_t, int32_t>> marques;
};

inline Reference boucleToutesPaires(const std::vector<CentreFry>& c, const ParametresVecteurs& p) {
  Reference ref;
  const float r = p.r;
  ref.nc = arrondi(double(r) / p.c + 1);
  ref.comptes.redim(-ref.nc, ref.nc, -ref.nc, ref.nc, 0);
  const int32_t bord = arrondi((r + p.f) * float(p.s) + 10);
  ref.grille.redim(-bord, bord, -bord, bord, 0);
  const Arr2<int32_t> noyau = NoyauFry(p.f, p.s);
  const int32_t fs = p.f * p.s;
  for (size_t i = 0; i < c.size(); ++i) {
    double nn = r;
    if (!(p.b <= c[i].x && c[i].x < p.xmax - p.b && p.b <= c[i].y && c[i].y < p.ymax - p.b)) continue;
    ++ref.nFenetre;
    for (size_t j = 0; j < c.size(); ++j) {
      if (j == i) continue;
      const int32_t dx = c[j].x - c[i].x, dy = c[j].y - c[i].y;
      const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
      if (!(float(d) < r)) continue;
      if (d < nn) nn = d;
      ref.sommeL += d;
      ++ref.m;
      if (p.symetrie) {
        ref.sommeL += d;
        ++ref.m;
      }
      const int32_t px = arrondi(double(p.s) * dx), py = arrondi(double(p.s) * dy);
      if (!(-p.W2 < px && px < p.W2 && -p.H2 < py && py < p.H2)) continue;
      if (p.mode == 2) {
        for (int32_t y = -fs; y <= fs; ++y)
          for (int32_t x = -fs; x <= fs; ++x) {
            ref.grille(px + x, py + y) += noyau(x, y);
            if (p.symetrie) ref.grille(x - px, y - py) += noyau(x, y);
          }
      } else if (p.mode == 1) {
        const int32_t cx = arrondi(double(dx) / p.c), cy = arrondi(double(dy) / p.c);
        ++ref.comptes(cx, cy);
        if (p.symetrie) ++ref.comptes(-cx, -cy);
      } else {
        ref.marques.push_back({px, py});
        if (p.symetrie) ref.marques.push_back({-px, -py});
      }
    }
    ref.sommeV += nn;
    ref.sommeA += TabObjets(c[i].ligne, 3);
    ref.sommeD += TabObjets(c[i].ligne, 4);
  }
  return ref;
}

// Random centres in a 400 × 300 image, a few of them coincident.
inline std::vector<CentreFry> centresAuHasard(int n) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> ux(0, 399), uy(0, 299);
  std::uniform_real_distribution<double> aire(5, 400);
  std::vector<ObjetCentre> objets;
  for (int k = 0; k < n; ++k) objets.push_back({double(ux(gen)), double(uy(gen)), aire(gen)});
  for (int k = 0; k < 10; ++k) objets[size_t(5 * k + 1)] = objets[size_t(5 * k)];
  metsObjetsCentres(objets);
  std::vector<CentreFry> c;
  for (int i = 1; i <= niobj; ++i) c.push_back(CentreObjet(i, false));
  return c;
}

}  // namespace zel::test
