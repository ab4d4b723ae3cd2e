// The centre-to-centre control window as the user runs it: parameters from
// the sliders, the computation buttons, the statistics, the main window's
// button, the opens and the reset.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTest>

#include "common/blank_image.h"
#include "common/real_boxes.h"
#include "app/app_fixture.h"
#include "centre_window_fixture.h"
#include "imaging/frmVImage.h"
#include "shared/lamps.h"
#include "imaging/progress.h"
#include "spatial/centre_to_centre.h"
#include "spatial/centre_state.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"
#include "workfiles/reset.h"

using namespace zel;
using namespace zel::test;

namespace {

class CentreFenetreTest : public CentreWindowTest {
 protected:
  bool lampes(bool p, bool m, bool i) {
    return FeuAllume(FeuFryParam) == p && FeuAllume(FeuFryMasque) == m && FeuAllume(FeuFryImage) == i &&
           (st().Feu(4).FillStyle() == kFillSolid) == p && (st().Feu(5).FillStyle() == kFillSolid) == m &&
           (st().Feu(6).FillStyle() == kFillSolid) == i;
  }
  static QRect cadre(int k) {
    return QRect(int(Cadres(k, 0)), int(Cadres(k, 1)), int(Cadres(k, 2)), int(Cadres(k, 3)));
  }
  QRgb pixel(int x, int y) { return form<frmFry>().surface().Picture().pixel(x, y) & 0xFFFFFF; }
};

}  // namespace

