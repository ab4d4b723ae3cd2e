/*
 * Builds and runs the grain-size table window. The constructor lays out every control and wires
 * the handlers, and Form_Load sizes the window short and fills its lists. Granulometrie opens it:
 * it takes the main window's class step and refuses unusable settings. It then rebuilds the 129 x
 * 16 grid with class centres and fills the area labels. After that it runs the counting and, when
 * CSDmaxNa is above 0, fits the axis and redraws. LanceComptageCSD reads every setting through
 * LitReglagesCSD and hands ComptageCSD an AffichageFenetre, which writes labels at once and grid
 * cells when it is destroyed. Setting changes that need a new count turn the update button red
 * until it is pressed, while view options redraw directly.
 */
#include "grainsize/frmTabCSD.h"

#include <QSignalBlocker>

#include "imaging/frmZEL.h"
#include "grainsize/axis.h"
#include "grainsize/frmCSD.h"
#include "grainsize/report.h"
#include "grainsize/tables.h"
#include "imaging/helpers.h"
#include "intercepts/count_command.h"
#include "objects/width_and_scale.h"
#include "platform/services.h"
#include "imaging/frmVide.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace tabcsd_ui {

// A read-out label with its single border.
Label& lu(Label& l) {
  // Returns the same label, so it chains on the result of PoseControle.
  l.setFrameShape(QFrame::Box);
  l.setBackColor(vbWindowBackground);
  l.setIndent(2);
  return l;
}

void remplit(ComboBox& c, const QStringList& items, int index) {
  // Items are added only to an empty list. Calling this on every load therefore keeps one copy of
  // each item while still resetting the selection.
  if (c.ListCount() == 0)
    for (const QString& t : items) c.AddItem(t);
  // Selected without running the list's handler: the window is being set up.
  QSignalBlocker b(&c);
  c.setCurrentIndex(index);
}

// Colour roles used below: red on CmdD2 marks a pending recompute and yellow clears it; blue is
// for objects, magenta for intercepts, grey for the max and min columns.
constexpr int32_t kVertPale = RGB(192, 255, 192);
constexpr int32_t kJaunePale = RGB(255, 255, 192);
constexpr int32_t kJaune = RGB(255, 255, 0);
constexpr int32_t kRouge = RGB(255, 0, 0);
constexpr int32_t kBleu = RGB(0, 0, 255);
constexpr int32_t kMagenta = RGB(255, 0, 255);
constexpr int32_t kGris = RGB(128, 128, 128);
constexpr int32_t kBrun = RGB(128, 64, 0);
constexpr int32_t kVertFonce = RGB(0, 64, 0);
constexpr int32_t kOrange = RGB(255, 192, 128);

const QString kFlecheBas = QString(QChar(0x2193));
const QString kFlecheHaut = QString(QChar(0x2191));

QString unitePrincipale() {
  frmZEL* z = principale();
  // Falls back to "cm" when there is no main window, the same default as ReglagesCSD.
  return z ? z->unité.Text() : QStringLiteral("cm");
}

// Index of the selected conversion option, tested in order; 3 when none of
// the first three is selected.
int modeConversion(const frmTabCSD& f) {
  // The options are auto-exclusive, so at most one is selected. The result feeds ReglagesCSD::mode
  // and the density headers, and 3 also covers "N brut" being selected.
  for (int k = 0; k <= 2; ++k)
    if (f.Option1(k).Value()) return k;
  return 3;
}

// A red CmdD2 means the shown counts are older than the settings. Only the CmdD2 handler sets it
// back to yellow.
void marque(frmTabCSD& f) { f.CmdD2.setBackColor(kRouge); }

void recalcule() {
  // The counting runs first, so the redraw shows its result.
  LanceComptageCSD();
  RedessineVueCSD();
}

