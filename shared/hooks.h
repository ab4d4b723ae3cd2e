#pragma once
// A lower layer that needs a service of a higher one (a reset of every
// result, a redraw, a window of another subsystem) declares a hook, a routine
// slot it calls, and the higher layer fills it at static initialisation with
// ZEL_INSTALL_HOOK, so that no include runs upward. An empty hook does nothing.
#include <functional>
#include <utility>

namespace zel {

template <class Sig>
class Hook;

template <class R, class... A>
class Hook<R(A...)> {
 public:
  void install(std::function<R(A...)> fn) { fn_ = std::move(fn); }
  bool installed() const { return bool(fn_); }
  // Runs the installed routine; without one, does nothing and returns R{}.
  R operator()(A... a) const {
    if (!fn_) return R();
    return fn_(std::forward<A>(a)...);
  }

 private:
  std::function<R(A...)> fn_;
};

}  // namespace zel

// Installs `fn` in `hook` (an expression naming the hook) at static
// initialisation, under a name unique in the translation unit.
#define ZEL_HOOK_CAT2(a, b) a##b
#define ZEL_HOOK_CAT(a, b) ZEL_HOOK_CAT2(a, b)
#define ZEL_INSTALL_HOOK(hook, fn) \
  [[maybe_unused]] static const bool ZEL_HOOK_CAT(zelHook_, __COUNTER__) = ((hook).install(fn), true)
