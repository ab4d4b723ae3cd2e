// Every window with controls, for the tests that go over all of them.
#pragma once

#include "app/frmContact.h"
#include "imaging/frmPatienter.h"
#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "imaging/frmDetail.h"
#include "imaging/frmFormat.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "intercepts/frmFourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "objects/frmCodeCouleur.h"
#include "objects/frmTableau.h"
#include "preprocessing/frmEffacer.h"
#include "preprocessing/frmFondBlanc.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/frmMessage.h"
#include "preprocessing/frmPassages.h"
#include "imaging/frmDecompte.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"
#include "spatial/frmMorpho.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/frmExportTriaxelid.h"
#include "platform/forms.h"

namespace zel::test {

// Loads (and captions, in the language in force) every window with controls.
inline void ChargeToutesLesFenetres() {
  // Each form<> call loads the window of that type; the main window is loaded first.
  form<frmZEL>();
  form<frmContact>();
  form<frmPatienter>();
  // Both progress windows are loaded, so a test can fit every progress caption in each of them.
  form<frmDécompte>();
  form<frmDécompteB>();
  // The four colour-code windows are distinct types, and each must be loaded on its own.
  form<frmCodeCouleur1>();
  form<frmCodeCouleur2>();
  form<frmCodeCouleur3>();
  form<frmCodeCouleur4>();
  form<frmDetail>();
  form<frmFormat>();
  form<frmImage>();
  form<frmVImage>();
  form<frmEffacer>();
  form<frmFondBlanc>();
  form<frmHisto>();
  form<frmMessage>();
  form<frmPassages>();
  form<frmTableau>();
  // The result windows come from fabric/result_windows.h, one call per window type.
  form<frmInertiaTAV>();
  form<frmInertiaTAVa>();
  form<frmDirectionTAV>();
  form<frmDirectionRfPhi>();
  form<frmFourier>();
  form<frmInterceptsTAV>();
  form<frmFry>();
  form<frmFryStat>();
  form<frmMorpho>();
  form<frmSegmentation>();
  // The export window closes the list; any window added to the application needs its own call here
  // to be covered.
  form<frmExportTriaxelid>();
}

}  // namespace zel::test