// The computation's writes: labels at once, grid cells kept and written in
// one pass when the computation ends.
class AffichageFenetre : public AffichageCSD {
 public:
  explicit AffichageFenetre(frmTabCSD& f) : f_(f) {}
  // Cells are flushed only here, with grid updates off, so the whole grid repaints once. Cells
  // never written keep their old text, and cells beyond the grid's current rows or columns are
  // dropped.
  ~AffichageFenetre() override {
    FlexGrid& g = f_.tabCSD;
    g.setUpdatesEnabled(false);
    for (int r = 0; r <= 128; ++r)
      for (int c = 0; c <= 15; ++c)
        if (ecrit_[r][c] && r < g.Rows() && c < g.Cols()) g.setTextMatrix(r, c, cellules_[r][c]);
    g.setUpdatesEnabled(true);
  }
  void texte(ChampCSD champ, const QString& t) override {
    switch (champ) {
      case ChampCSD::Taille: f_.lblTaille.setCaption(t); break;
      case ChampCSD::Minimum: f_.txtMin.setText_(t); break;
      case ChampCSD::MinCm: f_.lblMinCm.setCaption(t); break;
      case ChampCSD::PasCm: f_.lblPasCm.setCaption(t); break;
      case ChampCSD::Ntot: f_.lblNtot.setCaption(t); break;
      case ChampCSD::Hinertie: f_.lblHinertie.setCaption(t); break;
      case ChampCSD::HinertieCm: f_.lblHinertiecm.setCaption(t); break;
      case ChampCSD::SurfaceCm: f_.lblSurfaceCm.setCaption(t); break;
      case ChampCSD::ClassMin: f_.txtClassMin.setText_(t); break;
      case ChampCSD::ClassMax: f_.txtClassMax.setText_(t); break;
      case ChampCSD::APhases: f_.lblAPhases.setCaption(t); break;
      case ChampCSD::Mode: f_.lblMode.setCaption(t); break;
      case ChampCSD::ModeA: f_.lblModeA.setCaption(t); break;
      case ChampCSD::Direction: f_.ComboD2.setText(t); break;
      case ChampCSD::Hintercepts: f_.lblHintercepts.setCaption(t); break;
      case ChampCSD::HinterceptsCm: f_.lblHinterceptscm.setCaption(t); break;
      case ChampCSD::Hinter4pi: f_.lblHinter4pi.setCaption(t); break;
      case ChampCSD::ClassMinI: f_.txtClassMinI.setText_(t); break;
      case ChampCSD::ClassMaxI: f_.txtClassMaxI.setText_(t); break;
    }
  }
  void cellule(int ligne, int colonne, const QString& t) override {
    // Out-of-range cells are ignored rather than stored, so the buffer matches the 129 x 16 grid
    // that Granulometrie builds.
    if (ligne < 0 || ligne > 128 || colonne < 0 || colonne > 15) return;
    cellules_[ligne][colonne] = t;
    ecrit_[ligne][colonne] = true;
  }
  void cadreObjets(bool visible) override { f_.Frame1.setVisible(visible); }
  void cadreIntercepts(bool visible) override { f_.Frame2.setVisible(visible); }
  void vueCSD() override { f_.ComboD1.setListIndex(0); }
  void cacheFenetres() override {
    f_.Hide();
    if (isLoaded<frmCSD>()) form<frmCSD>().Hide();
  }
  void montreTable() override { f_.Show(); }

 private:
  frmTabCSD& f_;
  QString cellules_[129][16];
  bool ecrit_[129][16] = {};
};

}  // namespace tabcsd_ui

using namespace tabcsd_ui;

