// The morphology histogram plot: automatic axis, count ticks (linear and
// logarithmic), bars, and the axes that cannot be drawn. Read from the
// picture at one pixel per scale unit.
#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/surface.h"
#include "shared/state.h"
#include "shared/types.h"
#include "spatial/morphology.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr int32_t kBarre = RGB(0, 255, 150);

class MorphologyPlot : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    HistoMorpho.fill(0.0);
    for (int i = 0; i <= 99; ++i) HistoMorpho(i, 0) = 1000 + i;  // no bar inside the axis
  }
  Surface image{500, 300};
  AxesMorpho axes;

  // Separate black strokes crossing row y (x ticks) or column x (count ticks).
  int traits(int x0, int y0, int dx, int dy) {
    int n = 0;
    bool dedans = false;
    for (int x = x0, y = y0; x < 500 && y < 300; x += dx, y += dy) {
      const bool noir = image.GetPixel(x, y) == 0;
      n += noir && !dedans;
      dedans = noir;
    }
    return n;
  }
  int traitsLigne(int y) { return traits(0, y, 1, 0); }
  int traitsColonne(int x) { return traits(x, 0, 0, 1); }
};

TEST_F(MorphologyPlot, AutomaticAxisFromTheLargestValue) {
  struct Cas {
    double plusGrande;
    const char *lmax, *lpas;
    int graduations;
  };
  const Cas cas[] = {
      {2.34, "3", "0.3", 11},
      {1.5, "2", "0.2", 11},
      {0.95, "1", "0.1", 11},
      {1.0, "2", "0.2", 11},  // 1.0 is not below 1.0
      {0.35, "0.4", "0.0", 0},  // 0.04 shows as 0.0 and reads back as no graduation
  };
  for (const Cas& c : cas) {
    HistoMorpho(102, 0) = c.plusGrande;
    HistoMorpho(109, 1) = 5;
    axes = AxesMorpho{};
    axes.txtPas = QStringLiteral("0.1");
    DessinHistogrammeMorpho(image, axes);
    EXPECT_EQ(axes.txtLmax, QString::fromLatin1(c.lmax)) << c.plusGrande;
    EXPECT_EQ(axes.txtLpas, QString::fromLatin1(c.lpas)) << c.plusGrande;
    EXPECT_EQ(axes.txtLmin, QStringLiteral("0"));
    EXPECT_EQ(traitsLigne(278), c.graduations) << c.plusGrande;
  }
}

TEST_F(MorphologyPlot, CountTicksFollowTheLargestCount) {
  struct Cas {
    double M;
    bool log;
    int ticks;
  };
  const Cas cas[] = {
      {37, false, 8},     // 0, 5, ... 35
      {37, true, 12},     // 1 to 10, then 20 and 30 (10 drawn twice)
      {12000, false, 2},  // 0 and 10000
      {1, true, 1},       // one count at most: linear, the tick at 0
  };
  HistoMorpho(102, 0) = 2.34;
  for (const Cas& c : cas) {
    HistoMorpho(109, 1) = c.M;
    axes = AxesMorpho{};
    // Wide classes: the ticks start far left of the axis, clear of their labels.
    axes.txtPas = QStringLiteral("0.6");
    axes.log = c.log;
    DessinHistogrammeMorpho(image, axes);
    EXPECT_EQ(traitsColonne(30), c.ticks) << c.M << (c.log ? " log" : "");
  }
}

TEST_F(MorphologyPlot, BarsCentredOnTheClassStart) {
  // Class 11 starts at 1.0 and holds the only count: the full height, also
  // on the logarithmic scale, whose height is then undefined.
  HistoMorpho(10, 0) = 1.0;
  HistoMorpho(10, 1) = 1;
  HistoMorpho(109, 1) = 1;
  HistoMorpho(102, 0) = 1.0;
  for (bool log : {false, true}) {
    axes = AxesMorpho{};
    axes.txtPas = QStringLiteral("0.1");
    axes.log = log;
    DessinHistogrammeMorpho(image, axes);
    // Lmax 2: 200 units per unit of the measure, the bar from 240 to 260.
    EXPECT_EQ(image.GetPixel(250, 150), kBarre);
    EXPECT_EQ(image.GetPixel(250, 30), kBarre);
    EXPECT_EQ(image.GetPixel(250, 20), RGB(255, 255, 255));
    EXPECT_EQ(image.GetPixel(236, 150), RGB(255, 255, 255));
    EXPECT_EQ(image.GetPixel(264, 150), RGB(255, 255, 255));
  }
}

TEST_F(MorphologyPlot, TypedAxesWithoutWidthOrNumbersAreRefused) {
  HistoMorpho(102, 0) = 2.34;
  HistoMorpho(109, 1) = 5;
  struct Cas {
    const char *lmin, *lmax, *lpas, *message;
  };
  const Cas cas[] = {
      {"2", "2", "1", "Axe horizontal : le maximum doit dépasser le minimum"},
      {"3", "1", "1", "Axe horizontal : le maximum doit dépasser le minimum"},
      {"0", "abc", "1", "abc ???"},
  };
  for (const Cas& c : cas) {
    axes = AxesMorpho{};
    axes.txtPas = QStringLiteral("0.1");
    DessinHistogrammeMorpho(image, axes);
    ASSERT_EQ(traitsLigne(278), 11);
    axes.automatique = false;
    axes.txtLmin = QString::fromLatin1(c.lmin);
    axes.txtLmax = QString::fromLatin1(c.lmax);
    axes.txtLpas = QString::fromLatin1(c.lpas);
    dialogs.answerMsg(vbOK);
    DessinHistogrammeMorpho(image, axes);
    ASSERT_NE(dialogs.lastMsg(), nullptr);
    EXPECT_EQ(dialogs.lastMsg()->text, QString::fromUtf8(c.message));
    EXPECT_EQ(traitsLigne(278), 0);
    EXPECT_EQ(image.GetPixel(50, 150), RGB(255, 255, 255));  // nothing drawn
  }

  // A typed graduation too fine to draw leaves the axis without ticks, at once.
  axes.txtLmin = QStringLiteral("0");
  axes.txtLmax = QStringLiteral("3");
  axes.txtLpas = QStringLiteral("1e-9");
  DessinHistogrammeMorpho(image, axes);
  EXPECT_EQ(image.GetPixel(50, 150), 0);
  EXPECT_EQ(traitsLigne(278), 0);
  axes.txtLpas = QStringLiteral("0,5");  // the other separator is normalised
  DessinHistogrammeMorpho(image, axes);
  EXPECT_EQ(axes.txtLpas, QStringLiteral("0.5"));
  EXPECT_EQ(traitsLigne(278), 7);
}

}  // namespace
