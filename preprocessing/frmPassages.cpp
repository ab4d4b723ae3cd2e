/*
 * Builds the fixed dialog that asks for a pass count and runs the morphology chosen in the menu.
 * Each menu item stores its kind in TypeMorpho, shows the dialog and resets the results. OK then
 * runs an erosion or a dilation, or both in turn: erosion first for an opening, dilation first for
 * a closing.
 */
#include "preprocessing/frmPassages.h"

#include <optional>

#include "platform/dialogs.h"
#include "preprocessing/erosion_dilation.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "preprocessing/results_reset.h"

namespace zel {

frmPassages::frmPassages() : LabelPassages(this), TextPassage(this, "1"), Command1(this, "OK") {
  // A fixed dialog: no minimise or maximise box, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Erosion-dilatation"));
  Move(0, 0, 3270, 1650);
  setFixedSize(size());
  LabelPassages.Place(120, 180, 1800, 300);
  TextPassage.Place(2040, 150, 900, 315);
  Command1.Place(960, 720, 1215, 375);
  Command1.Click = [this] {
    switch (TypeMorpho) {
      case 0:
        if (!ErosionDilatation(0)) return;
        break;
      case 1:
        if (!ErosionDilatation(1)) return;
        break;
      case 2:
        // The dilation of the opening runs only once the erosion has accepted the count; it reads
        // the same text, so it gets the same count.
        if (!ErosionDilatation(0)) return;
        ErosionDilatation(1);
        break;
      case 3:
        if (!ErosionDilatation(1)) return;
        ErosionDilatation(0);
        break;
      default:
        break;
    }
    // Reached only when the first operation ran: a refused count returns early and keeps the
    // dialog open for a correction.
    Hide();
  };
}

void frmPassages::Form_Load() { LanguePassages(); }

namespace {
// The typed pass count rounded halves to even, when it is a 16-bit number.
std::optional<int16_t> NombrePassages(const QString& texte) {
  if (!IsNumeric(texte)) return std::nullopt;
  const double v = Val(texte);
  // Values outside the 16-bit range, and NaN through the negated test, are refused before CInt can
  // fail.
  if (!(v >= -32768.5 && v <= 32767.5)) return std::nullopt;
  try {
    return CInt(v);
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

bool ErosionDilatation(int16_t op) {
  const std::optional<int16_t> n = NombrePassages(form<frmPassages>().TextPassage.Text());
  if (!n) {
    MsgBox(Lang("Le nombre de passages doit être un nombre entier", "The pass number must be a whole number"),
           vbExclamation);
    return false;
  }
  ErosionDilatationPasses(op, *n);
  return true;
}

void LanguePassages() {
  frmPassages& f = form<frmPassages>();
  f.setCaption(Lang("Erosion-dilatation", "Erosion-dilation"));
  f.LabelPassages.setCaption(Lang("Nombre de passages", "Pass number"));
}

void InstalleCommandesMorpho(Menu* mnuErosion, Menu* mnuDilatation, Menu* mnuOuverture, Menu* mnuFermeture) {
  Menu* items[] = {mnuErosion, mnuDilatation, mnuOuverture, mnuFermeture};
  // k is captured by value, so each item stores its own kind.
  for (int16_t k = 0; k < 4; ++k) {
    if (!items[k]) continue;
    items[k]->Click = [k] {
      TypeMorpho = k;
      form<frmPassages>().Show();
      DemandeEffaceResultats();
    };
  }
}

}  // namespace zel