TEST_F(CentreFenetreTest, SlidersStartFromTheImageSizeAndTheMeanObject) {
  prepare(600, 400, {});
  frmFryStat& f = st();
  EXPECT_EQ(Dmax, 400);
  EXPECT_EQ(f.HScroll1.Max(), 400);
  EXPECT_EQ(f.HScroll1.Value(), 133);
  EXPECT_EQ(f.HScroll1.LargeChange(), 13);
  EXPECT_EQ(f.HScroll2.Max(), 133);
  EXPECT_EQ(f.HScroll2.Value(), 0);
  for (ScrollBar* b : {&f.HScroll3, &f.HScroll4}) {
    EXPECT_EQ(b->Max(), 200);
    EXPECT_EQ(b->LargeChange(), 20);
    EXPECT_EQ(b->Value(), 133);
  }
  EXPECT_EQ(f.lblDmax.Caption(), QStringLiteral("400"));
  EXPECT_EQ(f.lblRayonCC.Caption(), QStringLiteral("133"));
  EXPECT_EQ(f.lblRayonFryI.Caption(), QStringLiteral("133.333333333333"));
  EXPECT_EQ(f.lblRayonFryE.Caption(), QStringLiteral("133.333333333333"));
  EXPECT_TRUE(lampes(true, false, false));

  // Mean equivalent diameters 30 and 560 (larger than the image): the ring
  // starts at 10 / 123, and at values brought into the sliders' range.
  struct Cas {
    double diametre;
    int rayon, largeur;
  };
  for (const Cas& k : {Cas{30, 10, 123}, Cas{560, 187, 0}}) {
    metsObjetsCentres({{100, 100}, {200, 200}});
    TabObjets(3, 4) = k.diametre;
    InitialiseCentreCentre();
    EXPECT_EQ(f.HScroll3.Value(), k.rayon) << k.diametre;
    EXPECT_EQ(f.HScroll4.Value(), k.largeur) << k.diametre;
    EXPECT_EQ(RayonCov, k.rayon);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CentreFenetreTest, RadiusBoundaryAndMaskPlaceTheDiskAndTheWindow) {
  prepare(600, 400, {});
  frmFryStat& f = st();
  frmVImage& v = form<frmVImage>();

  // Mask off: radius 50, boundary 20; the disk is centred on the image.
  Zoom = 2;
  VIxo = 100;
  VIyo = 50;
  f.HScroll1.setValue_(50);
  f.HScroll2.setValue_(20);
  EXPECT_EQ(cadre(3), QRect(250, 150, 100, 100));
  EXPECT_EQ(cadre(1), QRect(20, 20, 560, 360));
  EXPECT_EQ(v.DisqueMesure.geometry(), QRect(300, 200, 200, 200));
  EXPECT_FALSE(v.DisqueMesure.isHidden());
  EXPECT_EQ(f.lblBordureCC.Caption(), QStringLiteral("20"));
  Zoom = 1;
  VIxo = VIyo = 0;

  // Mask on: orange lamp, both overlays shown; a radius of 200 is cut to
  // Dmax / 3 and the boundary follows it.
  f.chkMasqueOn.click();
  EXPECT_TRUE(lampes(false, true, false));
  EXPECT_EQ(f.Check1.Value(), 1);
  f.HScroll1.setValue_(200);
  EXPECT_EQ(f.HScroll1.Value(), 133);
  EXPECT_EQ(f.HScroll2.Value(), 133);
  EXPECT_EQ(RayonCC, 133);
  EXPECT_EQ(BordureCC, 133);
  EXPECT_EQ(f.lblRayonCC.Caption(), QStringLiteral("133"));
  EXPECT_EQ(f.lblBordureCC.Caption(), QStringLiteral("133"));
  EXPECT_EQ(cadre(3), QRect(0, 0, 266, 266));
  EXPECT_EQ(cadre(1), QRect(133, 133, 334, 134));
  EXPECT_TRUE(lampes(true, false, false));

  // Unticking the mask hides both overlays; the symmetry box too, mask off.
  f.chkMasqueOn.click();
  EXPECT_TRUE(v.DisqueMesure.isHidden());
  EXPECT_TRUE(v.CadreObjetW.isHidden());
  EXPECT_EQ(f.Check1.Value(), 0);
  EXPECT_TRUE(lampes(false, true, false));
  f.chkSymétrie.click();
  EXPECT_TRUE(v.CadreObjetW.isHidden());

  // Lengths in the user's unit when "pixels" is unticked (no objects: no run).
  Echelle = 0.01;
  f.chkPixels.click();
  EXPECT_EQ(f.lblRayonCC.Caption(), QStringLiteral("1.330"));
  EXPECT_EQ(f.lblDmax.Caption(), QStringLiteral("4.000"));
}

TEST_F(CentreFenetreTest, WhenDmaxOverThreeRoundsUpTheRadiusKeepsItsExactValue) {
  prepare(600, 401, {});
  frmFryStat& f = st();
  f.chkMasqueOn.click();
  f.HScroll1.setValue_(200);
  EXPECT_EQ(f.HScroll1.Value(), 134);
  EXPECT_DOUBLE_EQ(RayonCC, 401 / 3.0);
  EXPECT_DOUBLE_EQ(BordureCC, 401 / 3.0);
}

TEST_F(CentreFenetreTest, FourCentresOfASquare) {
  prepare(50, 50, carreFxSq());
  frmFryStat& f = st();
  f.HScroll1.setValue_(15);
  f.CmdB4.click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(f.CheckB2.Value(), 1);
  EXPECT_EQ(f.lblObjTotal.Caption(), QStringLiteral("4"));
  EXPECT_EQ(f.lblObjCentre.Caption(), QStringLiteral("4"));
  EXPECT_EQ(f.lblCentres.Caption(), QStringLiteral("12"));
  EXPECT_EQ(f.lblDmoyD.Caption(), QStringLiteral("11.4"));
  EXPECT_EQ(f.lblDmoyDm.Caption(), QStringLiteral("0.759"));
  EXPECT_EQ(f.lblDmin.Caption(), QStringLiteral("10.0"));
  EXPECT_EQ(f.lblDmaxc.Caption(), QStringLiteral("28.2"));
  EXPECT_EQ(f.lblCvoisin.Caption(), QStringLiteral("0.564"));
  EXPECT_EQ(f.lblSvoisin.Caption(), QStringLiteral("0.354"));
  EXPECT_EQ(f.lblRvoisin.Caption(), QStringLiteral("0.591"));
  EXPECT_EQ(nobjsel, 4);
  EXPECT_EQ(NbCentresFry, 4);
  EXPECT_EQ(Centres(2, 0), 30);
  EXPECT_EQ(Centres(3, 1), 30);
  // French text, 17 lines, copied by "Copier C S R".
  EXPECT_TRUE(f.Text1.Text().startsWith(QStringLiteral("Rayon\t15\r\n")));
  EXPECT_EQ(f.Text1.Text().count(QStringLiteral("\r\n")), 17);
  f.CmdB15.click();
  EXPECT_EQ(services.text, f.Text1.Text());

  frmFry& fry = form<frmFry>();
  EXPECT_TRUE(fry.Visible());
  EXPECT_EQ(fry.Caption(), QStringLiteral("Covariogramme"));
  EXPECT_TRUE(lampes(false, false, true));
  EXPECT_FALSE(ProgressWindowState().visible);
  // Crosses of arms 3 at every vector end: (±10, 0), (0, ±10), (±10, ±10).
  const int W2 = arrondi(fry.width() / 2.0), H2 = arrondi(fry.height() / 2.0);
  EXPECT_EQ(pixel(W2 + 10, H2), 0u);
  EXPECT_EQ(pixel(W2 + 13, H2), 0u);
  EXPECT_EQ(pixel(W2 + 14, H2), 0xFFFFFFu);
  EXPECT_EQ(pixel(W2 - 10, H2 + 7), 0u);
  EXPECT_EQ(pixel(W2 + 5, H2 + 5), 0xFFFFFFu);
  for (int y = 0; y <= BitmapFry.hi2(); y += 7) EXPECT_EQ(BitmapFry(W2, y), 255);

  // The symmetry doubles the vectors; the text follows the language.
  f.chkSymétrie.click();
  form<frmZEL>().mnuEnglish.Press();
  f.CmdB4.click();
  EXPECT_EQ(f.lblCentres.Caption(), QStringLiteral("24"));
  EXPECT_TRUE(f.Text1.Text().startsWith(QStringLiteral("Radius\t15\r\n")));
}

TEST_F(CentreFenetreTest, PixelsInsteadOfCrossesBeyondTwentyObjects) {
  // 21 rows, 17 of them in phase B (not checked): pixels, whatever is kept.
  std::vector<ObjetCentre> objets = carreFxSq();
  for (int k = 0; k < 17; ++k) objets.push_back({5.0 + 2 * k, 45, 25, 1});
  prepare(50, 50, objets);
  TabPhases(1, 1) = 1;
  NbmaxPhases = 1;
  st().HScroll1.setValue_(15);
  st().CmdB4.click();
  EXPECT_EQ(st().lblObjTotal.Caption(), QStringLiteral("4"));
  frmFry& fry = form<frmFry>();
  const int W2 = arrondi(fry.width() / 2.0), H2 = arrondi(fry.height() / 2.0);
  EXPECT_EQ(pixel(W2 + 10, H2), qRgb(50, 50, 50) & 0xFFFFFFu);
  EXPECT_EQ(pixel(W2 + 11, H2), 0xFFFFFFu);
  EXPECT_EQ(pixel(W2 - 10, H2 - 10), qRgb(50, 50, 50) & 0xFFFFFFu);
}

TEST_F(CentreFenetreTest, TooFewObjectsOrNoVectorStopTheRun) {
  prepare(50, 50, {});
  frmFryStat& f = st();
  f.lblObjTotal.setCaption(QStringLiteral("avant"));
  f.CmdB4.click();
  EXPECT_EQ(dialogs.countMsg(QString::fromUtf8("Les moments d'inertie doivent être calculés em premier")), 1);
  metsObjetsCentres({{20, 20}});
  f.CmdB5.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Il n'y a qu'un objet")), 1);
  EXPECT_EQ(f.lblObjTotal.Caption(), QStringLiteral("avant"));
  EXPECT_FALSE(isLoaded<frmFry>() && form<frmFry>().Visible());

  // No phase box checked: no centre, no vector; the picture window goes.
  metsObjetsCentres(carreFxSq());
  form<frmZEL>().chkPhase(0).setValueSilently(0);
  f.HScroll1.setValue_(15);
  f.CmdB7.click();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("Tous les vecteurs centre a centre sont > 15")), 1);
  EXPECT_EQ(f.lblObjTotal.Caption(), QStringLiteral("0"));
  EXPECT_EQ(f.lblDmin.Caption(), QStringLiteral("?"));
  EXPECT_FALSE(form<frmFry>().Visible());
  EXPECT_FALSE(ProgressWindowState().visible);
  EXPECT_EQ(f.Text1.Text().count(QStringLiteral("\r\n")), 10);
}

