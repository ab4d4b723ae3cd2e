#pragma once
// The stacking of the mean-shape figure on plain data: the objects of the
// selected phases cut out of the object map and added into one count grid,
// and the percentage grid of the density image for the contours.
#include <cstdint>
#include <functional>

#include "fabric/options.h"
#include "shared/array.h"

namespace zel {

struct EmpilementFormes {
  Arr2<int32_t> G;       // (-maxW..2·maxW, -maxH..2·maxH) objects covering each square
  int32_t cmax = 0;      // largest count
  int32_t n = 0;         // objects stacked
  bool erreur = false;   // an object without a pixel of its number in the map
};

// Largest rounded box width and height (columns 12, 13) over the objects of
// the selected phases, whatever their number; `avance` is told each object.
void PlusGrandeBoite(const OptionsFigures& o, int& maxW, int& maxH, const std::function<void(int)>& avance = {});

// Stacks the objects of the population (kind 0 and 2 as they are, kind 1
// rescaled to the diameter of the mean/A row) with their centres on
// (maxW / 2, maxH / 2). Stops at the first object missing from the map.
EmpilementFormes EmpileFormes(OptionsFigures& o, int16_t kind, int maxW, int maxH,
                              const std::function<void(int)>& avance = {});

// Percentage of the densest square (1..100, 0 where nothing lies) at every
// pixel (0..round(cw), 0..round(ch)) of the surface, for squares of s
// pixels whose square (0, 0) is centred on (ox, oy). The grid holds the
// part that squares cover (its index ranges); the rest of the surface is 0.
Arr2<int32_t> GrillePourcentage(const EmpilementFormes& e, float s, float ox, float oy, float cw, float ch);

}  // namespace zel
