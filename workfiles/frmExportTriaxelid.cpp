/*
 * Builds the transfer window and runs its commands over the export table window and the shared
 * TabFaces table. FormatageDonnees checks the strike and dip, saves the window's settings into the
 * Exp* shared values, then sizes and blanks the table with one row per sub-population. Transfert
 * then fills each row's name, plane and weight, computes the tensors with CalculeTransfert, and
 * writes TabFaces and the result columns. CommandeTransfert runs the two in that order, and only
 * when FormatageDonnees accepted the numbers. The copy and drawing buttons start a transfer first
 * when TabFaces is empty.
 */
#include "workfiles/frmExportTriaxelid.h"

#include <QSignalBlocker>

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "objects/commands.h"
#include "objects/image_shapes.h"
#include "objects/tensor.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "preprocessing/whole_image_steps.h"
#include "imaging/frmVide.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "shared/types.h"
#include "workfiles/export.h"
#include "workfiles/frmTableauTriax.h"

namespace zel {

namespace {

constexpr int32_t kExportBleu = RGB(0, 0, 255), kExportSarcelle = RGB(0, 128, 128), kExportOrange = RGB(192, 64, 0),
                  kExportPourpre = RGB(192, 0, 192), kExportBleuFonce = RGB(0, 0, 192);

// These are Combo2's items; index 0 is an empty group, and indexes 10..12 are the three groups
// that Combo2's handler turns into a strike and a dip.
const char* const kExportGroupes[13] = {"", "1", "2", "3", "A", "B", "C", "XY", "XZ", "YZ", "NE", "NB", "EB"};

// Index of the selected button of a group; 0 when none is.
int16_t choixExport(const ControlArray<OptionButton>& g) {
  // The first selected button wins, and a group with no selection returns 0, the same value as
  // button 0.
  for (int i = g.lo(); i <= g.hi(); ++i)
    if (g(i).Value()) return int16_t(i);
  return 0;
}

// Selects button i of a group without running its handler; an index beyond
// the group leaves it as it was.
void restaureChoixExport(ControlArray<OptionButton>& g, int i) {
  if (g.has(i)) g(i).setValueSilently(true);
}

void restaureListeExport(ComboBox& c, int i) {
  // -1, meaning no selection, is accepted; any other index outside the list leaves it as it was.
  if (i < -1 || i >= c.ListCount()) return;
  QSignalBlocker b(&c);
  c.setListIndex(i);
}
// A list index kept as decimal text.
void restaureListeExport(ComboBox& c, const QString& texte) {
  // Text that is not a whole number leaves the list as it was.
  bool ok = false;
  const int i = texte.toInt(&ok);
  if (ok) restaureListeExport(c, i);
}

// Enabled phase boxes of the main window, slot by slot.
std::array<bool, 8> phasesActivesExport() {
  std::array<bool, 8> a{};
  if (frmZEL* z = principale())
    for (int k = 0; k <= 7; ++k) a[size_t(k)] = z->chkPhase(k).Enabled();
  return a;
}

// Texts of a grid cell, centred or left-aligned; cells outside the laid-out
// grid are skipped.
void celluleExport(FlexGrid& g, int r, int c, const QString& t, bool centre = true) {
  if (r >= g.Rows() || c >= g.Cols()) return;
  g.setTextMatrix(r, c, t);
  g.setCellAlignment(r, c, centre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// The format code comes from CodeFormatExport (1 axes, 2 area, 3 density, 4 shape ratio); column 6
// is empty for codes 1 and 4 alike.
QString enteteColonneExport(int c, int16_t format) {
  switch (c) {
    case 1: return Lang("n°", "#");
    case 2: return Lang("azimut", "strike");
    case 3: return Lang("pendage", "dip");
    case 4: return Lang("pitch", "rake");
    case 5: return format == 1 ? Lang("axe long", "long axis") : Lang("rapport forme", "shape ratio");
    case 6:
      switch (format) {
        case 1: return Lang("axe court", "short axis");
        case 2: return Lang("surface", "area");
        case 3: return Lang("densité", "density");
        default: return QString();
      }
    case 7: return Lang("poids", "weight");
    case 8: return QStringLiteral("xc");
    case 9: return QStringLiteral("yc");
    default: return QString();
  }
}

void cacheSelectionExport() {
  if (isLoaded<frmVImage>()) form<frmVImage>().SelImagette.hide();
}

// "Copier": the table must hold the rows of TabFaces; otherwise they are
// computed (and laid out) again first.
bool tableauAJourExport() {
  if (Nbfaces == 0 || !isLoaded<frmTableauTriax>()) return false;
  const FlexGrid& g = form<frmTableauTriax>().grdTableau;
  // Up to date means at least ten columns and exactly one table row per TabFaces row besides the
  // header.
  return g.Cols() >= 10 && g.Rows() - 1 == Nbfaces;
}

}  // namespace

frmExportTriaxelid::frmExportTriaxelid()
    : Frame1(this), Frame5(this), Frame3(this), Frame4(this), Frame2(this), Label3(&Frame3), Label4(&Frame3),
      Label5(&Frame3), Label6(&Frame3), Label2(&Frame3), Label7(this), Label9(&Frame2), Label8(&Frame2),
      Label1(this), Combo2(this, true), Command1(this), Command2(this), Command5(this), Command6(this),
      Command3(this), Command4(this), Check1(&Frame2), Text1(this), Line1(&Frame1) {
  // A fixed-size tool window with only a title and a close button.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  Move(0, 0, 7320, 3315);
  setFixedSize(size());
  QFont petite = font();
  petite.setPointSizeF(7);
  setFont(petite);

  Frame1.Place(120, 0, 1815, 1455);
  // OptionD's buttons are placed by index: 3 at the top, then 1 and 2, with 0 below the line drawn
  // at 1000.
  const double yD[4] = {1080, 480, 720, 240}, wD[4] = {1455, 975, 975, 1455};
  for (int i = 0; i <= 3; ++i) {
    OptionD.add(i, new OptionButton(&Frame1));
    OptionD(i).Place(90, yD[i], wD[i], 255);
  }
  // Long and short axes is the default format; the area and density buttons start disabled.
  OptionD(0).setValueSilently(true);
  OptionD(1).setEnabled(false);
  OptionD(2).setEnabled(false);
  Line1.setCoords(0, 1000, 1815, 1000);

  Frame5.Place(2040, 0, 855, 1095);
  Option3.add(0, new OptionButton(&Frame5, QStringLiteral("1")));
  Option3(0).Place(120, 240, 615, 255);
  Option3.add(1, new OptionButton(&Frame5, QStringLiteral("N")));
  Option3(1).Place(120, 600, 495, 255);
  // Weight N is selected at start.
  Option3(1).setValueSilently(true);

  Frame3.Place(3000, 0, 4215, 1095);
  const double yE[3] = {240, 480, 720};
  for (int i = 0; i <= 2; ++i) {
    txtEuler.add(i, new TextBox(&Frame3, QStringLiteral("0")));
    txtEuler(i).Place(960, yE[i], 735, 285);
    txtEuler(i).setAlignment(Qt::AlignHCenter);
    ApplyForeColor(&txtEuler(i), i == 2 ? kExportSarcelle : kExportBleu);
  }
  // The third box shows the main window's X angle; it is written by the code and cannot be edited
  // here.
  txtEuler(2).setEnabled(false);
  ApplyBackColor(&txtEuler(2), vbButtonFace);
  for (Label* l : {&Label3, &Label4, &Label5}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3.Place(120, 240, 735, 255);
  Label4.Place(120, 480, 735, 255);
  Label5.Place(120, 720, 735, 255);
  Label6.Place(1800, 390, 1935, 375);
  Label6.setWordWrap(true);
  Label2.Place(1800, 720, 2295, 255);
  for (Label* l : {&Label3, &Label4, &Label6}) l->setForeColor(kExportBleu);
  for (Label* l : {&Label5, &Label2}) l->setForeColor(kExportSarcelle);

  Frame4.Place(120, 1440, 2175, 1335);
  struct Place2 {
    double x, y, w;
    int32_t couleur;
  };
  // Each button keeps its index as its mean type, since Transfert passes the selected index
  // straight to CalculeTransfert.
  const Place2 p2[8] = {{120, 240, 975, kExportBleu},   {120, 480, 975, kExportBleu},     {120, 720, 975, kExportBleu},
                        {1080, 240, 855, kExportPourpre}, {1080, 480, 975, kExportPourpre}, {120, 960, 975, kExportOrange},
                        {1080, 960, 975, kExportOrange},  {1080, 720, 975, kExportPourpre}};
  for (int i = 0; i <= 7; ++i) {
    Option2.add(i, new OptionButton(&Frame4));
    Option2(i).Place(p2[i].x, p2[i].y, p2[i].w, 255);
    ApplyForeColor(&Option2(i), p2[i].couleur);
  }
  Option2(0).setValueSilently(true);

  Label7.Place(2400, 1380, 615, 255);
  Combo2.Place(3000, 1320, 615, 315);
  ApplyForeColor(&Combo2, kExportBleu);
  Command1.Place(2280, 1680, 495, 375);
  Command1.setCaption(QStringLiteral("Tab"));
  Command2.Place(2760, 1680, 855, 375);
  Command5.Place(2280, 2040, 855, 375);
  Command5.setCaption(QStringLiteral("--> Image"));
  Command5.setBackColor(RGB(0, 192, 192));
  Command6.Place(3120, 2040, 495, 375);
  Command6.setCaption(QStringLiteral("wmf"));
  Command6.setBackColor(RGB(255, 255, 255));
  Command3.Place(2280, 2400, 855, 375);
  Command4.Place(3120, 2400, 495, 375);
  Command4.setCaption(QStringLiteral("Cd"));

  Frame2.Place(3720, 1200, 3495, 2055);
  Option1.add(0, new OptionButton(&Frame2));
  Option1(0).Place(120, 240, 3255, 495);
  Option1.add(1, new OptionButton(&Frame2));
  Option1(1).Place(120, 1360, 3255, 615);
  Option1.add(2, new OptionButton(&Frame2));
  Option1(2).Place(120, 680, 3255, 375);
  ApplyForeColor(&Option1(2), kExportBleu);
  // The sections mode is the default; its button (index 2) sits between 0 and 1 on screen, just
  // above the Xi and Yi lists.
  Option1(2).setValueSilently(true);
  for (int i = 0; i <= 2; ++i) Option1(i).WordWrap = true;
  Label9.Place(360, 1050, 255, 255);
  Label9.setCaption(QStringLiteral("Xi /"));
  Label9.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label8.Place(1200, 1050, 255, 255);
  Label8.setCaption(QStringLiteral("Yi /"));
  for (Label* l : {&Label9, &Label8}) l->setForeColor(kExportBleu);
  for (int i = 0; i <= 1; ++i) {
    Combo3.add(i, new ComboBox(&Frame2));
    // A little wider than drawn at first, so that "30" shows beside the arrow.
    Combo3(i).Place(i == 0 ? 615 : 1440, 1020, 585, 315);
    ApplyForeColor(&Combo3(i), kExportBleu);
  }
  Check1.Place(2160, 1080, 975, 195);
  Check1.setCaption(QStringLiteral("visible"));
  ApplyForeColor(&Check1, kExportBleuFonce);

  Label1.Place(120, 2880, 735, 255);
  Text1.Place(720, 2880, 2895, 285);

  // Handlers.
  Check1.Click = [this] {
    // Shows or hides the outline on the image, then moves it over the current row's window.
    form<frmVImage>().SelImagette.setVisible(Check1.Value() == 1);
    MontreImagette();
  };
  Combo2.Click = [this] {
    static const char* const kPlans[3][2] = {{"0", "0"}, {"0", "90"}, {"90", "90"}};
    const int i = Combo2.ListIndex();
    // Only the last three groups set a plane: index 10 gives strike 0 and dip 0, 11 gives 0 and
    // 90, 12 gives 90 and 90. Any other group leaves the boxes alone.
    if (i < 10 || i > 12) return;
    txtEuler(0).setText_(QString::fromLatin1(kPlans[i - 10][0]));
    txtEuler(1).setText_(QString::fromLatin1(kPlans[i - 10][1]));
  };
  Command1.Click = [] { CommandeTab(); };
  Command2.Click = [] { CommandeTransfert(); };
  Command3.Click = [] {
    // When the table does not hold the rows, a transfer runs first; if the strike or dip is
    // refused, the second test fails and nothing is copied.
    if (!tableauAJourExport()) CommandeTransfert();
    if (tableauAJourExport()) CopieTableauExport();
  };
  Command4.Click = [] {
    // When TabFaces is still empty after the transfer, CopieDetailExport returns without copying.
    if (Nbfaces == 0) CommandeTransfert();
    CopieDetailExport();
  };
  Command5.Click = [] {
    if (Nbfaces == 0) CommandeTransfert();
    ColoriageObjets(ModeCouleur);
    DessinEllipses();
  };
  Command6.Click = [] {
    // A blank page, then the ellipses; the metafile is offered only when the transfer produced
    // rows.
    if (Nbfaces == 0) CommandeTransfert();
    PageBlanche();
    DessinEllipses();
    if (Nbfaces > 0) ProposeMetafichierFormes();
  };
  // Any option change lays out the blank table again with the new format and row count, without
  // computing anything.
  for (ControlArray<OptionButton>* g : {&Option1, &Option2, &OptionD})
    for (int i = g->lo(); i <= g->hi(); ++i) (*g)(i).Click = [] { CommandeTab(); };
}

void frmExportTriaxelid::Form_Load() {
  LangueExportTriaxelid();
  for (int i = 0; i <= 1; ++i) {
    Combo3(i).Clear();
    // The lists show 1..30, and index 1 shows 2, so the default is two divisions each way.
    for (int v = 1; v <= 30; ++v) Combo3(i).AddItem(QString::number(v));
    Combo3(i).setListIndex(1);
  }
  Combo2.Clear();
  for (const char* g : kExportGroupes) Combo2.AddItem(QString::fromLatin1(g));
  // The default group is index 4, "A".
  Combo2.setListIndex(4);

  // The saved settings come back as saved: no handler runs.
  txtEuler(0).setText_(FormatGeneral(ExpDirection));
  txtEuler(1).setText_(FormatGeneral(ExpPendage));
  restaureListeExport(Combo2, ExpGroupe);
  // ExpXi and ExpYi hold list indexes as text, so the string overload parses them first.
  restaureListeExport(Combo3(0), ExpXi);
  restaureListeExport(Combo3(1), ExpYi);
  restaureChoixExport(OptionD, ExpFormat);
  restaureChoixExport(Option1, ExpSousPop);
  restaureChoixExport(Option2, ExpMoyenne);
  restaureChoixExport(Option3, ExpPoids);
  Text1.setText_(ExpLegende);
}

void frmExportTriaxelid::Form_Unload() { cacheSelectionExport(); }

// Sets every caption in the language that Lang picks; Form_Load calls it before it fills the
// lists.
void LangueExportTriaxelid() {
  frmExportTriaxelid& f = form<frmExportTriaxelid>();
  f.setCaption(Lang("Formatage des données pour Triaxelide 2003", "Data format for Triaxelide 2003"));
  f.Frame1.setCaption(Lang("Format des données", "Data format"));
  f.OptionD(0).setCaption(Lang("axe long - court", "short - long axis"));
  f.OptionD(1).setCaption(Lang("+surface", "+area"));
  f.OptionD(2).setCaption(Lang("+densité", "+density"));
  f.OptionD(3).setCaption(Lang("rapport de forme", "shape ratio"));
  f.Frame2.setCaption(Lang("Type de copie", "Copy format"));
  f.Frame3.setCaption(Lang("Orientation de la face 2-D (XY)", "2-D face(XY) Orientation"));
  f.Label3.setCaption(Lang("azimut", "strike"));
  f.Label4.setCaption(Lang("pendage", "dip"));
  f.Label5.setCaption(QStringLiteral("pitch/rake"));
  f.Label6.setCaption(Lang("orientation de l'image (XY)", "(XY) image orientation"));
  f.Label2.setCaption(Lang("direction de [X] sur le plan (XY)", "[X] direction on the (XY) plan"));
  f.Frame4.setCaption(Lang("Type de moyenne 2-D", "2-D mean type"));
  f.Option2(0).setCaption(Lang("tenseur", "tensor"));
  f.Option2(1).setCaption(QStringLiteral("/A"));
  f.Option2(2).setCaption(QStringLiteral("ellipse"));
  f.Option2(3).setCaption(QStringLiteral("cosinus"));
  f.Option2(4).setCaption(QStringLiteral("Rf ellipse"));
  f.Option2(5).setCaption(QStringLiteral("a ellipse"));
  f.Option2(6).setCaption(Lang("a boîte", "a box"));
  f.Option2(7).setCaption(Lang("Rf boîte", "Rf box"));
  f.Frame5.setCaption(Lang("Poids", "Weight"));
  f.Option1(0).setCaption(Lang("à partir de la sélection de l'onglet Phases et par numéro d'ordre pair  impair",
                               "from the phase selection and with odd and even sub-populations"));
  f.Option1(1).setCaption(
      Lang("en considérant que les phases sont des secteurs à combiner entre eux avec Triaxelid2003",
           "considering phases as data sectors to be combined with each others in Triaxelid2003"));
  f.Option1(2).setCaption(
      Lang("à sous populations divisées en secteurs :", "from sub-populations divided in sectors :"));
  f.Label7.setCaption(Lang("Groupe", "Set"));
  f.Label1.setCaption(Lang("légende", "caption"));
  f.Command1.setCaption(QStringLiteral("Tab"));
  f.Command2.setCaption(Lang("Transfert", "Transfer"));
  f.Command3.setCaption(Lang("Copier", "Copy"));
}

// OptionD buttons 0..3 give codes 1..4; with no button selected the code is 4, the shape ratio.
int16_t CodeFormatExport() {
  const frmExportTriaxelid& e = form<frmExportTriaxelid>();
  if (e.OptionD(0).Value()) return 1;
  if (e.OptionD(1).Value()) return 2;
  if (e.OptionD(2).Value()) return 3;
  return 4;
}

// Returns -1 when the strike or dip is not a number, 0 when the mode makes no row, or the row
// count otherwise; CommandeTransfert goes on for any result other than -1.
int32_t FormatageDonnees(int16_t format) {
  frmExportTriaxelid& e = form<frmExportTriaxelid>();
  // 1. Strike and dip as numbers of the locale; anything else is refused.
  const QString azimut = ConvertitDecimale(e.txtEuler(0).Text()), pendage = ConvertitDecimale(e.txtEuler(1).Text());
  if (!IsNumeric(azimut) || !IsNumeric(pendage)) {
    MsgBox(Lang("L'azimut et le pendage doivent être des nombres.", "Strike and dip must be numbers."),
           vbExclamation);
    return -1;
  }
  // The settings are saved before the row count is checked, so they are kept even when no row is
  // laid out.
  ExpDirection = Val(azimut);
  ExpPendage = Val(pendage);
  ExpGroupe = int16_t(e.Combo2.ListIndex());
  ExpXi = QString::number(e.Combo3(0).ListIndex());
  ExpYi = QString::number(e.Combo3(1).ListIndex());
  // 2. Options and legend.
  ExpFormat = choixExport(e.OptionD);
  ExpSousPop = choixExport(e.Option1);
  ExpMoyenne = choixExport(e.Option2);
  ExpPoids = choixExport(e.Option3);
  ExpLegende = e.Text1.Text();
  // 3. Rows of the mode.
  const int lignes =
      LignesExport(ExpSousPop, phasesActivesExport(), e.Combo3(0).ListIndex() + 1, e.Combo3(1).ListIndex() + 1);
  if (lignes <= 0) return 0;

  frmTableauTriax& t = form<frmTableauTriax>();
  t.txtEdit.hide();
  // Example: a screen 15000 high gives L = 12000, and 20 rows need the frame height plus 241·21 +
  // 60 = 5121. A height that reaches L is cut to L - 512.
  const double L = CRound(ScreenHeightTwips() - 3000);
  double h = HauteurCadreFenetre() + 241.0 * (lignes + 1) + 60;
  if (!(h < L)) h = L - 512;
  double gauche = t.Left();
  // With a main window, the table's right edge lines up with the main window's right edge, since
  // the table is 10560 wide.
  if (Form* m = MainForm()) gauche = m->Left() + m->Width() - 10560;
  t.Move(gauche, t.Top(), 10560, h);

  FlexGrid& g = t.grdTableau;
  g.setRows(lignes + 1);
  g.setCols(10);
  g.setColWidth(0, 500);
  for (int c = 1; c <= 9; ++c) g.setColWidth(c, 1100);
  // A header row, then each row numbered with columns 1..9 emptied, so no value from an earlier
  // transfer stays.
  for (int c = 0; c <= 9; ++c) celluleExport(g, 0, c, enteteColonneExport(c, format));
  for (int r = 1; r <= lignes; ++r) {
    celluleExport(g, r, 0, QString::number(r));
    for (int c = 1; c <= 9; ++c) celluleExport(g, r, c, QString());
  }
  g.MoveCurrent(1, 1);
  t.Show();
  // The frame is known once the window is shown: the size is set again so
  // that it holds for the frame, not only for the client area.
  t.Move(gauche, t.Top(), 10560, h);
  t.Refresh();
  return lignes;
}

void Transfert() {
  frmExportTriaxelid& e = form<frmExportTriaxelid>();
  frmZEL* z = principale();
  ReglagesTransfert r;
  // The settings are read again from the controls, not from the Exp* values that FormatageDonnees
  // saved.
  r.mode = choixExport(e.Option1);
  r.Xi = e.Combo3(0).ListIndex() + 1;
  r.Yi = e.Combo3(1).ListIndex() + 1;
  r.phaseActive = phasesActivesExport();
  // 1. Rows, TabFaces all zero.
  const int lignes = LignesExport(r.mode, r.phaseActive, r.Xi, r.Yi);
  // Nbfaces is set before the early return, so a mode with no row leaves it at 0.
  Nbfaces = lignes;
  TabFaces.redim(1, lignes, 0, 25, 0.0);
  if (lignes <= 0) return;

  // 2. The main window's X axis.
  if (z) {
    // The X angle box is turned into the locale's decimal form and replaced by 0 when it is not a
    // number, so Val below reads a number.
    z->txtXo.setText_(ConvertitDecimale(z->txtXo.Text()));
    if (!IsNumeric(z->txtXo.Text())) z->txtXo.setText_(QStringLiteral("0"));
    r.axeX = z->chkXY.Value() == 1;
    r.cmbYo = z->cmbYo.Text();
    // Without the X axis, X0 stays 0 and the third Euler box keeps its text.
    if (r.axeX) {
      e.txtEuler(2).setText_(z->txtXo.Text());
      r.X0 = Val(z->txtXo.Text());
    }
  }

  // 3. Names, plane and weight of every row.
  FlexGrid& g = form<frmTableauTriax>().grdTableau;
  const QString legende = e.Text1.Text(), groupe = e.Combo2.Text();
  for (int i = 1; i <= lignes; ++i) {
    celluleExport(g, i, 0, QString::number(i));
    celluleExport(g, i, 1, NomLigneExport(legende, i, groupe));
    celluleExport(g, i, 2, e.txtEuler(0).Text());
    celluleExport(g, i, 3, e.txtEuler(1).Text());
    for (int c = 4; c <= 6; ++c) celluleExport(g, i, c, QString());
    // Every row starts with weight 1; rows with objects get their real weight from
    // CellulesLigneExport below.
    celluleExport(g, i, 7, QStringLiteral("1"));
  }

  // 4, 5. Mean type, then one tensor per sub-population.
  r.methode = choixExport(e.Option2);
  // The shape-ratio format is OptionD button 3.
  r.rapportForme = e.OptionD(3).Value();
  r.echelle = Echelle;
  r.W = Xmax;
  r.H = Ymax;
  r.population = PopulationFenetrePrincipale();
  const std::vector<LigneFaces> faces = CalculeTransfert(r);

  // 6, 7. TabFaces and the cells of the rows with objects.
  const bool poidsN = e.Option3(1).Value();
  const bool secteurs = r.mode == kExportSecteurs;
  // The loop is bounded by both counts; row i reads faces[i - 1].
  for (int i = 1; i <= lignes && size_t(i) <= faces.size(); ++i) {
    const LigneFaces& f = faces[size_t(i - 1)];
    for (int j = 0; j <= 25; ++j) TabFaces(i, j) = f[size_t(j)];
    // A row without objects keeps its zero TabFaces fields, blank result cells and weight 1.
    if (f[0] <= 0) continue;
    const CellulesExport c = CellulesLigneExport(f, r.mode, r.rapportForme, poidsN);
    // In the sectors mode only the weight cell is centred; the other result cells are
    // left-aligned.
    for (int k = 0; k < 6; ++k) celluleExport(g, i, 4 + k, c.texte[size_t(k)], !secteurs || k == 3);
  }

  // The main window's boxes as the pass leaves them.
  if (z && r.mode == kExportPairImpair) {
    z->chkPop1.setValue(1);
    z->chkPop2.setValue(1);
  } else if (z && secteurs) {
    for (int k = 0; k <= 7; ++k)
      if (z->chkPhase(k).Enabled()) z->chkPhase(k).setValue(1);
  } else if (r.mode == kExportSections && isLoaded<frmVImage>()) {
    // The sections mode changes no box and hides the image's object frame instead.
    form<frmVImage>().CadreObjetW.hide();
  }
}

// Tab only lays out the blank table; nothing is computed.
void CommandeTab() { FormatageDonnees(CodeFormatExport()); }

void CommandeTransfert() {
  if (FormatageDonnees(CodeFormatExport()) >= 0) Transfert();
}

void CopieTableauExport() {
  if (!isLoaded<frmTableauTriax>()) return;
  const FlexGrid& g = form<frmTableauTriax>().grdTableau;
  // A table with fewer than eight columns counts as having no row.
  const int n = g.Cols() >= 8 ? g.Rows() - 1 : 0;
  if (n <= 0) return;
  Progress p(ProgressPlace::Centred);
  p.setMax(n);
  p.caption(Lang("Copie de ", "Copy ") + QString::number(n) + Lang(" lignes", " lines"));
  std::vector<QStringList> lignes;
  lignes.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    p.setValue(i);
    QStringList l;
    // Columns 1..7 are the name, strike, dip, pitch, the two format values and the weight.
    for (int c = 1; c <= 7; ++c) l << g.TextMatrix(i, c);
    lignes.push_back(l);
  }
  // The loop is over: the progress window goes before the confirmation.
  p.end();
  ClipboardClear();
  ClipboardSetText(TexteTableauExport(lignes));
  MsgBox(Lang("Les données sont dans le presse papier", "Data in clipboard"));
}

void CopieDetailExport() {
  // The detail copy never covers more rows than TabFaces holds.
  const int32_t n = std::min(Nbfaces, TabFaces.hi1());
  if (n <= 0) return;
  Progress p(ProgressPlace::Centred);
  p.setMax(n);
  p.caption(Lang("Copie de ", "Copy ") + QString::number(n) + Lang(" lignes", " lines"));
  const QString texte = TexteDetailExport(TabFaces, n, [&p](int32_t i) { p.setValue(i); });
  p.end();
  ClipboardClear();
  ClipboardSetText(texte);
  MsgBox(Lang("Les données sont dans le presse papier", "Data in clipboard"));
}

// At start-up the group is set back to "A".
void DemarrageExportTriaxelid() { form<frmExportTriaxelid>().Combo2.setListIndex(4); }

void InstalleExportTriaxelid(frmZEL& f) {
  f.cmdSynth.Click = [&f] {
    frmExportTriaxelid& e = form<frmExportTriaxelid>();
    // The third Euler box gets the main window's X angle only when its XY box is checked, and 0
    // otherwise.
    e.txtEuler(2).setText_(f.chkXY.Value() == 1 ? f.txtXo.Text() : QStringLiteral("0"));
    e.Show();
  };
}

void MontreImagette() {
  frmExportTriaxelid& e = form<frmExportTriaxelid>();
  // n and m are the divisions plus one, so Xi = 2 (index 1) gives n = 3 and an outline 2·Xmax/3
  // wide, the same width as FenetresSections' 2·W/(Xi + 1). The current table row picks the
  // section, and row 1 is used when the table is hidden.
  const int n = e.Combo3(0).ListIndex() + 2, m = e.Combo3(1).ListIndex() + 2;
  int r = 1;
  if (isLoaded<frmTableauTriax>() && form<frmTableauTriax>().Visible()) r = form<frmTableauTriax>().grdTableau.Row();
  const std::vector<OrigineSection> o = OriginesSections(Xmax, Ymax, n, m);
  // A row beyond the sections leaves the outline where it was.
  if (r < 1 || r > int(o.size())) return;
  const OrigineSection& s = o[size_t(r - 1)];
  PlacePixels(form<frmVImage>().SelImagette, (s.x - VIxo) * Zoom, (s.y - VIyo) * Zoom, Zoom * 2 * Xmax / n,
              Zoom * 2 * Ymax / m);
}

}  // namespace zel
