#pragma once
// Colour codes of the object measures: the orientation wheel (or grey ramp),
// the classes of a shape measure with their 256-step legend, and the colour of
// one legend step.
#include <cstdint>

#include "shared/array.h"
#include "shared/types.h"

namespace zel {

// Class limits, four groups of ten: group k holds 10k, 1, 1.5, 2, 3, 4, 6, 8,
// 12, 22 at positions 10k..10k + 9 (0..39).
extern Arr1<double> ClassesCouleur;
void InitialiseClassesCouleur();

// Colour of an orientation in whole degrees: the cyclic wheel over 0..180, or
// the grey ramp when `gris` (the grey-orientation box) is ticked. A negative
// angle is reported in a warning box and gives black; above 180 gives white.
Pixel24 CouleurAngle(int16_t a, bool gris);

// Colour of a shape measure by the classes of group k; `position` receives the
// value's place on the 256-step legend, and keeps its value when v lies at or
// above the last limit.
Pixel24 CouleurIntensite(double v, int16_t k, int16_t& position);

// Colour of legend step `level` (0..255; above is white).
Pixel24 CouleurNiveau(int16_t level);

}  // namespace zel
