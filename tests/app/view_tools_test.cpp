// The mouse tools of the image view, driven by real mouse input on the shown
// view: colour pick, readouts, pen, bucket, rectangle recolouring and the
// calibration line.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "common/mouse.h"
#include "preprocessing/fixture.h"
#include "imaging/frmDetail.h"
#include "imaging/frmVImage.h"
#include "imaging/image_view.h"
#include "preprocessing/frmMessage.h"
#include "app/wiring/view_tools.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

const Pixel24 kRouge = Rvb(200, 20, 30), kVert = Rvb(10, 180, 40), kBleu = Rvb(0, 0, 250);

class ViewTools : public MainWindowTest {
 protected:
  // The main window and a w x h image in the shown view at zoom 1.
  frmVImage& vue(int w, int h, const std::function<Pixel24(int, int)>& pixel) {
    SetScreenSizeTwips(1280 * 15, 1024 * 15);
    f = &demarre();
    ChargeImage(w, h, pixel);
    Zoom = 1;
    InitialiseVImage();
    RecadrageVImage();
    return form<frmVImage>();
  }
  void outil(int k) { QTest::mouseClick(&f->Option2(k), Qt::LeftButton); }
  frmZEL* f = nullptr;
};

// Two red blocks, a green bar and white elsewhere.
Pixel24 Blocs(int x, int y) {
  if (x >= 2 && x <= 6 && y >= 2 && y <= 5) return kRouge;
  if (x >= 20 && x <= 24 && y >= 10 && y <= 12) return kRouge;
  if (y == 20 && x >= 3) return kVert;
  return kWhite;
}

}  // namespace

TEST_F(ViewTools, AClickPicksTheColourThatAPhaseButtonThenTakes) {
  frmVImage& v = vue(40, 30, Blocs);
  SourisVue souris(v);
  souris.clique(4, 3);
  EXPECT_EQ(CouleurChoisie(0), ColourValue(kRouge));
  EXPECT_EQ(f->lblIr.Caption(), "200");
  EXPECT_EQ(f->Shape8.FillColor(), ColourValue(kRouge));
  EXPECT_EQ(f->Line1.BorderColor(), ColourValue(kRouge));
  // Tabs 0 and 1 count the clicked region.
  ASSERT_TRUE(isLoaded<frmMessage>());
  EXPECT_TRUE(form<frmMessage>().Visible());
  EXPECT_EQ(form<frmMessage>().Label1.Caption(), "20 pixels");
  EXPECT_EQ(form<frmMessage>().Caption(), QString::fromUtf8("Sélection"));

  QTest::mouseClick(&f->cmdPhase(1), Qt::LeftButton);
  EXPECT_EQ(PalettePhases(1), kRouge);
  EXPECT_TRUE(f->chkPhase(1).Enabled());

  // A press hides the count; a white pixel only sets the paint colour.
  souris.clique(30, 2);
  EXPECT_FALSE(form<frmMessage>().Visible());
  EXPECT_EQ(f->Shape8.FillColor(), RGB(255, 255, 255));
  EXPECT_EQ(CouleurChoisie(0), ColourValue(kRouge));
  EXPECT_EQ(f->Line1.BorderColor(), ColourValue(kRouge));
  souris.clique(4, 3);
  QTest::mouseClick(&form<frmMessage>().Command1, Qt::LeftButton);
  EXPECT_FALSE(isLoaded<frmMessage>());
}

TEST_F(ViewTools, EachToolHasItsPointer) {
  frmVImage& v = vue(10, 10, Blocs);
  auto pointeur = [&v] { return v.Picture2.cursor().pixmap().cacheKey(); };
  outil(OutilDessiner);
  EXPECT_EQ(pointeur(), v.imgCrayon.pixmap().cacheKey());
  outil(OutilEffacer);
  EXPECT_EQ(pointeur(), v.imgEffacerObj.pixmap().cacheKey());
  outil(OutilPeindre);
  EXPECT_EQ(pointeur(), v.imgSélection.pixmap().cacheKey());
  EXPECT_EQ(dialogs.shown.size(), 0u);
}

