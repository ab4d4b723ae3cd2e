#pragma once
// The dialog of the small-object and hole cleaning: kind and size.
#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmEffacer : public Form {
 public:
  frmEffacer();
  void Form_Load() override;

  Label lblTaille, Label1;
  TextBox txt;
  ControlArray<OptionButton> Option1;  // (0..2): holes, objects, both
  CommandButton cmdEffacer;

 private:
  std::array<std::unique_ptr<OptionButton>, 3> option1_;
};

// The cleaning with the dialog's size; mode 0 objects, 1 holes, 2 both.
// A size that is not a whole 32-bit number is refused with a message and
// nothing changes; returns whether the edit ran.
bool EffaceTrousObjets(int16_t& mode, int32_t masque);
// Texts of the dialog in the current language.
void LangueEffacer();
// The menu item: centres and shows the dialog, then resets the results.
// masque gives the main window's mask list index when OK is pressed.
void InstalleCommandeEffacer(Menu* mnuTrous, std::function<int32_t()> masque);

}  // namespace zel
