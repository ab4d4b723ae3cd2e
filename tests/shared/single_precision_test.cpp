#include <gtest/gtest.h>

#include <QPointF>

// Built optimised (tests/CMakeLists.txt): the compiler once dropped these
// narrowings in optimised code only.
namespace {

struct Paire {
  double x, y;
};

__attribute__((noinline, noipa)) Paire Paire2(double a, double b) { return {float(a), float(b)}; }
__attribute__((noinline, noipa)) QPointF Point2(double a, double b) { return QPointF(float(a), float(b)); }

TEST(SinglePrecision, TwoValuesStoredSideBySideKeepTheirSingleRounding) {
  volatile double va = 0.1, vb = 1.0 / 3.0;  // not known to the compiler
  const double a = va, b = vb;
  const double fa = double(float(a)), fb = double(float(b));
  ASSERT_NE(fa, a);
  const Paire p = Paire2(a, b);
  EXPECT_EQ(p.x, fa);
  EXPECT_EQ(p.y, fb);
  const QPointF q = Point2(a, b);
  EXPECT_EQ(q.x(), fa);
  EXPECT_EQ(q.y(), fb);
}

}  // namespace
