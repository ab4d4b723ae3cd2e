// The main window's controls drive the routines other modules built.
#include <gtest/gtest.h>

#include <QTest>

#include "app_fixture.h"
#include "imaging/frmVImage.h"
#include "imaging/lut.h"
#include "objects/commands.h"
#include "objects/frmObjetSel.h"
#include "objects/tensor.h"
#include "preprocessing/results_reset.h"
#include "shared/state.h"
#include "spatial/frmSegmentation.h"

using namespace zel;
using zel::test::MainWindowTest;

using Wiring = MainWindowTest;

// The box picks the table and repaints the strip under it.
TEST_F(Wiring, PaletteBoxChoosesTheLookUpTable) {
  frmZEL& f = demarre();
  f.Show();
  ASSERT_EQ(f.chkPal.Value(), 1);
  auto clic = [&f] { QTest::mouseClick(&f.chkPal, Qt::LeftButton, {}, QPoint(6, f.chkPal.height() / 2)); };
  // Grey when every pixel of the strip has equal components.
  auto bandeGrise = [&f] {
    const QImage bande = f.Picture1.surface().Picture();
    for (int x = 0; x < f.Picture1.width(); ++x) {
      const QRgb c = bande.pixel(x, f.Picture1.height() / 2);
      if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) return false;
    }
    return true;
  };
  EXPECT_FALSE(bandeGrise());
  clic();
  ASSERT_EQ(f.chkPal.Value(), 0);
  // Grey ramp: level 128 = round(255 * (128/255)^2).
  EXPECT_EQ(TabLUT(128, 0), 64);
  EXPECT_EQ(TabLUT(128, 0), TabLUT(128, 2));
  EXPECT_TRUE(bandeGrise());
  clic();
  ASSERT_EQ(f.chkPal.Value(), 1);
  EXPECT_EQ(TabLUT(0, 1), 64);  // five-colour scale again
  EXPECT_FALSE(bandeGrise());
}

TEST_F(Wiring, MeanTensorReadsThePopulationBoxes) {
  frmZEL& f = demarre();
  int chkClicks = 0;
  f.chkPop1.Click = [&] { ++chkClicks; };
  f.chkPop1.setValueSilently(0);
  f.chkPop2.setValueSilently(0);
  PopulationTenseur p = PopulationFenetrePrincipale();
  // Two unticked boxes become ticked without running their handlers.
  EXPECT_EQ(f.chkPop1.Value(), 1);
  EXPECT_EQ(f.chkPop2.Value(), 1);
  EXPECT_EQ(chkClicks, 0);
  EXPECT_TRUE(p.impair);
  EXPECT_TRUE(p.pair);
  f.chkPop1.setValueSilently(0);
  p = PopulationFenetrePrincipale();
  EXPECT_FALSE(p.impair);
  EXPECT_TRUE(p.pair);
}

// Every service a lower layer reaches through a hook is filled in the
// program: an empty hook would silently do nothing.
TEST(Hooks, EveryHookIsFilled) {
  const std::pair<const char*, bool> hooks[] = {
      {"reset of the results", CrochetEffaceResultats().installed()},
      {"view press", CrochetsSourisVue().appui.installed()},
      {"view move", CrochetsSourisVue().deplacement.installed()},
      {"view release", CrochetsSourisVue().relache.installed()},
      {"centre-to-centre commands", CrochetCommandesFry().installed()},
      {"mean tensor of the card", CrochetTenseurMoyenFenetre().installed()},
      {"end of a segmentation", CrochetFinSegmentation().installed()},
  };
  for (const auto& [nom, rempli] : hooks) EXPECT_TRUE(rempli) << nom;
}
