// The segmentation dialog through its controls and the main window's
// "Segmentation de l'image" button: threshold boxes, keys, colours,
// statistics, the test staining and the classes turned into phases.
#include <QTest>
#include <gtest/gtest.h>

#include "morphology_fixture.h"
#include "segmentation_window_fixture.h"
#include "fabric/result_windows.h"
#include "grainsize/frmCSD.h"
#include "grainsize/frmTabCSD.h"
#include "intercepts/frmFourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "preprocessing/frmHisto.h"
#include "shared/lamps.h"
#include "spatial/frmFry.h"
#include "spatial/frmMorpho.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/frmExportTriaxelid.h"
#include "workfiles/session_windows.h"
#include "workfiles/work_windows.h"

using namespace zel;
using namespace zel::test;

namespace {

// The first three class colours the dialog starts with, as the repainted pixels and the phase
// palette are expected to show them; the angle test reaches the third.
constexpr Pixel24 kBleuClasse{255, 0, 0}, kMagentaClasse{255, 0, 255}, kRougeClasse{0, 0, 255};
// The colour definitePhase gives phase B, so that Combo4 can then name it as the mask phase.
constexpr Pixel24 kVertMasque{0, 160, 0};

class SegmentationWindow : public SpatialWindowTest {
 protected:
  // CmdB20 is enabled by hand first because the tests open the dialog without a prior "Calcul"; a
  // second press on a visible dialog hides it, as the first test shows.
  frmSegmentation& ouvre(frmZEL& z) {
    z.CmdB20.setEnabled(true);  // as after "Calcul"
    z.CmdB20.Press();
    return form<frmSegmentation>();
  }
  // Boxes are filled from index 0 in order; boxes past the last text keep whatever they held.
  static void seuils(ControlArray<TextBox>& boites, std::initializer_list<const char*> textes) {
    int k = 0;
    for (const char* t : textes) boites(k++).setText(QString::fromLatin1(t));
  }
  // 5 × 5 with objects by hand: 1 (d 5) and 2 (d 15) of phase A, 3 (d 25)
  // outside every class.
  void cinqSurCinq() {
    // Carte is reset to the background so only the hand-placed cells below belong to objects;
    // Bitmap_image is copied last, so the display copy starts equal to Image.
    image(5, 5);
    Carte.fill(kCarteFond);
    const int objets[5][5] = {{1, 1, 0, 2, 2}, {1, 1, 0, 2, 2}, {0, 0, 0, 0, 0}, {3, 3, 0, 0, 0}, {0, 0, 0, 0, 0}};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        if (objets[y][x]) {
          Carte(x, y) = objets[y][x];
          Image(x, y) = kBlack;
        }
    Bitmap_image = Image;
    // Diameters 5, 15 and 25 against thresholds 0, 10, 20 put objects 1 and 2 in classes 1 and 2
    // and object 3 in none; the angles 10, 100 and 180 serve the angle test, and rangsPhases(1)
    // leaves every row in slot 0.
    metsLignes({{.d = 5, .angle = 10}, {.d = 15, .angle = 100}, {.d = 25, .angle = 180}});
    rangsPhases(1);
  }
};

TEST_F(SegmentationWindow, ThresholdBoxesFollowTheCountAndTheCriterion) {
  frmZEL& z = demarre();
  frmSegmentation& f = ouvre(z);
  EXPECT_TRUE(f.Visible());
  // Nine entries for the class count; list index 2 opens three threshold boxes (two classes),
  // index 3 opens four.
  EXPECT_EQ(f.Combo1.ListCount(), 9);
  EXPECT_EQ(f.Label6.Caption(), QStringLiteral("cm"));

  // Option1 picks the criterion column: 0 diameter (txtSeuil), 1 shape ratio (txtSeuilSR), 2 angle
  // (txtSeuilAn).
  f.Option1(2).setValue(true);  // angle
  f.Combo1.setListIndex(3);
  for (int k = 0; k <= 2; ++k) EXPECT_TRUE(f.txtSeuilAn(k).Enabled()) << k;
  // On the angle criterion the last bound is fixed at 180 and cannot be typed.
  EXPECT_EQ(f.txtSeuilAn(3).Text(), QStringLiteral("180"));
  EXPECT_FALSE(f.txtSeuilAn(3).Enabled());
  for (int k = 0; k <= 7; ++k) EXPECT_EQ(f.cmdSeuilC(k).Enabled(), k <= 3) << k;
  for (int k = 0; k <= 8; ++k) EXPECT_FALSE(f.txtSeuil(k).Enabled());

  f.txtSeuilAn(1).setText(QStringLiteral("60"));
  f.Option1(0).setValue(true);  // diameter
  for (int k = 0; k <= 8; ++k) {
    EXPECT_EQ(f.txtSeuil(k).Enabled(), k <= 3) << k;
    EXPECT_FALSE(f.txtSeuilAn(k).Enabled());
    EXPECT_FALSE(f.txtSeuilSR(k).Enabled());
    // txtSeuil from index 9 on is a second, read-only row; the test stain fills it with scaled
    // thresholds.
    EXPECT_FALSE(f.txtSeuil(k + 9).Enabled());
  }
  // Changing the criterion only disables the other column's boxes; their texts are kept for a
  // switch back.
  EXPECT_EQ(f.txtSeuilAn(1).Text(), QStringLiteral("60"));  // texts stay
  EXPECT_EQ(f.txtSeuilAn(3).Text(), QStringLiteral("180"));

  // The main window's button hides the open dialog, and shows it again.
  z.CmdB20.Press();
  EXPECT_FALSE(f.Visible());
  z.CmdB20.Press();
  EXPECT_TRUE(f.Visible());
}

TEST_F(SegmentationWindow, ArrowKeysMoveBetweenTheOpenBoxesOfAColumn) {
  frmZEL& z = demarre();
  frmSegmentation& f = ouvre(z);
  f.Combo1.setListIndex(2);
  struct Cas {
    ControlArray<TextBox>* colonne;
    int depuis;
    Qt::Key touche;
    int vers;
  };
  // With three open boxes, Down and Return move one box on, Down at the last box and Up at the
  // first leave the focus where it is.
  const Cas cas[] = {
      {&f.txtSeuil, 0, Qt::Key_Down, 1}, {&f.txtSeuil, 1, Qt::Key_Return, 2}, {&f.txtSeuil, 2, Qt::Key_Down, 2},
      {&f.txtSeuil, 0, Qt::Key_Up, 0},   {&f.txtSeuil, 2, Qt::Key_Up, 1},
  };
  for (const Cas& c : cas) {
    TextBox& depart = (*c.colonne)(c.depuis);
    depart.setFocus();
    QTest::keyClick(&depart, c.touche);
    EXPECT_EQ(f.focusWidget(), &(*c.colonne)(c.vers)) << c.depuis << " key " << c.touche;
  }
  // The shape-ratio column follows the same key rule once its criterion is chosen.
  f.Option1(1).setValue(true);
  f.txtSeuilSR(0).setFocus();
  QTest::keyClick(&f.txtSeuilSR(0), Qt::Key_Down);
  EXPECT_EQ(f.focusWidget(), &f.txtSeuilSR(1));
}

TEST_F(SegmentationWindow, ClassColourFromTheColourDialog) {
  frmZEL& z = demarre();
  frmSegmentation& f = ouvre(z);
  // Button 3's start colour, before any choice.
  EXPECT_EQ(f.cmdSeuilC(3).BackColor(), RGB(255, 128, 0));
  dialogs.answerColor(RGB(12, 34, 56));
  f.cmdSeuilC(0).Press();
  EXPECT_EQ(f.cmdSeuilC(0).BackColor(), RGB(12, 34, 56));
  EXPECT_EQ(dialogs.shown.back().title, QStringLiteral("Couleur image"));
  // A cancelled colour dialog leaves the button's earlier colour in place.
  dialogs.answerColor(std::nullopt);
  f.cmdSeuilC(0).Press();
  EXPECT_EQ(f.cmdSeuilC(0).BackColor(), RGB(12, 34, 56));
}

TEST_F(SegmentationWindow, StatisticsOfTheObjectsOfTickedEnabledPhases) {
  frmZEL& z = demarre();
  // Phase B ticked but not enabled: its object is left out.
  metsLignes({{.d = 12, .angle = 10, .r = 2}, {.d = 40, .angle = 170, .r = 3, .rang = 1}});
  rangsPhases(2);
  z.chkPhase(1).setValue(1);
  z.chkPhase(1).setEnabled(false);
  Echelle = 0.01;
  frmSegmentation& f = ouvre(z);
  // Only object 1 counts: diameters 12 with no spread, ratios 2 with no spread, then diameters at
  // scale 0.01 (12 × 0.01 = 0.120), then angle 10 with dispersion 0.
  const char* attendus[14] = {"12.00", "12.00", "0.00", "12.00", "2.00", "2.00", "0.00",
                              "2.00",  "0.120", "0.120", "0.000", "0.120", "10.00", "0.00"};
  for (int k = 0; k <= 13; ++k) EXPECT_EQ(f.lblSeuil(k).Caption(), QString::fromLatin1(attendus[k])) << k;

  // Both objects: the axial mean of 10° and 170° is 0°, spread 10°.
  z.chkPhase(1).setEnabled(true);
  // Changing Combo1 makes the dialog recompute its statistics, which is how each step below is
  // read.
  f.Combo1.setListIndex(1);
  EXPECT_EQ(f.lblSeuil(12).Caption(), QStringLiteral("0.00"));
  EXPECT_EQ(f.lblSeuil(13).Caption(), QStringLiteral("10.00"));
  // No phase counts: the statistics go; no object at all: they stay.
  z.chkPhase(0).setValue(0);
  z.chkPhase(1).setValue(0);
  f.Combo1.setListIndex(2);
  EXPECT_EQ(f.lblSeuil(0).Caption(), QString());
  z.chkPhase(0).setValue(1);
  f.Combo1.setListIndex(1);
  niobj = 0;
  f.Combo1.setListIndex(2);
  EXPECT_EQ(f.lblSeuil(0).Caption(), QStringLiteral("12.00"));
}

TEST_F(SegmentationWindow, TestStainsTheDisplayOnly) {
  frmZEL& z = demarre();
  cinqSurCinq();
  Echelle = 0.01;
  // Lamps and colour mode set as if another display were active, to check that the test stain
  // restores the green lamp, the first display option and ModeCouleur 0.
  FeuxPrincipaux(false, false, true, false);
  z.Option1(1).setValueSilently(true);
  ModeCouleur = 1;
  frmSegmentation& f = ouvre(z);
  f.Combo1.setListIndex(2);
  seuils(f.txtSeuil, {"0", "10", "20"});
  // Kept to prove the stain touches only the display copy, never Image or the object count.
  const Arr2<Pixel24> avant = Image;
  f.Command1.Press();

  EXPECT_EQ(Bitmap_image(0, 0), kBleuClasse);
  EXPECT_EQ(Bitmap_image(4, 1), kMagentaClasse);
  EXPECT_EQ(Bitmap_image(0, 3), kWhite);  // diameter 25: outside the classes
  EXPECT_EQ(f.lblObjets(0).Caption(), QStringLiteral("1"));
  EXPECT_EQ(f.lblObjets(1).Caption(), QStringLiteral("1"));
  EXPECT_EQ(f.lblObjets(2).Caption(), QString());
  // The scaled thresholds: 10 × 0.01 = 0.100 and 20 × 0.01 = 0.200.
  EXPECT_EQ(f.txtSeuil(10).Text(), QStringLiteral("0.100"));
  EXPECT_EQ(f.txtSeuil(11).Text(), QStringLiteral("0.200"));
  EXPECT_TRUE(Image == avant);
  EXPECT_EQ(niobj, 3);
  EXPECT_TRUE(FeuAllume(FeuVert));
  EXPECT_TRUE(z.Option1(0).Value());
  EXPECT_EQ(ModeCouleur, 0);
  EXPECT_TRUE(f.Visible());
}

TEST_F(SegmentationWindow, RefusalsChangeNothing) {
  frmZEL& z = demarre();
  cinqSurCinq();
  frmSegmentation& f = ouvre(z);
  const Arr2<Pixel24> affiche = Bitmap_image;

  // No class.
  dialogs.answerMsg(vbOK);
  f.Command1.Press();
  EXPECT_EQ(dialogs.lastMsg()->text, QStringLiteral("0!"));
  EXPECT_EQ(dialogs.lastMsg()->style, int(vbInformation));

  // A threshold that is not a number.
  f.Combo1.setListIndex(2);
  // The bad box gets a "?" appended and the message quotes its text; no count is shown and the
  // display is unchanged.
  seuils(f.txtSeuil, {"0", "abc", "20"});
  dialogs.answerMsg(vbOK);
  f.Command1.Press();
  EXPECT_EQ(f.txtSeuil(1).Text(), QStringLiteral("abc?"));
  EXPECT_EQ(dialogs.lastMsg()->text, QStringLiteral("abc ???"));
  EXPECT_EQ(f.lblObjets(0).Caption(), QString());
  EXPECT_TRUE(Bitmap_image == affiche);

  // Eight classes and a mask phase: no slot is left for the mask.
  definitPhase(z, 1, kVertMasque);
  // Combo4 holds the mask as slot plus one, so index 2 masks phase B; eight classes take all eight
  // slots and leave none for it.
  z.Combo4.setListIndex(2);
  f.Combo1.setListIndex(8);
  seuils(f.txtSeuil, {"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  const Arr1<Pixel24> palette = PalettePhases;
  FeuxPrincipaux(false, false, true, false);
  dialogs.answerMsg(vbOK);
  f.Command2.Press();
  EXPECT_TRUE(dialogs.lastMsg()->text.startsWith(QStringLiteral("8 classes")));
  EXPECT_TRUE(Bitmap_image == affiche);
  // The refusal leaves palette, display, object count, lamps and mask choice exactly as they were.
  EXPECT_TRUE(PalettePhases == palette);
  EXPECT_EQ(niobj, 3);
  EXPECT_TRUE(FeuAllume(FeuVert));
  EXPECT_EQ(z.Combo4.ListIndex(), 2);
}

TEST_F(SegmentationWindow, OkTurnsTheClassesIntoPhases) {
  frmZEL& z = demarre();
  cinqSurCinq();
  // Phase B is defined but not chosen as mask, so turning the classes into phases frees its slot.
  definitPhase(z, 1, kVertMasque);  // phase B, freed by the classes
  z.txtPhase(1).setText(QStringLiteral("ancienne"));
  CSDLmax = 12;
  nobjsel = 3;
  FeuxPrincipaux(false, false, true, true);
  for (QWidget* w : std::initializer_list<QWidget*>{&z.CmdB2, &z.CmdB18, &z.Command9, &z.CmdC5}) w->setEnabled(true);
  z.Frame1.setVisible(true);
  // Result windows of the old objects, shown: every one goes.
  const std::vector<QWidget*> resultats{&form<frmTableau>(), &form<frmInertiaTAV>(), &form<frmInertiaTAVa>(),
                                        &form<frmInterceptsTAV>(), &form<frmTabCSD>(), &form<frmCSD>(),
                                        &form<frmObjetSel>(), &form<frmHisto>(), &form<frmFry>(),
                                        &form<frmFourier>(), &form<frmDirectionTAV>(), &form<frmExportTriaxelid>()};
  // Shown windows of the old objects: OK must hide every one, since the objects they describe are
  // dropped.
  for (QWidget* w : resultats) w->show();
  frmSegmentation& f = ouvre(z);
  f.Combo1.setListIndex(2);
  seuils(f.txtSeuil, {"0", "10", "20"});
  f.Command2.Press();

  EXPECT_FALSE(f.Visible());
  for (QWidget* w : resultats) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
  EXPECT_EQ(Image(0, 0), kBleuClasse);
  EXPECT_EQ(Image(3, 0), kMagentaClasse);
  EXPECT_EQ(Image(0, 3), kWhite);
  EXPECT_EQ(Image(2, 2), kWhite);
  EXPECT_EQ(PalettePhases(0), kBleuClasse);
  EXPECT_EQ(PalettePhases(1), kMagentaClasse);
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(PalettePhases(k), kWhite) << k;
  EXPECT_EQ(NbmaxPhases, 1);
  // The object tables are forgotten: counts, selection and the grain-size maximum go back to zero
  // and only the orange lamp stays lit.
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(nobjsel, 0);
  EXPECT_EQ(CSDLmax, 0);
  EXPECT_FALSE(ObjetsOK);
  EXPECT_TRUE(FeuAllume(FeuOrange));
  for (int k : {FeuRouge, FeuVert, FeuCyan}) EXPECT_FALSE(FeuAllume(k)) << k;
  EXPECT_TRUE(FeuAllume(FeuFryParam));
  EXPECT_FALSE(FeuAllume(FeuFryImage));

  EXPECT_EQ(z.txtPhase(0).Text(), QStringLiteral("d: 0 - 10"));
  EXPECT_EQ(z.txtPhase(1).Text(), QStringLiteral("d: 10 - 20"));
  EXPECT_EQ(z.cmdPhaseC(1).BackColor(), RGB(255, 0, 255));
  // The phase colour button shows the class colour and its components as a tooltip.
  EXPECT_EQ(z.cmdPhaseC(1).ToolTipText(), QStringLiteral("255 0 255"));
  for (int k = 0; k <= 7; ++k) {
    EXPECT_EQ(z.chkPhase(k).Enabled(), k <= 1) << k;
    EXPECT_EQ(z.chkPhase(k).Value(), k <= 1 ? 1 : 0) << k;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{&z.CmdB2, &z.CmdB18, &z.Command9, &z.CmdC5})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(z.Frame1.isHidden());
  // Class counts stay on the dialog after it hides.
  EXPECT_EQ(f.lblObjets(0).Caption(), QStringLiteral("1"));
}

TEST_F(SegmentationWindow, AngleClassesAreNamedWithTheirWrap) {
  frmZEL& z = demarre();
  cinqSurCinq();
  frmSegmentation& f = ouvre(z);
  f.Option1(2).setValue(true);
  f.Combo1.setListIndex(3);
  seuils(f.txtSeuilAn, {"30", "90", "150"});
  f.Command2.Press();
  // Objects at 10° and 180° wrap into class 3, 100° is in class 2.
  EXPECT_EQ(f.lblObjets(0).Caption(), QStringLiteral("0"));
  EXPECT_EQ(f.lblObjets(1).Caption(), QStringLiteral("1"));
  EXPECT_EQ(f.lblObjets(2).Caption(), QStringLiteral("2"));
  EXPECT_EQ(z.txtPhase(0).Text(), QStringLiteral("30 - 90"));
  EXPECT_EQ(z.txtPhase(2).Text(), QStringLiteral("150 - 180 & 0 - 30"));
  // Object 3 at 180° takes the third class colour through the wrap.
  EXPECT_EQ(Image(0, 3), kRougeClasse);
}

TEST_F(SegmentationWindow, CalculFindsTheClassesAsPhasesAndTheMaskKept) {
  frmZEL& z = demarre();
  image(30, 12);
  // Equivalent disc diameters: 25 pixels give √(4·25/π) ≈ 5.6, 42 pixels give √(4·42/π) ≈ 7.3, so
  // thresholds 0, 6, 10 place one square in each class.
  rect(2, 2, 5, 5, kBlack);   // d 5.6
  rect(10, 2, 7, 6, kBlack);  // d 7.3
  rect(20, 2, 6, 6, kVertMasque);
  definitPhase(z, 1, kVertMasque);
  z.txtPhase(1).setText(QStringLiteral("matrice"));
  // The green square is phase B, named as mask so it is left out of the objects.
  z.Combo4.setListIndex(2);
  calcul(z);
  ASSERT_EQ(niobj, 2);

  frmSegmentation& f = ouvre(z);
  f.Combo1.setListIndex(2);
  seuils(f.txtSeuil, {"0", "6", "10"});
  f.Command2.Press();
  EXPECT_EQ(Image(2, 2), kBleuClasse);
  EXPECT_EQ(Image(10, 2), kMagentaClasse);
  EXPECT_EQ(Image(20, 2), kVertMasque);  // the mask phase stays
  EXPECT_EQ(z.txtPhase(2).Text(), QStringLiteral("matrice"));
  // With two class slots the mask moves to slot 2, keeping its name, its colour and its hidden
  // tick; Combo4 follows as index 3.
  EXPECT_EQ(z.Combo4.ListIndex(), 3);
  EXPECT_FALSE(z.chkPhase(2).Visible());
  EXPECT_EQ(z.cmdPhaseC(2).BackColor(), ColourValue(kVertMasque));

  // A second "Calcul" labels the repainted image: slots 0 and 1 now carry the class colours, and
  // the two object rows hold phase rows 0 and 1, summing to 1.
  calcul(z);
  ASSERT_EQ(niobj, 2);
  EXPECT_EQ(NbmaxPhases, 1);
  EXPECT_EQ(TabPhases(0, 1), 0);
  EXPECT_EQ(TabPhases(0, 2), ColourValue(kBleuClasse));
  EXPECT_EQ(TabPhases(1, 1), 1);
  EXPECT_EQ(TabPhases(1, 2), ColourValue(kMagentaClasse));
  EXPECT_EQ(TabObjets(1, 23) + TabObjets(2, 23), 1);  // one object in each class phase
  EXPECT_EQ(z.Combo4.ListIndex(), 3);
  EXPECT_FALSE(z.chkPhase(2).Visible());
  EXPECT_TRUE(FeuAllume(FeuVert));
}

TEST_F(SegmentationWindow, OpensAndSessionsUnloadBothWindows) {
  frmZEL& z = demarre();
  ouvre(z);
  // frmMorpho is loaded at start-up, so unloading the work windows must drop it together with the
  // segmentation dialog.
  ASSERT_TRUE(isLoaded<frmMorpho>());  // loaded by the start-up
  DechargeFenetresTravail();
  EXPECT_FALSE(isLoaded<frmSegmentation>());
  EXPECT_FALSE(isLoaded<frmMorpho>());
  ouvre(z);
  CurrentSessionWindows().closeWindows();
  // Closed forms are only unloaded once collected; before that isLoaded would still see them.
  CollectUnloadedForms();
  EXPECT_FALSE(isLoaded<frmSegmentation>());
  // Loaded again with its defaults and the unit of that moment.
  z.unité.setListIndex(1);
  EXPECT_EQ(ouvre(z).Label6.Caption(), QStringLiteral("mm"));
}

}  // namespace
