#pragma once
// Grey-level histogram of the working image and its two-bound threshold, on
// plain data; frmHisto.h shows them.
#include <cstdint>

#include "shared/array.h"

namespace zel {

// (0..256): counts of grey levels 0..255; entry 256 the largest of them.
extern Arr1<int32_t> HistoGris;

struct StatistiquesGris {
  double moyenne = 0;
  double ecartType = 0;
};

// Counts the grey levels of Image into HistoGris with the progress window and
// returns their mean and standard deviation. Needs an image.
StatistiquesGris ComptesNiveauxGris();

// Share of the pixels whose grey level lies between the two bounds (either
// order, both included), in single precision; 0 without an image.
float PartEntreBornes(int b1, int b2);

// Two-bound threshold: s >= 0 turns the pixels between the bounds (either
// order, both included) into phase A and the others white; s < 0 the reverse.
void SeuillageBande(int32_t s, int b1, int b2);

}  // namespace zel
