#pragma once
// The centre-to-centre windows over a started main window with objects.
#include <vector>

#include "app/app_fixture.h"
#include "centre_fixtures.h"
#include "spatial/centre_to_centre.h"
#include "spatial/frmFryStat.h"

namespace zel::test {

class CentreWindowTest : public MainWindowTest {
 protected:
  // Main window started, an image of w × h, the objects in phase A (checked),
  // the centre-to-centre sliders set up as the image open does it.
  frmZEL& prepare(int32_t w, int32_t h, const std::vector<ObjetCentre>& objets) {
    frmZEL& z = demarre();
    Xmax = w;
    Ymax = h;
    metsObjetsCentres(objets);
    z.chkPhase(0).setEnabled(true);
    z.chkPhase(0).setValueSilently(1);
    InitialiseCentreCentre();
    return z;
  }
  frmFryStat& st() { return form<frmFryStat>(); }
};

}  // namespace zel::test
