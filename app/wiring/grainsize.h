#pragma once
// The grain-size distribution in the rest of the program: the main window's
// grain-size buttons, its corrections, unit and class-step lists, the
// intercept method's view of the table window and the start-up set-up.

namespace zel {

class frmZEL;

// Installs the handlers and links; the main window's construction runs it.
void BrancheGranulometrie(frmZEL& z);
// Start-up: the table window loaded with its lists, shown and hidden once.
void DemarrageTabCSD();

}  // namespace zel
