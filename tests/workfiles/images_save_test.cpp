// Saving images: BMP files of the display copy, failures, the dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "common/test_env.h"
#include "imaging/dib.h"
#include "imaging/frmImage.h"
#include "imaging/images_fixtures.h"
#include "imaging/pixels.h"
#include "platform/dialogs.h"
#include "shared/state.h"
#include "workfiles/images.h"

using namespace zel;
using namespace zel::test;

namespace {

class ImageSave : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    dossier = TempDir();
  }
  // A display copy that differs from the working image (a staining).
  void ImageAffichee(int w, int h) {
    Xmax = w;
    Ymax = h;
    AlloueTableauxImage();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Image(x, y) = Motif(x, y);
        Bitmap_image(x, y) = Motif(x + 3, y * 2);
      }
  }
  QImage Attendue() const {
    QImage img(Xmax, Ymax, QImage::Format_RGB32);
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax; ++x) img.setPixel(x, y, EnRgb(Bitmap_image(x, y)));
    return img;
  }
  static QByteArray Contenu(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString dossier;
  CommonDialog cdg;
};

}  // namespace

TEST_F(ImageSave, BmpHoldsTheDisplayCopyAndOpensToTheSamePixels) {
  for (QSize taille : {QSize(33, 5), QSize(1, 1), QSize(64, 3)}) {
    SCOPED_TRACE(taille.width());
    ImageAffichee(taille.width(), taille.height());
    const QImage attendue = Attendue();
    const Arr2<Pixel24> affichee = Bitmap_image;
    const QString chemin = dossier + QString("/sortie%1.bmp").arg(taille.width());
    dialogs.answerFile(chemin);
    EnregistrerImage(cdg);
    EXPECT_EQ(dialogs.countMsg(""), 0);
    EXPECT_EQ(PixelsDifferents(LitBmpDirect(Contenu(chemin)), attendue), 0);
    EXPECT_FALSE(form<frmImage>().Visible());
    EXPECT_EQ(ExtImage, "bmp");

    ASSERT_TRUE(OuvertureImage(chemin));
    EXPECT_TRUE(Bitmap_image == affichee);
    EXPECT_TRUE(Image == affichee);
  }
}

