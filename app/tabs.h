#pragma once
// The routine that follows the main window's tab control: the counting
// frames on the intercept tab, the modal fractions on the phase tab, the
// overlays and the pointer of the image view, the help page of the tab.
#include <functional>

namespace zel {

class frmZEL;

// Windows of other subsystems that the routine drives; each may stay empty
// until its owner installs it.
struct LiensOnglets {
  std::function<void()> cacheCentreCentre;          // frmFryStat hidden
  std::function<void()> aideSuitOnglet;             // frmAide visible: its page follows the tab (mnuMenu.Click)
};
LiensOnglets& LiensOngletsPrincipaux();

// Runs on every mouse move over the tab strip. The
// counting frames and the modal fractions are recomputed only when what they
// read has changed since the routine last ran them on the same tab.
void SuitOnglet(frmZEL& f);

// Gives the tab control its handlers (the main window's construction runs it).
void BrancheOnglets(frmZEL& f);

}  // namespace zel
