#pragma once
// The small dialog asking for the number of erosion or dilation passes; its
// OK button runs the operation chosen in the menu (TypeMorpho).
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmPassages : public Form {
 public:
  frmPassages();
  void Form_Load() override;

  Label LabelPassages;
  TextBox TextPassage;
  CommandButton Command1;
};

// Erosion (op even) or dilation (op odd) with the pass count typed in the
// dialog. A count that is not a whole 16-bit number is refused with a
// message and nothing runs; returns whether the operation ran.
bool ErosionDilatation(int16_t op);
// Texts of the dialog in the current language.
void LanguePassages();
// The Morpho Math menu: each item stores its kind, shows the dialog and resets the results.
void InstalleCommandesMorpho(Menu* mnuErosion, Menu* mnuDilatation, Menu* mnuOuverture, Menu* mnuFermeture);

}  // namespace zel