TEST_F(ImageSave, AFailedSaveSaysSoAndLeavesNoFile) {
  ImageAffichee(20, 10);
  // A folder that cannot be written (root may write anywhere: then a
  // folder of the kernel's, where nobody can create files).
  QString ferme = dossier + "/ferme";
  ASSERT_TRUE(QDir().mkpath(ferme));
  QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  if (QFileInfo(ferme).isWritable() || geteuid() == 0) ferme = "/proc";
  struct Case {
    QString chemin;
    int32_t erreur;  // transfer error made to happen, 0 = none
  };
  const Case cases[] = {
      {ferme + "/image.bmp", 0},
      {dossier + "/transfert.bmp", kErrDibDessin},
      {dossier + "/sans/dossier/image.bmp", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chemin.toStdString());
    dialogs.shown.clear();
    InjecteErreurTransfert(c.erreur);
    EXPECT_FALSE(EnregistreImageBMP(c.chemin));
    EXPECT_EQ(dialogs.countMsg("Impossible d'enregistrer l'image .BMP"), 1);
    EXPECT_FALSE(QFileInfo::exists(c.chemin));
  }
  if (ferme != "/proc") {
    EXPECT_TRUE(QDir(ferme).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
  }
  InjecteErreurTransfert(0);

  // A failed save over an existing file leaves that file as it was.
  const QString existant = dossier + "/existant.bmp";
  ASSERT_TRUE(EcritFichier(existant, "ancien"));
  InjecteErreurTransfert(kErrDibDessin);
  EXPECT_FALSE(EnregistreImageBMP(existant));
  EXPECT_EQ(Contenu(existant), QByteArray("ancien"));
}

TEST_F(ImageSave, TheDialogChoosesTheFormatFromTheName) {
  ImageAffichee(6, 4);
  // An existing session beside the images: never offered, never replaced.
  const QString session = dossier + "/nom.zel";
  ASSERT_TRUE(EcritFichier(session, "session"));
  cdg.DefaultExt = ".zel";  // as the last session command left it
  struct Case {
    std::optional<QString> reponse;  // nullopt = cancelled
    int filtre;                      // 1 TIFF, 2 Bitmap, 3 any file
    const char* ecrit;               // the file written, "" = none
    const char* ext;
    bool bmp;
  };
  const Case cases[] = {
      {std::nullopt, 1, "", "", false},                       // cancelled: nothing written, no message
      {dossier + "/photo.png", 1, "/photo.png", "png", true},  // any other name is written as BMP
      {dossier + "/sansext", 3, "/sansext", "ext", true},     // "any file" adds nothing
      {dossier + "/image.bmp", 1, "/image.bmp", "bmp", true},
      {dossier + "/nom", 2, "/nom.bmp", "bmp", true},         // the filter's suffix
      {dossier + "/nom", 1, "/nom.tif", "tif", false},
      // The four-letter spelling goes to the TIFF writer too; ExtImage
      // keeps its last three characters.
      {dossier + "/photo.tiff", 1, "/photo.tiff", "iff", false},
      {dossier + "/PHOTO2.TIFF", 3, "/PHOTO2.TIFF", "IFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ecrit);
    ExtImage = "jpg";
    dialogs.shown.clear();
    dialogs.answerFile(c.reponse, c.filtre);
    EnregistrerImage(cdg);
    ASSERT_EQ(dialogs.shown.size(), 1u);  // the dialog only
    EXPECT_EQ(dialogs.shown[0].kind, "save");
    EXPECT_EQ(dialogs.shown[0].file.title, "Enregistrement de l'image");
    EXPECT_EQ(dialogs.shown[0].file.filterIndex, 1);
    EXPECT_EQ(ExtImage, c.ext);
    if (c.bmp) {
      EXPECT_EQ(PixelsDifferents(LitBmpDirect(Contenu(dossier + c.ecrit)), Attendue()), 0);
    }
    if (*c.ecrit && !c.bmp) {
      EXPECT_TRUE(Contenu(dossier + c.ecrit).startsWith("II*"));
    }
  }
  EXPECT_FALSE(QFileInfo::exists(dossier + "/nom.zel.bmp"));
  EXPECT_FALSE(QFileInfo::exists(dossier + "/sansext.zel"));

  // A session file typed as the name is refused, with or without the palette.
  for (bool palette : {false, true}) {
    dialogs.shown.clear();
    dialogs.answerFile(session, 3);
    LegendeOK = kTrue;
    if (palette) EnregistrerImagePalette(cdg);
    else EnregistrerImage(cdg);
    EXPECT_EQ(dialogs.countMsg("Un fichier ZEL n'est pas une image"), 1);
    EXPECT_EQ(Contenu(session), QByteArray("session"));
  }
  // The palette save takes the TIFF suffix, also under "any file", and
  // writes a name of either spelling.
  for (int filtre : {1, 2}) {
    const QString nom = dossier + QString("/carte%1").arg(filtre);
    dialogs.answerFile(nom, filtre);
    EnregistrerImagePalette(cdg);
    EXPECT_TRUE(Contenu(nom + ".tif").startsWith("II*")) << filtre;
  }
  dialogs.answerFile(dossier + "/carte.tiff");
  EnregistrerImagePalette(cdg);
  EXPECT_TRUE(Contenu(dossier + "/carte.tiff").startsWith("II*"));

  // Without an image nothing is written.
  ResetAllState();
  dialogs.shown.clear();
  EXPECT_FALSE(EnregistreImageBMP(dossier + "/vide.bmp"));
  EXPECT_EQ(dialogs.countMsg("Pas d'image en mémoire"), 1);
  EXPECT_FALSE(QFileInfo::exists(dossier + "/vide.bmp"));
}

TEST_F(ImageSave, PaletteSaveNeedsTheLegendColoursFirst) {
  ImageAffichee(6, 4);
  LegendeOK = kFalse;
  EnregistrerImagePalette(cdg);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Sélectionnez d'abord dans [Phases] une teinte d'objet )");

  LegendeOK = kTrue;
  ExtImage = "bmp";
  dialogs.shown.clear();
  dialogs.answerFile(std::nullopt);
  EnregistrerImagePalette(cdg);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "save");
  EXPECT_EQ(ExtImage, "");
}
