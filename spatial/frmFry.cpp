/*
 * Sets up the Fry picture window: a white persistent surface, a hidden full-size Picture1 and two
 * hidden circle shapes that draw by inverting. Form_Load places and sizes the window, and
 * Form_Resize keeps the surface and Picture1 at the window's size.
 */
#include "spatial/frmFry.h"

#include "fabric/result_windows.h"
#include "imaging/helpers.h"
#include "imaging/tiff_images.h"
#include "platform/dialogs.h"
#include "shared/types.h"

namespace zel {

frmFry::frmFry() : Picture1(this) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Fry"));
  surface().BackColor = RGB(255, 255, 255);
  surface().Cls();
  Picture1.setBackColor(RGB(255, 255, 255));
  Picture1.setVisible(false);
  for (Shape* s : {&Shape1, &Shape2}) {
    s->invert = true;
    s->setVisible(false);
  }
}

void frmFry::Form_Load() {
  // Gives the shared state a check of whether this window is loaded and shown; the check runs each
  // time it is called.
  SetLienFryVisible([] { return isLoaded<frmFry>() && form<frmFry>().Visible(); });
  const double w = TailleResultats(), h = w;
  // The window is placed two thirds of the free width across the screen and one third of the free
  // height down.
  Move((ScreenWidthTwips() - w) * 2 / 3, (ScreenHeightTwips() - h) / 3, w, h);
  surface().SetScaleMode(kScalePixels);
  // A hidden window gets its resize event only when shown.
  Form_Resize();
}

void frmFry::Form_Resize() {
  surface().Resize(width(), height());
  Picture1.move(0, 0);
  Picture1.setPixelSize(width(), height());
}

// Only the right button (2) offers to copy the window.
void frmFry::Form_MouseDown(int button, int, double, double) {
  if (button != 2) return;
  if (MsgBox(QStringLiteral("copier la fenêtre?"), vbOKCancel) == vbOK) CopieFenetre(*this);
}

// Form_Resize is called directly, so the surface and Picture1 follow the new square size.
void TailleFenetreFry(double twips) {
  frmFry& f = form<frmFry>();
  f.setWidth(twips);
  f.setHeight(twips);
  f.Form_Resize();
}

}  // namespace zel
