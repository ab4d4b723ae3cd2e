// The main window's phase palette, colour tools and pre-processing menu.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "fixture.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/histogram.h"
#include "imaging/helpers.h"
#include "preprocessing/phase_palette.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

using MainWindowPhases = MainWindowTest;

// LecturePixel shows the picked red channel (x · 30 = 60 at x = 2). A button-1 press on a phase
// button gives the picked colour to that slot. C and D are slots 2 and 3, and B stays empty.
TEST_F(MainWindowPhases, PaletteButtonsMaskAndCompaction) {
  frmZEL& f = demarre();
  ChargeImage(8, 4, [](int x, int) { return Rvb(x * 30, 5, 9); });
  // Pick colours from the image and give them to C and D; B stays empty.
  LecturePixel(2, 1);
  EXPECT_EQ(f.lblIr.Caption(), "60");
  f.cmdPhase(2).MouseDown(1, 0, 0, 0);
  LecturePixel(4, 1);
  f.cmdPhase(3).MouseDown(1, 0, 0, 0);
  EXPECT_EQ(f.cmdPhaseC(3).ToolTipText(), "120 5 9");
  f.txtPhase(3).setText("quartz");
  f.Combo4.setListIndex(3);  // mask C
  EXPECT_FALSE(f.chkPhase(2).Visible());

  // Compaction drops empty B. D moves to slot 1 with its name, C moves to slot 2, and the mask
  // list keeps pointing at C.
  ReordonnePhases();
  EXPECT_EQ(NomaxPhase, 2);  // A, D, C
  EXPECT_EQ(f.txtPhase(1).Text(), "quartz");
  EXPECT_EQ(PalettePhases(1), Rvb(120, 5, 9));
  EXPECT_EQ(PalettePhases(2), Rvb(60, 5, 9));
  EXPECT_EQ(f.Combo4.ListIndex(), 3);  // "C", where the mask now stands
  EXPECT_FALSE(f.chkPhase(2).Visible());
  EXPECT_FALSE(f.chkPhase(3).Enabled());
  EXPECT_EQ(NbmaxPhases, 1);
  // One phase slot is counted after compaction, and the ticked phases read "AB".
  EXPECT_EQ(PhasesCochees(), "AB");

  f.cmdPhaseC(1).Click();
  // Clicking a swatch copies its colour into the paint colour shape.
  EXPECT_EQ(f.Shape8.FillColor(), RGB(120, 5, 9));
}

TEST_F(MainWindowPhases, MenuItemsResetAndTheHistogramFollowsTheLanguage) {
  frmZEL& f = demarre();
  ChargeImage(8, 4, [](int x, int y) { return Rvb(x * 30, y * 60, 200); });
  FeuxPrincipaux(false, false, true, false);
  f.mnuCBleu.Press();
  // At (3, 2) every channel takes the blue value: (90, 120, 200) becomes grey 200.
  EXPECT_EQ(Image(3, 2), Rvb(200, 200, 200));
  EXPECT_TRUE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuVert));

  f.mnuSeuilGris.Press();
  ASSERT_TRUE(isLoaded<frmHisto>());
  EXPECT_TRUE(form<frmHisto>().Visible());
  // All 8 x 4 = 32 pixels share level 200 after the blue copy.
  EXPECT_EQ(HistoGris(200), 32);
  f.mnuEnglish.Press();
  EXPECT_EQ(form<frmHisto>().Caption(), "Histogram");
  EXPECT_EQ(form<frmHisto>().Label7.Caption(), "fraction");
}