TEST_F(ViewTools, MovingWithoutAButtonUpdatesTheReadouts) {
  frmVImage& v = vue(40, 30, Blocs);
  SourisVue souris(v);
  souris.deplace(21, 11);
  EXPECT_EQ(f->lblX.Caption(), "21");
  EXPECT_EQ(f->lblY.Caption(), "11");
  EXPECT_EQ(f->lblR.Caption(), "200");
  EXPECT_EQ(f->lblV.Caption(), "20");
  EXPECT_EQ(f->lblB.Caption(), "30");
  EXPECT_EQ(f->Shape2.FillColor(), ColourValue(kRouge));
  EXPECT_EQ(f->lblIr.Caption(), "200");
  souris.deplace(8, 20);
  EXPECT_EQ(f->lblX.Caption(), "8");
  EXPECT_EQ(f->lblV.Caption(), "180");

  // The magnifier follows too: 21 squares around the pixel under the pointer.
  f->Command5.setEnabled(true);  // as an opened image leaves it
  f->Command5.click();
  ASSERT_TRUE(form<frmDetail>().Visible());
  souris.deplace(21, 11);
  const Surface& loupe = form<frmDetail>().Picture1.surface();
  EXPECT_EQ(loupe.Point(12.5, 10.5), ColourValue(kRouge));  // pixel (23, 11)
  EXPECT_EQ(loupe.Point(0.5, 0.5), RGB(255, 255, 255));     // pixel (11, 1)
}

TEST_F(ViewTools, APenDragChangesTheImageUnderTheDragOnly) {
  frmVImage& v = vue(40, 30, Blocs);
  SourisVue souris(v);
  souris.clique(21, 11);  // picks red
  outil(OutilDessiner);
  const Arr2<Pixel24> avant = Image;
  souris.glisse({QPoint(8, 8), QPoint(12, 8), QPoint(16, 12)});
  // Stamps along (8,8)-(12,8) and (12,8)-(16,12), each end left to the next segment.
  Arr2<Pixel24> attendu = avant;
  for (int x = 8; x <= 11; ++x) attendu(x, 8) = kRouge;
  for (int k = 0; k <= 3; ++k) attendu(12 + k, 8 + k) = kRouge;
  EXPECT_TRUE(Image == attendu);
  EXPECT_TRUE(Bitmap_image == attendu);
  EXPECT_EQ(v.Picture2.surface().GetPixel(10, 8), ColourValue(kRouge));
  EXPECT_TRUE(FeuAllume(FeuOrange));

  // The right button erases with the brush of the width list.
  f->Combo2.setListIndex(2);
  souris.glisse({QPoint(4, 3), QPoint(5, 3)}, Qt::RightButton);
  for (int y = 2; y <= 4; ++y)
    for (int x = 3; x <= 5; ++x) EXPECT_EQ(Image(x, y), kWhite) << x << "," << y;
  EXPECT_EQ(Image(6, 3), kRouge);
}

TEST_F(ViewTools, ARightClickPaintsOrErasesTheWholeRegion) {
  frmVImage& v = vue(40, 30, Blocs);
  SourisVue souris(v);
  Carte.fill(7);
  FeuxPrincipaux(false, false, true, false);
  f->cmdPhaseC(0).setBackColor(ColourValue(kBleu));
  f->cmdPhaseC(0).Click();  // the paint colour
  souris.clique(3, 4, Qt::RightButton);
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x) {
      const bool dans = x >= 2 && x <= 6 && y >= 2 && y <= 5;
      ASSERT_EQ(Image(x, y), dans ? kBleu : Blocs(x, y)) << x << "," << y;
      ASSERT_EQ(Carte(x, y), dans ? kCarteFond : 7) << x << "," << y;
    }
  EXPECT_TRUE(Bitmap_image == Image);
  EXPECT_EQ(v.Picture2.surface().GetPixel(4, 4), ColourValue(kBleu));
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_FALSE(FeuAllume(FeuVert));
  EXPECT_TRUE(FeuAllume(FeuFryParam));

  outil(OutilEffacer);
  souris.clique(10, 20, Qt::RightButton);
  for (int x = 3; x < Xmax; ++x) EXPECT_EQ(Image(x, 20), kWhite);
}

TEST_F(ViewTools, ARectangleOfFivePixelsEachWayAsksAndASmallerOneDoesNot) {
  frmVImage& v = vue(40, 30, Blocs);
  SourisVue souris(v);
  f->SSTab1.setTab(1);
  const Arr2<Pixel24> avant = Image;
  souris.glisse({QPoint(1, 1), QPoint(3, 10), QPoint(5, 21)});  // 4 x 20
  EXPECT_EQ(dialogs.countMsg("changer la couleur"), 0);
  dialogs.answerMsg(vbCancel);
  souris.glisse({QPoint(1, 1), QPoint(6, 6)});  // 5 x 5
  EXPECT_EQ(dialogs.countMsg("changer la couleur des objets (creer une nouvelle phase)?"), 1);
  EXPECT_FALSE(v.CadreFenetre.Visible());
  EXPECT_TRUE(Image == avant);
  EXPECT_EQ(CadreSel(2), 5);
  EXPECT_EQ(CadreSel(3), 5);
}

