// The image commands from the main window: menus, buttons, zoom list and the
// labels they fill.
#include <gtest/gtest.h>

#include <QFile>

#include "app/app_fixture.h"
#include "app/frmPatienter.h"
#include "fabric/fenetres.h"
#include "imaging/frmDetail.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/images_fixtures.h"
#include "preprocessing/frmHisto.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

using ImageCommands = MainWindowTest;

TEST_F(ImageCommands, OpenZoomMagnifierAndSaveFromTheMainWindow) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  const QString dossier = TempDir();
  const QString chemin = dossier + "/lame.bmp";
  ASSERT_TRUE(EcritFichier(chemin, Bmp24(33, 5, Motif)));
  f.LabelMode(2).setCaption("12.5");
  f.mnuF(0).setChecked_(true);
  EXPECT_FALSE(f.Command5.isEnabled());

  form<frmHisto>().Show();
  form<frmInertiaTAV>().Show();
  dialogs.answerFile(chemin);
  f.mnuOuvrir.Press();
  EXPECT_EQ(Xmax, 33);
  EXPECT_FALSE(isLoaded<frmHisto>());  // the windows of the last image go
  EXPECT_FALSE(isLoaded<frmInertiaTAV>());
  EXPECT_EQ(f.LabelNomFichier.Caption(), chemin);
  EXPECT_EQ(f.LabelNomImage.Caption(), "lame.bmp");
  EXPECT_EQ(f.LabelColonnes.Caption(), "33");
  EXPECT_EQ(f.LabelLignes.Caption(), "5");
  EXPECT_EQ(f.LabelMode(2).Caption(), "");
  EXPECT_FALSE(f.mnuF(0).Checked());
  EXPECT_TRUE(f.Command5.isEnabled());
  EXPECT_TRUE(f.Command6.isEnabled());
  EXPECT_TRUE(f.mnuPrétraitement.isEnabled());
  EXPECT_FALSE(f.CmdB1.isEnabled());
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_EQ(f.lblXw.Caption(), "0");
  frmVImage& v = form<frmVImage>();
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(v.Caption(), "lame.bmp");

  // The zoom list: x2.
  f.Combo1.setListIndex(3);
  EXPECT_EQ(Zoom, 2.0);
  EXPECT_TRUE(form<frmVImage>().Visible());
  EXPECT_FALSE(form<frmPatienter>().Visible());
  const QImage vue = form<frmVImage>().Picture2.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(PixelsDifferents(vue, ImageZoomee(Bitmap_image, VIxo, VIyo, VIxm, VIym, 2)), 0);

  // "Image" hides the view, then shows it again; "PL" also shows the raw picture.
  f.Command4.Press();
  EXPECT_FALSE(form<frmVImage>().Visible());
  f.txtTitre.setText("PL");
  f.Command4.Press();
  EXPECT_TRUE(form<frmVImage>().Visible());
  EXPECT_TRUE(form<frmImage>().Visible());

  // "détail" shows the magnifier, which reads and rewrites the half size.
  f.Command5.Press();
  ASSERT_TRUE(form<frmDetail>().Visible());
  EXPECT_EQ(form<frmDetail>().Caption(), QString::fromUtf8("Détail"));
  f.txtDétail.setText("0");
  AfficheDetail(3, 2);
  EXPECT_EQ(dialogs.countMsg("trop petit - too small: 0"), 1);
  EXPECT_EQ(f.txtDétail.Text(), "1");
  f.Command5.Press();
  EXPECT_FALSE(form<frmDetail>().Visible());

  // Save as BMP from the menu.
  const QString sortie = dossier + "/copie.bmp";
  dialogs.answerFile(sortie);
  f.mnuEnregistrer.Press();
  QFile lu(sortie);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  QImage attendue(33, 5, QImage::Format_RGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 33; ++x) attendue.setPixel(x, y, EnRgb(Motif(x, y)));
  EXPECT_EQ(PixelsDifferents(LitBmpDirect(lu.readAll()), attendue), 0);

  // "Nouvelle image" opens like the menu; cancelling lights red.
  dialogs.answerFile(std::nullopt);
  f.Command7.Press();
  EXPECT_TRUE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuOrange));
  EXPECT_EQ(Xmax, 33);
}
