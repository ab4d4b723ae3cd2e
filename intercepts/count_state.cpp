/*
 * Defines the intercept-only globals with their index ranges, and registers a reset that zeroes
 * them and gives the arrays back the same bounds as their definitions.
 */
#include "intercepts/count_state.h"

#include "shared/state.h"

namespace zel {

Arr1<int16_t> PoidsFiltre(0, 9, 0);
int16_t DemiFiltre = 0;
int16_t SeuilFiltre = 0;
int16_t PasCSD = 0;
int16_t Interligne = 0;
Arr2<double> SInter(0, 8, 0, 179, 0.0);
Arr2<double> S2Inter(0, 8, 0, 179, 0.0);

namespace {
ZEL_ON_RESET([] {
  PoidsFiltre.redim(0, 9, 0);
  DemiFiltre = SeuilFiltre = PasCSD = Interligne = 0;
  SInter.redim(0, 8, 0, 179, 0.0);
  S2Inter.redim(0, 8, 0, 179, 0.0);
});
}  // namespace

}  // namespace zel
