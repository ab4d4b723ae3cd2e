#pragma once
// Density contours of the mean shape: the outline of the region at or above
// each of the 100 percentage levels, kept as filled polygons painted lowest
// level first, and recorded in the live vector list.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "shared/array.h"

namespace zel {

class Surface;

struct PointContour {
  float x, y;
  bool operator==(const PointContour&) const = default;
};

// One kept outline: its level (0 once merged into another), its pen and
// fill colour and its points in surface units.
struct ChaineContour {
  int32_t niveau = 0;
  int32_t couleur = 0;
  std::deque<PointContour> points;
};

// Colours of the density indexes 0 (densest) .. 255.
using CouleursDensite = std::array<int32_t, 256>;

// Traces the outlines of every level 1..100 of the percentage grid P
// (indexed by surface pixel over its own ranges; a cell outside them reads 0)
// over the grid rectangle
// (x1 / s, y1 / s) - (x2 / s, y2 / s), in creation order. P serves as scratch
// and holds its values again at the end. `niveau` is told each level.
std::vector<ChaineContour> TraceContours(Arr2<int32_t>& P, double x1, double y1, double x2, double y2,
                                         const CouleursDensite& Col, double s,
                                         const std::function<void(int)>& niveau = {});
// Joins outline pieces of the same level and colour whose ends lie within
// 4·s of each other on both axes; a merged piece keeps level 0. The pieces
// come in creation order, those of one level together.
void JointContours(std::vector<ChaineContour>& chaines, double s);

// The whole routine: traces and joins, clears the target, paints the live
// chains in creation order and records each as a filled polygon. Progress
// goes to the second progress window. f is not used.
void ContoursDensite(Surface& cible, double x1, double y1, double x2, double y2, Arr2<int32_t>& P,
                     const CouleursDensite& Col, float f, double s);

}  // namespace zel