frmTabCSD::frmTabCSD() {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QStringLiteral("Tableau CSD"));
  {
    QFont f;
    // A list of families, so the 7.5-point font has a fallback where Arial is missing.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(7.5);
    setFont(f);
  }
  QWidget& w = *this;

  // Class step and axis.
  PoseControle(ComboPasCSD, w, 60, 60, 660, 270);
  ApplyBackColor(&ComboPasCSD, kVertPale);
  PoseControle(LabelD4, w, 780, 90, 900, 210).setCaption(QStringLiteral("intervalle"));
  lu(PoseControle(lblPasCm, w, 60, 360, 900, 240)).setCaption(QStringLiteral("0"));
  PoseControle(Label1, w, 1000, 375, 500, 210);
  PoseControle(txtMin, w, 60, 630, 660, 270).setText_(QStringLiteral("0"));
  ApplyForeColor(&txtMin, kBrun);
  PoseControle(LabelD3, w, 780, 660, 900, 210).setCaption(QStringLiteral("minimum"));
  lu(PoseControle(lblMinCm, w, 60, 930, 900, 240)).setCaption(QStringLiteral("0"));
  PoseControle(Label2, w, 1000, 945, 500, 210);
  PoseControle(Label5, w, 60, 1215, 360, 210);
  PoseControle(LabelD9, w, 420, 1215, 400, 210).setCaption(QStringLiteral("/pxl"));
  lu(PoseControle(lblCmPxl, w, 820, 1200, 900, 240)).setCaption(QStringLiteral("0"));
  PoseControle(unité, w, 60, 1500, 700, 270);
  PoseControle(LabelD11, w, 60, 1830, 780, 210).setCaption(QStringLiteral("L max"));
  PoseControle(txtLmax, w, 860, 1800, 860, 270).setText_(QStringLiteral("1"));
  PoseControle(LabelD12, w, 60, 2130, 780, 210).setCaption(QStringLiteral("Graduation"));
  PoseControle(txtLpas, w, 860, 2100, 860, 270).setText_(QStringLiteral("1"));
  PoseControle(Check1, w, 60, 2400, 1700, 240).setCaption(QStringLiteral("alt size sampling"));
  const char* options[4] = {"Nl", "Na", "Nv", "N brut"};
  const double xo[4] = {60, 660, 60, 660}, yo[4] = {2670, 2670, 2940, 2940};
  // The four conversion options sit in two rows of two, with "N brut" wider. All four share the
  // window as parent, so auto-exclusivity keeps at most one selected.
  for (int k = 0; k < 4; ++k) {
    OptionButton& o = option_[k];
    PoseControle(o, w, xo[k], yo[k], k == 3 ? 760 : 560, 240).setCaption(QString::fromLatin1(options[k]));
    o.setAutoExclusive(true);
    Option1.add(k, &o);
  }
  ApplyBackColor(&Option1(2), kOrange);
  // Nv is selected without running a handler, which matches ReglagesCSD's default mode 2.
  Option1(2).setValueSilently(true);
  PoseControle(Label6, w, 1560, 2800, 150, 210).setCaption(QStringLiteral("H"));
  Line1.setParent(this);
  Line1.setCoords(1480, 2670, 1480, 3180);
  Line1.show();

  // Commands.
  PoseControle(CmdD3, w, 60, 3300, 900, 300).setCaption(QStringLiteral("Ajuster"));
  PoseControle(Command2, w, 1000, 3300, 900, 300).setCaption(QStringLiteral("Imprimer"));
  PoseControle(Command1, w, 1940, 3300, 300, 300).setCaption(kFlecheBas);
  Command1.setBackColor(kJaunePale);
  {
    QFont fo = Command1.font();
    fo.setPointSizeF(12);
    fo.setBold(true);
    Command1.setFont(fo);
  }
  PoseControle(CmdD2, w, 2280, 3300, 1100, 300).setCaption(QString::fromUtf8("mise à jour"));
  CmdD2.setBackColor(kJaune);
  PoseControle(CmdD1, w, 3420, 3300, 1600, 300).setCaption(QStringLiteral("Copier tableau"));
  PoseControle(CmdD4, w, 5060, 3300, 1800, 300).setCaption(QStringLiteral("Copier graphique"));

  // Areas.
  PoseControle(LabelD1, w, 1800, 90, 1200, 210).setCaption(QStringLiteral("Surface phase(s)"));
  lu(PoseControle(lblAPhases, w, 3020, 60, 900, 240)).setCaption(QStringLiteral("0"));
  lblAPhases.setForeColor(kBrun);
  PoseControle(LabelD7, w, 3940, 90, 300, 210).setCaption(QStringLiteral("pxl"));
  PoseControle(LabelD2, w, 1800, 360, 1200, 210).setCaption(QStringLiteral("Surface d'analyse"));
  lu(PoseControle(lblSurface, w, 3020, 330, 900, 240)).setCaption(QStringLiteral("0"));
  lblSurface.setForeColor(kBrun);
  PoseControle(LabelD8, w, 3940, 360, 300, 210).setCaption(QStringLiteral("pxl"));
  lu(PoseControle(lblSurfaceCm, w, 3020, 600, 900, 240)).setCaption(QStringLiteral("0"));
  PoseControle(LabelD10, w, 3940, 630, 400, 210);
  PoseControle(lblMask, w, 1800, 630, 1150, 210).setCaption(QStringLiteral("- masque"));
  lblMask.setForeColor(kRouge);
  lblMask.hide();
  PoseControle(LabelD5, w, 1800, 900, 1200, 210).setCaption(QStringLiteral("Fraction modale"));
  lu(PoseControle(lblMode, w, 3020, 870, 600, 240)).setCaption(QStringLiteral("0"));
  PoseControle(Label8, w, 3640, 900, 200, 210).setCaption(QStringLiteral("%"));
  PoseControle(Label9, w, 3940, 900, 300, 210).setCaption(QStringLiteral("pxl"));
  Label9.hide();

  // Graph options.
  PoseControle(Label12, w, 4400, 60, 2500, 210).setCaption(QString::fromUtf8("Nl=Na*H   Na=Nl/H   Nv=Na/H=Nl/H²"));
  Label12.setForeColor(int32_t(0x80000011));
  PoseControle(ComboD1, w, 4400, 300, 800, 270);
  ApplyBackColor(&ComboD1, kVertPale);
  ApplyForeColor(&ComboD1, kVertFonce);
  PoseControle(chkHisto, w, 5260, 315, 800, 240).setCaption(QStringLiteral("+Histo"));
  PoseControle(CheckD1, w, 6100, 315, 700, 240).setCaption(QStringLiteral("log"));
  CheckD1.setValueSilently(1);
  // The silent defaults here (both smoothing boxes, weights 1 2 1, H in units, 4/π) match the
  // ReglagesCSD defaults and run no handler during setup.
  PoseControle(CheckD21, w, 4400, 615, 240, 240).setValueSilently(1);
  for (int k = 0; k < 3; ++k) {
    PoseControle(filtre_[k], w, 4660 + 320.0 * k, 600, 300, 270);
    txtFiltre.add(k, &filtre_[k]);
  }
  txtFiltre(0).setText_(QStringLiteral("1"));
  txtFiltre(1).setText_(QStringLiteral("2"));
  txtFiltre(2).setText_(QStringLiteral("1"));
  PoseControle(CheckD2, w, 5660, 615, 900, 240).setCaption(QStringLiteral("Filtre"));
  CheckD2.setValueSilently(1);
  PoseControle(chkHcm, w, 4400, 900, 1300, 240).setCaption(QString::fromUtf8("H  H² cm"));
  chkHcm.setValueSilently(1);
  PoseControle(chk4surPI, w, 5740, 900, 560, 240).setCaption(QString::fromUtf8("4/π"));
  ApplyBackColor(&chk4surPI, kOrange);
  chk4surPI.setValueSilently(1);
  lu(PoseControle(lblHinter4pi, w, 6320, 900, 580, 240)).setCaption(QStringLiteral("0"));

  // Frames: the empty ones lie behind.
  for (Frame* fr : {&Frame3, &Frame1})
    PoseControle(*fr, w, 1800, 1110, 2520, 2130).setCaption(QStringLiteral("Inertie"));
  for (Frame* fr : {&Frame4, &Frame2})
    PoseControle(*fr, w, 4380, 1110, 2520, 2130).setCaption(QStringLiteral("Intercepts"));
  ApplyForeColor(&Frame1, kBleu);
  ApplyForeColor(&Frame2, kMagenta);

  QWidget& o = Frame1;
  PoseControle(ComboB3, o, 60, 240, 540, 270);
  {
    QFont fb = ComboB3.font();
    fb.setBold(true);
    ComboB3.setFont(fb);
  }
  ApplyBackColor(&ComboB3, kVertPale);
  PoseControle(ComboB1, o, 640, 240, 900, 270);
  ApplyBackColor(&ComboB1, kVertPale);
  ApplyForeColor(&ComboB1, kVertFonce);
  // The measure's name is long: it takes the free end of the second row.
  PoseControle(lblTaille, o, 1000, 570, 1460, 210).setCaption(QString::fromUtf8("Diamètre disque"));
  lblTaille.setForeColor(kBleu);
  PoseControle(chkCourbeO, o, 60, 540, 900, 240).setCaption(QStringLiteral("Objets"));
  chkCourbeO.setValueSilently(1);
  PoseControle(chkMinO, o, 1580, 255, 900, 240).setCaption(QStringLiteral("min (4)"));
  chkMinO.setValueSilently(1);
  PoseControle(LabelD6, o, 60, 840, 200, 210).setCaption(QStringLiteral("N"));
  lu(PoseControle(lblNtot, o, 280, 810, 800, 240)).setCaption(QStringLiteral("0"));
  PoseControle(chkNoLog, o, 1200, 810, 700, 240).setCaption(QStringLiteral("log"));
  chkNoLog.setValueSilently(1);
  // The lower rows are alike in both frames: regression, its range, mean size.
  struct Bas {
    Label &no, &pente, &etiqNo, &etiqPente, &etiqMin, &etiqMax, &h, &unite, &hcm, &hpx, &pxl;
    TextBox &min, &max;
    CheckBox& choix;
  };
  // Each frame's result labels take its colour, bold on pale yellow: blue for objects, magenta for
  // intercepts.
  auto bas = [](QWidget& c, const Bas& b, int32_t couleur) {
    PoseControle(b.etiqNo, c, 60, 1110, 300, 210).setCaption(QStringLiteral("no"));
    PoseControle(b.etiqPente, c, 1300, 1110, 480, 210).setCaption(QStringLiteral("pente"));
    for (Label* l : {&b.no, &b.pente}) {
      lu(*l).setBackColor(kJaunePale);
      l->setForeColor(couleur);
      QFont fb = l->font();
      fb.setBold(true);
      l->setFont(fb);
      l->setCaption(QStringLiteral("0"));
    }
    PoseControle(b.no, c, 380, 1080, 880, 240);
    PoseControle(b.pente, c, 1780, 1080, 700, 240);
    PoseControle(b.etiqMin, c, 60, 1410, 450, 210).setCaption(QStringLiteral("L min"));
    PoseControle(b.min, c, 520, 1380, 640, 270).setText_(QStringLiteral("1"));
    PoseControle(b.etiqMax, c, 1180, 1410, 450, 210).setCaption(QStringLiteral("L max"));
    PoseControle(b.max, c, 1620, 1380, 640, 270).setText_(QStringLiteral("25"));
    PoseControle(b.choix, c, 2280, 1395, 200, 240).setValueSilently(1);
    PoseControle(b.h, c, 60, 1740, 200, 210).setCaption(QStringLiteral("H"));
    lu(PoseControle(b.hcm, c, 280, 1710, 800, 240)).setCaption(QStringLiteral("0"));
    PoseControle(b.unite, c, 1100, 1740, 300, 210);
    lu(PoseControle(b.hpx, c, 1420, 1710, 700, 240)).setCaption(QStringLiteral("0"));
    PoseControle(b.pxl, c, 2140, 1740, 300, 210).setCaption(QStringLiteral("pxl"));
  };
  bas(o, {lblNo, lblPente, LabelD13, LabelD14, LabelD15, LabelD16, Label7, Label3, lblHinertiecm, lblHinertie, Label10,
          txtClassMin, txtClassMax, chkPenteO},
      kBleu);
  lblHinertiecm.setBackColor(kJaunePale);
  QWidget& i = Frame2;
  PoseControle(LabelD17, i, 60, 270, 500, 210).setCaption(QStringLiteral("Angle"));
  PoseControle(ComboD2, i, 580, 240, 800, 270).setEnabled(false);
  PoseControle(lblModeA, i, 1440, 270, 1000, 210).setCaption(QStringLiteral("0%"));
  PoseControle(chkCourbeI, i, 60, 540, 1100, 240).setCaption(QStringLiteral("Intercepts"));
  chkCourbeI.setValueSilently(1);
  PoseControle(CheckD4, i, 1200, 540, 1000, 240).setCaption(QStringLiteral("min max"));
  CheckD4.setValueSilently(1);
  bas(i, {lblNoI, lblPenteI, LabelD21, LabelD20, LabelD19, LabelD18, Label11, Label4, lblHinterceptscm, lblHintercepts,
          Label13, txtClassMinI, txtClassMaxI, chkPenteI},
      kMagenta);
  // Grid and the hidden box.
  PoseControle(tabCSD, w, 60, 3660, 6855, 4680);
  RichTextBox1.setParent(this);
  RichTextBox1.hide();

  // Handlers. Marks of a pending recompute: on the mouse for the sampling,
  // H-unit and conversion boxes; on any change while shown for the others.
  for (CheckBox* c : {&Check1, &chkHcm})
    c->MouseDown = [this](int, int, double, double) { marque(*this); };
  // Marks on mouse-down even when the clicked option is already selected.
  for (int k = 0; k < 4; ++k) Option1(k).MouseDown = [this](int, int, double, double) { marque(*this); };
  chkNoLog.MouseUp = [this](int, int, double, double) { marque(*this); };
  // The Visible test keeps changes made while the window is hidden from marking it.
  chk4surPI.Click = [this] {
    if (Visible()) marque(*this);
  };
  for (ComboBox* c : {&ComboB1, &ComboB3})
    c->Click = [this] {
      if (Visible()) marque(*this);
    };
  // Smoothing and direction changes recompute at once instead of marking.
  CheckD2.Click = recalcule;
  CheckD21.Click = recalcule;
  ComboD2.Click = recalcule;
  CmdD2.Click = [this] {
    recalcule();
    CmdD2.setBackColor(kJaune);
  };
  // Display-only options: they redraw without counting again.
  for (CheckBox* c : {&CheckD1, &CheckD4, &chkCourbeI, &chkCourbeO, &chkHisto, &chkMinO}) c->Click = RedessineVueCSD;
  ComboD1.Click = RedessineVueCSD;
  CmdD3.Click = [] {
    AjusterCSD();
    RedessineVueCSD();
  };
  CmdD1.Click = CopieTableauCSD;
  CmdD4.Click = [] { CopieFenetre(form<frmCSD>()); };
  Command2.Click = ImprimeCSD;
  ComboPasCSD.Click = [this] {
    // The chord classes counted no longer match (notice, counts dropped).
    PasCSDChange(ComboPasCSD.Text());
    frmZEL* z = principale();
    // The main window's list follows the step only while that window is shown.
    if (z && z->Visible()) z->ComboPasCSD.setListIndex(ComboPasCSD.ListIndex());
    if (Visible()) marque(*this);
  };
  // Shared by ten numeric boxes. The FiltreNumerique result replaces the text only when it
  // differs, the cursor moves to the end when fin is set, and Enter recomputes.
  auto filtre = [](TextBox& b, int keyCode) {
    bool fin = false;
    const QString t = FiltreNumerique(b.Text(), false, &fin);
    if (t != b.Text()) b.setText_(t);
    if (fin) b.setCursorPosition(int(t.size()));
    if (keyCode == vbKeyReturn) recalcule();
  };
  for (TextBox* b : {&txtMin, &txtLmax, &txtLpas, &txtClassMin, &txtClassMax, &txtClassMinI, &txtClassMaxI,
                     &filtre_[0], &filtre_[1], &filtre_[2]})
    b->KeyUp = [b, filtre](int keyCode, int) { filtre(*b, keyCode); };
  // With frame height ref, tall is ref + 8350 and short is ref + 3520. The 8040 threshold lies
  // between them for any ref below 4520; for example, ref 400 toggles between 8750 and 3920.
  Command1.Click = [this] {
    const double ref = HauteurCadreFenetre();
    if (Height() >= 8040) {
      setHeight(ref + 3520);
      Command1.setCaption(kFlecheBas);
    } else {
      setHeight(ref + 8350);
      Command1.setCaption(kFlecheHaut);
    }
  };

  Move(0, 0, 6975, 8400);
}

