/*
 * Fills and shows the object table window. AfficheTableauObjets writes the headers and copies each
 * object's 26 TabObjets columns and number-cell colours into lignesTableau. It gives the grid a
 * source that formats those copies on demand from row 3 on. It writes the two mean objects,
 * TabObjets rows niobj+1 and niobj+2, as fixed text into grid rows 1 and 2. The copy buttons put
 * the whole table into the clipboard through TexteTableauObjets, in pixels or converted; a click
 * on the grid draws the object card. A new count hides the table, and a reset empties the copy.
 */
#include "objects/frmTableau.h"

#include <QDate>

#include "imaging/frmZEL.h"
#include "objects/frmObjetSel.h"
#include "objects/labelling.h"
#include "objects/object_table.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {


// Empty when there is no main window.
QString uniteCourante() {
  frmZEL* f = principale();
  return f ? f->unité.Text() : QString();
}

void cacheTableau() {
  if (isLoaded<frmTableau>()) form<frmTableau>().Hide();
}

struct Colonne {
  const char* fr;
  const char* en;
  double largeur;
};
// French and English header and column width in grid units, one entry per column 0..25.
const Colonne kEntetes[26] = {
    {"n°", "#", 1000},         {"xc", "xc", 700},        {"yc", "yc", 700},
    {"s", "s", 700},           {"d", "d", 700},          {"angle°", "angle°", 700},
    {"a/b", "a/b", 700},       {"a", "a", 700},          {"b", "b", 700},
    {"ellipse/s", "ellipse/s", 700}, {"Cleft", "Cleft", 700}, {"Ctop", "Ctop", 700},
    {"Cwidth", "Cwidth", 700}, {"Cheight", "Cheight", 700}, {"radian", "radian", 1700},
    {"xx", "xx", 1700},        {"xy", "xy", 1700},       {"yy", "yy", 1700},
    {"a'max", "a'max", 700},   {"a'min", "a'min", 700},  {"b'max", "b'max", 700},
    {"b'min", "b'min", 700},   {"a'/b'", "a'/b'", 700},  {"code", "code", 700},
    {"boîte/s", "box/s", 700}, {"périmètre", "perimeter", 900}};

// Pattern of each column in an object row ("" = general form).
const char* const kFormats[26] = {"0",    "0.0",  "0.0", "0",    "0.00", "0.0", "0.00", "0.00", "0.00",
                                  "0.00", "0",    "0",   "0",    "0",    "",    "",     "",     "",
                                  "0.00", "0.00", "0.00", "0.00", "0.00", "",   "0.00", "0.0"};

QString cellule(double v, int j, const char* motif) {
  if (j == 7 || j == 8) v *= 2;  // the whole axes, not the stored semi-axes
  // An empty pattern selects the general number form.
  return *motif ? Format(v, QString::fromLatin1(motif)) : FormatGeneral(v);
}
// Reads TabObjets directly; the mean rows use this overload.
QString cellule(int i, int j, const char* motif) { return cellule(TabObjets(i, j), j, motif); }

// The object rows as they were when the window was filled: their texts are
// written when a row is shown or read, not all at the fill.
struct LignesObjets {
  int n = 0;
  std::vector<double> valeurs;         // n x 26, row by row
  std::vector<CouleursNumero> numeros;  // colours of each number cell
};
LignesObjets lignesTableau;
ZEL_ON_RESET([] { lignesTableau = LignesObjets{}; });

QString texteObjet(int r, int c) {
  // Grid row r shows object r-2, so row 3 is object 1. Rows or columns outside the copy give empty
  // text, and column 0 shows the object's number rather than its stored value.
  const int i = r - 2;
  if (i < 1 || i > lignesTableau.n || c < 0 || c > 25) return QString();
  if (c == 0) return Format(double(i), QStringLiteral("0"));
  return cellule(lignesTableau.valeurs[size_t(i - 1) * 26 + size_t(c)], c, kFormats[c]);
}

