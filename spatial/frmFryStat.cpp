/*
 * Builds the control window of the centre-to-centre analysis and connects its controls to the
 * routines of centre_to_centre.h. The constructor places every control in twips inside Frame1 and
 * sets the start values. Only at its end does it attach the Click, Change and KeyUp handlers, so
 * the values set before them fire no handler. Form_Load docks the window, connects the lamps and
 * fills the three lists. It ends with LangueFryStat, which rewrites the captions in the chosen
 * language.
 */
#include "spatial/frmFryStat.h"

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "objects/width_and_scale.h"
#include "platform/services.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/types.h"
#include "spatial/centre_to_centre.h"
#include "spatial/frmFry.h"

namespace zel {

namespace {

// Fill colours of the lamps Feu(4), Feu(5) and Feu(6), lit as red, orange and green; kFondFeuxFry
// is their back colour.
constexpr int32_t kCouleursFeuxFry[3] = {RGB(255, 50, 0), RGB(255, 200, 0), RGB(0, 255, 0)};
constexpr int32_t kFondFeuxFry = RGB(80, 80, 80);
// The row of the picture and text commands, and the window's height under it.
constexpr double kLigneBoutons = 5400;
// The command row ends at 5400 + 300 = 5700, so 5760 leaves a 60-twip margin below it.
constexpr double kHauteurFry = 5760;

// Each displayed value gets a boxed label on the window background, with its text indented by 2.
void encadre(Label& l) {
  l.setFrameShape(QFrame::Box);
  l.setBackColor(vbWindowBackground);
  l.setIndent(2);
}

// The boundary pictogram: a red circle touching a red rectangle, the
// distance between them in green.
void dessinePictogramme(PictureBox& p) {
  // The pixel size is set first so the drawing surface matches the box.
  p.setPixelSize(p.width(), p.height());
  Surface& s = p.surface();
  s.SetScaleMode(kScalePixels);
  s.BackColor = RGB(255, 255, 255);
  s.Cls();
  const double w = p.width(), h = p.height();
  s.Line(1, 1, w - 2, h - 2, RGB(255, 0, 0), true);
  s.Circle(w / 2, h / 2 + 3, h / 2 - 6, RGB(255, 0, 0));
  // The circle's top is at h/2 + 3 − (h/2 − 6) = 9, so this green stroke from 1 to 8 spans the gap
  // between the rectangle's top edge and the circle.
  s.Line(w / 2, 1, w / 2, 8, RGB(0, 160, 0));
  s.FontSize = 4.5;
  s.ForeColor = RGB(0, 160, 0);
  s.CurrentX = 2;
  s.CurrentY = h / 2 - 4;
  s.Print(QStringLiteral("distance"));
}

}  // namespace

frmFryStat::frmFryStat() : Text1(this) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  QFont police;
  // Qt takes the first of these families that is installed.
  police.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("DejaVu Sans")});
  police.setPointSizeF(7.5);
  setFont(police);
  Move(0, 0, 6795, kHauteurFry);

  // A hidden text box that holds the text CmdB15 puts on the clipboard.
  Text1.Place(0, 0, 6795, 300);
  Text1.setVisible(false);
  QWidget& p = PoseControle(Frame1, *this, 0, 0, 6795, kHauteurFry);

  // Computation.
  PoseControle(LabelB4, p, 60, 45, 1500, 195).setCaption(QStringLiteral("Mode de Calcul"));
  PoseControle(ComboB1, p, 60, 255, 1000, 300);
  ComboB1.setStyleSheet(QStringLiteral("QComboBox { background: rgb(128,255,128); color: rgb(0,100,0); }"));
  PoseControle(chkPixels, p, 1120, 270, 850, 255).setCaption(QStringLiteral("pixels"));
  chkPixels.setValueSilently(1);
  PoseControle(CmdB4, p, 60, 600, 1300, 330).setCaption(QStringLiteral("Centre-centre"));
  PoseControle(LabelB7, p, 1420, 630, 650, 195).setCaption(QStringLiteral("Echelle "));
  PoseControle(cmbEchelleFry, p, 2070, 585, 560, 300);
  PoseControle(CmdB5, p, 60, 975, 1300, 330).setCaption(QStringLiteral("filtre 10 pxl"));
  PoseControle(HScroll5, p, 1420, 1020, 1210, 240);
  // The range is 1..40 with a start of 10, which matches the caption "filtre 10 pxl"; the Change
  // handler below keeps the caption in step.
  HScroll5.setMin(1);
  HScroll5.setMax(40);
  HScroll5.setValue_(10);
  HScroll5.setLargeChange(10);
  PoseControle(CmdB7, p, 60, 1350, 1300, 330).setCaption(QStringLiteral("f. 3 pxl"));
  PoseControle(HScroll6, p, 1420, 1395, 1210, 240);
  // The range is 3..32 with a start of 3, which matches "f. 3 pxl".
  HScroll6.setMin(3);
  HScroll6.setMax(32);
  HScroll6.setValue_(3);

  // Radius, boundary, mask and symmetry; the other sliders start at 0 in 0..32767.
  for (ScrollBar* b : {&HScroll1, &HScroll2, &HScroll3, &HScroll4}) {
    b->setMin(0);
    b->setMax(32767);
    b->setValue_(0);
    b->setLargeChange(1);
  }
  PoseControle(lblRayonCCc, p, 2760, 45, 900, 195).setCaption(QStringLiteral("rayon cc"));
  encadre(PoseControle(lblRayonCC, p, 3660, 30, 800, 225));
  PoseControle(Label18, p, 4560, 45, 550, 195).setCaption(QStringLiteral("D max"));
  encadre(PoseControle(lblDmax, p, 5110, 30, 800, 225));
  PoseControle(HScroll1, p, 2760, 300, 3945, 240);
  PoseControle(lblBordureCCc, p, 2760, 600, 900, 195).setCaption(QStringLiteral("bordure cc"));
  encadre(PoseControle(lblBordureCC, p, 3660, 585, 800, 225));
  PoseControle(chkMasqueOn, p, 4560, 570, 1000, 255).setCaption(QStringLiteral("Bordure"));
  ApplyForeColor(&chkMasqueOn, RGB(255, 0, 0));
  PoseControle(HScroll2, p, 2760, 855, 3945, 240);
  PoseControle(chkSymétrie, p, 2760, 1170, 1100, 255).setCaption(QString::fromUtf8("symétrie"));
  ApplyForeColor(&chkSymétrie, RGB(0, 128, 0));
  PoseControle(Check1, p, 3900, 1170, 800, 255).setCaption(QStringLiteral("visible"));
  ApplyForeColor(&Check1, RGB(255, 0, 0));
  PoseControle(Picture2, p, 4800, 1140, 600, 480);
  dessinePictogramme(Picture2);
  // A solid black strip behind the three lamps: it spans 5520..6705, and the lamps span
  // 5610..6570.
  PoseControle(Shape11, p, 5520, 1185, 1185, 360);
  Shape11.setFillStyle(kFillSolid);
  Shape11.setFillColor(0);
  for (int k = 0; k < 3; ++k) {
    // The lamps are registered as Feu(4..6); AfficheFeu ignores any other index.
    Feu.add(4 + k, &feu_[k]);
    PoseControle(feu_[k], p, 5610 + 360 * k, 1245, 240, 240);
    feu_[k].kind = kShapeCircle;
    feu_[k].setFillColor(kCouleursFeuxFry[k]);
    ApplyBackColor(&feu_[k], kFondFeuxFry);
  }

  // Image mask.
  PoseControle(Frame2, p, 60, 1740, 1300, 1020).setCaption(QStringLiteral("Masque image"));
  const char* masques[3] = {"aucun", "rectangle", "cercle"};
  for (int k = 0; k < 3; ++k) {
    // Option3(0..2) form one group, with "aucun" selected at the start.
    Option3.add(k, &option3_[k]);
    PoseControle(option3_[k], Frame2, 90, 240 + 255 * k, 1150, 225).setCaption(QString::fromUtf8(masques[k]));
  }
  option3_[0].setValueSilently(true);

  // Covariogram ring and mean-shape ellipse.
  PoseControle(lblRayonFryIc, p, 1420, 1770, 900, 195).setCaption(QStringLiteral("cov rayon"));
  encadre(PoseControle(lblRayonFryI, p, 2340, 1755, 1100, 225));
  PoseControle(HScroll3, p, 3540, 1755, 3165, 240);
  PoseControle(lblRayonFryEc, p, 1420, 2085, 900, 195).setCaption(QStringLiteral("largeur"));
  encadre(PoseControle(lblRayonFryE, p, 2340, 2070, 1100, 225));
  PoseControle(HScroll4, p, 3540, 2070, 3165, 240);
  PoseControle(chkFry, p, 1420, 2430, 850, 255).setCaption(QStringLiteral("visible"));
  PoseControle(chkFryElli, p, 2300, 2430, 1600, 255).setCaption(QStringLiteral("+ ellipse de l'TAV x"));
  chkFryElli.setValueSilently(1);
  PoseControle(Combo3, p, 3920, 2400, 540, 300);
  PoseControle(CmdB12, p, 4520, 2385, 2185, 330).setCaption(QStringLiteral("covariogramme"));

  // Counts.
  PoseControle(Label4, p, 60, 2880, 250, 195).setCaption(QStringLiteral("n"));
  encadre(PoseControle(lblObjCentre, p, 330, 2865, 900, 225));
  PoseControle(Label5, p, 1320, 2880, 450, 195).setCaption(QStringLiteral("n tot"));
  encadre(PoseControle(lblObjTotal, p, 1800, 2865, 900, 225));
  PoseControle(Label7, p, 2790, 2880, 650, 195).setCaption(QStringLiteral("centres"));
  encadre(PoseControle(lblCentres, p, 3460, 2865, 1100, 225));

  // Statistics: name, value and caption, one row each (the captions are long).
  struct Ligne {
    Label* nom;
    const char* texteNom;
    Label* valeur;
    Label* legende;
  };
  // The second left row has no name label, only a value and a caption.
  const Ligne gauche[5] = {{&Label6, "Dm", &lblDmoyD, &lblC1},
                           {nullptr, "", &lblDmoyDm, &lblC8},
                           {&Label9, "Sm", &lblSmoy, &lblC9},
                           {&Label2, "Dg", &lblDmoy, &lblC2},
                           {&Label3, "Dv", &lblDmin, &lblC3}};
  const Ligne droite[4] = {{&Label1, "Dc", &lblDmaxc, &lblC4},
                           {&Label37, "C", &lblCvoisin, &lblC5},
                           {&Label39, "S", &lblSvoisin, &lblC6},
                           {&Label36, "R", &lblRvoisin, &lblC7}};
  auto pose = [&p](const Ligne& l, double y) {
    if (l.nom) PoseControle(*l.nom, p, 60, y, 450, 195).setCaption(QString::fromUtf8(l.texteNom));
    encadre(PoseControle(*l.valeur, p, 520, y - 15, 800, 225));
    PoseControle(*l.legende, p, 1380, y, 5340, 195);
    QFont petite = l.legende->font();
    petite.setPointSizeF(6.75);
    l.legende->setFont(petite);
  };
  // Rows come every 240 twips from 3180. The left five reach 4140, and the right four follow from
  // 4380 to 5100, above the command row.
  for (int k = 0; k < 5; ++k) pose(gauche[k], 3180 + 240 * k);
  for (int k = 0; k < 4; ++k) pose(droite[k], 3180 + 240 * (5 + k));
  // Hidden, in the place to the right of the counts.
  PoseControle(lblDminN, p, 4680, 2865, 800, 225).setVisible(false);
  // LangueFryStat does not rewrite lblC5, so this text stays the same in both languages.
  lblC5.setCaption(QStringLiteral("Dg / Dv : compaction"));

  // Picture and text commands, scale bar.
  PoseControle(CmdB13, p, 60, kLigneBoutons, 1000, 300).setCaption(QStringLiteral("Enregistrer"));
  PoseControle(CmdB14, p, 1100, kLigneBoutons, 900, 300).setCaption(QStringLiteral("Copier "));
  PoseControle(CmdB15, p, 2040, kLigneBoutons, 1400, 300).setCaption(QStringLiteral("Copier C S R"));
  PoseControle(Command14, p, 3480, kLigneBoutons, 950, 300).setCaption(QStringLiteral("Echelle"));
  PoseControle(TextEch, p, 4500, kLigneBoutons, 800, 300).setText(QStringLiteral("1"));
  lblUnité.add(0, &unite_);
  PoseControle(unite_, p, 5340, kLigneBoutons + 30, 700, 225);
  // A hidden flag: it is set to 1 before the point mode and to 0 before either filter, ahead of
  // CentreCentre, which reads the controls when it runs.
  PoseControle(CheckB2, p, 6100, kLigneBoutons + 30, 600, 225).setCaption(QStringLiteral("CheckB2"));
  CheckB2.setVisible(false);

  // Handlers.
  CmdB4.Click = [this] {
    CheckB2.setValue(1);
    CentreCentre(0);
  };
  CmdB5.Click = [this] {
    CheckB2.setValue(0);
    CentreCentre(1);
  };
  CmdB7.Click = [this] {
    CheckB2.setValue(0);
    CentreCentre(2);
  };
  CmdB12.Click = [] { MiseAJourCovariogramme(); };
  CmdB13.Click = [] { EnregistreImageFry(); };
  CmdB14.Click = [] { CopieFenetre(form<frmFry>()); };
  CmdB15.Click = [this] {
    ClipboardClear();
    ClipboardSetText(Text1.Text());
  };
  Command14.Click = [] { DessineEchelleFry(); };
  HScroll1.Change = [] { MiseAJourRayonCC(); };
  HScroll2.Change = [] { MiseAJourRayonCC(); };
  HScroll3.Change = [] { MiseAJourRayonCov(); };
  HScroll4.Change = [] { MiseAJourRayonCov(); };
  // Keeps each button caption showing its slider's value.
  HScroll5.Change = [this] { CmdB5.setCaption(QStringLiteral("filtre %1 pxl").arg(HScroll5.Value())); };
  HScroll6.Change = [this] { CmdB7.setCaption(QStringLiteral("f. %1 pxl").arg(HScroll6.Value())); };
  // A change of unit reloads the slider limits, redraws both radius previews and reruns the point
  // mode.
  chkPixels.Click = [this] {
    InitialiseCentreCentre();
    MiseAJourRayonCC();
    MiseAJourRayonCov();
    CheckB2.setValue(1);
    CentreCentre(0);
  };
  // Shared by the boundary and symmetry boxes. It updates the mask and disk, shows or hides the
  // image window's frame and disk with the Bordure box, and mirrors that box in Check1. It then
  // lights FeuFryMasque and darkens the other two lamps.
  auto masque = [this] {
    MiseAJourRayonCC();
    const bool montre = chkMasqueOn.Value() == 1;
    frmVImage& v = form<frmVImage>();
    v.CadreObjetW.setVisible(montre);
    v.DisqueMesure.setVisible(montre);
    Check1.setValue(montre ? 1 : 0);
    AllumeFeu(FeuFryMasque, true);
    AllumeFeu(FeuFryParam, false);
    AllumeFeu(FeuFryImage, false);
  };
  chkMasqueOn.Click = masque;
  chkSymétrie.Click = masque;
  // The text is rewritten only when the filter changed it, and the caret moves to the end when
  // FiltreNumerique reports so.
  TextEch.KeyUp = [this](int, int) {
    bool fin = false;
    const QString t = FiltreNumerique(TextEch.Text(), true, &fin);
    if (t != TextEch.Text()) TextEch.setText(t);
    if (fin) TextEch.setCursorPosition(int(t.size()));
  };
}

