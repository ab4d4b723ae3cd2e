#pragma once
// A large working array of plain values, left uninitialised, for the maps a
// count makes and drops again. Arrays of several megabytes are asked for in
// pages of 2 MiB where the system lends them: a fresh 4 KiB page costs a
// fault at its first write, and a map of a 12-megapixel image has thousands.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zel {

template <class T>
class GrandTampon {
  static_assert(std::is_trivial_v<T>);

 public:
  GrandTampon() = default;
  explicit GrandTampon(size_t n) : n_(n) {
    if (n == 0) return;
    constexpr size_t kGrandePage = size_t(2) << 20;
    size_t octets = n * sizeof(T);
    void* p;
    if (octets >= 2 * kGrandePage) {
      octets = (octets + kGrandePage - 1) / kGrandePage * kGrandePage;
      p = std::aligned_alloc(kGrandePage, octets);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
      if (p) madvise(p, octets, MADV_HUGEPAGE);  // a hint: refused, the pages stay small
#endif
    } else {
      p = std::malloc(octets);
    }
    if (!p) throw std::bad_alloc();
    p_.reset(static_cast<T*>(p));
  }
  T* data() { return p_.get(); }
  const T* data() const { return p_.get(); }
  size_t size() const { return n_; }
  T& operator[](size_t i) { return p_.get()[i]; }
  const T& operator[](size_t i) const { return p_.get()[i]; }

 private:
  struct Libere {
    void operator()(T* p) const { std::free(p); }
  };
  size_t n_ = 0;
  std::unique_ptr<T, Libere> p_;
};

}  // namespace zel
