#pragma once
// The picture of the fast (mode 1) and accurate (mode 2) filters on plain
// data: the accumulated vector ends become levels 0..254 (0 the densest),
// limited by the image mask, stored in the level array and written as
// colours straight into the rows of the picture.
#include <QImage>
#include <cstdint>
#include <functional>

#include "shared/array.h"

namespace zel {

enum : int { kMasqueAucun = 0, kMasqueRectangle = 1, kMasqueCercle = 2 };

struct PeintureFry {
  Arr2<int16_t>* niveaux = nullptr;  // (0..round(w), 0..round(h)), 255 = empty
  QImage* image = nullptr;           // the picture (32-bit rows), may be null
  const uint32_t* palette = nullptr; // 256 colours as 0xAARRGGBB
  float w = 0, h = 0;                // client size of the picture, pixels
  int32_t W2 = 0, H2 = 0;            // picture centre
  int masque = kMasqueAucun;
  int32_t xmax = 0, ymax = 0;        // image size, for the rectangle mask
  float r = 0, b = 0;                // radius (circle mask) and boundary margin
  std::function<void(int32_t)> avance;  // progress, once per row of each step
  std::function<void()> vide;           // "nothing to draw": no vector end inside
};

// Level of a pixel through the mask: limited to 253 inside a rectangle or
// circle, 255 (empty) outside, unchanged without a mask.
int16_t NiveauMasque(int16_t niveau, int32_t X, int32_t Y, const PeintureFry& p);

// Mode 1, smoothing: node (i, j) of the cell grid for i, j in 1−nc..nc−1,
// kernel 1 2 1 / 2 3 2 / 1 2 1 over the cell counts (counts outside the
// array are 0). max over the nodes, min over those with 4·√(i²+j²) < Dv
// (262144 when none, raised to 1 when below 1).
struct NoeudsFry {
  int32_t nc = 0;
  int32_t lo1 = 0, hi1 = -1, lo2 = 0, hi2 = -1;  // nodes held; the others are 0
  Arr2<int64_t> v;
  int64_t max = 0, min = 262144;
};
NoeudsFry LisseComptes(const Arr2<int64_t>& comptes, int32_t nc, double Dv);

// Mode 1, the rest: cells refined four times, interpolated, mapped to levels
// (all 254 when max ≤ min) and painted as blocks of c·s/4 picture pixels.
// The bar runs to 24·nc.
void PeintMode1(const NoeudsFry& noeuds, int32_t c, int32_t s, PeintureFry& p);

// Mode 2: levels 255·(max − v)/max of the summed cones over the offsets
// lo..hi of `grille`, painted at (x + W2, y + H2). The bar runs to 2·K + 1.
void PeintMode2(const Arr2<int64_t>& grille, float K, PeintureFry& p);

}  // namespace zel
