/*
 * Builds the segmentation dialog and turns its settings into object classes. The threshold grid
 * has nine rows: pixel diameters (with a user-unit copy beside them), shape ratios and angles.
 * Thresholds k-1 and k bound class k, and each class has a colour button and a count label.
 * Changing the class count or the criterion calls MetSeuils and then StatSegmentation. "Tester"
 * runs ColoriageClasses(0), which checks the open thresholds, classes and paints the objects. "OK"
 * runs ColoriageClasses(1), which also calls classesVersPhases to replace the main window's phases
 * and discard every object result, then hides the dialog.
 */
#include "spatial/frmSegmentation.h"

#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "grainsize/frmCSD.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/helpers.h"
#include "imaging/image_view.h"
#include "intercepts/frmFourier.h"
#include "intercepts/frmInterceptsTAV.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "platform/dialogs.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/phase_palette.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "spatial/frmFry.h"
#include "spatial/segmentation.h"

namespace zel {

namespace {

// These are the starting colours of class buttons 0..7. After construction, the button back
// colours are what gets read, so a colour the user picks replaces the entry.
constexpr int32_t kCouleursClasses[8] = {RGB(0, 0, 255),   RGB(255, 0, 255), RGB(255, 0, 0),     RGB(255, 128, 0),
                                         RGB(0, 255, 0),   RGB(0, 255, 255), RGB(128, 128, 255), RGB(128, 0, 0)};

// Statistics and classes count the objects whose phase box is enabled and ticked.
bool phaseCompteSegmentation(int slot) { return PhaseCochee(slot); }

// An open box gets the window background, a closed one the button face.
void fondBoite(TextBox& b, bool active) {
  ApplyBackColor(&b, active ? vbWindowBackground : vbButtonFace);
}

// Only windows that are already loaded get hidden, so none is created just to be hidden.
template <class F>
void cacheSiChargee() {
  if (isLoaded<F>()) form<F>().Hide();
}

// The threshold box of the criterion for threshold k.
TextBox& boiteSeuil(frmSegmentation& f, int critere, int k) {
  if (critere == kCritereRapport) return f.txtSeuilSR(k);
  if (critere == kCritereAngle) return f.txtSeuilAn(k);
  return f.txtSeuil(k);
}

// A class is named from thresholds i-1 and i. For example, diameter boxes "2" and "5" give "d: 2 -
// 5". The last angle class also gets " & 0 - " followed by the first threshold.
QString nomClasse(frmSegmentation& f, int critere, int i, int n) {
  const QString tiret = QStringLiteral(" - ");
  switch (critere) {
    case kCritereRapport:
      return QStringLiteral("sr: ") + f.txtSeuilSR(i - 1).Text() + tiret + f.txtSeuilSR(i).Text();
    case kCritereAngle: {
      QString t = f.txtSeuilAn(i - 1).Text() + tiret + f.txtSeuilAn(i).Text();
      if (i == n) t += QStringLiteral(" & 0 - ") + f.txtSeuilAn(0).Text();
      return t;
    }
    default: return QStringLiteral("d: ") + f.txtSeuil(i - 1).Text() + tiret + f.txtSeuil(i).Text();
  }
}

// Mode 1: the classes become the phases of the main window, every object and
// intercept result goes, and the image waits for "Calcul" (orange lamp).
void classesVersPhases(frmSegmentation& f, const ClassesSegmentation& c, const ClassementObjets& r) {
  std::array<QString, 8> noms;
  for (int i = 1; i <= c.n; ++i) {
    noms[size_t(i - 1)] = nomClasse(f, c.critere, i, c.n);
    f.lblObjets(i - 1).setCaption(FormatGeneral(r.comptes[size_t(i - 1)]));
  }
  // The phases are read from the main window's controls, replaced by the classes and written back.
  // The resulting mask index then selects the mask entry.
  PhaseList list = LitPhasesControles();
  ClassesEnPhases(list, c, noms);
  EcritPhasesControles(list);
  frmZEL* z = principale();
  if (z) z->Combo4.setListIndex(list.mask);

  // The phases have changed, so the image goes back to the bitmap and the object counts and the
  // objects-ready flag are cleared.
  Image = Bitmap_image;
  niobj = 0;
  nobjsel = 0;
  CSDLmax = 0;
  ObjetsOK = false;

  // Each result window that is open shows objects from before the classing and is hidden.
  cacheSiChargee<frmTableau>();
  cacheSiChargee<frmInertiaTAV>();
  cacheSiChargee<frmInertiaTAVa>();
  cacheSiChargee<frmInterceptsTAV>();
  cacheSiChargee<frmTabCSD>();
  cacheSiChargee<frmCSD>();
  cacheSiChargee<frmObjetSel>();
  cacheSiChargee<frmHisto>();
  cacheSiChargee<frmFry>();
  cacheSiChargee<frmFourier>();
  cacheSiChargee<frmDirectionTAV>();
  CrochetFinSegmentation()();
  if (z) z->Command9.setEnabled(false);
  FeuxImageEditee();
  if (z) z->Refresh();
}

}  // namespace

frmSegmentation::frmSegmentation()
    : Combo1(this), Label5(this), Label6(this), Label1(this), Command1(this), Command2(this), Label2(this),
      Label4(this), Label3(this), Label7(this), Shape1(this, kShapeRectangle) {
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
  setCaption(QStringLiteral("Segmentation"));
  Move(0, 0, 5565, 4305);
  setFixedSize(size());
  QFont petite = font();
  petite.setPointSizeF(7.5);
  setFont(petite);

  Shape1.Place(480, 960, 4695, 1935);
  Shape1.BorderStyle = 1;
  for (int k = 0; k <= 8; ++k) {
    Line1.add(k, nouveau<LineCtl>());
    const double y = 982 + 240 * k;
    Line1(k).setCoords(480, y, 5175, y);
    Line1(k).setBorderColor(RGB(192, 192, 192));
  }

  Combo1.Place(600, 120, 855, 315);
  Label5.Place(1560, 150, 900, 255);
  // The shape-ratio caption needs more room than its column: it starts
  // left of it, the angle option stays over its own.
  const double xOption[3] = {600, 1700, 3360}, wOption[3] = {1080, 1640, 900};
  for (int i = 0; i <= 2; ++i) {
    Option1.add(i, nouveau<OptionButton>());
    Option1(i).Place(xOption[i], 420, wOption[i], 255);
  }
  Option1(2).setCaption(QStringLiteral("angle"));
  // The diameter criterion is selected at start without firing the change handler.
  Option1(0).setValueSilently(true);
  Label6.Place(1440, 600, 855, 255);
  Label6.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

  // Threshold row k sits at y 840 + 240k. Columns are at x 600 (pixels), 2400 (shape ratio) and
  // 3360 (angle).
  for (int k = 0; k <= 8; ++k) {
    const double y = 840 + 240 * k;
    txtSeuil.add(k, nouveau<TextBox>());
    txtSeuil(k).Place(600, y, 855, 285);
    txtSeuilSR.add(k, nouveau<TextBox>());
    txtSeuilSR(k).Place(2400, y, 855, 285);
    txtSeuilAn.add(k, nouveau<TextBox>());
    txtSeuilAn(k).Place(3360, y, 855, 285);
  }
  // Boxes 9..17 hold the user-unit copy of diameter thresholds 0..8, on the same rows.
  for (int k = 0; k <= 8; ++k) {
    txtSeuil.add(k + 9, nouveau<TextBox>());
    txtSeuil(k + 9).Place(1440, 840 + 240 * k, 855, 285);
  }
  // The diameter and shape-ratio boxes start closed, and MetSeuils opens them later by criterion.
  // The angle boxes are not closed here.
  for (int k = 0; k <= 17; ++k) {
    txtSeuil(k).setEnabled(false);
    fondBoite(txtSeuil(k), false);
  }
  for (int k = 0; k <= 8; ++k) {
    txtSeuilSR(k).setEnabled(false);
    fondBoite(txtSeuilSR(k), false);
  }

  Label1.Place(4320, 720, 855, 255);
  Label1.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // Class row j at y 960 + 240j lies midway between threshold rows j and j+1. For j = 0 that is
  // halfway between 840 and 1080. So each colour button and count sits between the two thresholds
  // that bound it.
  for (int j = 0; j <= 7; ++j) {
    const double y = 960 + 240 * j;
    cmdSeuilC.add(j, nouveau<CommandButton>());
    cmdSeuilC(j).Place(240, y, 255, 255);
    cmdSeuilC(j).setBackColor(kCouleursClasses[j]);
    lblObjets.add(j, nouveau<Label>());
    lblObjets(j).Place(4320, y, 855, 255);
    lblObjets(j).setFrameStyle(QFrame::Box | QFrame::Plain);
  }
  Command1.Place(4320, 240, 855, 375);
  Command1.setBackColor(RGB(255, 192, 255));
  Command2.Place(4320, 3240, 855, 375);
  Command2.setBackColor(RGB(255, 128, 255));
  Command2.setCaption(QStringLiteral("OK"));

  Label2.setCaption(QStringLiteral("min"));
  Label3.setCaption(QString(QChar(0x03C3)));
  Label7.setCaption(QStringLiteral("max"));
  // The statistics rows are min, mean, sigma and max. In lblSeuil, r is the pixel diameter, r+8
  // the diameter in units, r+4 the shape ratio, 12 the angle and 13 the dispersion.
  Label* noms[4] = {&Label2, &Label4, &Label3, &Label7};
  for (int r = 0; r <= 3; ++r) {
    noms[r]->Place(0, 3120 + 240 * r, 600, 255);
    noms[r]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  }
  for (int k = 0; k <= 13; ++k) lblSeuil.add(k, nouveau<Label>());
  for (int r = 0; r <= 3; ++r) {
    const double y = 3120 + 240 * r;
    lblSeuil(r).Place(600, y, 855, 255);
    lblSeuil(r + 8).Place(1440, y, 855, 255);
    lblSeuil(r + 4).Place(2400, y, 855, 255);
  }
  lblSeuil(12).Place(3360, 3360, 855, 255);
  lblSeuil(13).Place(3360, 3600, 855, 255);
  for (int k = 0; k <= 13; ++k) lblSeuil(k).setFrameStyle(QFrame::Box | QFrame::Plain);

  // Handlers.
  auto change = [this] {
    MetSeuils();
    StatSegmentation();
  };
  Combo1.Click = change;
  for (int i = 0; i <= 2; ++i) Option1(i).Click = change;
  Command1.Click = [] {
    StatSegmentation();
    ColoriageClasses(0);
  };
  Command2.Click = [this] {
    ColoriageClasses(1);
    Hide();
  };
  for (int j = 0; j <= 7; ++j)
    cmdSeuilC(j).Click = [this, j] {
      frmZEL* z = principale();
      if (!z) return;
      // The button keeps its colour unless a colour comes back from the request.
      if (const std::optional<int32_t> c = DemandeCouleurImage(z->CDg1)) cmdSeuilC(j).setBackColor(*c);
    };
  // Up and down arrows (and Enter) move between the open boxes of a column.
  auto navigation = [this](ControlArray<TextBox>& colonne, int k) {
    // The column is captured by reference; it is a member array and lives as long as the dialog.
    // Down or Enter stops at box n, the last open one for n classes. The angle column gets no
    // navigation.
    return [this, &colonne, k](int keyCode, int) {
      const int n = Combo1.ListIndex();
      if ((keyCode == vbKeyDown || keyCode == vbKeyReturn) && k < n) colonne(k + 1).setFocus();
      else if (keyCode == vbKeyUp && k > 0) colonne(k - 1).setFocus();
    };
  };
  for (int k = 0; k <= 8; ++k) {
    txtSeuil(k).KeyUp = navigation(txtSeuil, k);
    txtSeuilSR(k).KeyUp = navigation(txtSeuilSR, k);
  }
}

void frmSegmentation::Form_Load() {
  // The items are "0".."8", so ListIndex equals the class count.
  for (int k = 0; k <= 8; ++k) Combo1.AddItem(QString::number(k));
  Combo1.setListIndex(0);
  if (frmZEL* z = principale()) Label6.setCaption(z->unité.Text());
  LangueSegmentation();
}

int frmSegmentation::Critere() const {
  if (Option1(1).Value()) return kCritereRapport;
  if (Option1(2).Value()) return kCritereAngle;
  return kCritereDiametre;
}

void frmSegmentation::MetSeuils() {
  // ListIndex is -1 with nothing selected, so it is clamped to 0 classes.
  const int n = std::max(Combo1.ListIndex(), 0);
  const int critere = Critere();
  for (int k = 0; k <= 8; ++k) {
    // n classes need boxes 0..n. For n = 3, boxes 0..3 of the criterion's column open and colour
    // buttons 0..3 are enabled.
    const bool ouverte = k <= n;
    const bool d = ouverte && critere == kCritereDiametre, sr = ouverte && critere == kCritereRapport;
    bool an = ouverte && critere == kCritereAngle;
    txtSeuil(k).setEnabled(d);
    fondBoite(txtSeuil(k), d);
    txtSeuilSR(k).setEnabled(sr);
    fondBoite(txtSeuilSR(k), sr);
    // The last angle threshold is 180°, fixed; its box keeps the window colour.
    const bool fixe = an && k == n;
    if (fixe) {
      txtSeuilAn(k).setText(QStringLiteral("180"));
      an = false;
    }
    txtSeuilAn(k).setEnabled(an);
    fondBoite(txtSeuilAn(k), an || fixe);
    if (k <= 7) cmdSeuilC(k).setEnabled(ouverte);
  }
}

void StatSegmentation() {
  frmSegmentation& f = form<frmSegmentation>();
  // The class counts belong to the last classing and are cleared before the new statistics.
  for (int j = 0; j <= 7; ++j) f.lblObjets(j).setCaption(QString());
  // With no objects, the statistics labels keep whatever they showed.
  if (niobj == 0) {
    f.Refresh();
    return;
  }
  const StatistiquesSegmentation st = CalculStatistiquesSegmentation(phaseCompteSegmentation);
  // When no object of a counted phase exists, all 14 statistics labels are emptied.
  if (st.n == 0) {
    for (int k = 0; k <= 13; ++k) f.lblSeuil(k).setCaption(QString());
    f.Refresh();
    return;
  }
  const double d[4] = {st.dMin, st.dMoy, st.dSigma, st.dMax}, r[4] = {st.rMin, st.rMoy, st.rSigma, st.rMax};
  for (int k = 0; k <= 3; ++k) {
    f.lblSeuil(k).setCaption(Format(d[k], "0.00"));
    // The user-unit column is pixels times Echelle. For example, 12 px with Echelle 0.5 shows
    // 6.000.
    f.lblSeuil(k + 8).setCaption(Format(d[k] * Echelle, "0.000"));
    f.lblSeuil(k + 4).setCaption(Format(r[k], "0.00"));
  }
  f.lblSeuil(12).setCaption(Format(st.angle, "0.00"));
  f.lblSeuil(13).setCaption(Format(st.dispersion, "0.00"));
  f.Refresh();
}

void ColoriageClasses(int16_t mode) {
  frmSegmentation& f = form<frmSegmentation>();
  ClassesSegmentation c;
  c.n = f.Combo1.ListIndex();
  // Zero classes, or no selection at all, stops before anything is read.
  if (c.n <= 0) {
    MsgBox(QStringLiteral("0!"), vbInformation);
    return;
  }
  // Eight classes fill every phase slot: a mask phase would have none left.
  if (mode == 1 && c.n == 8 && MasqueDefini(LitPhasesControles())) {
    MsgBox(Lang("8 classes : aucune place pour la phase masque. Choisissez moins de classes ou aucun masque.",
                "8 classes: no slot is left for the mask phase. Choose fewer classes or no mask."),
           vbCritical);
    return;
  }
  // The statistics are refreshed and the counts emptied before the new counts are written.
  StatSegmentation();
  for (int j = 0; j <= 7; ++j) f.lblObjets(j).setCaption(QString());

  c.critere = f.Critere();
  // Thresholds 0..n are read. Only 0..7 have a colour, so threshold 8 takes none.
  for (int k = 0; k <= c.n; ++k) {
    if (k <= 7) c.couleurs[size_t(k)] = PixelOf(f.cmdSeuilC(k).BackColor());
    TextBox& boite = boiteSeuil(f, c.critere, k);
    const QString t = ConvertitDecimale(boite.Text());
    // A box that is not a number gets "?" appended, and the run stops before painting. The boxes
    // before it already hold their normalised text.
    if (!IsNumeric(t)) {
      boite.setText(t + QStringLiteral("?"));
      MsgBox(t + QStringLiteral(" ???"));
      return;
    }
    boite.setText(t);
    c.seuils[size_t(k)] = Val(t);
    // For example, 10 px with Echelle 0.2 writes "2.000" into the unit box on the same row.
    if (c.critere == kCritereDiametre) f.txtSeuil(k + 9).setText(Format(Echelle * c.seuils[size_t(k)], "0.000"));
  }

  Progress progres;
  progres.setMax(Ymax);
  progres.caption(Lang("Coloriage des ", "Staining ") + QString::number(niobj) + Lang(" objets", " objects"));
  // With no objects, nothing is classed and the image is only shown again.
  if (niobj > 0) {
    const ClassementObjets r = ClasseObjets(c, phaseCompteSegmentation);
    for (int i = 1; i <= c.n; ++i) f.lblObjets(i - 1).setCaption(FormatGeneral(r.comptes[size_t(i - 1)]));
    // Painting starts from the current image.
    Bitmap_image = Image;
    frmZEL* z = principale();
    const int m = z ? z->Combo4.ListIndex() : 0;
    int32_t masque = 0;
    // Mask entries 1..8 name a phase slot, whose colour goes to PeintClasses as the mask colour.
    const bool avecMasque = z && m >= 1 && m <= 8;
    if (avecMasque) masque = z->cmdPhaseC(m - 1).BackColor();
    PeintClasses(r.couleurs, avecMasque ? &masque : nullptr, progres);
    if (z) z->Option1(0).setValueSilently(true);
    ModeCouleur = 0;
    progres.caption(Lang("Affiche image", "Display image"));
    progres.setMax(Ymax);
    // Phases are replaced only in mode 1, after the display has been painted.
    if (mode == 1) classesVersPhases(f, c, r);
  }
  progres.end();
  AfficheImage();
}

void LangueSegmentation() {
  frmSegmentation& f = form<frmSegmentation>();
  f.Option1(0).setCaption(Lang("diamètre", "diameter"));
  f.Option1(1).setCaption(Lang("rapport de forme", "shape ratio"));
  f.Option1(2).setCaption(QStringLiteral("angle"));
  f.Label4.setCaption(Lang("moy", "mean"));
  f.Command1.setCaption(Lang("Tester", "Test"));
  f.Label5.setCaption(QStringLiteral("Classes"));
  f.Label1.setCaption(Lang("Objets", "Objects"));
}

// This is a function-local static: one hook, created at first use and shared by every caller.
Hook<void()>& CrochetFinSegmentation() {
  static Hook<void()> h;
  return h;
}

}  // namespace zel
