#pragma once
// The status lamps are the validity flags every subsystem reads: 0 red
// (nothing valid), 1 orange (image not analysed), 2 green (objects up to
// date), 3 cyan (intercept counts up to date); 4..6 are the three lamps of
// the centre-to-centre control window. The windows that show them listen.
#include <functional>

namespace zel {

enum FeuIndex { FeuRouge = 0, FeuOrange = 1, FeuVert = 2, FeuCyan = 3, FeuFryParam = 4, FeuFryMasque = 5, FeuFryImage = 6 };

bool FeuAllume(int k);
void AllumeFeu(int k, bool lit);
// Lamps 0..3 at once (the common transitions).
void FeuxPrincipaux(bool rouge, bool orange, bool vert, bool cyan);
// The centre-to-centre window's lamps in their first state: parameters lit,
// mask and image dark.
void FeuxCentreInitiaux();
// Nothing valid: red alone, and the centre-to-centre lamps in their first state.
void FeuxAucunResultat();
// The image was changed after its analysis: orange alone here, and on the
// centre-to-centre window its parameters lamp alone.
void FeuxImageEditee();
// The display of lamp k follows: called after every change.
void SetFeuListener(std::function<void(int k, bool lit)> fn);
// The centre-to-centre control window follows lamps 4..6 through its own listener.
void SetFeuListenerCentre(std::function<void(int k, bool lit)> fn);

}  // namespace zel
