#pragma once
// Wiring of the population figures to the main window: its settings read
// before a figure and written back after it, the figure buttons, the rose
// options and the result-window size menu.

namespace zel {

class frmZEL;

// Installs the readers and the handlers; the main window's load runs it.
void BrancheFigures(frmZEL& z);

// Redraws the open direction figures after a rose option changed.
void RedessineFiguresDirections();

}  // namespace zel
