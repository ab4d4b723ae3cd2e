/*
 * The single store behind LiensPrincipaux, emptied back to default links by the reset hook.
 */
#include "imaging/main_window_links.h"

#include "shared/state.h"

namespace zel {

namespace {
LiensFenetrePrincipale liens;
ZEL_ON_RESET([] { liens = LiensFenetrePrincipale{}; });
}  // namespace

LiensFenetrePrincipale& LiensPrincipaux() { return liens; }

}  // namespace zel
