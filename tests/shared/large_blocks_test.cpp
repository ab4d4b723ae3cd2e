// The large blocks (shared/large_blocks.h): which blocks are mapped apart
// in huge pages, and, under AddressSanitizer, a read past the end of one
// reported as a read past a heap block is.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "common/memory_limits.h"
#include "shared/array.h"
#include "shared/large_blocks.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr size_t kQuatreMo = size_t(4) << 20;  // the smallest block mapped apart

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSousAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSousAsan = true;
#else
constexpr bool kSousAsan = false;
#endif
#else
constexpr bool kSousAsan = false;
#endif

// Several blocks of n bytes held together, and how many of them lie in
// huge-page blocks: a heap block may fall on a 2 MB boundary by chance,
// not every one of them.
template <class Bloc>
int EnPagesGeantes(size_t n, const std::function<Bloc(size_t)>& fais, const std::function<const void*(const Bloc&)>& debut,
                   int combien) {
  std::vector<Bloc> blocs;
  blocs.reserve(size_t(combien));
  for (int i = 0; i < combien; ++i) blocs.push_back(fais(n));
  int geants = 0;
  for (const Bloc& b : blocs) geants += BlocEnPagesGeantes(debut(b));
  return geants;
}

volatile int64_t lu;  // the value read past the end, kept by the compiler

// Reads the value just past an array of w x h values of T (from 1 by 1),
// through its data or through its last row.
template <class T>
std::function<void()> LitApresTableau(int w, int h, bool parLigne) {
  return [=] {
    Arr2<T> a(1, w, 1, h, 5);
    lu = parLigne ? a.row(h)[w] : a.data()[a.size()];
  };
}

}  // namespace

// A block below 4 MB comes from the heap, from one byte to one byte short;
// one of exactly 4 MB is mapped apart in huge pages where the system gives
// them, as a shared array's or a working buffer's.
TEST(GrandsBlocs, OnlyABlockOfFourMegabytesOrMoreLiesInHugePages) {
  const bool geantes = PagesGeantesSysteme();
  const std::function<Arr1<uint8_t>(size_t)> tableau = [](size_t n) { return Arr1<uint8_t>(0, int(n) - 1, 1); };
  const std::function<const void*(const Arr1<uint8_t>&)> debutTableau = [](const Arr1<uint8_t>& a) { return a.data(); };
  const std::function<GrandTampon<uint8_t>(size_t)> tampon = [](size_t n) { return GrandTampon<uint8_t>(n); };
  const std::function<const void*(const GrandTampon<uint8_t>&)> debutTampon = [](const GrandTampon<uint8_t>& t) {
    return t.data();
  };
  constexpr int kBlocs = 4;
  for (size_t n : {size_t(1), size_t(16), size_t(4096), size_t(2) << 20, kQuatreMo - 1}) {
    SCOPED_TRACE(n);
    EXPECT_LT(EnPagesGeantes(n, tableau, debutTableau, kBlocs), kBlocs);
    EXPECT_LT(EnPagesGeantes(n, tampon, debutTampon, kBlocs), kBlocs);
  }
  // The element type counts in bytes: 4 MB of int32_t values, and 4 bytes short.
  EXPECT_LT(EnPagesGeantes<Arr2<int32_t>>(
                kQuatreMo / 4 - 1, [](size_t n) { return Arr2<int32_t>(0, 0, 0, int(n) - 1); },
                [](const Arr2<int32_t>& a) { return a.data(); }, kBlocs),
            kBlocs);
  EXPECT_EQ(EnPagesGeantes<Arr2<int32_t>>(
                kQuatreMo / 4, [](size_t n) { return Arr2<int32_t>(0, 1023, 0, int(n / 1024) - 1); },
                [](const Arr2<int32_t>& a) { return a.data(); }, 1),
            int(geantes));
  EXPECT_EQ(EnPagesGeantes(kQuatreMo, tableau, debutTableau, 1), int(geantes));
  if (geantes) {
    EXPECT_EQ(EnPagesGeantes(kQuatreMo, tampon, debutTampon, 1), 1);
  }
}

// The overrun test below runs where AddressSanitizer is in the process
// (the `make test` build), and is not skipped there.
TEST(GrandsBlocs, TheOverrunTestRunsUnderAddressSanitizer) {
  EXPECT_EQ(kSousAsan, dlsym(RTLD_DEFAULT, "__asan_init") != nullptr);
}

// One value read past the end of a large block, a shared array's through
// its data and through its last row, or a working buffer's, ends the
// process with AddressSanitizer's report, whether the values fill their
// huge pages exactly or not.
TEST(GrandsBlocs, AReadPastTheEndOfALargeBlockIsReported) {
  if (!kSousAsan) GTEST_SKIP() << "built without AddressSanitizer";
  // A mapped block's tail is poisoned; the heap's has a redzone.
  const char* tableau = PagesGeantesSysteme() ? "use-after-poison" : "heap-buffer-overflow";
  struct Cas {
    const char* nom;
    const char* rapport;
    std::function<void()> lit;
  };
  const Cas cas[] = {
      {"8 MB of int32_t values, through data", tableau, LitApresTableau<int32_t>(2048, 1024, false)},
      {"8 MB of int32_t values, through the last row", tableau, LitApresTableau<int32_t>(2048, 1024, true)},
      {"2999 x 2001 bytes, through data", tableau, LitApresTableau<uint8_t>(2999, 2001, false)},
      {"2999 x 2001 bytes, through the last row", tableau, LitApresTableau<uint8_t>(2999, 2001, true)},
      {"a buffer of 6 MB of floats", "use-after-poison",
       [] {
         GrandTampon<float> t(size_t(3) << 19);
         t[t.size() - 1] = 1;
         lu = int64_t(t.data()[t.size()]);
       }},
      {"a buffer of 2500001 uint16_t values", "use-after-poison",
       [] {
         GrandTampon<uint16_t> t(2500001);
         t[t.size() - 1] = 1;
         lu = t.data()[t.size()];
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_DEATH(c.lit(), std::string("AddressSanitizer: ") + c.rapport + ".*READ of size");
  }
}
