#pragma once
// The object-table window: the whole object table in a grid (header, the two
// mean rows, one row per object with its number cell in its phase colour) and
// the two buttons that copy it to the clipboard.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"

namespace zel {

class frmZEL;

class frmTableau : public Form {
 public:
  frmTableau();
  void Form_Load() override;
  void Form_Resize() override;

  FlexGrid grdTableau;
  CommandButton Command1;  // copy in pixels
  CommandButton Command2;  // copy converted; captioned with the unit
};

// Fills and shows the window (nothing when there is no object).
void AfficheTableauObjets();
// The table on the clipboard, in pixels or converted to the main window's unit.
void CopieTableauObjets();
void CopieTableauConverti();
// Captions of the window in the current language.
void LangueTableau();
// Wires the main window's "Tab" button.
void InstalleTableau(frmZEL& f);

}  // namespace zel
