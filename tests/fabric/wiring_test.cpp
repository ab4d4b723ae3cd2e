// The figures as the main window's buttons, options and menus run them.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "fabric/fenetres.h"
#include "fixtures.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class FigureWiringTest : public MainWindowTest {
 protected:
  frmZEL& prepare() {
    frmZEL& z = demarre();
    metsObjets({{6, 3, 30, 0}, {5, 2, 70, 1}, {8, 4, 130, 0}});
    deuxPhases();
    for (int k = 0; k <= 1; ++k) {
      z.chkPhase(k).setEnabled(true);
      z.chkPhase(k).setValueSilently(1);
    }
    for (CommandButton* b : {&z.CmdB8, &z.CmdB9, &z.CmdB2}) b->setEnabled(true);  // as after "Calcul"
    return z;
  }
};

}  // namespace

TEST_F(FigureWiringTest, ButtonsOptionsAndMenusDrawTheFigures) {
  frmZEL& z = prepare();
  z.mnuTexteLégendé.setChecked_(false);

  // "Tenseur moyen": the X-angle box is normalised in the main window.
  z.chkXY.setValueSilently(1);
  z.txtXo.setText_(QStringLiteral("12,5"));
  z.CmdB8.Press();
  frmInertiaTAV& t = form<frmInertiaTAV>();
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(z.txtXo.Text(), QStringLiteral("12.5"));
  EXPECT_EQ(champsDerniereLigne(t.Text1.Text()).value(4), QStringLiteral("3"));
  z.CmdB9.Press();
  EXPECT_EQ(t.Caption(), QStringLiteral("TAV /A"));

  // "Cosinus directeurs" with neither population box: both ticked again,
  // without running their own handlers (which would draw again).
  z.chkPop1.setValueSilently(0);
  z.chkPop2.setValueSilently(0);
  z.CmdB2.Press();
  frmDirectionTAV& r = form<frmDirectionTAV>();
  EXPECT_TRUE(r.Visible());
  EXPECT_EQ(z.chkPop1.Value(), 1);
  EXPECT_EQ(z.chkPop2.Value(), 1);
  EXPECT_EQ(nobjsel, 3);

  // A rose option redraws the open rose: only odd objects now.
  z.chkPop2.setValue(0);
  EXPECT_EQ(nobjsel, 2);
  // The smoothing slider at its minimum: the rose writes the angle it used.
  z.HScroll1.setValue_(7);
  EXPECT_EQ(z.lbltxtK.Caption(), QStringLiteral("60.0°"));
  EXPECT_EQ(z.lbltxtK.ForeColor(), RGB(0, 0, 255));
  // With the rose window closed, the option only shows its value.
  r.Hide();
  z.HScroll1.setValue_(20);
  EXPECT_EQ(z.lbltxtK.Caption(), QStringLiteral("20°"));
  EXPECT_EQ(nobjsel, 2);
  z.chkPop2.setValue(1);
  EXPECT_EQ(nobjsel, 2);
  EXPECT_FALSE(r.Visible());

  // Window-size menu and language switch.
  z.mnuWindowG.Press();
  EXPECT_TRUE(z.mnuWindowG.Checked());
  EXPECT_FALSE(z.mnuWindowM.Checked());
  EXPECT_DOUBLE_EQ(t.Width(), 12000);
  EXPECT_DOUBLE_EQ(r.Height(), 12000);
  z.mnuEnglish.Press();
  EXPECT_EQ(r.Caption(), QStringLiteral("Direction ZEL"));
  EXPECT_EQ(t.Caption(), QStringLiteral("ZEL"));
}
