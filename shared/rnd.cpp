/*
 * Keeps the one generator as a function-local static and registers its restart with ResetAllState.
 */
#include "shared/rnd.h"

#include "shared/state.h"

namespace zel {

Rnd& Random() {
  static Rnd r;
  return r;
}

namespace {
ZEL_ON_RESET([] { Random().reset(); });
}

}  // namespace zel
