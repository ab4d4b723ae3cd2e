#pragma once

namespace zel {

// Invalidates every analysis result after an image change (the pixel arrays
// and ObjetsOK are left as they are).
void EffaceResultats();

}  // namespace zel