bool couleursObjet(int r, int c, int32_t& fond, int32_t& texte) {
  const int i = r - 2;
  // Only the number column gets colours; false leaves every other cell in the grid's default
  // colours.
  if (c != 0 || i < 1 || i > lignesTableau.n) return false;
  fond = lignesTableau.numeros[size_t(i - 1)].fond;
  texte = lignesTableau.numeros[size_t(i - 1)].texte;
  return true;
}

// Row i of the object table into the fill's copy.
void ecritObjet(LignesObjets& l, int i) {
  const int rang = CInt(TabObjets(i, 23));
  // The number cell takes the phase colour from TabPhases column 2 when the rank is in range, and
  // 0 otherwise.
  const int32_t c = rang >= TabPhases.lo1() && rang <= TabPhases.hi1() ? TabPhases(rang, 2) : 0;
  l.numeros[size_t(i - 1)] = CouleursCelluleNumero(c);
  double* v = &l.valeurs[size_t(i - 1) * 26];
  for (int j = 0; j <= 25; ++j) v[j] = TabObjets(i, j);
}

void ecritMoyenne(FlexGrid& g, int i, bool parSurface) {
  // Object niobj+1 goes to grid row 1 and niobj+2 to row 2; the listed columns are blanked.
  const int ligne = i - niobj;
  g.setTextMatrix(ligne, 0, parSurface ? Lang("obj moy /A", "mean obj /A") : Lang("objet moy", "mean object"));
  for (int j : {1, 2, 9, 10, 11, 12, 13, 19, 21, 23}) g.setTextMatrix(ligne, j, QString());
  if (parSurface) {
    g.setTextMatrix(ligne, 3, QStringLiteral(" "));
    g.setTextMatrix(ligne, 4, QStringLiteral(" "));
  } else {
    g.setTextMatrix(ligne, 3, cellule(i, 3, "0"));
    g.setTextMatrix(ligne, 4, cellule(i, 4, "0.00"));
  }
  for (int j : {5, 6, 7, 8, 14, 15, 16, 17}) g.setTextMatrix(ligne, j, cellule(i, j, kFormats[j]));
  if (parSurface) return;  // its box columns keep what they held
  g.setTextMatrix(ligne, 18, cellule(i, 18, "0.0"));
  g.setTextMatrix(ligne, 20, cellule(i, 20, "0.0"));
  g.setTextMatrix(ligne, 22, cellule(i, 22, "0.00"));
  g.setTextMatrix(ligne, 24, cellule(i, 24, "0.00"));
  g.setTextMatrix(ligne, 25, cellule(i, 25, "0.00"));
}

EnteteTableau entete() {
  EnteteTableau e;
  // Month-day-year.
  e.date = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
  e.anglais = Anglais();
  if (frmZEL* f = principale()) {
    e.titre = f->txtTitre.Text();
    // Names phases 0 to the smaller of NbmaxPhases and 7. Without a main window, the same number
    // of empty names keeps the list the same length.
    for (int i = 0; i <= NbmaxPhases && i <= 7; ++i) e.phases << f->txtPhase(i).Text();
    e.nomFichier = f->LabelNomFichier.Caption();
    e.largeur = f->TextColonnes.Text();
    e.unite = f->unité.Text();
  } else {
    for (int i = 0; i <= NbmaxPhases && i <= 7; ++i) e.phases << QString();
  }
  return e;
}

void copie(bool converti) {
  // With no objects nothing is copied and no message appears.
  if (niobj <= 0) return;
  const QString texte = TexteTableauObjets(entete(), converti);
  ClipboardClear();
  ClipboardSetText(texte);
  MsgBox(Lang("Les données sont dans le presse papier", "Data in clipboard"));
}

}  // namespace

