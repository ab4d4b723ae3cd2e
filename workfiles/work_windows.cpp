#include "workfiles/work_windows.h"

#include "fabric/fenetres.h"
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

namespace zel {

void DechargeFenetresTravail() {
  // Each window of another subsystem joins this list as it comes to exist:
  // frmCSD, frmExportTriaxelid, frmResults, frmResultsCSD unloaded;
  // frmTabCSD at the height of frmVide + 3520 twips and hidden.
  unloadForm<frmDetail>();
  unloadForm<frmDirectionTAV>();
  unloadForm<frmDirectionRfPhi>();
  unloadForm<frmEffacer>();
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
  unloadForm<frmTableau>();
}

}  // namespace zel
