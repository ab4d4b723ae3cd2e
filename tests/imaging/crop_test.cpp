// The crop of the main window's "Recadrage de l'image".
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include "app/app_fixture.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/image_view.h"
#include "preprocessing/fixture.h"
#include "shared/lamps.h"
#include "shared/numbers.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

Pixel24 Coord(int x, int y) { return Rvb(x % 256, y % 256, (x + y) % 7); }

class Crop : public MainWindowTest {
 protected:
  // The main window and a w x h image shown in the view; Carte holds x + 1000 y.
  frmZEL& image(int w, int h) {
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    f = &demarre();
    ChargeImage(w, h, Coord);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Carte(x, y) = x + 1000 * y;
    Zoom = 1;
    InitialiseVImage();
    RecadrageVImage();
    return *f;
  }
  void marges(const char* l, const char* t, const char* r, const char* b) {
    f->txtLeftImg.setText(l);
    f->txtTopImg.setText(t);
    f->txtRightImg.setText(r);
    f->txtBottomImg.setText(b);
  }
  frmZEL* f = nullptr;
};

}  // namespace

TEST_F(Crop, KeepsTheRectangleInsideTheMarginsAndDropsTheResults) {
  image(100, 100);
  f->TextColonnes.setText("4");
  form<frmImage>();
  niobj = 12;
  CSDLmax = 3;
  FeuxPrincipaux(false, false, true, true);
  marges("10", "20", "30", "40");
  f->CmdC6.click();
  ASSERT_EQ(Xmax, 60);
  ASSERT_EQ(Ymax, 40);
  EXPECT_EQ(Xpad, 64);
  EXPECT_EQ(Image.hi1(), 63);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(Image(x, y), x < 60 ? Coord(x + 10, y + 20) : kBlack) << x << "," << y;
      ASSERT_EQ(Carte(x, y), x < 60 ? x + 10 + 1000 * (y + 20) : 0) << x << "," << y;
    }
  EXPECT_TRUE(Bitmap_image == Image);
  EXPECT_EQ(f->TextColonnes.Text(), "2.4");
  for (TextBox* b : {&f->txtLeftImg, &f->txtTopImg, &f->txtRightImg, &f->txtBottomImg}) EXPECT_EQ(b->Text(), "0");
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(CSDLmax, 0);
  EXPECT_FALSE(FeuAllume(FeuRouge));
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_FALSE(FeuAllume(FeuVert));
  EXPECT_FALSE(FeuAllume(FeuCyan));
  EXPECT_TRUE(FeuAllume(FeuFryParam));
  EXPECT_FALSE(isLoaded<frmImage>());
  EXPECT_EQ(VIxm, 60);
  EXPECT_EQ(VIym, 40);
  EXPECT_EQ(form<frmVImage>().Picture2.size(), QSize(60, 40));
}

TEST_F(Crop, MarginsAreCorrectedAsTheyAreRead) {
  struct Cas {
    int w, h;
    const char *l, *t, *r, *b;
    int x0, y0, W, H;
    const char* largeur;  // from "10"
  };
  const Cas cas[] = {
      {1000, 8, "100", "0", "400", "0", 100, 0, 500, 8, "5"},     // 5.00000 written plainly
      {50, 40, "-5", "2.5", "0", "3.5", 0, 2, 50, 34, "10"},      // -5 -> 0, 2.5 -> 2, 3.5 -> 4
      {20, 500, "0", "300", "0", "300", 0, 300, 20, 200, "10"},  // a pair too large loses its second
      {30, 30, "3", "0", "4", "0", 3, 0, 23, 30, "7.66667"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.l << "," << c.t << "," << c.r << "," << c.b);
    UnloadAllForms();
    image(c.w, c.h);
    f->TextColonnes.setText("10");
    marges(c.l, c.t, c.r, c.b);
    f->CmdC6.click();
    ASSERT_EQ(Xmax, c.W);
    ASSERT_EQ(Ymax, c.H);
    EXPECT_EQ(Image(0, 0), Coord(c.x0, c.y0));
    EXPECT_EQ(Image(c.W - 1, c.H - 1), Coord(c.x0 + c.W - 1, c.y0 + c.H - 1));
    EXPECT_EQ(f->TextColonnes.Text(), c.largeur);
  }
}

