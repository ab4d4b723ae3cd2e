// The grain-size table window as the main window opens it: the grid, labels
// and axis after the grain-size buttons, the window's load, height button and
// captions, the main window's corrections and unit list, the reset, the copy
// button, and the grain-size settings of a session file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "common/blank_image.h"
#include "window_fixture.h"
#include "app/wiring/grainsize.h"
#include "grainsize/frmCSD.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmVide.h"
#include "shared/types.h"
#include "workfiles/reset.h"
#include "workfiles/session_writer.h"
#include "workfiles/session_windows.h"

using namespace zel;
using namespace zel::test;

namespace {

using TableWindowTest = GrainSizeWindowTest;

TEST_F(TableWindowTest, GrainSizeButtonFillsTheGridLabelsAndAxis) {
  frmZEL& z = prepare();
  clic(z.Command10);
  frmTabCSD& t = form<frmTabCSD>();
  ASSERT_TRUE(t.Visible());
  FlexGrid& g = t.tabCSD;
  EXPECT_EQ(g.Rows(), 129);
  EXPECT_EQ(g.Cols(), 16);
  EXPECT_DOUBLE_EQ(g.ColWidth(0), 500);
  EXPECT_DOUBLE_EQ(g.ColWidth(15), 700);
  const char* entetes[11] = {"n°", "L pxl", "L mm", "objets", "intercpts", "Nv2(Na)", "Nv1(Nl)", "Ln Nv2", "Ln Nv1",
                             "max", "min"};
  for (int c = 0; c <= 10; ++c) EXPECT_EQ(g.TextMatrix(0, c), QString::fromUtf8(entetes[c])) << c;
  // Step 4 from the main window: classes centred on 2, 6, 10 ... pixels.
  EXPECT_EQ(t.ComboPasCSD.Text(), QStringLiteral("4"));
  EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("3"));
  EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("10"));
  EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("0.1000"));
  // Cell colours: objects blue, chords magenta, envelopes grey.
  const struct {
    int col;
    int32_t couleur;
  } couleurs[] = {{3, RGB(0, 0, 255)}, {6, RGB(255, 0, 255)}, {7, RGB(0, 0, 255)}, {10, RGB(128, 128, 128)}};
  for (auto c : couleurs) {
    g.setRow(5);
    g.setCol(c.col);
    EXPECT_EQ(g.CellForeColor(), c.couleur) << c.col;
  }
  EXPECT_EQ(t.lblNtot.Caption(), QStringLiteral("8"));
  EXPECT_EQ(t.lblSurface.Caption(), QStringLiteral("10000"));
  EXPECT_EQ(t.lblCmPxl.Caption(), QStringLiteral("0.010000"));
  EXPECT_EQ(t.lblPasCm.Caption(), QStringLiteral("0.040"));
  EXPECT_EQ(t.lblAPhases.Caption(), QStringLiteral("2500"));
  EXPECT_FALSE(t.lblMask.Visible());
  EXPECT_FALSE(t.Frame2.Visible());
  EXPECT_TRUE(t.Frame1.Visible());
  // Sizes 1..8 by 4: three objects in class 1, five in class 2, smoothed into
  // class 3; the axis ends above the size of class 4 (0.14 mm).
  EXPECT_EQ(t.txtLmax.Text(), QStringLiteral("0.15"));
  EXPECT_EQ(t.txtLpas.Text(), QStringLiteral("0.02"));
  EXPECT_EQ(CSDsampling, 20);
  EXPECT_TRUE(form<frmCSD>().Visible());
  EXPECT_TRUE(dialogs.shown.empty());

  // The sampling and H-unit choices come back from the last values.
  CSDsampling = 21;
  CSDHcm = 0;
  clic(z.Command10);
  EXPECT_EQ(t.Check1.Value(), 1);
  EXPECT_EQ(t.chkHcm.Value(), 0);
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("4"));  // geometric class 1 centred on 3.5885 px
  EXPECT_EQ(CSDsampling, 21);
}

