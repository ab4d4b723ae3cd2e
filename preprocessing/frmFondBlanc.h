#pragma once
// Confirmation before the picked colour is turned into white background.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmFondBlanc : public Form {
 public:
  frmFondBlanc();
  void Form_Load() override;

  Label Label1;
  CommandButton OKButton, CancelButton;
};

// Text of the dialog in the current language (at load only).
void LangueFondBlanc();

}  // namespace zel
