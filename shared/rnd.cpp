#include "shared/rnd.h"

#include "shared/state.h"

namespace zel {

Rnd& Random() {
  static Rnd r;
  return r;
}

namespace {
const ResetRegistrar reg([] { Random().reset(); });
}

}  // namespace zel