TEST_F(TableWindowTest, CorrectionsUnitResetAndCopyButton) {
  frmZEL& z = prepare();
  frmTabCSD& t = form<frmTabCSD>();
  // Without objects the copy button leaves the clipboard alone.
  niobj = 0;
  clic(t.CmdD1);
  EXPECT_EQ(services.clears, 0);
  Fx8();
  clic(z.Command10);
  clic(t.CmdD1);
  EXPECT_EQ(services.clears, 1);
  EXPECT_TRUE(services.text.startsWith(z.LabelNomFichier.Caption() + QStringLiteral("\r\n")));
  EXPECT_EQ(services.text.count(QStringLiteral("\r\n")), 137);
  EXPECT_TRUE(dialogs.shown.empty());

  // "+ bordures" rebuilds the shown table: the boundary pixels join the area.
  clic(z.Check4);
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(t.lblAPhases.Caption(), QStringLiteral("3000"));
  // "grain moy" rebuilds a shown table too, and opens none that is hidden.
  TabCSD(100, 7) = 77;  // gone when the table is computed again
  clic(z.Check3);
  EXPECT_TRUE(t.Visible());
  EXPECT_EQ(TabCSD(100, 7), 0);
  CacheFenetresCSD();
  TabCSD(100, 7) = 77;
  clic(z.Check3);
  EXPECT_FALSE(t.Visible());
  EXPECT_EQ(TabCSD(100, 7), 77);

  // A unit names the table's unit labels and hides both windows.
  z.unité.setListIndex(3);
  for (Label* l : {&t.Label1, &t.Label2, &t.Label3, &t.Label4, &t.Label5}) EXPECT_EQ(l->Caption(), QStringLiteral("dm"));
  EXPECT_EQ(t.LabelD10.Caption(), QString::fromUtf8("dm²"));
  EXPECT_FALSE(t.Visible());
  EXPECT_FALSE(form<frmCSD>().Visible());

  // The reset hides them too.
  clic(z.CmdC5);
  ASSERT_TRUE(t.Visible());
  EffaceResultats();
  EXPECT_FALSE(t.Visible());
  EXPECT_FALSE(form<frmCSD>().Visible());

  // Closing the table with its close box unloads the graph with it.
  clic(z.CmdC5);
  ASSERT_TRUE(isLoaded<frmCSD>());
  t.close();
  CollectUnloadedForms();
  EXPECT_FALSE(isLoaded<frmTabCSD>());
  EXPECT_FALSE(isLoaded<frmCSD>());
}

TEST_F(TableWindowTest, LoadHeightButtonAndCaptions) {
  frmZEL& z = demarre();
  frmTabCSD& t = form<frmTabCSD>();
  const double ref = HauteurCadreFenetre();
  EXPECT_DOUBLE_EQ(t.Height(), ref + 3655);
  EXPECT_EQ(t.Command1.Caption(), QString(QChar(0x2193)));
  clic(t.Command1);
  EXPECT_DOUBLE_EQ(t.Height(), ref + 8350);
  EXPECT_EQ(t.Command1.Caption(), QString(QChar(0x2191)));
  clic(t.Command1);
  EXPECT_DOUBLE_EQ(t.Height(), ref + 3520);
  EXPECT_EQ(t.Command1.Caption(), QString(QChar(0x2193)));
  EXPECT_EQ(t.chkHcm.Caption(), QString::fromUtf8("H H² cm"));

  z.mnuEnglish.Press();
  EXPECT_EQ(t.Caption(), QStringLiteral("CSD Table"));
  EXPECT_EQ(t.Frame1.Caption(), QStringLiteral("Inertia"));
  EXPECT_EQ(t.Option1(3).Caption(), QStringLiteral("raw N"));
  EXPECT_EQ(t.CmdD4.Caption(), QStringLiteral("Copy graphic"));
  EXPECT_EQ(t.LabelD14.Caption(), QStringLiteral("slope"));
  z.mnuFrançais.Press();
  EXPECT_EQ(t.LabelD2.Caption(), QStringLiteral("Surface d'analyse"));
  EXPECT_EQ(t.CmdD2.Caption(), QString::fromUtf8("mise à jour"));
}

