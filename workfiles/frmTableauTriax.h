#pragma once
// The export table: one row per export row, every cell editable by hand
// through a borderless text box moved over the current cell, before the
// seven-column table is copied.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"

namespace zel {

class frmTableauTriax : public Form {
 public:
  frmTableauTriax();
  void Form_Load() override;
  void Form_Resize() override;

  FlexGrid grdTableau;
  TextBox txtEdit;

  // The cell the editor was opened on.
  int ligneEditee = -1, colonneEditee = -1;
  // Set by the keypad's decimal key for the next character typed.
  bool touchePaveDecimal = false;
};

// Opens the editor over the grid's current cell; code 0 is a click, 1..31 a
// control character, any other code a character typed on the cell.
void MSFlexGridEdit(FlexGrid& grille, TextBox& edit, int code);
// A key pressed in the editor (key code and shift state).
void EditKeyCode(FlexGrid& grille, TextBox& edit, int code, int shift);

}  // namespace zel
