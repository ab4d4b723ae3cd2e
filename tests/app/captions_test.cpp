// Captions and tooltips of the windows other than the main window, in both
// languages, spaces included, and the re-captioning of the language switch.
#include <gtest/gtest.h>

#include <functional>

#include "app/frmContact.h"
#include "app_fixture.h"
#include "fabric/result_windows.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmDetail.h"
#include "imaging/frmFormat.h"
#include "intercepts/frmFourier.h"
#include "objects/frmCodeCouleur.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "preprocessing/frmEffacer.h"
#include "preprocessing/frmFondBlanc.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/frmMessage.h"
#include "preprocessing/frmPassages.h"
#include "shared/lang.h"
#include "spatial/frmFryStat.h"
#include "spatial/frmMorpho.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/frmExportTriaxelid.h"

using namespace zel;
using zel::test::MainWindowTest;

using OtherWindowCaptions = MainWindowTest;

namespace {

// One expected text of one control: a trace label, a reader that fetches the live text, the
// expected French and English strings, and an optional step run just before reading.
struct Row {
  // Built by the macros' stringizing as window name, a dot and the expression, e.g.
  // "frmHisto.Check1(2).Caption()"; SCOPED_TRACE prints it so a failing row names its control.
  const char* what;
  // Called at each check rather than once when the table is built, so it sees the text as the
  // latest language switch left it.
  std::function<QString()> read;
  // UTF-8 literal; expectRows turns it into a QString with QString::fromUtf8, so accented texts
  // such as "Détail" compare equal to the window's QString.
  const char* fr;
  // English counterpart of fr, read when expectRows is asked for English; the same UTF-8
  // conversion applies.
  const char* en;
  // Captioned only when loaded (or drawn): read from a fresh load.
  std::function<void()> fresh;
};
// The lambda captures nothing and calls form<W>() afresh at every read, so it never holds on to a
// window that a later unload replaced; fresh stays null, so the text is read as the switch left
// it.
#define ROW(W, expr, fr, en) Row{#W "." #expr, [] { return form<W>().expr; }, fr, en, nullptr}
// Before reading, the window is unloaded and the unloaded forms are collected, so that form<W>()
// in read gets a window newly captioned in the current language; the second test shows why these
// two windows need it.
#define FRESH(W, expr, fr, en) \
  Row{#W "." #expr, [] { return form<W>().expr; }, fr, en, [] { unloadForm<W>(); CollectUnloadedForms(); }}

// Function-local static: built on the first call and shared by every test; the lambdas keep no
// state, so nothing read in one test carries over to the next.
const std::vector<Row>& rows() {
  // Rows are checked in this order, and a FRESH row reloads its window in the middle of the pass,
  // just before its own read.
  static const std::vector<Row> table = {
      // Windows with a single caption.
      ROW(frmCodeCouleur1, Caption(), "Orientation", "Orientation"),
      ROW(frmCodeCouleur2, Caption(), "Intensité", "Intensity"),
      ROW(frmCodeCouleur3, Caption(), "Ellipse / A", "Ellipse / A"),
      ROW(frmCodeCouleur4, Caption(), "Boîte / A", "Box / A"),
      ROW(frmContact, Caption(), "Zelvanne", "Zelvane"),
      FRESH(frmFondBlanc, Label1.Caption(),
            "La couleur du fond doit être en blanc, cliquer sur OK pour transformer la couleur sélectionnée en blanc",
            "The background color must be white, click on OK to set the current color to white"),
      ROW(frmDetail, Caption(), "Détail", "Detail"),
      ROW(frmFormat, Caption(), "Format TIFF", "TIFF Format"),
      ROW(frmMessage, Caption(), "Sélection", "Selection"),
      ROW(frmPassages, Caption(), "Erosion-dilatation", "Erosion-dilation"),
      ROW(frmPassages, LabelPassages.Caption(), "Nombre de passages", "Pass number"),
      ROW(frmDirectionTAV, Caption(), "Direction TAV", "Direction ZEL"),
      ROW(frmInertiaTAV, Caption(), "TAV", "ZEL"),
      FRESH(frmInertiaTAVa, Caption(), "TAV", "ZEL"),
      // Small objects and holes.
      ROW(frmEffacer, Caption(), "Effacer trous et objets", "Delete hole and object"),
      ROW(frmEffacer, lblTaille.Caption(), "Surface des objets à effacer", "surface area to delete"),
      ROW(frmEffacer, Label1.Caption(), "pixels", "pixels"),
      ROW(frmEffacer, Option1(0).Caption(), "trous", "hole"),
      ROW(frmEffacer, Option1(1).Caption(), "objets", "object"),
      ROW(frmEffacer, Option1(2).Caption(), "objets et trous", "objct and hole"),
      // Fourier spectrum.
      ROW(frmFourier, Caption(), "Fourier", "Fourier"),
      ROW(frmFourier, Option1(0).Caption(), "Intercepts", "Intercepts"),
      ROW(frmFourier, Option1(1).Caption(), "Traversées", "Traverses"),
      ROW(frmFourier, Option1(2).Caption(), "Directions", "Directions"),
      ROW(frmFourier, Option1(3).Caption(), "Objet Car.", "Char.Object"),
      // Histogram.
      ROW(frmHisto, Caption(), "Histogramme", "Histogram"),
      ROW(frmHisto, Command1.Caption(), "[-Seuillage-]", "[-Threshold-]"),
      ROW(frmHisto, Command2.Caption(), "-]Seuillage[-", "-]Threshold[-"),
      ROW(frmHisto, Command3.Caption(), "redessiner", "refresh"),
      ROW(frmHisto, Check1(0).Caption(), "Rouge", "Red"),
      ROW(frmHisto, Check1(1).Caption(), "Vert", "Green"),
      ROW(frmHisto, Check1(2).Caption(), "Bleu", "Blue"),
      ROW(frmHisto, Check1(3).Caption(), "Gris", "Grey"),
      ROW(frmHisto, Check2.Caption(), "Log", "Log"),
      ROW(frmHisto, Label1.Caption(), "moyenne", "mean"),
      ROW(frmHisto, Label2.Caption(), "écart-type", "St Dev"),
      ROW(frmHisto, Label6.Caption(), "niv. gris", "greylevel"),
      ROW(frmHisto, Label7.Caption(), "mode", "fraction"),
      ROW(frmHisto, Label9.Caption(), "comptes", "count"),
      ROW(frmHisto, Label11.Caption(), "Bouton Gauche = borne inférieure      Bouton Droit = borne supérieure",
          "Left Button gauche = lower bound      Right Button = upper bound"),
      // Object table: the unit button names the unit, not a word.
      ROW(frmTableau, Caption(), "Tableau des objets (en unité pixel)", "Table of object (in pixel unit)"),
      ROW(frmTableau, Command1.Caption(), "Copier", "Copy"),
      ROW(frmTableau, Command1.ToolTipText(), "Copie les données dans le presse papier", "Copy data in clipboard"),
      ROW(frmTableau, Command2.Caption(), "cm", "cm"),
      ROW(frmTableau, Command2.ToolTipText(),
          "Copie les données dans le presse papier avec conversion en unité de mesure",
          "Copy data in clipboard with unit conversion"),
      // Centre-to-centre control window.
      ROW(frmFryStat, LabelB4.Caption(), "Mode de Calcul", "Calculation mode"),
      ROW(frmFryStat, ComboB1.ToolTipText(), "Tensor: moment d'inertie; Box: boite contenant l'objet",
          "Tensor: inertia tensor; Box: bounding box"),
      ROW(frmFryStat, CmdB4.Caption(), "Centre-centre", "Center-center"),
      ROW(frmFryStat, CmdB4.ToolTipText(), "Calcul des distances centres à centres",
          "Calculates the distance between gravity centres"),
      ROW(frmFryStat, CmdB5.ToolTipText(), "Calcul des distances centres à centres + filtrage rapide",
          "Calculates the distance between gravity centres + fast filtering"),
      ROW(frmFryStat, CmdB7.ToolTipText(), "Calcul des distances centres à centres + filtrage fin mais lent",
          "Calculates the distance between gravity centres + accurate but slow filtering"),
      ROW(frmFryStat, LabelB7.Caption(), "Echelle ", "  Scale"),
      ROW(frmFryStat, cmbEchelleFry.ToolTipText(), "echelle d'affichage du covariogramme",
          "display scale of the covariogram"),
      ROW(frmFryStat, lblRayonCCc.Caption(), "rayon cc", "cc radius"),
      ROW(frmFryStat, lblBordureCCc.Caption(), "bordure cc", "boundary"),
      ROW(frmFryStat, chkMasqueOn.Caption(), "Bordure", "Bound"),
      ROW(frmFryStat, chkSymétrie.Caption(), "symétrie", "symmetry"),
      ROW(frmFryStat, lblRayonFryIc.Caption(), "cov rayon", "cov radius"),
      ROW(frmFryStat, lblRayonFryEc.Caption(), "largeur", "width"),
      ROW(frmFryStat, CmdB12.Caption(), "covariogramme", "covariogram"),
      ROW(frmFryStat, CmdB12.ToolTipText(), "mise a jour du covariogramme", "update covariogram"),
      ROW(frmFryStat, chkFryElli.Caption(), "+ ellipse de l'TAV x", "+  ZEL ellipse  x"),
      ROW(frmFryStat, Frame2.Caption(), "Masque image", "Image mask"),
      ROW(frmFryStat, Option3(0).Caption(), "aucun", "no"),
      ROW(frmFryStat, Option3(1).Caption(), "rectangle", "rectangle"),
      ROW(frmFryStat, Option3(2).Caption(), "cercle", "circle"),
      ROW(frmFryStat, Command14.Caption(), "Echelle", "Scale"),
      ROW(frmFryStat, Command14.ToolTipText(), "Imprimer l'échelle sur l'image", "Print scale on image"),
      ROW(frmFryStat, lblC9.Caption(), "surface moyenne", "mean area"),
      ROW(frmFryStat, lblC2.Caption(), "diamiètre moyen des cercles de même surface", "mean diameter of equal surface area "),
      ROW(frmFryStat, lblC3.Caption(), "distance moyenne au plus proche voisin", "mean nearest neighbour"),
      ROW(frmFryStat, lblC4.Caption(), "diamètre de compaction maximum", "mximum compaction diameter"),
      ROW(frmFryStat, lblC1.Caption(), "distance moyenne < rayon cc", "mean distance < radius cc"),
      ROW(frmFryStat, lblC8.Caption(), "... / rayon cc", "... / radius cc"),
      ROW(frmFryStat, lblC5.Caption(), "Dg / Dv : compaction", "Dg / Dv : compaction"),
      ROW(frmFryStat, lblC6.Caption(), "Dv / Dc : dispersion", "Dv / Dc : scattering"),
      ROW(frmFryStat, lblC7.Caption(), "2 Dv / (Dc+Dg) : homogénéité (1)", "2 Dv / (Dc+Dg) : homogeneity (1)"),
      ROW(frmFryStat, CmdB13.Caption(), "Enregistrer", "Save"),
      ROW(frmFryStat, CmdB13.ToolTipText(), "Enregistrer l'image du covariogramme", "Save covariogramme image"),
      ROW(frmFryStat, CmdB14.Caption(), "Copier ", "Copy"),
      ROW(frmFryStat, CmdB14.ToolTipText(), "Copier dans le presse-papier l'image du covariogramme",
          "Copy in clipboard covariogram image"),
      ROW(frmFryStat, CmdB15.Caption(), "Copier C S R", "Copy C S R"),
      ROW(frmFryStat, CmdB15.ToolTipText(), "Copier dans le presse-papier l'analyse de la compaction",
          "Copy in clipboard compaction analysis"),
      // Morphology; its class interval goes back to 0.1 at every captioning.
      ROW(frmMorpho, Caption(), "Mophologie", "Mophology"),
      ROW(frmMorpho, Label3.Caption(), "intervalle", "class size"),
      ROW(frmMorpho, Label7.Caption(), "moy", "mean"),
      ROW(frmMorpho, Command1.Caption(), "copier", "copy"),
      ROW(frmMorpho, txtPas.Text(), "0.1", "0.1"),
      // Grain-size table.
      ROW(frmTabCSD, Caption(), "Tableau CSD", "CSD Table"),
      ROW(frmTabCSD, Frame1.Caption(), "Inertie", "Inertia"),
      ROW(frmTabCSD, Frame3.Caption(), "Inertie", "Inertia"),
      ROW(frmTabCSD, lblTaille.Caption(), "Diamètre disque", "Circle diametre"),
      ROW(frmTabCSD, ComboB3.ToolTipText(), "Taille du : D - cercle de même surface;  A - axe long; B - axe court",
          "Size of : D - same area circle; A - long axis; B - short axis"),
      ROW(frmTabCSD, ComboB1.ToolTipText(), "Tensor: moment d'inertie; Box: boite contenant l'objet",
          "Tensor: inertia tensor; Box: bounding box"),
      ROW(frmTabCSD, CheckD1.Caption(), "log", "log"),
      ROW(frmTabCSD, CheckD2.Caption(), "Filtre", "Filtre"),
      ROW(frmTabCSD, chkPenteO.Caption(), "Objets", "Objects"),
      ROW(frmTabCSD, chkCourbeO.Caption(), "Objets", "Objects"),
      ROW(frmTabCSD, chkPenteI.Caption(), "Intercepts", "Intercepts"),
      ROW(frmTabCSD, chkCourbeI.Caption(), "Intercepts", "Intercepts"),
      ROW(frmTabCSD, Option1(3).Caption(), "N brut", "raw N"),
      ROW(frmTabCSD, CmdD1.Caption(), "Copier tableau", "Copy table"),
      ROW(frmTabCSD, CmdD2.Caption(), "mise à jour", "update"),
      ROW(frmTabCSD, CmdD3.Caption(), "Ajuster", "Adjust"),
      ROW(frmTabCSD, CmdD4.Caption(), "Copier graphique", "Copy graphic"),
      ROW(frmTabCSD, lblMask.Caption(), "- masque", "- mask"),
      ROW(frmTabCSD, LabelD1.Caption(), "Surface phase(s)", "Phase(s) area"),
      ROW(frmTabCSD, LabelD2.Caption(), "Surface d'analyse", "Analysis area"),
      ROW(frmTabCSD, LabelD3.Caption(), "minimum", "minimum"),
      ROW(frmTabCSD, LabelD4.Caption(), "intervalle", "interval"),
      ROW(frmTabCSD, LabelD5.Caption(), "Fraction modale", "Modal fraction"),
      ROW(frmTabCSD, LabelD12.Caption(), "Graduation", "Graduation"),
      ROW(frmTabCSD, LabelD13.Caption(), "no", "no"),
      ROW(frmTabCSD, LabelD21.Caption(), "no", "no"),
      ROW(frmTabCSD, LabelD14.Caption(), "pente", "slope"),
      ROW(frmTabCSD, LabelD20.Caption(), "pente", "slope"),
      // Object card.
      ROW(frmObjetSel, Caption(), "Objet sélectionné", "Selected object"),
      // Segmentation.
      ROW(frmSegmentation, Option1(0).Caption(), "diamètre", "diameter"),
      ROW(frmSegmentation, Option1(1).Caption(), "rapport de forme", "shape ratio"),
      ROW(frmSegmentation, Option1(2).Caption(), "angle", "angle"),
      ROW(frmSegmentation, Label4.Caption(), "moy", "mean"),
      ROW(frmSegmentation, Command1.Caption(), "Tester", "Test"),
      ROW(frmSegmentation, Label5.Caption(), "Classes", "Classes"),
      ROW(frmSegmentation, Label1.Caption(), "Objets", "Objects"),
      // Companion export.
      ROW(frmExportTriaxelid, Caption(), "Formatage des données pour Triaxelide 2003", "Data format for Triaxelide 2003"),
      ROW(frmExportTriaxelid, Frame1.Caption(), "Format des données", "Data format"),
      ROW(frmExportTriaxelid, OptionD(0).Caption(), "axe long - court", "short - long axis"),
      ROW(frmExportTriaxelid, OptionD(1).Caption(), "+surface", "+area"),
      ROW(frmExportTriaxelid, OptionD(2).Caption(), "+densité", "+density"),
      ROW(frmExportTriaxelid, OptionD(3).Caption(), "rapport de forme", "shape ratio"),
      ROW(frmExportTriaxelid, Frame2.Caption(), "Type de copie", "Copy format"),
      ROW(frmExportTriaxelid, Frame3.Caption(), "Orientation de la face 2-D (XY)", "2-D face(XY) Orientation"),
      ROW(frmExportTriaxelid, Label3.Caption(), "azimut", "strike"),
      ROW(frmExportTriaxelid, Label4.Caption(), "pendage", "dip"),
      ROW(frmExportTriaxelid, Label5.Caption(), "pitch/rake", "pitch/rake"),
      ROW(frmExportTriaxelid, Label6.Caption(), "orientation de l'image (XY)", "(XY) image orientation"),
      ROW(frmExportTriaxelid, Label2.Caption(), "direction de [X] sur le plan (XY)", "[X] direction on the (XY) plan"),
      ROW(frmExportTriaxelid, Frame4.Caption(), "Type de moyenne 2-D", "2-D mean type"),
      ROW(frmExportTriaxelid, Option2(0).Caption(), "tenseur", "tensor"),
      ROW(frmExportTriaxelid, Option2(1).Caption(), "/A", "/A"),
      ROW(frmExportTriaxelid, Option2(2).Caption(), "ellipse", "ellipse"),
      ROW(frmExportTriaxelid, Option2(3).Caption(), "cosinus", "cosinus"),
      ROW(frmExportTriaxelid, Option2(4).Caption(), "Rf ellipse", "Rf ellipse"),
      ROW(frmExportTriaxelid, Option2(5).Caption(), "a ellipse", "a ellipse"),
      ROW(frmExportTriaxelid, Option2(6).Caption(), "a boîte", "a box"),
      ROW(frmExportTriaxelid, Option2(7).Caption(), "Rf boîte", "Rf box"),
      ROW(frmExportTriaxelid, Frame5.Caption(), "Poids", "Weight"),
      ROW(frmExportTriaxelid, Option1(0).Caption(),
          "à partir de la sélection de l'onglet Phases et par numéro d'ordre pair  impair",
          "from the phase selection and with odd and even sub-populations"),
      ROW(frmExportTriaxelid, Option1(1).Caption(),
          "en considérant que les phases sont des secteurs à combiner entre eux avec Triaxelid2003",
          "considering phases as data sectors to be combined with each others in Triaxelid2003"),
      ROW(frmExportTriaxelid, Option1(2).Caption(), "à sous populations divisées en secteurs :",
          "from sub-populations divided in sectors :"),
      ROW(frmExportTriaxelid, Label7.Caption(), "Groupe", "Set"),
      ROW(frmExportTriaxelid, Label1.Caption(), "légende", "caption"),
      ROW(frmExportTriaxelid, Command1.Caption(), "Tab", "Tab"),
      ROW(frmExportTriaxelid, Command2.Caption(), "Transfert", "Transfer"),
      ROW(frmExportTriaxelid, Command3.Caption(), "Copier", "Copy"),
  };
  return table;
}

// english selects the column to expect. EXPECT_EQ does not stop the loop, so one call reports
// every wrong text, not just the first.
void expectRows(bool english) {
  for (const Row& r : rows()) {
    // Each failure message carries the row's label, since the loop itself gives no hint which
    // control failed.
    SCOPED_TRACE(r.what);
    // The reload happens here, at each call, so its captions follow the language in force at this
    // call, not at start-up.
    if (r.fresh) r.fresh();
    // The read happens after any reload: for a FRESH row this is the new window's text, for a ROW
    // row the text the switch left.
    EXPECT_EQ(r.read(), QString::fromUtf8(english ? r.en : r.fr));
  }
}

}  // namespace

// Start-up in French, switch to English and back: every window of the pass
// follows at once, without being reloaded.
TEST_F(OtherWindowCaptions, EveryTextInBothLanguages) {
  // Starts the main window; per the test's comment this start-up is in French, and it also loads
  // every window of the pass (the third test checks that).
  frmZEL& f = demarre(1036);
  // First checks the captions given at start-up, before any switch.
  expectRows(false);
  // Press runs the menu item's handler, which re-captions the loaded windows in place, without
  // reloading them.
  f.mnuEnglish.Press();
  expectRows(true);
  // Switching back checks that the texts follow each switch, not just the first one.
  f.mnuFrançais.Press();
  // The same French texts as at start-up are expected after the round trip.
  expectRows(false);
}

// The two windows the switch leaves alone keep the language they were
// captioned in until they are next loaded (or drawn).
TEST_F(OtherWindowCaptions, WhiteBackgroundAndMeanShapeKeepTheirLanguage) {
  // Same start-up as in the first test, so the captions begin in French.
  frmZEL& f = demarre(1036);
  // Showing the white-background dialog loads it now, so its label is captioned in the language in
  // force, here French.
  form<frmFondBlanc>().Show();
  // Kept to check that the switch leaves the label exactly as it was.
  const QString francais = form<frmFondBlanc>().Label1.Caption();
  // The mean-shape window gets a known caption, so any re-captioning by the switch would show up
  // as a change.
  form<frmInertiaTAVa>().setCaption(QStringLiteral("TAV"));
  // Switch to English; neither window is in the switch's pass.
  f.mnuEnglish.Press();
  // The label still holds the French text.
  EXPECT_EQ(form<frmFondBlanc>().Label1.Caption(), francais);
  // The mean-shape caption is untouched by the switch.
  EXPECT_EQ(form<frmInertiaTAVa>().Caption(), "TAV");
  // Closing unloads the dialog, so the next form<frmFondBlanc>() loads it again, this time in
  // English.
  form<frmFondBlanc>().close();
  // left(14) keeps just "The background", the first 14 characters, enough to tell the language
  // without repeating the whole sentence.
  EXPECT_EQ(form<frmFondBlanc>().Label1.Caption().left(14), "The background");
}

// A window closed with its close box is created again, hidden and in the new
// language, by the next switch; the switch loads every window of its pass.
TEST_F(OtherWindowCaptions, SwitchRecreatesWindowsClosedByTheirCloseBox) {
  // Same French start-up; its pass loads every window listed below.
  frmZEL& f = demarre(1036);
  // One window of the pass: a name for messages, accessors bound to its type, and one of its texts
  // in English.
  struct Closed {
    const char* name;
    // Returns the window as a Form&, so Show, close and Visible can be called whatever its
    // concrete type.
    std::function<Form&()> window;
    // Uses isLoaded<W>(), which tests for the window without calling form<W>(), so that checking
    // does not itself bring it back.
    std::function<bool()> loaded;
    // Reads one representative text through form<W>(), like Row::read.
    std::function<QString()> caption;
    // Expected text after the switch to English.
    const char* en;
  };
// Each lambda names its own window type, so windows of different types fit in one vector behind
// std::function.
#define CLOSED(W, expr, en) \
  Closed{#W, [] () -> Form& { return form<W>(); }, [] { return isLoaded<W>(); }, [] { return form<W>().expr; }, en}
  // Eighteen windows, each with one of its texts; frmFondBlanc and frmInertiaTAVa are left out
  // because the switch leaves them alone.
  const std::vector<Closed> windows = {
      CLOSED(frmCodeCouleur2, Caption(), "Intensity"),
      CLOSED(frmContact, Caption(), "Zelvane"),
      CLOSED(frmDetail, Caption(), "Detail"),
      CLOSED(frmEffacer, lblTaille.Caption(), "surface area to delete"),
      CLOSED(frmFormat, Caption(), "TIFF Format"),
      CLOSED(frmFourier, Option1(1).Caption(), "Traverses"),
      CLOSED(frmHisto, Label2.Caption(), "St Dev"),
      CLOSED(frmTableau, Command1.Caption(), "Copy"),
      CLOSED(frmFryStat, lblC6.Caption(), "Dv / Dc : scattering"),
      CLOSED(frmMessage, Caption(), "Selection"),
      CLOSED(frmPassages, LabelPassages.Caption(), "Pass number"),
      CLOSED(frmDirectionTAV, Caption(), "Direction ZEL"),
      CLOSED(frmInertiaTAV, Caption(), "ZEL"),
      CLOSED(frmMorpho, Label3.Caption(), "class size"),
      CLOSED(frmSegmentation, Command1.Caption(), "Test"),
      CLOSED(frmExportTriaxelid, Frame5.Caption(), "Weight"),
      CLOSED(frmObjetSel, Caption(), "Selected object"),
      CLOSED(frmTabCSD, LabelD5.Caption(), "Modal fraction"),
  };
  // The start-up's pass loaded them all.
  for (const Closed& w : windows) EXPECT_TRUE(w.loaded()) << w.name;
  // Shown first, so that close acts on a visible window, as a user's close box does.
  for (const Closed& w : windows) {
    w.window().Show();
    w.window().close();  // the close box unloads the window
  }
  // Collected before isLoaded is asked, the same order as in the FRESH rows.
  CollectUnloadedForms();
  // ASSERT stops the test if any window is still loaded, since a window that was never unloaded
  // would pass the checks below without being recreated.
  for (const Closed& w : windows) ASSERT_FALSE(w.loaded()) << w.name;
  // The switch must load the windows of its pass again, not just re-caption the ones that are
  // loaded.
  f.mnuEnglish.Press();
  // Each window is checked in turn; its name goes into the failure trace.
  for (const Closed& w : windows) {
    SCOPED_TRACE(w.name);
    // ASSERT ends the test before caption() is called; reading through form<W>() could load the
    // window and hide the failure.
    ASSERT_TRUE(w.loaded());
    // Recreated hidden: the switch must not show windows the user closed.
    EXPECT_FALSE(w.window().Visible());
    // The recreated window carries the English text.
    EXPECT_EQ(w.caption(), QString::fromUtf8(w.en));
  }
  // The white-background dialog and the mean-shape window are not in the pass.
  EXPECT_FALSE(isLoaded<frmFondBlanc>());
  // form<W>() is not called for either window, so isLoaded sees only what the start-up and the
  // switch did.
  EXPECT_FALSE(isLoaded<frmInertiaTAVa>());
}

// Typing another class interval in the morphology window does not survive a
// language switch.
TEST_F(OtherWindowCaptions, SwitchResetsTheMorphologyInterval) {
  // Two start-ups: in the C locale the reset interval reads "0.1", in the French locale "0,1", so
  // the reset text follows the locale's decimal separator.
  for (const auto& [locale, texte] : {std::pair{QLocale::c(), "0.1"},
                                      std::pair{QLocale(QLocale::French, QLocale::France), "0,1"}}) {
    // Names the expected text in failures, so it is clear which locale failed.
    SCOPED_TRACE(texte);
    // A fresh start-up with the given locale, in addition to the same code as the other tests.
    frmZEL& f = demarre(1036, locale);
    // A different interval is typed first, so a switch that keeps the text would fail.
    form<frmMorpho>().txtPas.setText(QStringLiteral("0.25"));
    f.mnuEnglish.Press();
    // After the switch the typed "0.25" is gone and the default comes back, written in the
    // locale's form.
    EXPECT_EQ(form<frmMorpho>().txtPas.Text(), texte);
    // Every window is unloaded, so the next pass starts from a clean program instead of windows
    // left over from this locale.
    UnloadAllForms();
  }
}
