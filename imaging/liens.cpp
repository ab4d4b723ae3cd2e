/*
 * One process-wide set of main-window links, emptied back to default links by the registered reset
 * hook.
 */
#include "imaging/liens.h"

#include "shared/state.h"

namespace zel {

namespace {
LiensFenetrePrincipale liens;
const ResetRegistrar reg([] { liens = LiensFenetrePrincipale{}; });
}  // namespace

LiensFenetrePrincipale& LiensPrincipaux() { return liens; }

}  // namespace zel
