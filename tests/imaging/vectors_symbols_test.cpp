/*
 * Checks DessineSymbole, which draws a marker on a Surface and, with MetaDebut set, records it as
 * figures in the live meta list. figures() walks that list from entry 1 to nMeta, reading each
 * figure's count, fill and points, with coordinates divided by 48 to give pixels. The first test
 * checks each marker's pixels, its recorded outline against a test per kind, and that the
 * surface's fill, colours and pen width come back as they were. The second checks that unknown
 * kinds draw and record nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "common/test_env.h"
#include "imaging/symbols.h"
#include "imaging/vectors.h"
#include "platform/surface.h"
#include "shared/state.h"
#include "shared/types.h"

using namespace zel;

namespace {

constexpr int32_t kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 255), kWhiteC = RGB(255, 255, 255);

struct Figure {
  int16_t count;
  int32_t fill;
  std::vector<QPointF> points;  // all entries of the figure, in pixels
};

// The figures and paths of the live list, read back in pixels.
std::vector<Figure> figures() {
  std::vector<Figure> out;
  // i is advanced by each figure's entry count, so every entry belongs to exactly one figure.
  for (int i = 1; i <= nMeta;) {
    const EntreeMeta& s = ListeMetaVive(i);
    EXPECT_GE(s.MetaCouleur, 0) << "entry " << i << " starts nothing";
    // A count of 1 or more is the number of entries of a closed figure; a path (count -1) is read
    // as two entries.
    Figure f{s.MetaStyle, s.MetaRemplissage, {}};
    int n = s.MetaStyle >= 1 ? s.MetaStyle : 2;  // a path here is one line
    for (int j = 0; j < n && i + j <= nMeta; ++j)
      f.points.emplace_back(ListeMetaVive(i + j).MetaX / 48.0, ListeMetaVive(i + j).MetaY / 48.0);
    out.push_back(f);
    i += n;
  }
  return out;
}

}  // namespace

class SymbolsTest : public zel::test::AppTest {};

// Every marker: its picture, its record and the surface's state afterwards.
TEST_F(SymbolsTest, MarkersDrawRecordAndRestore) {
  const double cx = 30, cy = 30;
  using OnOutline = std::function<bool(double dx, double dy, double s)>;
  // An outline point counts if its distance from the centre is within 1e-4 of the size.
  const OnOutline onCircle = [](double dx, double dy, double s) { return std::fabs(std::hypot(dx, dy) - s) < 1e-4; };
  struct Case {
    int kind;
    double size;
    int figures;
    int16_t count;      // count of each figure (-1 paths)
    int distinct;       // distinct drawn points of each figure
    int32_t fill;       // fill recorded
    OnOutline on;
    QPoint inside;      // a pixel inside the marker (fill colour), 0,0 = none
    int32_t insideColour;
  };
  // For example, the cross gives two paths, each with points at distance size along one axis. The
  // square gives 6 entries with 4 distinct corners.
  const Case cases[] = {
      {kSymboleCroix, 8, 2, -1, 2, kBlue,
       [](double dx, double dy, double s) { return (dx == 0 && std::fabs(dy) == s) || (dy == 0 && std::fabs(dx) == s); },
       QPoint(36, 30), kRed},
      {kSymboleCarre, 8, 1, 6, 4, kBlue,
       [](double dx, double dy, double s) { return std::max(std::fabs(dx), std::fabs(dy)) == s; }, QPoint(34, 27), kBlue},
      {kSymboleTriangle, 8, 1, 5, 3, kBlue, onCircle, QPoint(30, 32), kBlue},
      {kSymboleCercle, 8, 1, 19, 18, kBlue, onCircle, QPoint(34, 30), kBlue},
      {kSymboleCercle, 2, 1, 19, 18, kWhiteC, onCircle, QPoint(), 0},
      {kSymboleLosange, 8, 1, 6, 4, kBlue,
       [](double dx, double dy, double s) { return std::fabs(std::fabs(dx) + std::fabs(dy) - s) < 1e-6; },
       QPoint(33, 30), kBlue},
      {kSymbolePoint, 8, 1, 19, 18, kRed, onCircle, QPoint(34, 30), kRed},
  };
  for (const Case& c : cases) {
    ResetAllState();
    Surface s(60, 60);
    s.SetScaleMode(kScalePixels);
    s.FillStyle = kFillTransparent;
    s.FillColor = RGB(9, 9, 9);
    s.ForeColor = RGB(8, 8, 8);
    s.DrawWidth = 3;
    MetaDebut = kTrue;
    const int32_t fill = c.fill == kRed ? kBlue : c.fill;  // the dot is filled with its colour whatever the fill
    DessineSymbole(c.kind, s, cx, cy, c.size, kRed, fill, 1);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " size " << c.size);

    EXPECT_EQ(s.FillStyle, kFillTransparent);
    EXPECT_EQ(s.FillColor, RGB(9, 9, 9));
    EXPECT_EQ(s.ForeColor, RGB(8, 8, 8));
    EXPECT_EQ(s.DrawWidth, 3);
    EXPECT_EQ(s.GetPixel(30, 30), kRed) << "centre point";
    if (!c.inside.isNull()) {
      EXPECT_EQ(s.GetPixel(c.inside.x(), c.inside.y()), c.insideColour);
    }
    // A far corner stays white, so nothing was drawn outside the marker.
    EXPECT_EQ(s.GetPixel(2, 2), kWhiteC);

    const std::vector<Figure> figs = figures();
    ASSERT_EQ(int(figs.size()), c.figures);
    for (const Figure& f : figs) {
      EXPECT_EQ(f.count, c.count);
      EXPECT_EQ(f.fill, c.fill);
      for (const QPointF& p : f.points) EXPECT_TRUE(c.on(p.x() - cx, p.y() - cy, c.size)) << p.x() << "," << p.y();
      if (c.count >= 1) {
        // Closed by the replay: the last entry repeats the first point.
        EXPECT_EQ(f.points.back(), f.points.front());
        std::set<std::pair<long, long>> d;
        // Points are rounded to thousandths before counting, and the closing repeat is left out.
        for (size_t k = 0; k + 1 < f.points.size(); ++k)
          d.insert({std::lround(f.points[k].x() * 1000), std::lround(f.points[k].y() * 1000)});
        EXPECT_EQ(int(d.size()), c.distinct);
      }
    }
  }
}

TEST_F(SymbolsTest, UnknownKindsDrawNothing) {
  // A negative kind, a fractional one and one past the table's kinds.
  for (double kind : {-1.0, 2.5, 6.0}) {
    Surface s(20, 20);
    s.SetScaleMode(kScalePixels);
    MetaDebut = kTrue;
    nMeta = 0;
    DessineSymbole(kind, s, 10, 10, 4, kRed, kBlue, 1);
    EXPECT_EQ(nMeta, 0) << kind;
    EXPECT_EQ(s.GetPixel(10, 10), kWhiteC) << kind;
  }
}
