// The main window's controls drive the routines other modules built.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "imaging/lut.h"
#include "objects/tensor.h"
#include "shared/state.h"

using namespace zel;
using zel::test::MainWindowTest;

using Wiring = MainWindowTest;

TEST_F(Wiring, PaletteBoxChoosesTheLookUpTable) {
  frmZEL& f = demarre();
  ASSERT_EQ(f.chkPal.Value(), 1);
  f.chkPal.setValue(0);  // grey ramp: level 128 = round(255 * (128/255)^2)
  EXPECT_EQ(TabLUT(128, 0), 64);
  EXPECT_EQ(TabLUT(128, 0), TabLUT(128, 2));
  f.chkPal.setValue(1);  // five-colour scale again
  EXPECT_EQ(TabLUT(0, 1), 64);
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
