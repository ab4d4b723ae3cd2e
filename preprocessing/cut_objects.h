#pragma once
// Removal of the phase-A objects cut by the edge of the picture.
#include <cstdint>

namespace zel {

// Erases every phase-A object 4-connected to the one-pixel border (through
// phase-A or mask pixels); with a mask (masque = mask list index 1..8, slot
// masque - 1) the border-connected area and what touches it become mask.
// The border becomes white (mask colour with a mask), other phases white,
// and areas not reached keep their own colour. Carte is not touched.
void RechercheObjetsCoupes(int32_t masque);

}  // namespace zel