TEST_F(ViewTools, ARectangleRecoloursTheRegionsItTouchesAndOffersANewPhase) {
  frmVImage& v = vue(40, 30, Blocs);
  SourisVue souris(v);
  FeuxPrincipaux(false, false, true, false);
  // The rectangle touches the first block and the green bar, not the second block.
  dialogs.answerMsg(vbOK);
  dialogs.answerColor(ColourValue(kBleu));
  dialogs.answerMsg(vbOK);  // "r=0 v=0 b=250"
  dialogs.answerMsg(vbOK);  // "Valider la nouvelle phase B ?"
  souris.glisse({QPoint(5, 4), QPoint(12, 20)});
  EXPECT_EQ(dialogs.countMsg("r=0 v=0 b=250"), 1);
  EXPECT_EQ(dialogs.countMsg("Valider la nouvelle phase B ?"), 1);
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x) {
      const Pixel24 avant = Blocs(x, y);
      const bool touche = (x >= 2 && x <= 6 && y >= 2 && y <= 5) || (y == 20 && x >= 3);
      ASSERT_EQ(Image(x, y), touche ? kBleu : avant) << x << "," << y;
    }
  EXPECT_EQ(PalettePhases(1), kBleu);
  EXPECT_TRUE(f->chkPhase(1).Enabled());
  EXPECT_EQ(f->chkPhase(1).Value(), 1);
  EXPECT_EQ(NomaxPhase, 1);
  EXPECT_TRUE(FeuAllume(FeuOrange));
  EXPECT_FALSE(v.CadreFenetre.Visible());

  // The erase tool whitens what the rectangle touches and offers nothing.
  outil(OutilEffacer);
  dialogs.answerMsg(vbOK);
  souris.glisse({QPoint(19, 9), QPoint(25, 15)});
  EXPECT_EQ(dialogs.countMsg("effacer les objets?"), 1);
  EXPECT_EQ(Image(22, 11), kWhite);
  EXPECT_EQ(Image(2, 2), kBleu);
}

TEST_F(ViewTools, WithEightPhasesTheRectangleRefusesAndLeavesTheImage) {
  SourisVue souris(vue(40, 30, Blocs));
  for (int k = 0; k < 8; ++k) {
    CouleurChoisie(1) = 10 * k;
    QTest::mouseClick(&f->cmdPhase(k), Qt::LeftButton);
  }
  const Arr2<Pixel24> avant = Image;
  dialogs.answerMsg(vbOK);
  souris.glisse({QPoint(1, 1), QPoint(10, 10)});
  EXPECT_EQ(dialogs.countMsg("Plus aucune phase disponible"), 1);
  EXPECT_TRUE(Image == avant);
}

TEST_F(ViewTools, TheCalibrationLineSetsTheAngleOfX) {
  struct Cas {
    QPoint de, a;
    const char* angle;
  };
  const Cas cas[] = {{{10, 50}, {110, 50}, "90"},  {{10, 50}, {10, 0}, "0"},   {{10, 50}, {10, 100}, "180"},
                     {{110, 50}, {10, 50}, "270"}, {{1, 1}, {11, 11}, "135"}};
  frmVImage& v = vue(120, 110, [](int, int) { return kWhite; });
  SourisVue souris(v);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.angle);
    outil(OutilCalibration);
    EXPECT_EQ(dialogs.lastMsg()->text, QString::fromUtf8("Dessiner une ligne sur l'échelle de l'image"));
    dialogs.answerMsg(vbCancel);  // no scale
    dialogs.answerMsg(vbYes);     // the angle
    dialogs.answerMsg(vbNo);      // Y on the left
    const QPoint milieu = (c.de + c.a) / 2;
    souris.glisse({c.de, milieu, c.a});
    EXPECT_EQ(dialogs.countMsg(QString::fromUtf8("Confirmer l'angle de X : ") + c.angle + QString::fromUtf8("° ?")), 1);
    EXPECT_EQ(f->txtXo.Text(), c.angle);
    EXPECT_EQ(f->chkXY.Value(), 1);
    EXPECT_EQ(f->cmbYo.ListIndex(), 1);
    EXPECT_TRUE(f->Option2(OutilPeindre).Value());
    EXPECT_FALSE(v.Line3.Visible());
  }
}