// A dark lamp is drawn transparent, so only its grey back colour shows.
void frmFryStat::AfficheFeu(int k, bool lit) {
  if (Feu.has(k)) Feu(k).setFillStyle(lit ? kFillSolid : kFillTransparent);
}

void frmFryStat::Form_Load() {
  // 1. Docked under the main window.
  if (Form* m = MainForm()) Move(m->Left(), m->Top() + m->Height());
  // 2. Lamps: red lit, orange and green dark.
  SetFeuListenerCentre([](int k, bool lit) {
    // Lamp changes that arrive while this window is not loaded are skipped.
    if (isLoaded<frmFryStat>()) form<frmFryStat>().AfficheFeu(k, lit);
  });
  // The initial lamp states are set first, then every lamp is repainted from FeuAllume.
  FeuxCentreInitiaux();
  for (int k = FeuFryParam; k <= FeuFryImage; ++k) AfficheFeu(k, FeuAllume(k));
  // 3. The main window's unit.
  if (frmZEL* z = principale()) lblUnité(0).setCaption(z->unité.Text());
  // 4. Lists, each item once.
  ComboB1.Clear();
  for (const char* t : {"Tensor", "Box"}) ComboB1.AddItem(QString::fromLatin1(t));
  ComboB1.setListIndex(0);
  Combo3.Clear();
  for (const char* t : {"1", "2"}) Combo3.AddItem(QString::fromLatin1(t));
  // Index 1 selects "2".
  Combo3.setListIndex(1);
  cmbEchelleFry.Clear();
  for (int k = 1; k <= 6; ++k) cmbEchelleFry.AddItem(QString::number(k));
  // Index 0 selects scale 1.
  cmbEchelleFry.setListIndex(0);
  // 5. Captions.
  LangueFryStat();
}

