// Inspection with the mouse after "Calcul": the pixel readout and the axes,
// the object card from a click or from the object table, the window dragged
// on the intercepts tab and the scale bar.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "common/mouse.h"
#include "fabric/result_windows.h"
#include "imaging/frmVImage.h"
#include "imaging/image_view.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "preprocessing/fixture.h"
#include "app/wiring/view_tools.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

const Pixel24 kA = Rvb(200, 20, 30), kB = Rvb(10, 180, 40);

// A horizontal bar (10 x 4), a vertical bar (4 x 10), both phase A, and a
// square of phase B.
Pixel24 Objets(int x, int y) {
  if (x >= 5 && x <= 14 && y >= 5 && y <= 8) return kA;
  if (x >= 30 && x <= 33 && y >= 5 && y <= 14) return kA;
  if (x >= 45 && x <= 50 && y >= 20 && y <= 25) return kB;
  return kWhite;
}

class Inspection : public MainWindowTest {
 protected:
  frmVImage& vue(int w, int h, const std::function<Pixel24(int, int)>& pixel, double zoom = 1) {
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    f = &demarre();
    ChargeImage(w, h, pixel);
    Zoom = zoom;
    InitialiseVImage();
    RecadrageVImage();
    souris = std::make_unique<SourisVue>(form<frmVImage>());
    return form<frmVImage>();
  }
  // Phases A and B picked from the image with the paint tool, then "Calcul".
  void calcul(bool masqueB = false) {
    souris->clique(6, 6);
    QTest::mouseClick(&f->cmdPhase(0), Qt::LeftButton);
    souris->clique(46, 21);
    QTest::mouseClick(&f->cmdPhase(1), Qt::LeftButton);
    if (masqueB) f->Combo4.setListIndex(2);
    f->TextColonnes.setText("6");
    f->CmdB16.click();
    ASSERT_GE(niobj, 2);
  }
  // Line ends in the picture's pixels.
  static QLineF ligne(const LineCtl& l) { return QLineF(l.X1() / 15, l.Y1() / 15, l.X2() / 15, l.Y2() / 15); }
  frmZEL* f = nullptr;
  std::unique_ptr<SourisVue> souris;
};

}  // namespace

TEST_F(Inspection, TheReadoutShowsTheObjectUnderThePointerAndItsAxes) {
  frmVImage& v = vue(60, 40, Objets);
  // Before "Calcul" only the raw code of the object map.
  Carte(7, 6) = 123;
  souris->deplace(7, 6);
  EXPECT_EQ(f->lblNo.Caption(), "123");
  EXPECT_EQ(f->lblIr.Caption(), "200");
  EXPECT_EQ(ligne(v.Line1).length(), 0);  // no axis

  calcul();
  souris->deplace(25, 30);  // the labelling leaves object 1 as the one last shown
  struct Cas {
    int x, y;
    const char *no, *phase, *angle;
  };
  const Cas cas[] = {{7, 6, "1", "A", "90.0°"}, {31, 12, "2", "A", "180.0°"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.no);
    souris->deplace(c.x, c.y);
    EXPECT_EQ(f->lblNo.Caption(), c.no);
    EXPECT_EQ(f->lblP.Caption(), c.phase);
    EXPECT_EQ(f->lblObjAngle.Caption(), QString::fromUtf8(c.angle));
    const int n = f->lblNo.Caption().toInt();
    ASSERT_TRUE(v.Line1.Visible());
    ASSERT_TRUE(v.Line2.Visible());
    const double xc = TabObjets(n, 1), yc = TabObjets(n, 2), a = TabObjets(n, 7), b = TabObjets(n, 8);
    const QLineF l1 = ligne(v.Line1), l2 = ligne(v.Line2);
    // The horizontal bar has its long axis across the picture, the vertical one down it.
    const bool horizontale = n == 1;
    const QPointF bout1 = horizontale ? QPointF(xc + a, yc) : QPointF(xc, yc + a);
    const QPointF bout2 = horizontale ? QPointF(xc, yc - b) : QPointF(xc + b, yc);
    EXPECT_NEAR(l1.p1().x(), bout1.x(), 1e-4);
    EXPECT_NEAR(l1.p1().y(), bout1.y(), 1e-4);
    EXPECT_NEAR(l1.p2().x(), 2 * xc - bout1.x(), 1e-4);
    EXPECT_NEAR(l1.p2().y(), 2 * yc - bout1.y(), 1e-4);
    EXPECT_NEAR(l2.p1().x(), bout2.x(), 1e-4);
    EXPECT_NEAR(l2.p1().y(), bout2.y(), 1e-4);
  }
  // An angle of 0 draws the long axis down the picture as 180 does.
  const QLineF vertical = ligne(v.Line1);
  TabObjets(2, 5) = 0;
  souris->deplace(25, 30);
  souris->deplace(31, 12);
  EXPECT_NEAR(ligne(v.Line1).p1().x(), vertical.p2().x(), 1e-4);
  EXPECT_NEAR(ligne(v.Line1).p1().y(), vertical.p2().y(), 1e-4);
  EXPECT_EQ(f->lblObjAngle.Caption(), QString::fromUtf8("0.0°"));

  souris->deplace(47, 22);
  EXPECT_EQ(f->lblNo.Caption(), "3");
  EXPECT_EQ(f->lblP.Caption(), "B");
  EXPECT_EQ(f->lblPcouleur.BackColor(), ColourValue(kB));
  // Background: blanks and no axes.
  souris->deplace(25, 30);
  EXPECT_EQ(f->lblNo.Caption(), " ");
  EXPECT_EQ(f->lblObjAngle.Caption(), " ");
  EXPECT_EQ(f->lblP.Caption(), " ");
  EXPECT_FALSE(v.Line1.Visible());
}