// The refusals that come up while the progress window is up (the covariogram
// no longer matching the centres drawn, then no vector at all) are real boxes
// with nothing over them; the progress window is gone at the end.
TEST_F(CentreFenetreTest, RefusalsDuringTheRunComeOverTheProgressWindow) {
  prepare(50, 50, carreFxSq());
  frmFryStat& f = st();
  f.HScroll1.setValue_(15);
  f.CmdB4.click();
  ASSERT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text.toStdString();
  form<frmZEL>().chkPhase(0).setValueSilently(0);

  RealBoxes boites(&dialogs);
  QStringList legendes;
  boites.atBox = [&legendes] { legendes << ProgressWindowState().caption; };
  QTest::mouseClick(&f.CmdB12, Qt::LeftButton);
  QTest::mouseClick(&f.CmdB7, Qt::LeftButton);
  ASSERT_EQ(boites.seen.size(), 2u);
  EXPECT_EQ(boites.seen[0].text, "recalculez le covariogramme");
  EXPECT_EQ(boites.seen[1].text, "Tous les vecteurs centre a centre sont > 15");
  // The boxes came while the runs were under way.
  EXPECT_EQ(legendes, QStringList({"Mise a jour du covariogramme",
                                   QString::fromUtf8("Construction de l'image des distances centres à centres")}));
  for (const BoxSeen& vu : boites.seen) {
    SCOPED_TRACE(vu.text.toStdString());
    EXPECT_EQ(vu.kind, "msg");
    EXPECT_TRUE(vu.activeWindow);
    EXPECT_TRUE(vu.noticesOver.isEmpty()) << vu.noticesOver.join(' ').toStdString();
    EXPECT_TRUE(vu.onTop.isEmpty()) << vu.onTop.join(' ').toStdString();
  }
  EXPECT_FALSE(ProgressWindowState().visible);
}

