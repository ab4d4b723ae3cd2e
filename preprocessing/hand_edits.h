#pragma once
// Hand edits of the image: the brush stamped along a segment (pen, eraser and
// the lines drawn on the displayed copy), the region of one colour under the
// mouse (counted, or repainted by the bucket) and the recolouring of the
// regions a dragged rectangle touches, with the offer of a new phase.
#include <cstdint>
#include <functional>
#include <vector>

#include "shared/flood.h"

namespace zel {

// The five brushes: brush b covers offset entries 0..PinceauN[b] of
// PinceauDx/PinceauDy (1, 4, 9, 15 and 21 pixels, each containing the smaller).
extern const int PinceauDx[21];
extern const int PinceauDy[21];
extern const int PinceauN[5];

// Stamp centres from (x0, y0) towards (x1, y1): one per unit step along the
// segment, the first at the start, each rounded (halves to even); the end
// itself is left to the next segment. A zero-length segment gives its point.
void PasSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                const std::function<void(int32_t u, int32_t v)>& stamp);
// The pixels of brush b (clamped to 0..4) at (u, v) that lie in the image.
void PixelsPinceau(int b, int32_t u, int32_t v, const std::function<void(int32_t x, int32_t y)>& pixel);

// Pen (mode 1, the picked colour) or eraser (any other mode, white) from
// (xprec, yprec) to (x, y) with the brush of the pen-width list, into Image
// and Bitmap_image and onto the image view; then (xprec, yprec) := (x, y)
// and the lamps show orange.
void DessineTrait(int32_t x, int32_t y, int16_t mode);
// A segment of the given colour into Bitmap_image only, with the brush of
// the figure line-width list; the caller redisplays.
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
