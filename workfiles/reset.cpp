#include "workfiles/reset.h"

#include "shared/lamps.h"
#include "shared/state.h"

namespace zel {

void EffaceResultats() {
  niobj = 0;
  nobjsel = 0;
  EffaceIntercepts();
  FeuxPrincipaux(true, false, false, false);
  AllumeFeu(FeuFryParam, true);
  AllumeFeu(FeuFryMasque, false);
  AllumeFeu(FeuFryImage, false);
}

}  // namespace zel