frmTabCSD::~frmTabCSD() = default;

void RemplitListesTabCSD(frmTabCSD& f) {
  // Default selections are "cm", "CSD", "Tensor" and "d", matching the ReglagesCSD defaults.
  remplit(f.unité, {QString::fromUtf8("µm"), "mm", "cm", "dm", "m", "hm", "km"}, 2);
  remplit(f.ComboD1, {"CSD", "Data"}, 0);
  remplit(f.ComboB1, {"Tensor", "Box"}, 0);
  remplit(f.ComboB3, {"d", "a", "b", "R"}, 0);
  QStringList pas;
  // Steps 2, 4, ..., 28 make 14 items. Without a main window, index 1 selects "4", the default
  // ReglagesCSD::pas.
  for (int k = 2; k <= 28; k += 2) pas << QString::number(k);
  frmZEL* z = principale();
  remplit(f.ComboPasCSD, pas, z ? z->ComboPasCSD.ListIndex() : 1);
}

void frmTabCSD::Form_Load() {
  // Height ref + 3655 stops just short of the grid, which starts at 3660, so the window opens
  // short.
  Move(20, 20, 6975, HauteurCadreFenetre() + 3655);
  Command1.setCaption(kFlecheBas);
  const QString u = unitePrincipale();
  // Unit captions follow the main window's unit, or "cm" without one.
  for (Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5}) l->setCaption(u);
  chkHcm.setCaption(QString::fromUtf8("H H² ") + u);
  LabelD10.setCaption(u + QString::fromUtf8("²"));
  // The lists are filled on every load, objects or not: a window reopened
  // with intercept counts only needs its class step. The step is selected
  // without its handler, which would drop counts that still match.
  RemplitListesTabCSD(*this);
  LangueTabCSD();
}