TEST_F(Inspection, TheMaskPhaseReadsMask) {
  vue(60, 40, Objets);
  calcul(true);
  souris->deplace(47, 22);
  EXPECT_EQ(f->lblP.Caption(), "MASK");
  EXPECT_EQ(f->lblPcouleur.BackColor(), ColourValue(kB));
}

TEST_F(Inspection, AWindowDraggedOnTheInterceptsTabSetsTheMargins) {
  frmVImage& v = vue(300, 200, [](int x, int y) { return (x / 10 + y / 10) % 2 ? kA : kWhite; });
  f->SSTab1.setTab(3);
  souris->glisse({QPoint(100, 50), QPoint(120, 60), QPoint(140, 80)});
  EXPECT_EQ(f->txtLeftImg.Text(), "100");
  EXPECT_EQ(f->txtTopImg.Text(), "50");
  EXPECT_EQ(f->txtRightImg.Text(), "160");
  EXPECT_EQ(f->txtBottomImg.Text(), "120");
  EXPECT_EQ(Cadres(1, 0), 100);
  EXPECT_EQ(Cadres(1, 2), 40);
  EXPECT_TRUE(v.CadreObjetW.Visible());
  // The press point anchors the rectangle whichever way the drag goes.
  souris->glisse({QPoint(100, 50), QPoint(60, 20), QPoint(80, 30)});
  EXPECT_EQ(f->txtLeftImg.Text(), "80");
  EXPECT_EQ(f->txtTopImg.Text(), "30");
  EXPECT_EQ(f->txtRightImg.Text(), "200");
  EXPECT_EQ(f->txtBottomImg.Text(), "150");
  EXPECT_EQ(v.CadreFenetre.geometry(), QRect(80, 30, 20, 20));
}