// Lang picks the French or the English text; the caption of Option3(1) is the same in both
// languages.
void LangueFryStat() {
  frmFryStat& f = form<frmFryStat>();
  f.LabelB4.setCaption(Lang("Mode de Calcul", "Calculation mode"));
  f.ComboB1.setToolTipText(Lang("Tensor: moment d'inertie; Box: boite contenant l'objet",
                                "Tensor: inertia tensor; Box: bounding box"));
  f.CmdB4.setCaption(Lang("Centre-centre", "Center-center"));
  f.CmdB4.setToolTipText(
      Lang("Calcul des distances centres à centres", "Calculates the distance between gravity centres"));
  f.CmdB5.setToolTipText(Lang("Calcul des distances centres à centres + filtrage rapide",
                              "Calculates the distance between gravity centres + fast filtering"));
  f.CmdB7.setToolTipText(Lang("Calcul des distances centres à centres + filtrage fin mais lent",
                              "Calculates the distance between gravity centres + accurate but slow filtering"));
  f.LabelB7.setCaption(Lang("Echelle ", "  Scale"));
  f.cmbEchelleFry.setToolTipText(
      Lang("echelle d'affichage du covariogramme", "display scale of the covariogram"));
  f.lblRayonCCc.setCaption(Lang("rayon cc", "cc radius"));
  f.lblBordureCCc.setCaption(Lang("bordure cc", "boundary"));
  f.chkMasqueOn.setCaption(Lang("Bordure", "Bound"));
  f.chkSymétrie.setCaption(Lang("symétrie", "symmetry"));
  f.lblRayonFryIc.setCaption(Lang("cov rayon", "cov radius"));
  f.lblRayonFryEc.setCaption(Lang("largeur", "width"));
  f.CmdB12.setCaption(Lang("covariogramme", "covariogram"));
  f.CmdB12.setToolTipText(Lang("mise a jour du covariogramme", "update covariogram"));
  f.chkFryElli.setCaption(Lang("+ ellipse de l'TAV x", "+  ZEL ellipse  x"));
  f.Frame2.setCaption(Lang("Masque image", "Image mask"));
  f.Option3(0).setCaption(Lang("aucun", "no"));
  f.Option3(1).setCaption(QStringLiteral("rectangle"));
  f.Option3(2).setCaption(Lang("cercle", "circle"));
  f.Command14.setCaption(Lang("Echelle", "Scale"));
  f.Command14.setToolTipText(Lang("Imprimer l'échelle sur l'image", "Print scale on image"));
  f.CmdB13.setCaption(Lang("Enregistrer", "Save"));
  f.CmdB13.setToolTipText(Lang("Enregistrer l'image du covariogramme", "Save covariogramme image"));
  f.CmdB14.setCaption(Lang("Copier ", "Copy"));
  f.CmdB14.setToolTipText(
      Lang("Copier dans le presse-papier l'image du covariogramme", "Copy in clipboard covariogram image"));
  f.CmdB15.setCaption(Lang("Copier C S R", "Copy C S R"));
  f.CmdB15.setToolTipText(Lang("Copier dans le presse-papier l'analyse de la compaction",
                               "Copy in clipboard compaction analysis"));
  f.lblC9.setCaption(Lang("surface moyenne", "mean area"));
  f.lblC2.setCaption(Lang("diamiètre moyen des cercles de même surface", "mean diameter of equal surface area "));
  f.lblC3.setCaption(Lang("distance moyenne au plus proche voisin", "mean nearest neighbour"));
  f.lblC4.setCaption(Lang("diamètre de compaction maximum", "mximum compaction diameter"));
  f.lblC1.setCaption(Lang("distance moyenne < rayon cc", "mean distance < radius cc"));
  f.lblC8.setCaption(Lang("... / rayon cc", "... / radius cc"));
  f.lblC6.setCaption(Lang("Dv / Dc : dispersion", "Dv / Dc : scattering"));
  f.lblC7.setCaption(Lang("2 Dv / (Dc+Dg) : homogénéité (1)", "2 Dv / (Dc+Dg) : homogeneity (1)"));
}

}  // namespace zel
