#pragma once
// Large arrays filled in one go: a decoded JPEG picture, the labelling's
// buffers, the record of the shapes drawn on a large image, the maps an
// intercept count makes and drops again, and, where huge pages can be had,
// the values of the shared arrays (shared/array.h), among them a picture's
// arrays made at each open or crop. On Linux a block of several megabytes
// is mapped apart and asked for in huge pages, so that its first writes
// fault once per 2 MB instead of once per 4 KB page, and it goes back to
// the system when freed; smaller blocks come from the ordinary heap.
// Elements that a vector adds without a value (resize) are left
// default-initialised: the filler writes them, once.
// Under AddressSanitizer the tail of a mapped block past its values is
// poisoned, so that a read past the end is reported as in the heap. The
// fuzz build (ZEL_BLOCS_DU_TAS) takes every block from the heap, the only
// memory libFuzzer's allocation limit counts.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_ASAN 1
#endif
#endif
#ifdef ZEL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace zel {

template <class T>
struct AllocateurGrandsBlocs {
  using value_type = T;
  static constexpr size_t kSeuil = size_t(4) << 20;  // bytes from which a block is mapped apart
  static constexpr size_t kPage = size_t(2) << 20;    // huge page
#ifdef ZEL_ASAN
  // At least one poisoned page past the values, even when they fill their
  // huge pages exactly.
  static constexpr size_t kQueue = size_t(4) << 10;
#else
  static constexpr size_t kQueue = 0;
#endif

  AllocateurGrandsBlocs() = default;
  template <class U>
  AllocateurGrandsBlocs(const AllocateurGrandsBlocs<U>&) {}

  // The length mapped for a block of this many bytes: whole huge pages.
  static constexpr size_t Etendue(size_t octets) { return (octets + kQueue + kPage - 1) / kPage * kPage; }

  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    const size_t octets = n * sizeof(T);
#if defined(__linux__) && !defined(ZEL_BLOCS_DU_TAS)
    if (octets >= kSeuil) {
      // Mapped one huge page too long, then cut to a huge-page boundary.
      const size_t arrondi = Etendue(octets);
      void* m = mmap(nullptr, arrondi + kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (m == MAP_FAILED) throw std::bad_alloc();
      char* debut = static_cast<char*>(m);
      char* aligne = debut + (kPage - reinterpret_cast<size_t>(debut) % kPage) % kPage;
      if (aligne > debut) munmap(debut, size_t(aligne - debut));
      const size_t reste = size_t(debut + arrondi + kPage - (aligne + arrondi));
      if (reste > 0) munmap(aligne + arrondi, reste);
      madvise(aligne, arrondi, MADV_HUGEPAGE);  // a hint: refused, the block works the same
#ifdef ZEL_ASAN
      ASAN_POISON_MEMORY_REGION(aligne + octets, arrondi - octets);
#endif
      return reinterpret_cast<T*>(aligne);
    }
#endif
    return static_cast<T*>(::operator new(octets));
  }
  void deallocate(T* p, size_t n) noexcept {
    [[maybe_unused]] const size_t octets = n * sizeof(T);
#if defined(__linux__) && !defined(ZEL_BLOCS_DU_TAS)
    if (octets >= kSeuil) {
#ifdef ZEL_ASAN
      // The next mapping at these addresses must not find them poisoned.
      ASAN_UNPOISON_MEMORY_REGION(p, Etendue(octets));
#endif
      munmap(p, Etendue(octets));
      return;
    }
#endif
    ::operator delete(p);
  }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  friend bool operator==(const AllocateurGrandsBlocs&, const AllocateurGrandsBlocs&) { return true; }
};

// A working array of n plain values, left uninitialised, in one block of
// the allocator above.
template <class T>
class GrandTampon {
  static_assert(std::is_trivial_v<T>);

 public:
  GrandTampon() = default;
  explicit GrandTampon(size_t n) : n_(n), p_(n ? AllocateurGrandsBlocs<T>().allocate(n) : nullptr) {}
  GrandTampon(GrandTampon&& o) noexcept : n_(std::exchange(o.n_, 0)), p_(std::exchange(o.p_, nullptr)) {}
  GrandTampon& operator=(GrandTampon&& o) noexcept {
    if (this != &o) {
      libere();
      n_ = std::exchange(o.n_, 0);
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  GrandTampon(const GrandTampon&) = delete;
  GrandTampon& operator=(const GrandTampon&) = delete;
  ~GrandTampon() { libere(); }

  T* data() { return p_; }
  const T* data() const { return p_; }
  size_t size() const { return n_; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }

 private:
  void libere() {
    if (p_) AllocateurGrandsBlocs<T>().deallocate(p_, n_);
    p_ = nullptr;
    n_ = 0;
  }
  size_t n_ = 0;
  T* p_ = nullptr;
};

// False where the system gives no huge pages even on request (transparent
// huge pages "never", or none at all); read once, as blocks are freed the
// way they were asked.
inline bool PagesGeantesSurDemande() {
#ifdef __linux__
  static const bool oui = [] {
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f) return false;
    char mode[128] = {};
    const size_t n = std::fread(mode, 1, sizeof mode - 1, f);
    std::fclose(f);
    return n > 0 && !std::strstr(mode, "[never]");
  }();
  return oui;
#else
  return false;
#endif
}

// The shared arrays' allocator: large blocks as above where huge pages can
// be had; elsewhere the ordinary heap, which hands a freed block back warm
// where a fresh mapping would fault again page after page.
template <class T>
struct AllocateurTableaux {
  using value_type = T;

  AllocateurTableaux() = default;
  template <class U>
  AllocateurTableaux(const AllocateurTableaux<U>&) {}

  T* allocate(size_t n) {
    return PagesGeantesSurDemande() ? AllocateurGrandsBlocs<T>().allocate(n) : std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (PagesGeantesSurDemande()) AllocateurGrandsBlocs<T>().deallocate(p, n);
    else std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const AllocateurTableaux&, const AllocateurTableaux&) { return true; }
};

}  // namespace zel
