/*
 * Closes the windows of the current work before new work is loaded. Each form type in the list is
 * unloaded through unloadForm, one after another.
 */
#include "workfiles/work_windows.h"

#include "fabric/result_windows.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmDetail.h"
#include "imaging/frmFormat.h"
#include "intercepts/frmFourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "platform/forms.h"
#include "preprocessing/frmEffacer.h"
#include "preprocessing/frmHisto.h"
#include "spatial/frmFry.h"
#include "spatial/frmMorpho.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/frmExportTriaxelid.h"

namespace zel {

void DechargeFenetresTravail() {
  // Each window of another subsystem joins this list as it comes to exist:
  // frmResults, frmResultsCSD.
  unloadForm<frmDetail>();
  unloadForm<frmDirectionTAV>();
  unloadForm<frmDirectionRfPhi>();
  unloadForm<frmEffacer>();
  unloadForm<frmExportTriaxelid>();
  unloadForm<frmFormat>();
  unloadForm<frmFourier>();
  unloadForm<frmFry>();
  unloadForm<frmHisto>();
  unloadForm<frmInertiaTAV>();
  unloadForm<frmInertiaTAVa>();
  unloadForm<frmInterceptsTAV>();
  unloadForm<frmMorpho>();
  unloadForm<frmObjetSel>();
  unloadForm<frmSegmentation>();
  // The grain-size windows go through FermeFenetresCSD rather than unloadForm, still before the
  // object table is unloaded.
  FermeFenetresCSD();
  unloadForm<frmTableau>();
}

}  // namespace zel
