/*
 * Defines the centre-to-centre parameters and kept centres, and zeroes them all whenever the
 * shared reset hook runs.
 */
#include "spatial/centre_state.h"

#include "shared/state.h"

namespace zel {

double RayonCC = 0, BordureCC = 0, RayonCov = 0, LargeurCov = 0;
int32_t Dmax = 0;
Arr2<int32_t> Centres;
Arr1<int32_t> LignesCentres;
int32_t NbCentresFry = 0;

ZEL_ON_RESET([] {
  RayonCC = BordureCC = RayonCov = LargeurCov = 0;
  Dmax = 0;
  Centres.clear();
  LignesCentres.clear();
  NbCentresFry = 0;
});

}  // namespace zel