TEST_F(Inspection, AClickOnAnObjectShowsItsCard) {
  vue(60, 40, Objets);
  calcul();
  f->SSTab1.setTab(2);
  souris->deplace(8, 7);
  souris->clique(8, 7);
  ASSERT_TRUE(isLoaded<frmObjetSel>());
  frmObjetSel& carte = form<frmObjetSel>();
  EXPECT_TRUE(carte.Visible());
  EXPECT_EQ(carte.Caption(), QString::fromUtf8("#1 : phase A : d=7.1 : r=2.57 angle=90.0°"));
  EXPECT_EQ(CadreSel(0), 8);
  // The enlarged pixels: the object's centre pixel is filled, the corner is not.
  Surface& s = carte.surface();
  const double SW = s.ScaleWidth(), SH = s.ScaleHeight();
  const double k = EchelleCarte(SW, SH, TabObjets(1, 12), TabObjets(1, 13));
  EXPECT_EQ(s.Point(SW / 2 + (9 - TabObjets(1, 1)) * k, SH / 2 + (6 - TabObjets(1, 2)) * k - k / 4), RGB(255, 200, 150));
  EXPECT_EQ(s.Point(SW - 3, SH - 3), RGB(255, 255, 255));

  // Background and boundaries open no card; a right click offers a copy.
  carte.Hide();
  souris->clique(25, 30);
  EXPECT_FALSE(carte.Visible());
  dialogs.answerMsg(vbCancel);
  carte.Show();
  QTest::mouseClick(&carte, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_EQ(dialogs.countMsg(QString::fromUtf8("copier la fenêtre?")), 1);
  EXPECT_TRUE(services.image.isNull());
}

TEST_F(Inspection, TheCardScaleValuesAndRefusals) {
  EXPECT_DOUBLE_EQ(EchelleCarte(450, 420, 10, 5), 33.75);
  EXPECT_DOUBLE_EQ(EchelleCarte(450, 420, 5, 10), 31.5);

  vue(60, 40, Objets);
  calcul();
  f->TextColonnes.setText("6");  // 0.1 per pixel
  TabObjets(1, 20) = TabObjets(1, 21);  // no breadth across the long axis
  EXPECT_TRUE(TexteValeursObjet(1).endsWith("cm  r'="));
  EXPECT_TRUE(TexteValeursObjet(1).startsWith("a=1.1489 cm  b=0.4472 cm  d=0.7136 cm  a'=1.0000 cm  b'=0.0000 cm"));
  EXPECT_TRUE(TexteValeursObjet(2).endsWith("cm  r'=2.50"));

  // With the table hidden, a label naming no object refuses and hides the card.
  f->lblNo.setCaption("1");
  AfficheObjetSelectionne();
  ASSERT_TRUE(form<frmObjetSel>().Visible());
  for (const char* texte : {" ", "?", "x", "0", "99"}) {
    SCOPED_TRACE(texte);
    form<frmObjetSel>().Show();
    f->lblNo.setCaption(texte);
    AfficheObjetSelectionne();
    EXPECT_EQ(dialogs.lastMsg()->text, "Objet/Object?");
    EXPECT_FALSE(form<frmObjetSel>().Visible());
  }
  // The card follows the language and the reset of the results hides it.
  f->mnuEnglish.Press();
  EXPECT_EQ(form<frmObjetSel>().Caption(), "Selected object");
  f->lblNo.setCaption("2");
  AfficheObjetSelectionne();
  EXPECT_TRUE(form<frmObjetSel>().Caption().startsWith("#2 : phase A : d="));
  f->mnuInversion.Press();
  EXPECT_FALSE(form<frmObjetSel>().Visible());

  niobj = 0;
  AfficheObjetSelectionne();
  EXPECT_EQ(dialogs.lastMsg()->text, "No_Objet=0");
}

TEST_F(Inspection, GridRowsDrawTheMeanTensorOrShowTheirObject) {
  vue(60, 40, Objets);
  calcul();
  f->CmdB17.click();
  frmTableau& t = form<frmTableau>();
  ASSERT_TRUE(t.Visible());
  FlexGrid& g = t.grdTableau;
  auto clique = [&g](int r, int c) {
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(r, c)).center());
  };
  clique(1, 3);
  EXPECT_TRUE(form<frmInertiaTAV>().Visible());
  EXPECT_FALSE(isLoaded<frmObjetSel>() && form<frmObjetSel>().Visible());
  form<frmInertiaTAV>().Hide();
  clique(2, 5);
  EXPECT_TRUE(form<frmInertiaTAV>().Visible());

  clique(4, 6);  // object 2
  ASSERT_TRUE(form<frmObjetSel>().Visible());
  EXPECT_TRUE(form<frmObjetSel>().Caption().startsWith("#2 : phase A :"));
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 26);

  // With the table on an object row, a click on the image shows that row's object.
  f->SSTab1.setTab(2);
  souris->clique(7, 6);
  EXPECT_TRUE(form<frmObjetSel>().Caption().startsWith("#2 :"));
}

TEST_F(Inspection, TheScaleBarIsTheLengthTimesTheZoomOverTheScale) {
  frmVImage& v = vue(200, 60, [](int, int) { return kWhite; }, 2);
  Echelle = 0.01;
  Surface& s = v.Picture2.surface();
  auto noirs = [&s] {
    int n = 0;
    for (int x = 0; x < s.PixelWidth(); ++x) n += s.GetPixel(x, 5) == 0;
    return n;
  };
  f->TextEch.setText("");
  f->Command14.click();
  EXPECT_EQ(noirs(), 0);
  f->TextEch.setText("1");
  f->Command14.click();
  EXPECT_NEAR(noirs(), 201, 1);  // the outline's top edge, 1 x 2 / 0.01 pixels long
}
