/*
 * Builds the fixed confirmation dialog that asks to turn the selected colour into white
 * background. OK runs FondBlanc and then unloads the dialog; Cancel only unloads it. The label
 * text is set in the current language at load.
 */
#include "preprocessing/frmFondBlanc.h"

#include "preprocessing/whole_image_steps.h"
#include "shared/lang.h"

namespace zel {

frmFondBlanc::frmFondBlanc() : Label1(this), OKButton(this, "OK"), CancelButton(this, "Annuler") {
  // A fixed dialog: no minimise or maximise box, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Fond blanc"));
  Move(0, 0, 6030, 2400);
  setFixedSize(size());
  Label1.Place(240, 240, 5400, 1080);
  // Wrapped so the long message fits the label's fixed box.
  Label1.setWordWrap(true);
  QFont f = Label1.font();
  f.setPointSizeF(12);
  Label1.setFont(f);
  OKButton.Place(1440, 1560, 1215, 375);
  CancelButton.Place(3240, 1560, 1215, 375);
  OKButton.Click = [this] {
    FondBlanc();
    Unload();
  };
  CancelButton.Click = [this] { Unload(); };
}

void frmFondBlanc::Form_Load() { LangueFondBlanc(); }

void LangueFondBlanc() {
  form<frmFondBlanc>().Label1.setCaption(
      Lang("La couleur du fond doit être en blanc, cliquer sur OK pour transformer la couleur sélectionnée en blanc",
           "The background color must be white, click on OK to set the current color to white"));
}

}  // namespace zel
