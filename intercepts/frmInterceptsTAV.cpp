#include "intercepts/frmInterceptsTAV.h"

#include "imaging/vectors.h"

namespace zel {

namespace {
// Buttons in a column at 840 twips; "Métafichier" hidden by the design and
// kept after the copies.
const ModeleFenetreResultat kInterceptsTAV{"Intercepts TAV", true,  kListeRosesIntercepts, 840, 1695, 840, 1695,
                                           kBouton1 | kBouton2 | kBouton3, kBouton1 | kBouton2,
                                           kBouton1 | kBouton2, kBouton1 | kBouton2 | kBouton3};
}  // namespace

frmInterceptsTAV::frmInterceptsTAV() : FenetreResultat(kInterceptsTAV) {}

}  // namespace zel