TEST_F(Crop, AMissingWidthIsAskedAndAnEmptyResultIsRefused) {
  image(100, 60);
  f->TextColonnes.setText("");
  marges("60", "0", "40", "0");
  // The width is asked until it is a number above 0.
  dialogs.answerInput(QStringLiteral(""));
  dialogs.answerInput(QStringLiteral("abc"));
  dialogs.answerInput(QStringLiteral("0"));
  dialogs.answerInput(QStringLiteral("7"));
  const Arr2<Pixel24> avant = Image;
  const Arr2<int32_t> carte = Carte;
  niobj = 5;
  FeuxPrincipaux(false, false, true, false);
  f->CmdC6.click();
  ASSERT_GE(dialogs.shown.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dialogs.shown[size_t(i)].text, "Echelle :");
    EXPECT_EQ(dialogs.shown[size_t(i)].title, "Image");
  }
  EXPECT_EQ(f->TextColonnes.Text(), "7");
  // 60 + 40 columns leave none: nothing changes.
  EXPECT_EQ(dialogs.countMsg("Les marges ne laissent aucun pixel de l'image"), 1);
  EXPECT_EQ(Xmax, 100);
  EXPECT_TRUE(Image == avant);
  EXPECT_TRUE(Carte == carte);
  EXPECT_EQ(niobj, 5);
  EXPECT_TRUE(FeuAllume(FeuVert));
  EXPECT_EQ(f->txtLeftImg.Text(), "60");

  // A margin that is no number is asked for in the current language.
  f->mnuEnglish.Press();
  marges("x", "0", "0", "0");
  dialogs.answerInput(QStringLiteral("3"));
  f->CmdC6.click();
  EXPECT_EQ(dialogs.shown.back().text, "Left :");
  EXPECT_EQ(dialogs.shown.back().title, "Cadre");
  EXPECT_EQ(Xmax, 97);
}

// A text beyond the largest double is no number: it is asked for again,
// with the box's own question, and never taken as a margin of 0.
TEST_F(Crop, ANumberThatOverflowsIsAskedForLikeANonNumber) {
  struct Cas {
    const char *largeur, *l, *t, *r, *b;
    const char *question, *titre;
    int W, H;
  };
  const Cas cas[] = {
      {"10", "1e400", "0", "0", "0", "Gauche :", "Cadre", 38, 30},
      {"10", "0", "-1e400", "0", "0", "Haut :", "Cadre", 40, 28},
      {"10", "0", "0", "1,8e308", "0", "Droite :", "Cadre", 38, 30},
      {"10", "0", "0", "0", "1e999999", "Bas :", "Cadre", 40, 28},
      {"1e400", "2", "0", "0", "0", "Echelle :", "Image", 38, 30},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.question);
    UnloadAllForms();
    image(40, 30);
    f->TextColonnes.setText(c.largeur);
    marges(c.l, c.t, c.r, c.b);
    dialogs.shown.clear();
    dialogs.answerInput(QStringLiteral("2"));
    f->CmdC6.click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "input");
    EXPECT_EQ(dialogs.shown[0].text, c.question);
    EXPECT_EQ(dialogs.shown[0].title, c.titre);
    EXPECT_EQ(Xmax, c.W);
    EXPECT_EQ(Ymax, c.H);
  }
}

// The labels of the image's size show the cropped picture's, as after an
// open, and Enter in the width box gives the scale of its columns: a
// picture opened from the menu, its width and margins typed and the crop
// button clicked.
TEST_F(Crop, TheSizeLabelsShowTheCroppedPicture) {
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  f = &demarre();
  f->Show();
  const QString chemin = TempDir() + "/grande.bmp";
  ASSERT_TRUE(EcritFichier(chemin, Bmp24(900, 600, Coord)));
  dialogs.answerFile(chemin);
  f->mnuOuvrir.Press();
  ASSERT_EQ(Xmax, 900);
  ASSERT_EQ(f->LabelColonnes.Caption(), "900");
  ASSERT_EQ(f->LabelLignes.Caption(), "600");
  auto tape = [](TextBox& b, const char* texte) {
    b.selectAll();
    QTest::keyClicks(&b, texte);
  };
  tape(f->TextColonnes, "18");
  QTabBar* barre = f->SSTab1.tabBar();
  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(3).center());
  ASSERT_TRUE(f->CmdC6.isVisible());
  for (TextBox* b : {&f->txtLeftImg, &f->txtTopImg, &f->txtRightImg, &f->txtBottomImg}) tape(*b, "100");
  QTest::mouseClick(&f->CmdC6, Qt::LeftButton);
  ASSERT_EQ(Xmax, 700);
  ASSERT_EQ(Ymax, 400);
  EXPECT_EQ(f->LabelColonnes.Caption(), "700");
  EXPECT_EQ(f->LabelLignes.Caption(), "400");
  EXPECT_EQ(f->TextColonnes.Text(), "14");

  QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(0).center());
  tape(f->TextColonnes, "14");
  QTest::keyClick(&f->TextColonnes, Qt::Key_Return);
  // 14 / 700 columns.
  EXPECT_DOUBLE_EQ(Val(f->lblEchelle.Caption()), 0.02);
}