TEST_F(CentreFenetreTest, FilterSlidersScaleBoxAndPixelsBox) {
  prepare(50, 50, carreFxSq());
  frmFryStat& f = st();
  EXPECT_EQ(f.CmdB5.Caption(), QStringLiteral("filtre 10 pxl"));
  f.HScroll5.setValue_(25);
  EXPECT_EQ(f.CmdB5.Caption(), QStringLiteral("filtre 25 pxl"));
  f.HScroll6.setValue_(12);
  EXPECT_EQ(f.CmdB7.Caption(), QStringLiteral("f. 12 pxl"));

  // Numeric key filter of the scale-bar length, comma locale.
  InitialiseDecimales(QLocale(QLocale::French, QLocale::France));
  struct Cas {
    const char* touches;
    const char* texte;
  };
  for (const Cas& k : {Cas{"0.", "0,"}, Cas{"1a", "1"}, Cas{"-", "-"}}) {
    f.TextEch.clear();
    QTest::keyClicks(&f.TextEch, QString::fromLatin1(k.touches));
    EXPECT_EQ(f.TextEch.Text(), QString::fromLatin1(k.texte)) << k.touches;
  }
  InitialiseDecimales(QLocale::c());

  // Toggling "pixels" puts the sliders back and remakes the point picture.
  f.HScroll1.setValue_(15);
  f.HScroll3.setValue_(7);
  f.CheckB2.setValue(0);
  f.chkPixels.click();
  EXPECT_EQ(f.HScroll1.Value(), 17);
  EXPECT_EQ(f.HScroll3.Value(), 2);
  EXPECT_EQ(f.CheckB2.Value(), 1);
  EXPECT_TRUE(form<frmFry>().Visible());
  EXPECT_EQ(f.lblCentres.Caption(), QStringLiteral("12"));
}