// Unloading the table also unloads the graph window.
void frmTabCSD::Form_Unload() { unloadForm<frmCSD>(); }

void LangueTabCSD() {
  frmTabCSD& f = form<frmTabCSD>();
  // Bilingual captions set again on each load in the current language.
  f.setCaption(Lang("Tableau CSD", "CSD Table"));
  for (Frame* fr : {&f.Frame1, &f.Frame3}) fr->setCaption(Lang("Inertie", "Inertia"));
  f.lblTaille.setCaption(Lang("Diamètre disque", "Circle diametre"));
  f.ComboB3.setToolTipText(Lang("Taille du : D - cercle de même surface;  A - axe long; B - axe court",
                                "Size of : D - same area circle; A - long axis; B - short axis"));
  f.ComboB1.setToolTipText(
      Lang("Tensor: moment d'inertie; Box: boite contenant l'objet", "Tensor: inertia tensor; Box: bounding box"));
  f.CheckD1.setCaption(QStringLiteral("log"));
  f.CheckD2.setCaption(QStringLiteral("Filtre"));
  f.chkPenteO.setCaption(Lang("Objets", "Objects"));
  f.chkCourbeO.setCaption(Lang("Objets", "Objects"));
  f.chkPenteI.setCaption(QStringLiteral("Intercepts"));
  f.chkCourbeI.setCaption(QStringLiteral("Intercepts"));
  f.Option1(3).setCaption(Lang("N brut", "raw N"));
  f.CmdD1.setCaption(Lang("Copier tableau", "Copy table"));
  f.CmdD2.setCaption(Lang("mise à jour", "update"));
  f.CmdD3.setCaption(Lang("Ajuster", "Adjust"));
  f.CmdD4.setCaption(Lang("Copier graphique", "Copy graphic"));
  f.lblMask.setCaption(Lang("- masque", "- mask"));
  f.LabelD1.setCaption(Lang("Surface phase(s)", "Phase(s) area"));
  f.LabelD2.setCaption(Lang("Surface d'analyse", "Analysis area"));
  f.LabelD3.setCaption(QStringLiteral("minimum"));
  f.LabelD4.setCaption(Lang("intervalle", "interval"));
  f.LabelD5.setCaption(Lang("Fraction modale", "Modal fraction"));
  f.LabelD12.setCaption(QStringLiteral("Graduation"));
  f.LabelD13.setCaption(QStringLiteral("no"));
  f.LabelD21.setCaption(QStringLiteral("no"));
  f.LabelD14.setCaption(Lang("pente", "slope"));
  f.LabelD20.setCaption(Lang("pente", "slope"));
}

