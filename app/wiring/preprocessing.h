#pragma once
// Connects the pre-processing to the main window: the phase palette, the
// colour tools and the pre-processing menu items.

namespace zel {

class frmZEL;

// Called once by the main window while it builds its handlers.
void BranchePretraitement(frmZEL& f);

}  // namespace zel
