/*
 * Hands out the installed view when one is set, otherwise one plain view made on first use.
 */
#include "intercepts/settings_view.h"

namespace zel {

namespace {
VueInterceptsSimple& vueSimple() {
  static VueInterceptsSimple v;
  return v;
}
VueIntercepts* installee = nullptr;
}  // namespace

VueIntercepts& Vue() { return installee ? *installee : vueSimple(); }
void InstalleVueIntercepts(VueIntercepts* vue) { installee = vue; }

}  // namespace zel
