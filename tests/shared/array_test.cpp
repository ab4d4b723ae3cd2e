// The blocks of the shared arrays: one that grows is given back before the
// larger one is asked, so that the two are never held together (a picture's
// arrays remade for a larger picture), and one that does not grow is written
// over where it is.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>

#include "common/child_test.h"
#include "common/memory_limits.h"
#include "shared/array.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr size_t kTranche = size_t(2) << 20;  // values of 8 MB

// An array of four slices of 7 halved and made whole again in place, on
// pages already written, then grown to eight slices in a child whose
// address space may grow by 48 MB at most (the 32 MB block and its 64 MB
// successor held together would take 96); the value given each time lies
// in the block being replaced.
template <class A>
void Croissance(A& a, const std::function<void(A&, int, const int32_t&)>& redim) {
  auto partout = [&a](int32_t v) { return std::all_of(a.data(), a.data() + a.size(), [v](int32_t x) { return x == v; }); };
  auto dernier = [&a]() -> const int32_t& { return a.data()[a.size() - 1]; };
  redim(a, 4, 7);
  const int32_t* bloc = a.data();
  for (int tranches : {2, 4}) {
    const long long fautes = FautesDePage();
    redim(a, tranches, dernier());
    EXPECT_LT(FautesDePage() - fautes, 8) << tranches;
    EXPECT_EQ(a.data(), bloc) << tranches;
    EXPECT_EQ(a.size(), tranches * kTranche);
  }
  EXPECT_TRUE(partout(7));
  ASSERT_TRUE(LimiteEspaceAdresses(48 << 20));
  a.data()[a.size() - 1] = 9;
  redim(a, 8, dernier());
  EXPECT_EQ(a.size(), 8 * kTranche);
  EXPECT_TRUE(partout(9));
}

}  // namespace

TEST(Tableaux, AGrowingArrayGivesItsBlockBackBeforeAskingTheLargerOne) {
  if (!TableauxSousLimite()) GTEST_SKIP() << "the heap of AddressSanitizer ends the process when memory is short";
  const std::function<void()> cas[] = {
      [] {
        Arr1<int32_t> a;
        Croissance<Arr1<int32_t>>(a, [](Arr1<int32_t>& t, int n, const int32_t& v) { t.redim(0, int(n * kTranche) - 1, v); });
      },
      [] {
        Arr2<int32_t> a;
        Croissance<Arr2<int32_t>>(a, [](Arr2<int32_t>& t, int n, const int32_t& v) { t.redim(0, 2047, 0, n * 1024 - 1, v); });
      },
      [] {
        Arr3<int32_t> a;
        Croissance<Arr3<int32_t>>(a, [](Arr3<int32_t>& t, int n, const int32_t& v) { t.redim(0, 1023, 0, 1023, 0, n * 2 - 1, v); });
      },
  };
  // Each case in a child of its own: the limit stays for the rest of a process.
  constexpr char kEnfant[] = "ZEL_TABLEAU_CROISSANT";
  if (qEnvironmentVariableIsSet(kEnfant)) {
    cas[qEnvironmentVariableIntValue(kEnfant)]();
    return;
  }
  for (int i = 0; i < int(std::size(cas)); ++i) {
    SCOPED_TRACE(i);
    AttendReussite(RejoueAvecVariable(kEnfant, QString::number(i)));
  }
}