frmTableau::frmTableau() {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setCaption(QString::fromUtf8("Tableau de sélection des objets"));
  grdTableau.setParent(this);
  Command1.setParent(this);
  Command2.setParent(this);
  grdTableau.Place(0, 0, 6855, 1575);
  Command1.Place(0, 0, 675, 285);
  Command1.setCaption(QStringLiteral("Copier"));
  Command1.setBackColor(RGB(255, 255, 192));
  Command2.Place(600, 0, 435, 285);
  Command2.setCaption(QStringLiteral("cm"));
  Command2.setBackColor(RGB(255, 192, 255));
  Command1.raise();
  Command2.raise();
  Move(Left(), Top(), 7350, 2955);
  Command1.Click = [] { CopieTableauObjets(); };
  Command2.Click = [] { CopieTableauConverti(); };
  // The card reads the grid's current row, which the click has just set.
  grdTableau.Click = [] { AfficheObjetSelectionne(); };
  // A new object count makes the shown table stale.
  SurDebutComptage(&cacheTableau);
}

void frmTableau::Form_Load() {
  Move(20, 20);
  // The second button is captioned with the current unit.
  Command2.setCaption(uniteCourante());
  Refresh();
  LangueTableau();
}

void frmTableau::Form_Resize() {
  // The grid follows the window only while the window is over 400 high and 80 wide, keeping
  // margins of 384 and 64.
  if (Height() > 400 && Width() > 80) {
    grdTableau.setHeight(Height() - 384);
    grdTableau.setWidth(Width() - 64);
  }
}

void LangueTableau() {
  frmTableau& f = form<frmTableau>();
  f.setCaption(Lang("Tableau des objets (en unité pixel)", "Table of object (in pixel unit)"));
  f.Command1.setCaption(Lang("Copier", "Copy"));
  f.Command1.setToolTipText(Lang("Copie les données dans le presse papier", "Copy data in clipboard"));
  f.Command2.setCaption(uniteCourante());
  f.Command2.setToolTipText(Lang("Copie les données dans le presse papier avec conversion en unité de mesure",
                                 "Copy data in clipboard with unit conversion"));
}

void AfficheTableauObjets() {
  if (niobj <= 0) return;
  Progress p(ProgressPlace::Centred, true);
  p.setMax(niobj);
  p.caption(Lang("Lectures des ", "Scanning ") + QString::number(niobj) + Lang(" objets", " objects"));

  frmTableau& f = form<frmTableau>();
  FlexGrid& g = f.grdTableau;
  // Hidden while it is being filled.
  f.Hide();
  f.setWindowState(Qt::WindowNoState);
  f.setWidth(8630);
  g.setWidth(7666);
  g.setRows(4);
  g.setCols(26);
  const bool en = Anglais();
  for (int c = 0; c <= 25; ++c) {
    g.setTextMatrix(0, c, QString::fromUtf8(en ? kEntetes[c].en : kEntetes[c].fr));
    g.setColWidth(c, kEntetes[c].largeur);
  }
  ObjetsOK = true;
  // Header row, two mean rows, then niobj object rows.
  g.setRows(niobj + 3);
  LignesObjets l;
  l.n = niobj;
  l.valeurs.resize(size_t(niobj) * 26);
  l.numeros.resize(size_t(niobj));
  for (int i = 1; i <= niobj; ++i) {
    p.setValue(i);
    ecritObjet(l, i);
  }
  // The new copy is swapped in before setSource, so texteObjet serves the new rows.
  lignesTableau = std::move(l);
  g.setSource({3, texteObjet, couleursObjet});
  ecritMoyenne(g, niobj + 1, false);
  ecritMoyenne(g, niobj + 2, true);
  // Up to 19 objects the height is 240 per row plus 1420, so 10 objects give 3820; beyond that it
  // is fixed at 6100.
  const double hauteur = niobj <= 19 ? niobj * 240.0 + 1420 : 6100;
  f.setHeight(hauteur);
  f.Show();
  // The outer frame is known once the window has been shown: the size is set
  // again so that it holds for the frame, not only for the client area.
  f.Move(f.Left(), f.Top(), 8630, hauteur);
  f.Refresh();
}

void CopieTableauObjets() { copie(false); }
void CopieTableauConverti() { copie(true); }

void InstalleTableau(frmZEL& f) {
  // The main window's CmdB17 opens the table only when objects exist.
  f.CmdB17.Click = [] {
    if (niobj > 0) AfficheTableauObjets();
  };
}

}  // namespace zel
