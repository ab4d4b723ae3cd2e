#pragma once
// Main-window commands that belong to no analysis: the copy of the image
// view and the copy-with-caption option.

namespace zel {

class frmZEL;

void BrancheCommandesFenetre(frmZEL& z);

// "Copier l'image": the view as shown, at its zoom, after a confirmation.
void CopieImageVue();

}  // namespace zel