ReglagesCSD LitReglagesCSD() {
  frmTabCSD& f = form<frmTabCSD>();
  // Without a main window, the main unit, phase names and bordures keep the ReglagesCSD defaults,
  // and phaseCochee stays an empty function.
  ReglagesCSD r;
  r.mesure = f.ComboB3.Text();
  r.axes = f.ComboB1.Text();
  r.quatreSurPi = f.chk4surPI.Value() == 1;
  r.hcm = f.chkHcm.Value() == 1;
  r.minimum = f.txtMin.Text();
  r.pas = f.ComboPasCSD.Text();
  r.geometrique = f.Check1.Value() == 1;
  r.mode = modeConversion(f);
  for (int k = 0; k < 3; ++k) r.poids[size_t(k)] = f.txtFiltre(k).Text();
  r.lisseObjets = f.CheckD21.Value() == 1;
  r.lisseIntercepts = f.CheckD2.Value() == 1;
  r.direction = f.ComboD2.Text();
  r.classMax = f.txtClassMax.Text();
  r.classMaxI = f.txtClassMaxI.Text();
  r.uniteTable = f.unité.Text();
  if (frmZEL* z = principale()) {
    r.unitePrincipale = z->unité.Text();
    // The lambda keeps the main window pointer and returns false for slots outside 0..7.
    r.phaseCochee = [z](int slot) { return slot >= 0 && slot <= 7 && z->chkPhase(slot).Value() == 1; };
    for (int k = 0; k <= 7; ++k) r.nomsPhases[size_t(k)] = z->txtPhase(k).Text();
    r.bordures = z->Check4.Value() == 1;
  }
  return r;
}

