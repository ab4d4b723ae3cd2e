/*
 * The single clearing hook, created on first use as a function-local static.
 */
#include "preprocessing/results_reset.h"

namespace zel {

Hook<void()>& CrochetEffaceResultats() {
  static Hook<void()> h;
  return h;
}

}  // namespace zel
