// The eight example sessions the build writes beside the executable: each
// opens from the Examples menu with its results, and its figures redraw.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>

#include "app_fixture.h"
#include "fabric/result_windows.h"
#include "intercepts/frmInterceptsTAV.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "spatial/frmMorpho.h"
#include "workfiles/session_commands.h"

using namespace zel;
using zel::test::MainWindowTest;

using Examples = MainWindowTest;

namespace {

// How many colours a picture holds.
int couleurs(const QImage& img) {
  QSet<QRgb> vues;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) vues.insert(img.pixel(x, y));
  return int(vues.size());
}

}  // namespace

TEST_F(Examples, EachOpensFromTheMenuWithItsResultsAndItsFiguresRedraw) {
  const QString dossier = QStringLiteral(ZEL_BINARY_DIR);
  SetDossierExemples(dossier);
  frmZEL& f = demarre(1033);
  Menu* menu[8] = {&f.mnuEx1, &f.mnuEx2, &f.mnuEx3, &f.mnuEx4, &f.mnuEx5, &f.mnuEx6, &f.mnuEx7, &f.mnuEx8};
  const char* titres[8] = {"2 ellipses 1 rectangle", "24 x 4 formes sr=1", "24 x 4 formes sr=2", "Litage",
                           "Quartzite", "Oolites", "OPX Bushveld", "Plagioclases"};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    dialogs.shown.clear();
    menu[n - 1]->Press();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
    EXPECT_EQ(f.lblFichierZEL.Caption(), QDir(dossier).filePath(QStringLiteral("Ex%1.zel").arg(n)));
    EXPECT_EQ(f.txtTitre.Text(), titres[n - 1]);
    EXPECT_GT(Xmax, 0);
    // The figures of the previous example are gone.
    EXPECT_FALSE(isLoaded<frmInertiaTAVa>() || isLoaded<frmInertiaTAV>() || isLoaded<frmDirectionTAV>() ||
                 isLoaded<frmDirectionRfPhi>() || isLoaded<frmInterceptsTAV>());
    // Objects and intercepts were counted before the save: green and cyan
    // lit, red and orange dark.
    EXPECT_GT(niobj, 1);
    EXPECT_GT(CSDLmax, 0);
    EXPECT_FALSE(FeuAllume(FeuRouge));
    EXPECT_FALSE(FeuAllume(FeuOrange));
    EXPECT_TRUE(FeuAllume(FeuVert));
    EXPECT_TRUE(FeuAllume(FeuCyan));
    EXPECT_TRUE(f.CmdB8.isEnabled());
    EXPECT_TRUE(f.CmdC2.isEnabled());

    // The figures redraw from what was read, with no refusal.
    f.CmdB1.Press();
    f.CmdB8.Press();
    f.CmdB2.Press();
    f.CmdB3.Press();
    f.CmdC2.Press();
    for (Form* w : std::initializer_list<Form*>{&form<frmInertiaTAVa>(), &form<frmInertiaTAV>(),
                                                &form<frmDirectionTAV>(), &form<frmDirectionRfPhi>(),
                                                &form<frmInterceptsTAV>()}) {
      SCOPED_TRACE(w->metaObject()->className());
      EXPECT_TRUE(w->Visible());
      EXPECT_GT(couleurs(w->surface().Picture()), 2);  // a figure, not a blank window
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
  }
  // Example 7 has two phases and its section's outside masked.
  f.mnuEx7.Press();
  EXPECT_EQ(NbmaxPhases, 1);
  EXPECT_EQ(f.Combo4.Text(), "C");
}

// An open unloads the morphology window. Its next load, by the "Forme"
// button or by a language switch, counts the objects with its class width
// already set: no message, and the count is there.
TEST_F(Examples, MorphologyAfterAnOpenCountsWithoutAMessage) {
  SetDossierExemples(QStringLiteral(ZEL_BINARY_DIR));
  frmZEL& f = demarre(1033);
  f.mnuEx1.Press();
  ASSERT_FALSE(isLoaded<frmMorpho>());
  ASSERT_TRUE(f.CmdB18.isEnabled());
  const QString compte = QString::number(niobj) + QLatin1Char('/');

  dialogs.shown.clear();
  QTest::mouseClick(&f.CmdB18, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
  frmMorpho& m = form<frmMorpho>();
  EXPECT_TRUE(m.Visible());
  EXPECT_EQ(m.txtPas.Text(), "0.1");
  EXPECT_TRUE(m.lblNtot.Caption().startsWith(compte)) << m.lblNtot.Caption().toStdString();
  EXPECT_EQ(m.lblTitre.Caption(), "shape ratio");

  // A switch with the window on the screen.
  f.mnuFrançais.Press();
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
  EXPECT_EQ(m.Caption(), "Mophologie");

  // A switch after another open loads the window again, hidden.
  f.mnuEx1.Press();
  ASSERT_FALSE(isLoaded<frmMorpho>());
  dialogs.shown.clear();
  f.mnuEnglish.Press();
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
  ASSERT_TRUE(isLoaded<frmMorpho>());
  EXPECT_FALSE(form<frmMorpho>().Visible());
  EXPECT_TRUE(form<frmMorpho>().lblNtot.Caption().startsWith(compte));

  QTest::mouseClick(&f.CmdB18, Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
  EXPECT_TRUE(form<frmMorpho>().Visible());
}