TEST_F(ViewTools, TheCalibrationLineSetsTheScale) {
  frmVImage& v = vue(1000, 60, [](int, int) { return kWhite; });
  SourisVue souris(v);
  f->TextColonnes.setText("3");
  outil(OutilCalibration);

  // "2,5" on a point-separator system for 100 pixels of 1000 columns; a
  // width of 0 is asked again.
  dialogs.answerMsg(vbOK);
  dialogs.answerInput(QStringLiteral("0"));
  dialogs.answerInput(QStringLiteral("2,5"));
  dialogs.answerMsg(vbNo);
  souris.glisse({QPoint(10, 50), QPoint(60, 50), QPoint(110, 50)});
  EXPECT_EQ(dialogs.countMsg("Conversion des 100 pixels en cm ?"), 1);
  EXPECT_EQ(f->TextColonnes.Text(), "25");
  EXPECT_EQ(f->lblEchelle.Caption(), "0.025");

  // A width that is no number says so and leaves the scale.
  outil(OutilCalibration);
  dialogs.answerMsg(vbOK);
  dialogs.answerInput(QStringLiteral("abc"));
  dialogs.answerMsg(vbOK);
  dialogs.answerMsg(vbNo);
  souris.glisse({QPoint(10, 50), QPoint(60, 50), QPoint(110, 50)});
  EXPECT_EQ(dialogs.countMsg("La largeur doit être un nombre"), 1);
  EXPECT_EQ(f->TextColonnes.Text(), "25");
}

// A line of no length gives no scale (the width per pixel would divide by
// 0), so its scale question is not asked; the angle is, and the tool returns
// to paint. A click without a move draws no line and asks nothing.
TEST_F(ViewTools, ALineOfNoLengthAsksTheAngleAndReturnsToPaint) {
  frmVImage& v = vue(120, 60, [](int, int) { return kWhite; });
  f->TextColonnes.setText("3");
  QWindow* fenetre = v.windowHandle();
  // The window point of pixel (c, r), plus a jitter in screen pixels.
  auto point = [&v](int c, int r, int decalage = 0) {
    return v.Picture2.mapTo(&v, QPoint(int((c - VIxo) * Zoom) + decalage, int((r - VIyo) * Zoom)));
  };
  struct Geste {
    const char* nom;
    double zoom;
    std::vector<QPoint> pixels;  // moved through between press and release at (10, 25)
    int decalage;                // screen pixels added to each move
  };
  const Geste gestes[] = {
      {"out and back", 1, {{30, 25}, {10, 25}}, 0},
      {"a jitter inside the pixel", 2, {{10, 25}}, 1},  // 21 / 2 = 10.5, pixel 10
  };
  for (const Geste& g : gestes) {
    SCOPED_TRACE(g.nom);
    ChoixZoom(g.zoom == 2 ? 3 : 2);
    ASSERT_EQ(Zoom, g.zoom);
    outil(OutilCalibration);
    dialogs.shown.clear();
    dialogs.answerMsg(vbYes);  // the angle
    dialogs.answerMsg(vbYes);  // Y on the right
    f->cmbYo.setListIndex(1);
    f->txtXo.setText("45");
    QTest::mousePress(fenetre, Qt::LeftButton, {}, point(10, 25));
    for (const QPoint& p : g.pixels) QTest::mouseMove(fenetre, point(p.x(), p.y(), g.decalage));
    EXPECT_TRUE(v.Line3.Visible());
    QTest::mouseRelease(fenetre, Qt::LeftButton, {}, point(10, 25));
    EXPECT_EQ(CadreSel(2), CadreSel(0));
    EXPECT_EQ(CadreSel(3), CadreSel(1));
    EXPECT_EQ(dialogs.countMsg("Conversion"), 0);
    EXPECT_EQ(dialogs.countMsg(QString::fromUtf8("Confirmer l'angle de X : 0° ?")), 1);
    EXPECT_EQ(f->txtXo.Text(), "0");
    EXPECT_EQ(f->cmbYo.ListIndex(), 0);
    EXPECT_EQ(f->TextColonnes.Text(), "3");
    EXPECT_TRUE(f->Option2(OutilPeindre).Value());
    EXPECT_FALSE(v.Line3.Visible());
    EXPECT_TRUE(dialogs.answers.empty());
  }

  outil(OutilCalibration);
  dialogs.shown.clear();
  QTest::mousePress(fenetre, Qt::LeftButton, {}, point(10, 25));
  QTest::mouseRelease(fenetre, Qt::LeftButton, {}, point(10, 25));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(f->Option2(OutilCalibration).Value());
}