TEST_F(CentreFenetreTest, MainWindowButtonShowsAndHidesTheWindowAndItsOverlays) {
  frmZEL& z = prepare(600, 400, carreFxSq());
  frmVImage& v = form<frmVImage>();
  v.CadreObjet.setVisible(true);
  z.Option2(1).setValue(true);
  z.CmdB19.setEnabled(true);
  z.CmdB19.click();
  frmFryStat& f = st();
  EXPECT_TRUE(f.Visible());
  EXPECT_FALSE(v.CadreObjetW.isHidden());
  EXPECT_FALSE(v.DisqueMesure.isHidden());
  EXPECT_TRUE(v.CadreObjet.isHidden());
  EXPECT_TRUE(z.Option2(0).Value());
  EXPECT_EQ(f.Check1.Value(), 1);
  // Docked under the main window.
  EXPECT_DOUBLE_EQ(f.Left(), z.Left());
  EXPECT_DOUBLE_EQ(f.Top(), z.Top() + z.Height());
  // Hiding ticks the "visible" box again, whatever it held.
  f.Check1.setValue(0);
  z.CmdB19.click();
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(v.CadreObjetW.isHidden());
  EXPECT_TRUE(v.DisqueMesure.isHidden());
  EXPECT_EQ(f.Check1.Value(), 1);

  // The unit list writes the control window's unit label.
  z.unité.setListIndex(1);
  EXPECT_EQ(f.lblUnité(0).Caption(), z.unité.Text());
  // Captions follow the language.
  z.mnuEnglish.Press();
  EXPECT_EQ(f.CmdB4.Caption(), QStringLiteral("Center-center"));
  EXPECT_EQ(f.lblC4.Caption(), QStringLiteral("mximum compaction diameter"));
  EXPECT_EQ(f.Option3(2).Caption(), QStringLiteral("circle"));
  z.mnuFrançais.Press();
  EXPECT_EQ(f.chkFryElli.Caption(), QStringLiteral("+ ellipse de l'TAV x"));
}

