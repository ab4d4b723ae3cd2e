#pragma once
// Removal of small phase-A objects and filling of small holes.
#include <cstdint>

namespace zel {

// mode 0: objects of at most t pixels become background; 1: background
// regions of at most t pixels become phase A; 2: objects, then holes. Regions
// are 4-connected and are judged only when one of their pixels has a left or
// right neighbour of the other class. With a mask (masque = mask list index
// 1..8) the mask pixels keep their colour; other phases become white.
// Carte ends with the class codes 0 (phase A), 255 (background), 32 (mask).
void EffaceTrousObjetsTaille(int16_t mode, int32_t t, int32_t masque);

}  // namespace zel
