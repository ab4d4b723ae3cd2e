#include "workfiles/reset.h"

#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "grainsize/frmTabCSD.h"
#include "intercepts/frmFourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "preprocessing/results_reset.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "spatial/centre_to_centre.h"
#include "spatial/frmFry.h"
#include "workfiles/frmExportTriaxelid.h"

namespace zel {

void EffaceResultats() {
  // 1. No objects, no population, no intercept results.
  niobj = 0;
  nobjsel = 0;
  CSDLmax = 0;

  // 2. Every main-window control that shows or exports an object result.
  //    The main window exists while the program runs; the reset never loads it.
  frmZEL* f = isLoaded<frmZEL>() ? &form<frmZEL>() : nullptr;
  if (f) {
    f->Command2.setEnabled(false);
    f->Command10.setEnabled(false);
    f->Frame1.setVisible(false);
    f->Frame2.setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             &f->Check3, &f->Check4, &f->CmdB1, &f->cmdSynth, &f->CmdB2, &f->CmdB3, &f->ComboRfPhi, &f->CmdB6,
             &f->CmdB61, &f->CmdB8, &f->CmdB9, &f->CmdB91, &f->CmdB10, &f->cmdB100, &f->CmdB11, &f->CmdB17,
             &f->CmdB18, &f->CmdB19, &f->CmdB20})
      w->setEnabled(false);
  }

  // 3. The centre-to-centre control window: its computation and picture
  //    buttons disabled, its compaction labels emptied.
  ActiveCommandesFry(false);
  EffaceStatistiquesFry();

  // 4. Pixel counts and intercept tables.
  NpixPhase.fill(0.0);
  NInter.fill(0.0);
  EcartInter.fill(0.0);
  HistoInter.fill(0);

  // 5. Intercept result buttons.
  if (f) {
    f->CmdC2.setEnabled(false);
    f->CmdC3.setEnabled(false);
    f->CmdC5.setEnabled(false);
  }

  // 6. The result windows are hidden here, in this order, as each exists
  //    (hiding loads a window that is not loaded): frmTableau, frmInertiaTAV,
  //    frmInertiaTAVa, frmInterceptsTAV, frmTabCSD, frmCSD, frmObjetSel,
  //    frmFry, frmFourier, frmDirectionTAV, frmExportTriaxelid.
  form<frmTableau>().Hide();
  form<frmInertiaTAV>().Hide();
  form<frmInertiaTAVa>().Hide();
  form<frmInterceptsTAV>().Hide();
  CacheFenetresCSD();
  form<frmObjetSel>().Hide();
  form<frmFry>().Hide();
  form<frmFourier>().Hide();
  form<frmDirectionTAV>().Hide();
  form<frmExportTriaxelid>().Hide();

  // 7. Only the red lamp, here and on the centre-to-centre control window.
  FeuxAucunResultat();

  // 8. Redraw the main window.
  if (f) f->Refresh();
}

// The editing commands below reach the reset through their hook.
ZEL_INSTALL_HOOK(CrochetEffaceResultats(), &EffaceResultats);

}  // namespace zel
