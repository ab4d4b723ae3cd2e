/*
 * Builds the help window's ten read-only boxes from the resources help_0 to help_9 and shows one
 * at a time, sized to the client area. AfficheAide picks the page from the main window's tab
 * index, adding 5 when English is checked. It records the page in PageAide and hides the other
 * nine boxes. AideSuitOnglet repeats this only while the help window is loaded and visible, so
 * changing tabs never opens it.
 */
#include "app/frmAide.h"

#include "imaging/frmZEL.h"
#include "app/help_pages.h"
#include "shared/state.h"

namespace zel {

int16_t PageAide = 0;
// The shared reset hook puts the choice back on the first French page.
ZEL_ON_RESET([] { PageAide = 0; });

frmAide::frmAide() {
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Zelvane : aide - help"));
  for (int k = 0; k <= 9; ++k) {
    RichTextBox& b = pages_[k];
    RichTextBox1.add(k, &b);
    b.setParent(this);
    b.setReadOnly(true);
    b.setHtml(TexteRessource(QStringLiteral(":/help/help_%1.html").arg(k)));
  }
  Move(Left(), Top(), 6720, 5625);
}

void frmAide::Form_Load() {
  for (int k = 0; k <= 9; ++k) {
    RichTextBox1(k).Place(0, 0, RichTextBox1(k).Width(), RichTextBox1(k).Height());
    RichTextBox1(k).hide();
  }
  // A stored index outside 0..9, e.g. 12, falls back to box 0.
  const int p = PageAide >= 0 && PageAide <= 9 ? PageAide : 0;
  RichTextBox1(p).show();
  AjustePage(p);
}

void frmAide::Form_Resize() {
  if (PageAide >= 0 && PageAide <= 9) AjustePage(PageAide);
}

void frmAide::AjustePage(int p) {
  if (Minimized() || !RichTextBox1.has(p)) return;
  const double w = ClientWidthTwips(), h = ClientHeightTwips();
  if (w <= 0 || h <= 0) return;
  RichTextBox1(p).Place(0, 0, w, h);
}

void AfficheAide() {
  frmZEL& z = form<frmZEL>();
  const int t = z.SSTab1.Tab();
  frmAide& a = form<frmAide>();
  a.Show();
  // Tab 2 in English gives page 7. A p without a box returns after the window is already shown,
  // and the previous page stays.
  const int p = t + (z.mnuEnglish.Checked() ? 5 : 0);
  if (!a.RichTextBox1.has(p)) return;
  PageAide = int16_t(p);
  for (int k = 0; k <= 9; ++k) a.RichTextBox1(k).hide();
  a.RichTextBox1(p).show();
  a.AjustePage(p);
  a.Refresh();
}

void AideSuitOnglet() {
  if (isLoaded<frmAide>() && form<frmAide>().Visible()) AfficheAide();
}

}  // namespace zel
