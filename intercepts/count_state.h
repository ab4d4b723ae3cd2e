#pragma once
// State of the intercept method that belongs to it alone: the counting filter,
// the chord-class width, the line spacing and the per-line sums of the last
// count. The result tables themselves are in shared/state.h.
#include <cstdint>

#include "shared/array.h"

namespace zel {

extern Arr1<int16_t> PoidsFiltre;  // (0..9) weights; 0..2*DemiFiltre-1 are used
extern int16_t DemiFiltre;         // half width h: 3, 4 or 5
extern int16_t SeuilFiltre;        // crossing threshold: sum of the first h weights
extern int16_t PasCSD;             // width of the regular chord classes, pixels
extern int16_t Interligne;         // spacing of the scan lines of the last count, 1..10
extern Arr2<double> SInter;        // (0..8, 0..179) sum over the lines of the crossing density
extern Arr2<double> S2Inter;       // (0..8, 0..179) sum of its squares

}  // namespace zel
