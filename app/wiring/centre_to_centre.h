#pragma once
// Wiring of the centre-to-centre analysis to the main window: its button,
// the window-size menu, the unit list and the language pass.

namespace zel {

class frmZEL;

// Installs the handlers; the main window's load runs it after the other
// subsystems' wiring.
void BrancheCentreCentre(frmZEL& z);

// Start-up: the lists of the control window on their entry 0.
void ListesCentreCentreDemarrage();

}  // namespace zel
