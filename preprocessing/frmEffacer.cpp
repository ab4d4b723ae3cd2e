/*
 * Builds the fixed dialog for erasing small holes and objects and wires it to the cleaning. The
 * menu item shows it centred. OK reads the chosen kind and the typed size and passes them, with
 * the mask index from a stored callback, to EffaceTrousObjetsTaille. An invalid size leaves the
 * dialog open with a message; a valid one hides it before the edit runs.
 */
#include "preprocessing/frmEffacer.h"

#include <optional>

#include "platform/dialogs.h"
#include "platform/twips.h"
#include "preprocessing/small_objects.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "preprocessing/results_reset.h"

namespace zel {

namespace {
// Set by InstalleCommandeEffacer; while it is empty the OK button passes mask index 0.
std::function<int32_t()> g_masque;

// The typed size rounded halves to even, when it is a 32-bit whole number.
std::optional<int32_t> Taille(const QString& texte) {
  if (!IsNumeric(texte)) return std::nullopt;
  const double v = Val(texte);
  // The negated test also refuses NaN, and the bounds keep the rounded value inside 32 bits before
  // CLng runs.
  if (!(v >= -2147483648.5 && v <= 2147483647.5)) return std::nullopt;
  try {
    return CLng(v);
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

frmEffacer::frmEffacer() : lblTaille(this), Label1(this), txt(this, "16"), cmdEffacer(this, "OK") {
  // A fixed dialog: no minimise or maximise box, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Effacer trous et objets"));
  Move(0, 0, 3855, 1110);
  setFixedSize(size());
  lblTaille.Place(240, 120, 2055, 255);
  // The caption must fit its fixed box beside the size.
  QFont petite = lblTaille.font();
  petite.setPointSizeF(petite.pointSizeF() * 0.85);
  lblTaille.setFont(petite);
  txt.Place(2400, 105, 735, 285);
  txt.setAlignment(Qt::AlignRight);
  Label1.Place(3240, 120, 495, 255);
  for (int i = 0; i < 3; ++i) {
    option1_[size_t(i)] = std::make_unique<OptionButton>(this);
    Option1.add(i, option1_[size_t(i)].get());
    Option1(i).Place(240, 360 + 240 * i, 1695, 255);
  }
  Option1(2).setValueSilently(true);
  cmdEffacer.Place(2280, 480, 975, 375);
  cmdEffacer.Click = [this] {
    int16_t mode;
    // The option order differs from the mode codes: option 0 (holes) gives mode 1 and option 1
    // (objects) gives mode 0.
    if (Option1(0).Value()) mode = 1;
    else if (Option1(1).Value()) mode = 0;
    else if (Option1(2).Value()) mode = 2;
    else {
      // With no option ticked the dialog only closes.
      Hide();
      return;
    }
    EffaceTrousObjets(mode, g_masque ? g_masque() : 0);
  };
}

void frmEffacer::Form_Load() { LangueEffacer(); }

bool EffaceTrousObjets(int16_t& mode, int32_t masque) {
  frmEffacer& f = form<frmEffacer>();
  const std::optional<int32_t> t = Taille(f.txt.Text());
  if (!t) {
    MsgBox(Lang("La surface doit être un nombre entier de pixels", "The surface area must be a whole number of pixels"),
           vbExclamation);
    return false;
  }
  f.Hide();
  EffaceTrousObjetsTaille(mode, *t, masque);
  return true;
}

void LangueEffacer() {
  frmEffacer& f = form<frmEffacer>();
  f.setCaption(Lang("Effacer trous et objets", "Delete hole and object"));
  f.lblTaille.setCaption(Lang("Surface des objets à effacer", "surface area to delete"));
  f.Label1.setCaption(Lang("pixels", "pixels"));
  f.Option1(0).setCaption(Lang("trous", "hole"));
  f.Option1(1).setCaption(Lang("objets", "object"));
  f.Option1(2).setCaption(Lang("objets et trous", "objct and hole"));
  f.cmdEffacer.setCaption(Lang("OK", "OK"));
}

void InstalleCommandeEffacer(Menu* mnuTrous, std::function<int32_t()> masque) {
  g_masque = std::move(masque);
  // The callback is kept even when there is no menu item to wire.
  if (!mnuTrous) return;
  mnuTrous->Click = [] {
    frmEffacer& f = form<frmEffacer>();
    // Centred on the screen, both the screen size and the form size being in twips.
    f.Move((ScreenWidthTwips() - f.Width()) / 2, (ScreenHeightTwips() - f.Height()) / 2);
    f.Show();
    DemandeEffaceResultats();
  };
}

}  // namespace zel
