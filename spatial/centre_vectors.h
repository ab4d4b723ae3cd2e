#pragma once
// Centres and centre-to-centre vectors on plain data: the centre of each kept
// object, the vectors shorter than the radius that start at a centre of the
// analysis window, their sums and their accumulation for the picture, and
// the pair sums of the layering ellipse. Neighbours are found through a
// uniform grid of cells at least as wide as the radius; the candidates of a
// centre are taken in ascending order, so every count and sum equals the
// one of the loop over all pairs.
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/array.h"

namespace zel {

struct CentreFry {
  int32_t x = 0, y = 0;  // whole image pixels
  int32_t ligne = 0;     // row of the object table
};

// Centre of object row i: the rounded centroid, or with `boite` the centre
// of its oriented box (mean of the four corners, single precision).
CentreFry CentreObjet(int32_t i, bool boite);

// Centres of the objects 1..niobj, in table order, whose phase row names a
// phase slot whose box `phaseCochee` accepts. `avance` gets each row number.
std::vector<CentreFry> CollecteCentres(bool boite, const std::function<bool(int slot)>& phaseCochee,
                                       const std::function<void(int32_t i)>& avance = {});

// Cone kernel of mode 2: entries (-f·s..f·s)², round(max(0, 2·(f − √(x²+y²)))).
Arr2<int32_t> NoyauFry(int32_t f, int32_t s);

struct ParametresVecteurs {
  int16_t mode = 0;       // 0 points, 1 cells, 2 cones
  float r = 0, b = 0;     // radius and boundary margin
  int32_t c = 10;         // cell size of mode 1
  int32_t s = 1;          // display scale
  int32_t f = 3;          // cone radius of mode 2
  bool symetrie = false;  // each vector counted again, reversed
  int32_t W2 = 0, H2 = 0; // picture centre; ends drawn inside (−W2, W2) × (−H2, H2)
  int32_t xmax = 0, ymax = 0;
};

struct ResultatVecteurs {
  int32_t nFenetre = 0;  // centres of the analysis window
  int64_t m = 0;         // vectors counted (twice with the symmetry)
  double sommeL = 0;     // lengths of the counted vectors
  double sommeV = 0;     // nearest-neighbour distances of the window centres
  double sommeA = 0;     // their objects' areas (column 3)
  double sommeD = 0;     // their equivalent diameters (column 4)
  double nReel = 0;      // window centres as a real
  // Mode 1: vector ends per cell, (−nc..nc)².
  int32_t nc = 0;
  Arr2<int64_t> comptes;
  // Mode 2: K = (r + f)·s and the summed cones by picture offset, over the
  // offsets round(−K)..round(K − 1) that lie inside the picture's open box
  // (empty when there is none).
  float K = 0;
  Arr2<int64_t> grille;
};

// Every vector of the window centres. `marque` receives the picture offset
// of each end drawn (mode 0; its mirror follows with the symmetry);
// `avance` the number of each centre as it is visited.
ResultatVecteurs BoucleVecteurs(const std::vector<CentreFry>& centres, const ParametresVecteurs& p,
                                const std::function<void(int32_t px, int32_t py)>& marque = {},
                                const std::function<void(int32_t k)>& avance = {});

// Pair sums of the layering ellipse: over ordered pairs of distinct centres
// with r1 ≤ d ≤ r2, their number and the sums of dx², dx·dy, dy².
struct SommesPaires {
  int64_t n = 0;
  double sxx = 0, sxy = 0, syy = 0;
};
SommesPaires PairesDansAnneau(const std::vector<CentreFry>& centres, double r1, double r2);

}  // namespace zel