bool LanceComptageCSD() {
  frmTabCSD& f = form<frmTabCSD>();
  const ReglagesCSD r = LitReglagesCSD();
  // The display lives until this function returns, so the grid cells are written after ComptageCSD
  // ends, whether it returned true or false.
  AffichageFenetre a(f);
  return ComptageCSD(r, a);
}

void Granulometrie() {
  frmTabCSD& f = form<frmTabCSD>();
  // 1. No class step: nothing to open.
  if (f.ComboPasCSD.ListIndex() < 0) return;
  // 2. The main window's class step.
  frmZEL* z = principale();
  // The step is taken over before the validation, so the check reads the main window's step.
  if (z) f.ComboPasCSD.setListIndex(z->ComboPasCSD.ListIndex());
  // Boxes that are not numbers are refused before anything changes.
  if (!ReglagesCSDValides(LitReglagesCSD())) return;
  // 3.
  const double m = Val(f.txtMin.Text()), s = Val(f.ComboPasCSD.Text());
  const QString k000 = QStringLiteral("0.000");
  // Minimum and step in main units: minimum 0, step 4 and Echelle 0.01 give "0.000" and "0.040".
  f.lblMinCm.setCaption(Format(m * Echelle, k000));
  f.lblPasCm.setCaption(Format(s * Echelle, k000));

  // 4. Grid layout, headers and class columns.
  FlexGrid& g = f.tabCSD;
  g.setUpdatesEnabled(false);
  g.setRows(129);
  g.setCols(16);
  g.setColWidth(0, 500);
  for (int c = 1; c <= 15; ++c) g.setColWidth(c, 700);
  g.setTextMatrix(0, 0, Lang("n°", "#"));
  g.setTextMatrix(0, 1, QStringLiteral("L pxl"));
  g.setTextMatrix(0, 2, QStringLiteral("L ") + unitePrincipale());
  g.setTextMatrix(0, 3, QStringLiteral("objets"));
  g.setTextMatrix(0, 4, QStringLiteral("intercpts"));
  const std::array<QString, 4> e = EntetesDensites(modeConversion(f));
  for (int c = 0; c < 4; ++c) {
    QString t = e[size_t(c)];
    // Replacing the first two characters turns a header "Ln X" into "Log X".
    if (t.startsWith(QLatin1String("Ln "))) t.replace(0, 2, QStringLiteral("Log"));
    g.setTextMatrix(0, 5 + c, t);
  }
  g.setTextMatrix(0, 9, QStringLiteral("max"));
  g.setTextMatrix(0, 10, QStringLiteral("min"));
  // Columns 1..4 of TabCSD rows 1..128 are zeroed before any counting.
  for (int i = 1; i <= 128; ++i)
    for (int c = 1; c <= 4; ++c) TabCSD(i, c) = 0;
  const bool geo = f.Check1.Value() == 1;
  for (int i = 1; i <= 128; ++i) {
    g.setTextMatrix(i, 0, QString::number(i));
    // Class centre: minimum 0 and step 4 give 2 for class 1, 6 for class 2 and 510 for class 128.
    // Column 2 is that value times Echelle, even when column 1 shows "?".
    const double c = m + i * s - s / 2;
    g.setTextMatrix(i, 1, geo ? QStringLiteral("?") : FormatGeneral(c));
    g.setTextMatrix(i, 2, Format(c * Echelle, k000));
    g.setRow(i);
    for (int col = 3; col <= 10; ++col) {
      g.setCol(col);
      // Odd columns 3, 5 and 7 are blue like the objects frame, even columns 4, 6 and 8 magenta
      // like the intercepts frame, and 9 and 10 grey.
      g.setCellForeColor(col >= 9 ? kGris : col % 2 == 1 ? kBleu : kMagenta);
    }
  }
  g.setUpdatesEnabled(true);

  // 5, 6. Shown with its labels.
  f.Show();
  f.lblCmPxl.setCaption(Format(Echelle, QStringLiteral("0.000000")));
  f.lblMinCm.setCaption(Format(m * Echelle, k000));
  f.lblPasCm.setCaption(Format(s * Echelle, k000));
  f.lblAPhases.setCaption(QString());
  // The mask label shows when the main window's Combo4 is off its first item; it stays hidden
  // without a main window.
  f.lblMask.setVisible(z && z->Combo4.ListIndex() != 0);
  f.lblSurface.setCaption(FormatGeneral(SurfAnalyse(0)));
  // The shared SurfaceCm is set from SurfAnalyse(0) times SurfPixel before the counting runs.
  SurfaceCm = SurfPixel * SurfAnalyse(0);
  f.lblSurfaceCm.setCaption(Format(SurfaceCm, QStringLiteral("0.00")));
  f.lblNtot.setCaption(QString::number(niobj));
  // 7. The sampling and H-unit choices of the last computation or session.
  f.Check1.setValue(CSDsampling % 2 != 0 ? 1 : 0);
  f.chkHcm.setValue(CSDHcm > 0 ? 1 : 0);
  // 8, 9, 10.
  f.Show();
  // The result is ignored. The axis fit and redraw follow only when CSDmaxNa is above 0.
  LanceComptageCSD();
  if (CSDmaxNa > 0) {
    AjusterCSD();
    RedessineVueCSD();
  }
}

