// The routine that follows the main window's tab control, driven by the
// mouse over the tab strip.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>
#include <QWindow>

#include "app/app_fixture.h"
#include "app/frmAide.h"
#include "app/tabs.h"
#include "imaging/frmVImage.h"
#include "imaging/images_fixtures.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "spatial/frmFryStat.h"

using namespace zel;
using namespace zel::test;

namespace {

class Onglets : public MainWindowTest {
 protected:
  // A thresholded image of two discs (phase A), opened from the menu.
  frmZEL& imageSeuillee() {
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    frmZEL& f = demarre();
    f.Show();
    const QString chemin = TempDir() + "/disques.bmp";
    EXPECT_TRUE(EcritFichier(chemin, DeuxDisques()));
    ouvreSeuillee(f, chemin);
    return f;
  }
  // The user clicks tab `onglet`, then moves the pointer over it.
  static void surOnglet(frmZEL& f, int onglet) {
    QTabBar* barre = f.SSTab1.tabBar();
    const QPoint centre = barre->tabRect(onglet).center();
    QTest::mouseClick(barre, Qt::LeftButton, {}, centre);
    QTest::mouseMove(barre, centre + QPoint(1, 0));
  }
};

}  // namespace

// After the first "Calcul" on a new image, the phase tab shows the object
// counts and areas as soon as the pointer reaches it.
TEST_F(Onglets, PhaseTabShowsTheFractionsAfterTheFirstCalcul) {
  frmZEL& f = imageSeuillee();
  f.CmdB16.Press();
  ASSERT_EQ(niobj, 2);
  surOnglet(f, 1);
  ASSERT_EQ(f.SSTab1.Tab(), 1);
  EXPECT_EQ(f.LabelObjets(0).Caption(), "2");
  const QString aire = f.LabelMode(0).Caption();
  EXPECT_TRUE(aire.endsWith('%')) << aire.toStdString();

  // Moving on over the same tab recomputes nothing; coming back does.
  f.LabelObjets(0).setCaption("x");
  QTest::mouseMove(f.SSTab1.tabBar(), f.SSTab1.tabBar()->tabRect(1).center());
  EXPECT_EQ(f.LabelObjets(0).Caption(), "x");
  surOnglet(f, 2);
  EXPECT_EQ(f.LabelObjets(0).Caption(), "x");
  surOnglet(f, 1);
  EXPECT_EQ(f.LabelObjets(0).Caption(), "2");
}

// The intercept tab shows the counting frames and takes the paint tool; the
// other tabs hide the frames; the pointer follows the tab and the tool.
TEST_F(Onglets, InterceptTabShowsTheCountingFrames) {
  frmZEL& f = imageSeuillee();
  frmVImage& v = form<frmVImage>();
  auto pointeur = [&v](const QCursor& c) {
    const QCursor p = v.Picture2.cursor();
    return p.shape() == c.shape() && p.pixmap().cacheKey() == c.pixmap().cacheKey();
  };
  f.Option2(1).setValue(true);
  surOnglet(f, 3);
  EXPECT_TRUE(v.CadreObjet.Visible());
  EXPECT_TRUE(v.CadreObjetW.Visible());
  EXPECT_EQ(Cadres(1, 2), 48);  // the whole width, margins 0
  EXPECT_TRUE(f.Option2(0).Value());
  EXPECT_TRUE(pointeur(v.imgCroix));

  // "Comptage" hides the frames; the next move over the tab shows them again.
  f.CmdC1.Press();
  ASSERT_TRUE(FeuAllume(FeuCyan));
  EXPECT_FALSE(v.CadreObjet.Visible());
  QTest::mouseMove(f.SSTab1.tabBar(), f.SSTab1.tabBar()->tabRect(3).center());
  EXPECT_TRUE(v.CadreObjet.Visible());

  // A margin typed meanwhile is taken at the next move.
  f.txtLeftImg.setText("10");
  QTest::mouseMove(f.SSTab1.tabBar(), f.SSTab1.tabBar()->tabRect(3).center() + QPoint(2, 0));
  EXPECT_EQ(Cadres(1, 0), 10);

  f.Option2(2).setValue(true);
  surOnglet(f, 0);
  EXPECT_FALSE(v.CadreObjet.Visible());
  EXPECT_FALSE(v.CadreObjetW.Visible());
  EXPECT_FALSE(v.RectangleMesure.Visible());
  EXPECT_TRUE(pointeur(v.imgEffacerObj));
  EXPECT_TRUE(f.Shape8.Visible());
  // "Dessiner": the pen, and the paint swatch hidden.
  f.Option2(1).setValue(true);
  QTest::mouseMove(f.SSTab1.tabBar(), f.SSTab1.tabBar()->tabRect(0).center());
  EXPECT_TRUE(pointeur(v.imgCrayon));
  EXPECT_FALSE(f.Shape8.Visible());
}

// Without an image nothing happens on the view; an open help window still
// follows the tab the pointer moves over, a closed one stays closed.
TEST_F(Onglets, WithoutAnImageOnlyTheHelpFollows) {
  frmZEL& f = demarre();
  f.Show();
  QTabBar* barre = f.SSTab1.tabBar();
  // Moves go through the main window, whichever window lies over it.
  auto survole = [&f, barre](int onglet) {
    QTest::mouseMove(f.windowHandle(), barre->mapTo(&f, barre->tabRect(onglet).center()));
  };
  f.SSTab1.setTab(3);  // chosen by code: nothing runs yet
  survole(3);
  EXPECT_FALSE(isLoaded<frmAide>());
  EXPECT_FALSE(isLoaded<frmVImage>() && form<frmVImage>().CadreObjet.Visible());
  EXPECT_EQ(Cadres(1, 2), 0);

  f.SSTab1.setTab(1);
  f.mnuMenu.Press();
  ASSERT_EQ(PageAide, 1);
  f.SSTab1.setTab(3);
  ASSERT_EQ(PageAide, 1);
  survole(0);
  EXPECT_EQ(PageAide, 3);
  EXPECT_TRUE(form<frmAide>().RichTextBox1(3).isVisibleTo(&form<frmAide>()));
}

// The centre-to-centre control window stays on the "Inertie" tab and goes
// on the others.
TEST_F(Onglets, CentreToCentreWindowOnlyOnTheInertiaTab) {
  frmZEL& f = imageSeuillee();
  f.CmdB16.Press();
  ASSERT_GT(niobj, 0);
  f.CmdB19.Press();
  ASSERT_TRUE(form<frmFryStat>().Visible());
  surOnglet(f, 2);
  EXPECT_TRUE(form<frmFryStat>().Visible());
  surOnglet(f, 0);
  EXPECT_FALSE(form<frmFryStat>().Visible());
}
