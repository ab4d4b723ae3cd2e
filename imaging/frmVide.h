#pragma once
#include "platform/forms.h"

namespace zel {

// An empty tool window that is never shown: its outer height is the height
// of a window frame (title bar and borders), added to an inner height when a
// window is sized to its contents.
class frmVide : public Form {
 public:
  frmVide();
};

// frmVide's height in twips.
double HauteurCadreFenetre();

}  // namespace zel
