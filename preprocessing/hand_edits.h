#pragma once
// Hand edits of the image: the brush stamped along a segment (pen, eraser and
// the lines drawn on the displayed copy), the region of one colour under the
// mouse (counted, or repainted by the bucket) and the recolouring of the
// regions a dragged rectangle touches, with the offer of a new phase.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "shared/flood.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

// The five brushes: brush b covers offset entries 0..PinceauN[b] of
// PinceauDx/PinceauDy (1, 4, 9, 15 and 21 pixels, each containing the smaller).
extern const int PinceauDx[21];
extern const int PinceauDy[21];
extern const int PinceauN[5];

// Stamp centres from (x0, y0) towards (x1, y1): one per unit step along the
// segment, the first at the start, each rounded (halves to even); the end
// itself is left to the next segment. A zero-length segment gives its point.
template <class Stamp>
void PasSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Stamp&& stamp) {
  // Ends that touch (a zero-length segment too): the first step reaches the
  // end at once, so the start is the only centre.
  if (std::abs(int64_t(x1) - x0) <= 1 && std::abs(int64_t(y1) - y0) <= 1) {
    stamp(x0, y0);
    return;
  }
  const double dx = double(x1) - x0, dy = double(y1) - y0;
  const double L = std::sqrt(dx * dx + dy * dy);
  int32_t u = x0, v = y0;
  double w = 0;
  for (;;) {
    stamp(u, v);
    w += 1;
    if (!(w < L)) break;
    u = int32_t(CRound(x0 + w * dx / L));
    v = int32_t(CRound(y0 + w * dy / L));
    if (u == x1 && v == y1) break;
  }
}
// The pixels of brush b (clamped to 0..4) at (u, v) that lie in the image.
template <class Pixel>
void PixelsPinceau(int b, int32_t u, int32_t v, Pixel&& pixel) {
  b = std::clamp(b, 0, 4);
  for (int k = 0; k <= PinceauN[b]; ++k) {
    const int32_t x = u + PinceauDx[k], y = v + PinceauDy[k];
    if (x >= 0 && x < Xmax && y >= 0 && y < Ymax) pixel(x, y);
  }
}

// Pen (mode 1, the picked colour) or eraser (any other mode, white) from
// (xprec, yprec) to (x, y) with the brush of the pen-width list, into Image
// and Bitmap_image and onto the image view; then (xprec, yprec) := (x, y)
// and the lamps show orange.
void DessineTrait(int32_t x, int32_t y, int16_t mode);
// Segments into Bitmap_image only, with the brush of the figure line-width
// list, taken once for all the segments of a drawing; the caller redisplays.
class PinceauFigures {
 public:
  PinceauFigures();
  // The brush at (u, v).
  void tampon(int32_t u, int32_t v, Pixel24 c) const {
    PixelsPinceau(brosse_, u, v, [&](int32_t px, int32_t py) { Bitmap_image(px, py) = c; });
  }
  void ligne(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Pixel24 c) const {
    PasSegment(x1, y1, x2, y2, [&](int32_t u, int32_t v) { tampon(u, v, c); });
  }

 private:
  int brosse_;
};

// The segments of one figure in one colour, in order: a centre the brush has
// just covered is not stamped again (in one colour, a second stamp changes
// nothing), which spares most stamps of the small curves.
class TraitFigures {
 public:
  TraitFigures(const PinceauFigures& p, Pixel24 c) : p_(p), c_(c) {}
  void ligne(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    PasSegment(x1, y1, x2, y2, [this](int32_t u, int32_t v) { centre(u, v); });
  }

 private:
  void centre(int32_t u, int32_t v) {
    if (u == u_ && v == v_) return;
    u_ = u;
    v_ = v;
    p_.tampon(u, v, c_);
  }

  const PinceauFigures& p_;
  Pixel24 c_;
  int64_t u_ = INT64_MIN, v_ = INT64_MIN;  // the last centre stamped: none yet
};

// One segment of the given colour into Bitmap_image, with the brush of the
// figure line-width list; the caller redisplays.
void DessineLigne(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int red, int green, int blue);

// The 4-connected region of Image(x, y)'s colour, in taking order; empty for
// a white pixel or a point outside the image. Image is not touched (a
// separate visited map marks the taken pixels). Valid until the next call.
const std::vector<PointFlood>& RegionCouleur(int32_t x, int32_t y);

// Counts the region under (x, y) and shows "n pixels" in frmMessage.
void SelectionObjet(int32_t x, int32_t y);
// Bucket: repaints the region under (x, y) with the paint colour (tool
// "Peindre") or white, marks it background in Carte and lights orange.
// Mode 1 also draws it on the view and copies Image into Bitmap_image.
void PeindreObjet(int32_t x, int32_t y, int16_t mode);
// Recolours (paint tool) or erases every region that the rectangle CadreSel
// touches and offers a colour that no phase has as a new phase.
void SelectionPhase();

}  // namespace zel
