#pragma once
// Clearing every result of the analyses hides windows of every subsystem, so
// it lives with the work files; the editing commands call it through this
// hook, which the work files fill.
#include "shared/hooks.h"

namespace zel {

Hook<void()>& CrochetEffaceResultats();
inline void DemandeEffaceResultats() { CrochetEffaceResultats()(); }

}  // namespace zel
