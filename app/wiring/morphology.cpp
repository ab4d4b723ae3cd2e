/*
 * Sets the main window's "Forme" and "Segmentation" handlers and the start values of both windows.
 * The segmentation button toggles: a press while its window is visible hides it without
 * recomputing.
 */
#include "app/wiring/morphology.h"

#include "imaging/frmZEL.h"
#include "spatial/frmMorpho.h"
#include "spatial/frmSegmentation.h"

namespace zel {

void BrancheMorphologie(frmZEL& z) {
  z.CmdB18.Click = [] {
    frmMorpho& f = form<frmMorpho>();
    // Check1 is set before the window shows and the count runs.
    f.Check1.setValue(1);
    f.Show();
    f.Refresh();
    ComptageMorphologie();
  };
  z.CmdB20.Click = [] {
    frmSegmentation& f = form<frmSegmentation>();
    if (f.Visible()) {
      f.Hide();
      return;
    }
    StatSegmentation();
    f.Show();
  };
}

void DemarrageMorphologie(const QLocale& locale) {
  frmMorpho& m = form<frmMorpho>();
  m.txtPas.setText(locale.toString(0.1));
  m.txtLpas.setText(locale.toString(0.5));
  m.Combo1.setListIndex(0);
  form<frmSegmentation>().Combo1.setListIndex(0);
}

}  // namespace zel
