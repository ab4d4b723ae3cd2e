#pragma once
// Marker symbols drawn on a surface and mirrored into the live vector list.
#include <cstdint>

namespace zel {

class Surface;

// Marker kinds. The figures put a white-filled circle at the end of a line.
constexpr int kSymboleCroix = 0;
constexpr int kSymboleCarre = 1;
constexpr int kSymboleTriangle = 2;
constexpr int kSymboleCercle = 3;
constexpr int kSymboleLosange = 4;
constexpr int kSymbolePoint = 5;

// Draws marker `kind` centred on (x, y) in the surface's scale units, half-size
// `size`, outline in `colour` at 1.5 × `width`, filled with `fill` (the dot is
// filled with `colour`), then the centre point in `colour` at `width`; records
// it in the live list. Outlines are recorded as figures whose last entry
// repeats the first point, so the replay closes them; the cross as two paths.
// The surface's fill style, fill colour, fore colour and draw width are
// restored. A kind outside 0..5 draws and records nothing.
void DessineSymbole(double kind, Surface& surface, double x, double y, double size, int32_t colour, int32_t fill,
                    float width);

}  // namespace zel