TEST_F(CentreFenetreTest, ResetAndImageOpenPutTheWindowBack) {
  frmZEL& z = prepare(50, 50, carreFxSq());
  frmFryStat& f = st();
  f.HScroll1.setValue_(15);
  f.CmdB4.click();
  ASSERT_EQ(f.lblDmin.Caption(), QStringLiteral("10.0"));

  EffaceResultats();
  for (CommandButton* b : {&f.CmdB4, &f.CmdB5, &f.CmdB7, &f.CmdB12, &f.CmdB13, &f.CmdB14}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(f.CmdB15.isEnabled());
  for (Label* l : {&f.lblDmoy, &f.lblDmin, &f.lblDmaxc, &f.lblCvoisin, &f.lblSvoisin, &f.lblRvoisin})
    EXPECT_TRUE(l->Caption().isEmpty());
  EXPECT_FALSE(form<frmFry>().Visible());
  EXPECT_TRUE(lampes(true, false, false));

  // Every setting changed, then an image opened: the window is back to its
  // design, its sliders set from the new size.
  f.ComboB1.setListIndex(1);
  f.Combo3.setListIndex(0);
  f.cmbEchelleFry.setListIndex(3);
  f.chkPixels.setValueSilently(0);
  f.chkFry.setValueSilently(1);
  f.chkFryElli.setValueSilently(0);
  f.chkMasqueOn.setValueSilently(1);
  f.Option3(2).setValue(true);
  f.HScroll5.setValue_(30);
  f.TextEch.setText(QStringLiteral("5"));
  f.Check1.setValue(1);
  const QString chemin = TempDir() + QStringLiteral("/essai.bmp");
  ASSERT_TRUE(QImage(90, 60, QImage::Format_RGB32).save(chemin, "BMP"));
  dialogs.answerFile(chemin);
  z.mnuOuvrir.Press();
  frmFryStat& g = st();
  EXPECT_EQ(g.ComboB1.Text(), QStringLiteral("Tensor"));
  EXPECT_EQ(g.Combo3.Text(), QStringLiteral("2"));
  EXPECT_EQ(g.cmbEchelleFry.Text(), QStringLiteral("1"));
  EXPECT_EQ(g.chkPixels.Value(), 1);
  EXPECT_EQ(g.chkFryElli.Value(), 1);
  for (CheckBox* c : {&g.chkFry, &g.chkMasqueOn, &g.chkSymétrie, &g.Check1}) EXPECT_EQ(c->Value(), 0);
  EXPECT_TRUE(g.Option3(0).Value());
  EXPECT_EQ(g.HScroll5.Value(), 10);
  EXPECT_EQ(g.HScroll6.Value(), 3);
  EXPECT_EQ(g.TextEch.Text(), QStringLiteral("1"));
  EXPECT_EQ(g.HScroll1.Max(), 60);
  EXPECT_EQ(g.HScroll1.Value(), 20);
  EXPECT_TRUE(g.lblDmin.Caption().isEmpty());
  EXPECT_TRUE(form<frmVImage>().DisqueMesure.isHidden());
  EXPECT_TRUE(form<frmVImage>().CadreObjetW.isHidden());
  EXPECT_FALSE(isLoaded<frmFry>() && form<frmFry>().Visible());
  EXPECT_TRUE(lampes(true, false, false));
}

TEST_F(CentreFenetreTest, PictureCopiesAndRightClick) {
  prepare(50, 50, carreFxSq());
  st().HScroll1.setValue_(15);
  st().CmdB4.click();
  frmFry& fry = form<frmFry>();
  st().CmdB14.click();
  EXPECT_EQ(services.image.size(), QSize(TwipsToPixels(fry.Width()), TwipsToPixels(fry.Height())));
  const int W2 = arrondi(fry.width() / 2.0), H2 = arrondi(fry.height() / 2.0);
  EXPECT_EQ(services.image.pixel(W2 + 10, H2) & 0xFFFFFF, 0u);

  // Right click: the question, then the copy on OK only; a left click asks nothing.
  services.image = QImage();
  dialogs.answerMsg(vbCancel);
  QTest::mouseClick(&fry, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_TRUE(services.image.isNull());
  dialogs.answerMsg(vbOK);
  QTest::mouseClick(&fry, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_FALSE(services.image.isNull());
  QTest::mouseClick(&fry, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(dialogs.countMsg(QString::fromUtf8("copier la fenêtre?")), 2);
}

TEST_F(CentreFenetreTest, SessionReadKeepsTheSettingsAndSetsTheSlidersAgain) {
  frmZEL& z = prepare(50, 50, carreFxSq());
  ImageVierge(Xmax, Ymax, kCarteFond);
  ObjetsOK = true;
  FeuxPrincipaux(false, false, true, false);
  const QString chemin = TempDir() + QStringLiteral("/carre.zel");
  dialogs.answerFile(chemin);
  z.mnuEnregistrerZEL.Press();
  ASSERT_TRUE(QFileInfo(chemin).isFile());

  frmFryStat& f = st();
  f.HScroll1.setValue_(15);
  f.CmdB4.click();
  f.chkMasqueOn.click();
  f.Check1.setValue(1);
  ActiveCommandesFry(false);
  dialogs.answerFile(chemin);
  z.mnuOuvrirZEL.Press();
  ASSERT_EQ(niobj, 4);
  // The window stays loaded with its settings; the picture window goes.
  EXPECT_EQ(&st(), &f);
  EXPECT_EQ(f.chkMasqueOn.Value(), 1);
  EXPECT_EQ(f.Check1.Value(), 0);
  EXPECT_FALSE(form<frmFry>().Visible());
  EXPECT_TRUE(f.lblDmin.Caption().isEmpty());
  for (CommandButton* b : {&f.CmdB4, &f.CmdB5, &f.CmdB7, &f.CmdB12, &f.CmdB13, &f.CmdB14}) EXPECT_TRUE(b->isEnabled());
  // The sliders from the image read; with the mask kept the radius is
  // Dmax / 3 exactly.
  EXPECT_EQ(f.HScroll1.Max(), 50);
  EXPECT_EQ(f.HScroll1.Value(), 17);
  EXPECT_DOUBLE_EQ(RayonCC, 50 / 3.0);
  EXPECT_DOUBLE_EQ(BordureCC, 50 / 3.0);
  EXPECT_TRUE(lampes(true, false, false));
  // And the analysis runs again at once.
  f.CmdB4.click();
  EXPECT_EQ(f.lblObjTotal.Caption(), QStringLiteral("4"));
}

TEST_F(CentreFenetreTest, AnotherPopulationAnalysisDoesNotChangeTheCentresOfTheRedraw) {
  prepare(50, 50, carreFxSq());
  frmFryStat& f = st();
  f.HScroll1.setValue_(15);
  f.chkFry.setValue(1);
  f.CmdB4.click();
  // A grain-size count of many more objects writes its own count.
  nobjsel = 40;
  f.CmdB12.click();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(NbCentresFry, 4);
  EXPECT_TRUE(lampes(false, false, true));
}
