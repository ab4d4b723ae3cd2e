#pragma once
// Wiring of the help, theory, page and printer commands of the main window,
// and of the help-archive tool behind the "Image" button's title "web".

namespace zel {

class frmZEL;

// Installs the handlers; the main window runs it after the other modules'
// wiring (it keeps the "Image" button's and the tab control's handlers).
void BrancheAideEtPage(frmZEL& z);

}  // namespace zel
