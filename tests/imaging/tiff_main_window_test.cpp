// TIFF files opened and saved from the main window.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "imaging/frmFormat.h"
#include "imaging/frmVImage.h"
#include "imaging/images_fixtures.h"
#include "imaging/tiff_fixtures.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

using TiffMainWindow = MainWindowTest;

TEST_F(TiffMainWindow, OpenAPaletteTiffThenARefusedOneThenSaveAsTiff) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  frmZEL& f = demarre();
  const QString dossier = TempDir();

  // An 11 x 4 big-endian palette file: colours unlike any grey.
  auto couleur = [](int i) { return Pixel24{uint8_t(255 - i), uint8_t((i * 5) & 0xFF), uint8_t(i)}; };
  Image8 d;
  d.mm = true;
  d.w = 11;
  d.h = 4;
  d.photometrique = 3;
  d.colorMap.resize(768);
  for (int i = 0; i < 256; ++i) {
    d.colorMap[size_t(i)] = couleur(i).r * 257u;
    d.colorMap[size_t(i + 256)] = couleur(i).g * 257u;
    d.colorMap[size_t(i + 512)] = couleur(i).b * 257u;
  }
  QByteArray pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) pixels.append(char(x * 23 + y * 64));
  const QString chemin = dossier + "/lame.tif";
  ASSERT_TRUE(EcritFichier(chemin, TiffImage(d, pixels)));

  dialogs.answerFile(chemin);
  f.mnuOuvrir.Press();
  EXPECT_EQ(dialogs.countMsg(""), 0);
  ASSERT_EQ(Xmax, 11);
  ASSERT_EQ(Ymax, 4);
  EXPECT_EQ(Xpad, 32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) {
      const int v = (x * 23 + y * 64) & 0xFF;
      EXPECT_EQ(Carte(x, y), v);
      EXPECT_EQ(Image(x, y), couleur(v));
    }
  EXPECT_EQ(f.LabelNomFichier.Caption(), chemin);
  EXPECT_EQ(f.LabelNomImage.Caption(), "lame.tif");
  EXPECT_EQ(f.LabelColonnes.Caption(), "11");
  EXPECT_EQ(f.LabelLignes.Caption(), "4");
  EXPECT_EQ(ExtImage, "tif");
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_FALSE(FeuAllume(FeuRouge));
  EXPECT_TRUE(form<frmVImage>().Visible());
  EXPECT_FALSE(form<frmFormat>().Visible());
  // The palette strip of the main window shows the file's colours.
  const QImage bande = f.Picture1.surface().Picture();
  for (int i : {10, 128, 250}) {
    // The strip is narrower than 256 pixels: a neighbouring entry may show.
    const QRgb vu = bande.pixel(int((i + 0.5) * bande.width() / 256), bande.height() / 2);
    bool trouve = false;
    for (int k = i - 2; k <= i + 2; ++k) trouve |= vu == qRgb(couleur(k).r, couleur(k).g, couleur(k).b);
    EXPECT_TRUE(trouve) << i;
  }

  // An LZW file is refused: its dump stays on screen, the image stays.
  Image8 lzw = d;
  lzw.compression = 5;
  const QString refuse = dossier + "/lzw.tif";
  ASSERT_TRUE(EcritFichier(refuse, TiffImage(lzw, pixels)));
  const Arr2<Pixel24> avant = Bitmap_image;
  dialogs.answerFile(refuse);
  f.mnuOuvrir.Press();
  EXPECT_EQ(dialogs.countMsg("Compression LZW ..."), 1);
  EXPECT_EQ(Xmax, 11);
  EXPECT_TRUE(Bitmap_image == avant);
  ASSERT_TRUE(form<frmFormat>().Visible());
  EXPECT_EQ(form<frmFormat>().Caption(), "Format TIFF");
  EXPECT_TRUE(form<frmFormat>().RTB.Text().startsWith(refuse + "\n4D 4D\tType: M\n"));

  // Saved as RGB TIFF from the menu, then opened again: the same picture.
  const QString copie = dossier + "/copie.tif";
  dialogs.answerFile(copie);
  f.mnuEnregistrer.Press();
  dialogs.answerFile(copie);
  f.mnuOuvrir.Press();
  EXPECT_EQ(Xmax, 11);
  EXPECT_TRUE(Bitmap_image == avant);
  EXPECT_EQ(f.LabelNomImage.Caption(), "copie.tif");
}
