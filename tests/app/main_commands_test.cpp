// Main-window commands of no analysis: the copy of the image view, the copy
// with caption option and the pen samples of the mouse tools.
#include <gtest/gtest.h>

#include <QTest>

#include "app_fixture.h"
#include "fabric/fenetres.h"
#include "imaging/frmVImage.h"
#include "shared/state.h"
#include "workfiles/session_zel.h"

using namespace zel;
using zel::test::MainWindowTest;

using MainCommands = MainWindowTest;

namespace {
void clic(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, w.rect().center()); }
}  // namespace

TEST_F(MainCommands, CopyImageAsksWithTheZoomAndCopiesTheViewOnOk) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre(1036, QLocale(QLocale::French, QLocale::France));
  // No image: nothing, not even the question.
  f.Command9.setEnabled(true);
  clic(f.Command9);
  EXPECT_TRUE(dialogs.shown.empty());

  f.mnuEx1.Press();
  f.Combo1.setListIndex(1);  // "/2"
  frmVImage& v = form<frmVImage>();
  ASSERT_TRUE(v.Visible());
  dialogs.shown.clear();
  dialogs.answerMsg(vbCancel);
  clic(f.Command9);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "copier l'image x 0,5 ?");
  EXPECT_EQ(services.clears, 0);
  EXPECT_TRUE(services.image.isNull());

  f.mnuEnglish.Press();
  dialogs.answerMsg(vbOK);
  clic(f.Command9);
  EXPECT_EQ(dialogs.shown.back().text, "copy image x 0,5 ?");
  EXPECT_EQ(services.clears, 1);
  ASSERT_FALSE(services.image.isNull());
  EXPECT_EQ(services.image.size(), v.Picture2.size());
  EXPECT_EQ(services.image, v.Picture2.surface().Picture().copy(0, 0, v.Picture2.width(), v.Picture2.height()));

  // The view hidden: nothing.
  v.Hide();
  dialogs.shown.clear();
  clic(f.Command9);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainCommands, CopyWithCaptionTogglesAndTheFigureRowFollows) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre(1033);
  f.mnuEx1.Press();
  EXPECT_TRUE(f.mnuTexteLégendé.Checked());
  f.CmdB8.Press();
  const QString avec = form<frmInertiaTAV>().Text1.Text();
  EXPECT_EQ(avec.count(QStringLiteral("\r\n")), 2);
  EXPECT_TRUE(avec.startsWith(QStringLiteral("File\tTitle")));

  f.mnuTexteLégendé.Press();
  EXPECT_FALSE(f.mnuTexteLégendé.Checked());
  f.CmdB8.Press();
  const QString sans = form<frmInertiaTAV>().Text1.Text();
  EXPECT_EQ(sans.count(QStringLiteral("\r\n")), 1);
  EXPECT_EQ(sans, avec.mid(avec.indexOf(QStringLiteral("\r\n")) + 2));

  f.mnuTexteLégendé.Press();
  EXPECT_TRUE(f.mnuTexteLégendé.Checked());
}

// The scale-line tool shows the pen sample, the others the paint swatch;
// the scale-line tool also says what to do.
TEST_F(MainCommands, ToolClicksSwapThePenSampleAndThePaintSwatch) {
  frmZEL& f = demarre(1033);
  f.SSTab1.setTab(0);
  struct Cas {
    int outil;
    bool ligne, pinceau;
  };
  for (const Cas& c : {Cas{3, true, false}, Cas{1, false, true}, Cas{3, true, false}, Cas{2, false, true},
                       Cas{3, true, false}, Cas{0, false, true}}) {
    SCOPED_TRACE(c.outil);
    dialogs.shown.clear();
    clic(f.Option2(c.outil));
    EXPECT_TRUE(f.Option2(c.outil).Value());
    EXPECT_EQ(f.Line1.isVisibleTo(&f), c.ligne);
    EXPECT_EQ(f.Shape8.isVisibleTo(&f), c.pinceau);
    EXPECT_EQ(dialogs.shown.size(), c.outil == 3 ? 1u : 0u);
  }
  EXPECT_EQ(dialogs.shown.size(), 0u);
}
