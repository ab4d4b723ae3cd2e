#include "intercepts/frmFourier.h"

#include <algorithm>

#include "imaging/helpers.h"
#include "intercepts/fourier.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/types.h"

namespace zel {

namespace {

// "<" and ">": the cut-off of the last analysis moved by two harmonics,
// within the counted directions, then the analysis and the roses again.
void decaleCoupure(frmFourier& f, double pas) {
  kmax = std::clamp(kmax + pas, 0.0, std::max(0.0, nDirections));
  f.txtKT.setText_(FormatGeneral(kmax));
  FourierEtRoses();
}

}  // namespace

frmFourier::frmFourier()
    : Command1(this, QStringLiteral("<")),
      Command2(this, QStringLiteral(">")),
      txtKT(this, QStringLiteral("6")),
      Command3(this, QStringLiteral("OK")),
      Check1(this, QStringLiteral("Sub-directions")),
      Line1(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Fourier"));
  Surface& s = surface();
  s.BackColor = RGB(255, 255, 255);
  s.Cls();

  Command1.Place(120, 120, 255, 255);
  Command2.Place(360, 120, 255, 255);
  txtKT.Place(720, 120, 495, 285);
  Command3.Place(1200, 120, 615, 255);
  Check1.Place(5400, 120, 1540, 255);
  Check1.setValueSilently(1);
  ApplyBackColor(&Check1, RGB(255, 255, 255));
  for (int n = 0; n < 4; ++n) {
    OptionButton& b = option_[n];
    b.setParent(this);
    Option1.add(n, &b);
    b.Place(6960, 120 + 240 * n, 1260, 255);
    ApplyBackColor(&b, RGB(255, 255, 255));
    // The kind acts on the left press: the button is selected, then the
    // analysis and the roses run again.
    b.actsOnMouseDownOnly = true;
    b.MouseDown = [](int button, int, double, double) {
      if (button == 1) FourierEtRoses();
    };
  }
  Option1(1).setValueSilently(true);
  Line1.setBorderColor(RGB(255, 0, 0));

  Command1.Click = [this] { decaleCoupure(*this, -2); };
  Command2.Click = [this] { decaleCoupure(*this, 2); };
  Command3.Click = [] { FourierEtRoses(); };
}

void frmFourier::Form_Load() {
  Move(Left(), Top(), 8310, 5460);
  // The spectrum measures the drawing before the window is first shown.
  surface().Resize(width(), height());
  surface().SetScaleMode(kScalePixels);
  LangueFourier();
}

void frmFourier::Form_MouseDown(int button, int, double, double) {
  if (button != 2) return;
  if (MsgBox(QStringLiteral("copier la fenêtre?"), vbOKCancel) == vbOK) CopieFenetre(*this);
}

int frmFourier::TypeRose() const {
  for (int n = 0; n < 4; ++n)
    if (Option1(n).Value()) return n;
  return -1;
}

void LangueFourier() {
  frmFourier& f = form<frmFourier>();
  f.setCaption(QStringLiteral("Fourier"));
  const char* fr[4] = {"Intercepts", "Traversées", "Directions", "Objet Car."};
  const char* en[4] = {"Intercepts", "Traverses", "Directions", "Char.Object"};
  for (int n = 0; n < 4; ++n) f.Option1(n).setCaption(Lang(fr[n], en[n]));
}

}  // namespace zel
