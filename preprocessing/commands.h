#pragma once
// The main window's pre-processing commands: each runs its image routine and
// then resets every result. The window hands its menu items over once loaded.
#include "platform/controls.h"

namespace zel {

struct CommandesPretraitement {
  Menu* mnuInversion = nullptr;
  Menu *mnuCGris = nullptr, *mnuCRouge = nullptr, *mnuCVert = nullptr, *mnuCBleu = nullptr;
  Menu *mnuCJaune = nullptr, *mnuCCyan = nullptr, *mnuCMagenta = nullptr;
  Menu *mnuIndiceR = nullptr, *mnuIndiceV = nullptr, *mnuIndiceB = nullptr;
  Menu *mnuIndiceJ = nullptr, *mnuIndiceC = nullptr, *mnuIndiceM = nullptr;
  Menu *mnuSeuilGris = nullptr, *mnuSeuilNB = nullptr;
  Menu *mnuSeuilR = nullptr, *mnuSeuilV = nullptr, *mnuSeuilB = nullptr;
  Menu *mnuDensité3 = nullptr, *mnuDensité5 = nullptr;
  CommandButton* cmdFondBlanc = nullptr;  // shows the white-background dialog; no reset
};

// Installs the Click handlers of the items given (null items are skipped).
void InstalleCommandesPretraitement(const CommandesPretraitement& c);

// The histogram command: histogram, then the window shown when there is an
// image; the reset follows in every case.
void CommandeHistogramme();

}  // namespace zel