void AjusterCSD() {
  frmTabCSD& f = form<frmTabCSD>();
  const AxeCSD a = AjusteAxeCSD();
  // The axis texts from AjusteAxeCSD replace L max and Graduation, which the views read next.
  f.txtLmax.setText_(a.texteLmax());
  f.txtLpas.setText_(a.texteLpas());
}

void CopieTableauCSD() {
  // Nothing is copied while niobj is 0, and the clipboard keeps its content.
  if (niobj == 0) return;
  frmTabCSD& f = form<frmTabCSD>();
  EnteteRapportCSD e;
  if (frmZEL* z = principale()) {
    e.nomFichier = z->LabelNomFichier.Caption();
    e.titre = z->txtTitre.Text();
    e.unite = z->unité.Text();
    e.bordures = z->Check4.Value() == 1;
  }
  e.taille = f.lblTaille.Caption();
  e.pasCm = f.lblPasCm.Caption();
  e.ntot = f.lblNtot.Caption();
  e.mode = modeConversion(f);
  e.quatreSurPi = f.chk4surPI.Value() == 1;
  const QString texte = TexteRapportCSD(e);
  // Cleared first, so the clipboard holds only this text.
  ClipboardClear();
  ClipboardSetText(texte);
}

void TabCSDCourteCachee() {
  // A window that is not loaded is closed already: building it would ask
  // memory of a closing.
  if (!isLoaded<frmTabCSD>()) return;
  frmTabCSD& f = form<frmTabCSD>();
  // Same short height as Command1's collapse, so a reopened window starts short.
  f.setHeight(HauteurCadreFenetre() + 3520);
  f.Hide();
}

void CacheFenetresCSD() {
  form<frmTabCSD>().Hide();
  form<frmCSD>().Hide();
}

void FermeFenetresCSD() {
  // The table stays loaded, short and hidden, while the graph window is unloaded.
  TabCSDCourteCachee();
  unloadForm<frmCSD>();
}

}  // namespace zel
