/*
 * Holds the seven lamp flags and passes each change to up to two listeners. The main listener
 * hears every lamp and the centre-to-centre listener only lamps 4..6. The Feux routines are fixed
 * sequences of AllumeFeu calls.
 */
#include "shared/lamps.h"

#include "shared/state.h"

namespace zel {

namespace {
bool lamps[7] = {};
std::function<void(int, bool)> listener, listenerCentre;
ZEL_ON_RESET([] {
  // This clears the flags without calling either listener.
  for (bool& l : lamps) l = false;
});
}  // namespace

bool FeuAllume(int k) { return k >= 0 && k < 7 && lamps[k]; }

void AllumeFeu(int k, bool lit) {
  // An index outside 0..6 is ignored, and FeuAllume reads it as dark.
  if (k < 0 || k >= 7) return;
  lamps[k] = lit;
  // Listeners are called even when the lamp already had this state.
  if (listener) listener(k, lit);
  if (k >= FeuFryParam && listenerCentre) listenerCentre(k, lit);
}

void FeuxPrincipaux(bool rouge, bool orange, bool vert, bool cyan) {
  AllumeFeu(FeuRouge, rouge);
  AllumeFeu(FeuOrange, orange);
  AllumeFeu(FeuVert, vert);
  AllumeFeu(FeuCyan, cyan);
}

void FeuxCentreInitiaux() {
  AllumeFeu(FeuFryParam, true);
  AllumeFeu(FeuFryMasque, false);
  AllumeFeu(FeuFryImage, false);
}

void FeuxAucunResultat() {
  FeuxPrincipaux(true, false, false, false);
  FeuxCentreInitiaux();
}

void FeuxImageEditee() {
  FeuxPrincipaux(false, true, false, false);
  FeuxCentreInitiaux();
}

void SetFeuListener(std::function<void(int, bool)> fn) { listener = std::move(fn); }
void SetFeuListenerCentre(std::function<void(int, bool)> fn) { listenerCentre = std::move(fn); }

}  // namespace zel
