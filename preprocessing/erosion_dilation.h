#pragma once
// Erosion and dilation of phase A, and the opening and closing built from them.
#include <cstdint>

namespace zel {

// Kind of operation chosen in the menu: 0 erosion, 1 dilation, 2 opening, 3 closing.
extern int16_t TypeMorpho;

// n passes of erosion (op even) or dilation (op odd) of phase A. Odd passes
// use the 8 neighbours and even passes the 4 nearest, so two passes act as a
// 5 x 5 octagon. The outermost ring of the image becomes white and stays
// white; a dilation also whitens the pixels of other phases. Carte ends with
// -1 on phase A and -255 elsewhere. The view is redrawn after every pass.
void ErosionDilatationPasses(int16_t op, int n);

}  // namespace zel