TEST_F(TableWindowTest, ReopenedWindowKeepsTheChordCountsAndOpensOnThemAlone) {
  frmZEL& z = prepare();
  niobj = 0;
  z.ComboPasCSD.setListIndex(0);  // step 2, before any count
  Cordes(45, 20, 10);
  form<frmTabCSD>().Unload();
  CollectUnloadedForms();
  // Loaded again: its lists are filled and its step follows the main window,
  // without the class-step change that would drop the counts.
  frmTabCSD& t = form<frmTabCSD>();
  EXPECT_EQ(CSDLmax, 20);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(t.ComboPasCSD.ListIndex(), 0);
  EXPECT_EQ(t.ComboD1.ListCount(), 2);
  EXPECT_EQ(t.unité.Text(), QStringLiteral("cm"));
  clic(z.CmdC5);
  EXPECT_TRUE(t.Visible());
  EXPECT_TRUE(t.Frame2.Visible());
  EXPECT_FALSE(t.Frame1.Visible());
  EXPECT_GT(TabCSD(1, 4), 0);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(TableWindowTest, SessionKeepsTheGrainSizeSettings) {
  const QString dir = TempDir();
  // A file written as before the table window existed: its values came from
  // the settings store.
  Fx8();
  ImageVierge(Xmax, Ymax, kCarteFond);
  SessionSettings& v = DefaultSessionWindows().values;
  v.txtClassMin = QStringLiteral("0.5");
  v.txtClassMax = QStringLiteral("7.25");
  v.CSDsampling = 3;
  v.CSDHcm = 1;
  const QString ancien = dir + QStringLiteral("/ancien.zel");
  ASSERT_TRUE(SauveSession(ancien));
  ResetAllState();

  frmZEL& z = prepare();
  frmTabCSD& t = form<frmTabCSD>();
  dialogs.answerFile(ancien);
  z.mnuOuvrirZEL.Press();
  EXPECT_EQ(t.txtClassMin.Text(), QStringLiteral("0.5"));
  EXPECT_EQ(t.txtClassMax.Text(), QStringLiteral("7.25"));
  EXPECT_EQ(CSDsampling, 3);
  EXPECT_EQ(CSDHcm, 1);
  EXPECT_FALSE(t.Visible());
  EXPECT_DOUBLE_EQ(t.Height(), HauteurCadreFenetre() + 3520);

  // Settings made as a user makes them, saved and read back.
  Fx8();
  z.chkPhase(0).setEnabled(true);
  z.chkPhase(0).setValueSilently(1);
  clic(z.Command10);
  t.txtClassMin.clear();
  QTest::keyClicks(&t.txtClassMin, QStringLiteral("0,125"));
  EXPECT_EQ(t.txtClassMin.Text(), QStringLiteral("0.125"));
  t.txtClassMax.clear();
  QTest::keyClicks(&t.txtClassMax, QStringLiteral("2"));
  clic(t.Check1);
  clic(t.Option1(1));
  clic(t.CmdD2);
  // The old file's sampling ticked Check1 at the opening; the click unticked it.
  EXPECT_EQ(CSDsampling, 10);
  const QString nouveau = dir + QStringLiteral("/nouveau.zel");
  dialogs.answerFile(nouveau);
  z.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFile::exists(nouveau));

  t.txtClassMin.setText_(QStringLiteral("9"));
  t.txtClassMax.setText_(QStringLiteral("10"));
  CSDsampling = 0;
  CSDHcm = 0;
  dialogs.answerFile(nouveau);
  z.mnuOuvrirZEL.Press();
  EXPECT_EQ(t.txtClassMin.Text(), QStringLiteral("0.125"));
  EXPECT_EQ(t.txtClassMax.Text(), QStringLiteral("2"));
  EXPECT_EQ(CSDsampling, 10);
  EXPECT_EQ(CSDHcm, 1);
}

}  // namespace
