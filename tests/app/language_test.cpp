// The language switch and the main window's captions.
#include <gtest/gtest.h>

#include <functional>

#include "app/frmContact.h"
#include "app/language.h"
#include "app_fixture.h"
#include "shared/lang.h"

using namespace zel;
using zel::test::MainWindowTest;

using Language = MainWindowTest;

namespace {

// One row of the caption table. `what` holds the expression as written and labels a failing row.
// `read` fetches the text from the window given at check time. `fr` and `en` hold the texts
// expected in each language, as UTF-8 bytes.
struct Caption {
  const char* what;
  std::function<QString(frmZEL&)> read;
  const char* fr;
  const char* en;
};
// The macro turns the expression into the row's label with #expr and into a captureless lambda
// that evaluates f.expr. Each check therefore reads the live widget instead of a copy made when
// the table was built. Commas inside the call parentheses, as in Option2(1), stay within the
// single macro argument.
#define CAP(expr, fr, en) Caption{#expr, [](frmZEL& f) { return f.expr; }, fr, en}

// Captions and tooltips as the main window's tables give them; a text that
// is the same in both languages appears twice.
const std::vector<Caption>& captions() {
  // The table is built on the first call and shared by every later call and test. The rows hold no
  // window, only lambdas that take one, so the table stays valid when a test starts a fresh main
  // window. A text that is the same in both languages is still checked in both, so a switch that
  // blanks or garbles it would show up.
  static const std::vector<Caption> table = {
      CAP(Caption(), "Zelvanne", "Zelvane"),
      CAP(SSTab1.TabCaption(0), "Image", "Image"),
      CAP(SSTab1.TabCaption(1), "Phases", "Phases"),
      CAP(SSTab1.TabCaption(2), "Inertie", "Inertia"),
      CAP(SSTab1.TabCaption(3), "Intercepts", "Intercepts"),
      // Menus.
      CAP(mnuFichier.Caption(), "&Fichier", "&File"),
      CAP(mnuOuvrir.Caption(), "&Ouvrir une image", "&Open image"),
      CAP(mnuEnregistrer.Caption(), "&Enregistrer une image RVB", "&Save RGB image"),
      CAP(mnuEnregistrerPal.Caption(), "Enregistrer une image &avec palette", "Save image &with palette"),
      CAP(mnuOuvrirZEL.Caption(), "O&uvrir un fichier ZEL", "O&pen ZEL file"),
      CAP(mnuEnregistrerZEL.Caption(), "Enregistrer un fichier &ZEL", "S&ave ZEL file"),
      CAP(mnuImprimante.Caption(), "&Imprimante", "&Printer"),
      CAP(mnuNB.Caption(), "&N&&B", "&B&&W"),
      CAP(mnuQuitter.Caption(), "&Quitter", "&Quit"),
      CAP(mnuPrétraitement.Caption(), "&Prétraitement (phase A)", "&Preprocessing (phase A)"),
      CAP(mnuInversion.Caption(), "Inver&sion", "Inver&sion"),
      CAP(mnuCanaux.Caption(), "&Canaux", "&Channel"),
      CAP(mnuCGris.Caption(), "&Gris", "Gr&ey"),
      CAP(mnuCRouge.Caption(), "&Rouge", "&Red"),
      CAP(mnuCVert.Caption(), "&Vert", "&Green"),
      CAP(mnuCBleu.Caption(), "&Bleu", "&Blue"),
      CAP(mnuCCyan.Caption(), "&Cyan", "&Cyan"),
      CAP(mnuCJaune.Caption(), "&Jaune", "&Yellow"),
      CAP(mnuCMagenta.Caption(), "&Magenta", "&Magenta"),
      CAP(mnuIndices.Caption(), "&Indices", "&Index"),
      CAP(mnuIndiceR.Caption(), "&Rouge", "&Red"),
      CAP(mnuIndiceV.Caption(), "&Vert", "&Green"),
      CAP(mnuIndiceB.Caption(), "&Bleu", "&Blue"),
      CAP(mnuIndiceJ.Caption(), "&Jaune", "&Yellow"),
      CAP(mnuIndiceC.Caption(), "&Cyan", "&Cyan"),
      CAP(mnuIndiceM.Caption(), "&Magenta", "&Magenta"),
      CAP(mnuSeuillage.Caption(), "&Seuillage", "&Thresholding"),
      CAP(mnuSeuilGris.Caption(), "&Histogramme", "&Histogram"),
      CAP(mnuSeuilNB.Caption(), "&Noir et Blanc", "Black and &White"),
      CAP(mnuSeuilR.Caption(), "&Rouge", "&Red"),
      CAP(mnuSeuilV.Caption(), "&Vert", "&Green"),
      CAP(mnuSeuilB.Caption(), "&Bleu", "&Blue"),
      CAP(mnuDensité3.Caption(), "Densité locale &3x3", "Local density &3x3"),
      CAP(mnuDensité5.Caption(), "Densité locale &5x5", "Local density &5x5"),
      CAP(mnuTrous.Caption(), "Eliminer Objets de &petite taille", "Delete &Small Object"),
      CAP(mnuObjetsCoupés.Caption(), "Eliminer Objets &coupés", "Delete &Cut Object"),
      CAP(mnuFiltrage.Caption(), "&Morpho math", "Morpho Math"),
      CAP(mnuErosion.Caption(), "&Erosion", "&Erosion"),
      CAP(mnuDilatation.Caption(), "&Dilatation", "&Dilation"),
      CAP(mnuOuverture.Caption(), "&Ouverture", "&Opening"),
      CAP(mnuFermeture.Caption(), "Fe&rmeture", "&Closing"),
      CAP(mnuExemples.Caption(), "&Exemples", "&Examples"),
      CAP(mnuEx1.Caption(), "2 &ellipses 1 rectangle", "2 &ellipses 1 rectangle"),
      CAP(mnuEx2.Caption(), "24 x 4 formes sr=&1", "24 x 4 shapes sr=&1"),
      CAP(mnuEx3.Caption(), "24 x 4 formes sr=&2", "24 x 4 shapes sr=&2"),
      CAP(mnuEx4.Caption(), "&Litage théorique d'ellipses", "&Theoretical bedding of ellipses"),
      CAP(mnuOptions.Caption(), "&Option", "&Option"),
      CAP(mnuEnglish.Caption(), "&English", "&English"),
      CAP(mnuFrançais.Caption(), "&Français", "&Français"),
      CAP(mnuTexteLégendé.Caption(), "Copier les textes avec une légende", "Copy text with caption"),
      CAP(mnuLargeWindow.Caption(), "Fenêtres graphiques", "Graphic size"),
      CAP(mnuWindowP.Caption(), "petite", "small"),
      CAP(mnuWindowM.Caption(), "moyenne", "medium"),
      CAP(mnuWindowG.Caption(), "large", "large"),
      CAP(mnuAide.Caption(), "&Aide", "&Help"),
      CAP(mnuMenu.Caption(), "&Programme", "&Program"),
      CAP(mnuTheorie.Caption(), "&Théorie", "&Theory"),
      CAP(mnuContact.Caption(), "&Contact", "&Contact"),
      // Tab 0.
      CAP(Label11.Caption(), "titre", "title"),
      CAP(Label2.Caption(), "colonnes", "columns"),
      CAP(Label1.Caption(), "lignes", "lines"),
      CAP(Label10.Caption(), "échelle", "scale"),
      CAP(Label31.Caption(), "écran", "screen"),
      CAP(Label20.Caption(), "Vi", "Gi"),
      CAP(Label21.Caption(), "Ri", "Ri"),
      CAP(TextColonnes.ToolTipText(), "Largeur de l'image (sur X)", "Width of the image (along X)"),
      CAP(Option2(1).Caption(), "Dessiner", "Draw"),
      CAP(Option2(1).ToolTipText(), "Gauche:Dessin pixels - Doite:Efface pixels", "Left:Draw pixel - Right:Erase pixel"),
      CAP(Option2(3).ToolTipText(), "Sélection de la barre d'échelle", "Scale bar selection"),
      CAP(Command11.Caption(), "Couleur", "Color"),
      CAP(cmdFondBlanc.ToolTipText(), "Pour transformer la couleur du fond en blanc",
          "To set the color of the background to white"),
      CAP(Command9.ToolTipText(), "Copier l'image dans le presse-papier", "Copy image in clipboard"),
      CAP(Combo1.ToolTipText(), "Facteur d'échelle", "Zoom factor"),
      CAP(Command5.ToolTipText(), "Affiche une nouvelle fenêtre zoom de n×n pixels",
          "Display a new zoom window with n×n pixels"),
      CAP(Command3.Caption(), "charger TAV", "Load ZEL"),
      CAP(Command8.ToolTipText(), "Enregistrer votre travail", "Save your work"),
      CAP(Command7.Caption(), "Nouvelle image", "New image"),
      CAP(Command4.ToolTipText(), "Affiche l'image en mémoire", "Display image in memory"),
      CAP(Label23.Caption(), "image", "image"),
      CAP(Label27.Caption(), "ZEL", "ZEL"),
      CAP(Label30.Caption(), "image", "image"),
      CAP(Label8.Caption(), "Xi", "Xi"),
      CAP(Label9.Caption(), "Yi", "Yi"),
      CAP(Label19.Caption(), "Bi", "Bi"),
      CAP(Option2(0).Caption(), "Peindre", "Paint"),
      CAP(Option2(0).ToolTipText(), "Gauche:Sélection objet Droite:Peindre objet", "Left:Select object Right:Paint object"),
      CAP(Option2(2).Caption(), "Effacer", "Erase"),
      CAP(Option2(2).ToolTipText(), "Gauche:Sélection objet Droite:Efface objet", "Left:Select object Right:Erase object"),
      CAP(Option2(3).Caption(), "Sélection", "Selection"),
      CAP(Command11.ToolTipText(), "Choisir une couleur", "Select a color"),
      CAP(cmdFondBlanc.Caption(), "Fond blanc", "Background"),
      CAP(Command9.Caption(), "Copier l'image", "Copy image"),
      CAP(Command6.Caption(), "zoom", "zoom"),
      CAP(Command6.ToolTipText(), "Affiche une nouvelle fenêtre avec zoom", "Display a new window with zoom"),
      CAP(Combo2.ToolTipText(), "Epaisseur du trait de l'image", "Image line thickness"),
      CAP(Command5.Caption(), "détail", "detail"),
      CAP(Command12.Caption(), "Image", "Image"),
      CAP(Command12.ToolTipText(), "Affiche ou cache l'image", "Show or hide image"),
      CAP(Command3.ToolTipText(), "Charger un ancien travail", "Load an old work"),
      CAP(Command8.Caption(), "sauver TAV", "Save ZEL"),
      CAP(Command7.ToolTipText(), "Charger une image pour un nouveau traitement", "Load an image for new processing"),
      CAP(Command4.Caption(), "Image", "Image"),
      // Tab 1.
      CAP(Label5.Caption(), "objets", "objects"),
      CAP(Label3.Caption(), "aire", "area"),
      CAP(Label6.Caption(), "masque", "mask"),
      CAP(Check4.Caption(), "+ bordure", "+ border"),
      CAP(Check3.ToolTipText(), "corrige le mode en fonction des objets coupés",
          "cut object correction of the modal fraction "),
      CAP(Frame1.Caption(), "palette objets", "object palette"),
      CAP(Option1(0).Caption(), "aucune", "no"),
      CAP(Option1(3).Caption(), "ellipse / s", "ellipse / A"),
      CAP(Option1(5).ToolTipText(), "tous les objets des phases sélectionées sont gris",
          "all the objects of the phase checked are grey"),
      CAP(Option1(6).Caption(), "boîte / s", "box / A"),
      CAP(Command14.Caption(), "Echelle", "Scale"),
      CAP(chkPhase(7).Caption(), "H", "H"),
      CAP(cmdPhase(0).Caption(), "<", "<"),
      CAP(chkPhase(0).Caption(), "A", "A"),
      CAP(Check4.ToolTipText(), "corrige le mode de l'épaisseur des traits de bordure",
          "grain boundary correction of the modal fraction"),
      CAP(Check3.Caption(), "grain moy", "av grain"),
      CAP(Option1(0).ToolTipText(), "couleurs originales de l'image", "original color of the image"),
      CAP(Option1(1).Caption(), "direction", "direction"),
      CAP(Option1(1).ToolTipText(), "palette de couleur fonction de l'orientation de l'axe long de chaque objet",
          "palette function of long axis orientation for each object"),
      CAP(Option1(2).Caption(), "intensité", "intensity"),
      CAP(Option1(2).ToolTipText(), "palette de couleur fonction du rapport de forme de chaque objet",
          "palette function of shape ratio for each object"),
      CAP(Option1(3).ToolTipText(), "palette de couleur fonction du rapport aire ellipse / aire objet",
          "palette function of ellipse area / object area"),
      CAP(Option1(4).Caption(), "phase", "phase"),
      CAP(Option1(4).ToolTipText(), "palette de couleur fonction de la phase de chaque objet",
          "palette function of phase color for each object"),
      CAP(Option1(5).Caption(), "gris", "grey"),
      CAP(Option1(6).ToolTipText(), "palette de couleur fonction du rapport aire enveloppe rectangulaire / aire objet",
          "palette function of bounding box area / object area"),
      CAP(Command14.ToolTipText(), "Imprimer l'échelle sur l'image", "Print scale on image"),
      // Tab 2.
      CAP(CmdB16.ToolTipText(), "Calculer les momements d'inertie", "Start inertia tensor calculation"),
      CAP(cmdSynth.Caption(), ">> Triaxelid", ">> Triaxelid"),
      CAP(CmdB11.Caption(), "Imprimer", "Print"),
      CAP(CmdB1.Caption(), "Forme moyenne", "Mean shape"),
      CAP(CmdB8.Caption(), "Tenseur moyen", "Mean tensor"),
      CAP(CmdB91.ToolTipText(), "Tenseur des ellipses", "Ellipes tensor "),
      CAP(CmdB2.Caption(), "Cosinus directeurs", "Cosine directions"),
      CAP(CmdB3.ToolTipText(), "Rose des directions par rapports de formes selon mode de calcul",
          "Rose of directions with shape ratio according to the calculation type"),
      CAP(Command10.Caption(), "Granulométrie", "Grain size"),
      CAP(CmdB20.Caption(), "Segmentation de l'image", "Image segmentation"),
      CAP(CmdB19.Caption(), "Centre-centre", "Center-center"),
      CAP(Command2.Caption(), "Numérotation", "Obj. num."),
      CAP(CmdB10.Caption(), "--> image", "--> image"),
      CAP(cmdB100.ToolTipText(), "Dessine les formes sur une page blanche", "Draw shapes with white background"),
      CAP(chkBox.Caption(), "boîte", "box"),
      CAP(chkTensorDir(1).Caption(), "b", "b"),
      CAP(chkRfm1.Caption(), "Rf-1", "Rf-1"),
      CAP(cmbLigne.ToolTipText(), "Epaisseur du trait des graphiques", "Graphic line thickness"),
      CAP(LabelB5.Caption(), "Pas angulaire", "Angular step"),
      CAP(CheckB1.Caption(), "directions secondaires", "secondary directions"),
      CAP(chkPop1.Caption(), "impair", "odd"),
      CAP(chkPop2.Caption(), "pair", "even"),
      CAP(Label13.Caption(), "Orientation de l'image", "Image orientation"),
      CAP(chkXY.Caption(), "X", "X"),
      CAP(chkXY.ToolTipText(), "Orientation de l'image en X et Y a + ou - 90°", "Image orientation in X and Y at + or - 90°"),
      CAP(Label22.Caption(), "objet n°", "object #"),
      CAP(ComboRfPhi.List(1), "Box", "Box"),
      CAP(CmdB16.Caption(), "Calcul", "Start"),
      CAP(CmdB1.ToolTipText(), "Empilement des objets par leur centre", "Stack objects on their gravity center"),
      CAP(CmdB6.Caption(), "/A", "/A"),
      CAP(CmdB6.ToolTipText(), "Empilement des objets / leur surface", "Stack objects / their area"),
      CAP(CmdB61.Caption(), "E", "E"),
      CAP(CmdB61.ToolTipText(), "Empilement des objets + ellipses", "Stack objects + ellipses"),
      CAP(CmdB9.Caption(), "/A", "/A"),
      CAP(CmdB9.ToolTipText(), "Tenseur d'objets /leur surface", "Object tensor / their area"),
      CAP(CmdB91.Caption(), "E", "E"),
      CAP(CmdB2.ToolTipText(), "Rose des directions", "Rose of directions"),
      CAP(CmdB3.Caption(), "Rf-phi", "Rf-phi"),
      CAP(ComboRfPhi.List(0), "Tensor", "Tensor"),
      CAP(chkRfRose.Caption(), "rose", "rose"),
      CAP(Command10.ToolTipText(), "Granulométrie des grains 2D par Inertie et/ou Intercepts",
          "Grain size distribution calculated with Inertia and/or Intercepts"),
      CAP(CmdB18.Caption(), "Forme", "Shape"),
      CAP(CmdB18.ToolTipText(), "Etude de la morphologie des objets", "Object morphology study"),
      CAP(CmdB20.ToolTipText(), "Segmentation de l'image par classes de tailles ou de rapports de formes des grains",
          "Image segmentation by size or shape ratio classes"),
      CAP(CmdB19.ToolTipText(), "Analyse de la distribution spatiale des grains", "Grain spatial distribution analysis"),
      CAP(Command2.ToolTipText(), "Numeroter les objets sur l'image", "Print object order number on image"),
      CAP(CmdB17.Caption(), "Tab", "Tab"),
      CAP(CmdB17.ToolTipText(), "Affiche les données dans un tableau", "Display data in table"),
      CAP(CmdB10.ToolTipText(), "Dessine les formes sur l'image", "Draw shapes on the image"),
      CAP(cmdB100.Caption(), "wmf", "wmf"),
      CAP(chkTensor.Caption(), "tenseur", "tensor"),
      CAP(chkEllipse.Caption(), "ellipse", "ellipse"),
      CAP(chkCircle.Caption(), "cercle", "circle"),
      CAP(chkTensorDir(0).Caption(), "a", "a"),
      CAP(chkHisto.Caption(), "histo", "histo"),
      CAP(chkFiltrage.Caption(), "filtre", "filtre"),
      CAP(Label15.Caption(), "Y", "Y"),
      CAP(Label29.Caption(), "r", "r"),
      CAP(Label32.Caption(), "angle", "angle"),
      CAP(Label12.Caption(), "phase", "phase"),
      // Tab 3 and the status strip.
      CAP(Frame5.Caption(), "Intercepts des objets", "Object intercepts"),
      CAP(LabelC2.Caption(), "interligne", "inter-line"),
      CAP(LabelC1.Caption(), "pas angulaire", "angular step"),
      CAP(CmdC1.ToolTipText(), "Comptage des intercepts", "Count intercepts"),
      CAP(CmdC3.Caption(), "Copier comptes", "Copy counts"),
      CAP(CmdC3.ToolTipText(), "Copier les comptes dans le presse papier", "Copy counts in clipboard"),
      CAP(CmdC5.Caption(), "Granulométrie", "Grain size"),
      CAP(CmdC4.Caption(), "OK", "OK"),
      CAP(Command1.Caption(), "maximum", "maximum"),
      CAP(Command1.ToolTipText(), "Agrandir la fenêtre de mesure au maximum", "Maximises the window of measurement"),
      CAP(CmdC6.Caption(), "Recadrage de l'image", "Resize the image"),
      CAP(LabelC3.Caption(), "filtrage", "filtrage"),
      CAP(ComboC1.ToolTipText(), "=> 10", "=> 10"),
      CAP(CmdC1.Caption(), "Comptage", "Start count"),
      CAP(CmdC2.Caption(), "Fourier + Roses", "Fourier + Roses"),
      CAP(CmdC5.ToolTipText(), "Granulométrie des grains 2D par Inertie et/ou Intercepts",
          "Grain size distribution calculated with Inertia and/or Intercepts"),
      CAP(chkTrame.Caption(), "surface image - demi filtre de comptage", "image area - half filtre size"),
      CAP(Frame4.Caption(), "Cadrage image", "Window"),
      CAP(CmdC4.ToolTipText(), "Valider les limites de la fenêtre de mesure",
          "Validates the size of the window of measurement"),
      CAP(CmdC6.ToolTipText(), "Recadrage de l'image", "Resize the image on the window"),
      CAP(Label25.Caption(), "x y", "x y"),
      CAP(chkPal.Caption(), "palette", "palette"),
  };
  // A reference to the static table, so no test copies the roughly two hundred rows.
  return table;
}

// Checks every row against one language. The expected bytes go through fromUtf8 because texts such
// as "Prétraitement" or "n×n" are written as UTF-8 literals. EXPECT rather than ASSERT lets one
// run list every wrong caption, and the trace names each one.
void expectCaptions(frmZEL& f, bool english) {
  for (const Caption& c : captions()) {
    SCOPED_TRACE(c.what);
    // The comparison is exact, so a trailing space (as in "Ellipes tensor ") or a typo in the
    // expected text must match the window's own table character for character.
    EXPECT_EQ(c.read(f), QString::fromUtf8(english ? c.en : c.fr));
  }
}

}  // namespace

// Every caption follows each switch, both ways; the items with one design
// caption keep it.
TEST_F(Language, SwitchRecaptionsTheMainWindow) {
  // With 1036 the window starts with the French texts; the first pass checks this before any
  // switch, so later failures can be blamed on the switch itself.
  frmZEL& f = demarre(1036);
  expectCaptions(f, false);
  // Pressing the menu item runs its handler. The flag Anglais() and the two check marks must agree
  // afterwards, and exactly one of the two items is checked.
  f.mnuEnglish.Press();
  EXPECT_TRUE(Anglais());
  EXPECT_TRUE(f.mnuEnglish.Checked());
  EXPECT_FALSE(f.mnuFrançais.Checked());
  expectCaptions(f, true);
  // Switching back checks that the French pass rewrites every caption, so no English text survives
  // from the previous switch.
  f.mnuFrançais.Press();
  EXPECT_FALSE(Anglais());
  EXPECT_FALSE(f.mnuEnglish.Checked());
  EXPECT_TRUE(f.mnuFrançais.Checked());
  expectCaptions(f, false);
}

// A switch writes texts only: values, check states, list positions, list
// contents, enabled and visible states stay as the user left them.
TEST_F(Language, SwitchLeavesValuesAndStatesAlone) {
  // Each state set here differs from what the window starts with. A switch that reloaded design
  // defaults would then change the snapshot and fail the comparison.
  frmZEL& f = demarre(1036);
  f.chkTensor.setValue(0);
  f.Option2(1).setValue(true);
  f.cmbStepAngle.setListIndex(7);
  f.txtTitre.setText(QStringLiteral("granite"));
  f.CmdB8.setEnabled(true);
  f.Frame2.setVisible(true);
  // Builds one string per child widget: class name, enabled and visible flags, then the value its
  // control type carries. The list follows findChildren order over the same widgets, so a switch
  // that created or removed a child would also change the result.
  auto etat = [&f] {
    QStringList e;
    // findChildren searches recursively, so controls inside frames and tabs are included as well
    // as direct children.
    for (QWidget* w : f.findChildren<QWidget*>()) {
      QString t = QString::fromLatin1(w->metaObject()->className()) + QString::number(ControlProps::enabled(w)) +
                  QString::number(ControlProps::visible(w));
      // The casts are tried one after another; a widget of none of these types contributes only
      // its class name and its two flags. Captions are left out on purpose because they are what a
      // switch is allowed to change.
      if (auto* c = dynamic_cast<CheckBox*>(w)) t += QString::number(c->Value());
      if (auto* o = dynamic_cast<OptionButton*>(w)) t += QString::number(o->Value());
      if (auto* c = dynamic_cast<ComboBox*>(w)) {
        // Index, shown text and every list entry are joined. A switch that translated or refilled
        // a list, or moved its selection, would alter this part; for cmbStepAngle at index 7 the
        // string carries "7" followed by its entries.
        t += QString::number(c->ListIndex()) + c->Text();
        for (int i = 0; i < c->ListCount(); ++i) t += c->List(i);
      }
      // The typed title "granite" has to survive both switches unchanged.
      if (auto* b = dynamic_cast<TextBox*>(w)) t += b->Text();
      e << t;
    }
    return e;
  };
  // The snapshot is taken once and compared after each direction, so both the French-to-English
  // and the English-to-French handlers are held to it.
  const QStringList avant = etat();
  f.mnuEnglish.Press();
  EXPECT_EQ(etat(), avant);
  f.mnuFrançais.Press();
  EXPECT_EQ(etat(), avant);
}

// The phase buttons name their letters A to H in order.
TEST_F(Language, PhaseButtonTooltipsNameTheirLetter) {
  // Started with 1033, the window shows the English tooltips before any switch, and the first loop
  // checks them.
  frmZEL& f = demarre(1033);
  const QString letters = "ABCDEFGH";
  // letters.mid(k, 1) picks the k-th letter, so k = 0 gives "A" and k = 7 gives "H". Each button's
  // tooltip must carry its own letter at the same place in the sentence.
  for (int k = 0; k <= 7; ++k)
    EXPECT_EQ(f.cmdPhase(k).ToolTipText(), "Enable phase " + letters.mid(k, 1) +
                                               " with current color or apply a new color (Left Bt) - Remove a phase, turn it white (Right Bt)");
  // After the switch the same loop expects the French sentence, built from the same letters.
  f.mnuFrançais.Press();
  for (int k = 0; k <= 7; ++k)
    EXPECT_EQ(f.cmdPhase(k).ToolTipText(),
              QString::fromUtf8("Active la phase ") + letters.mid(k, 1) +
                  " avec la couleur courante ou applique une nouvelle couleur (Bt gauche) - Efface une phase, en blanc (Bt droit)");
}

// A switch brings tab 0 to the front, from whichever tab and whether or not
// the language changes; tab 2 keeps its caption in the new language.
TEST_F(Language, SwitchBringsTabZeroToTheFront) {
  // A freshly started window shows tab 0; the loop then starts each round from another tab.
  frmZEL& f = demarre(1036);
  EXPECT_EQ(f.SSTab1.Tab(), 0);
  // Tabs 3, 2 and 1 are each tried in turn. Every round presses English, English again and French,
  // and resets the tab before each press so that each press proves the move to tab 0 on its own.
  for (int tab : {3, 2, 1}) {
    SCOPED_TRACE(tab);
    f.SSTab1.setTab(tab);
    f.mnuEnglish.Press();
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    // Tab 2's caption is read after the move to tab 0. It must still follow the language even
    // though that tab is no longer in front.
    EXPECT_EQ(f.SSTab1.TabCaption(2), "Inertia");
    f.SSTab1.setTab(tab);
    // The second English press changes no language, but it must still bring tab 0 to the front.
    f.mnuEnglish.Press();  // the language already in force
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    f.SSTab1.setTab(tab);
    f.mnuFrançais.Press();
    EXPECT_EQ(f.SSTab1.Tab(), 0);
    EXPECT_EQ(f.SSTab1.TabCaption(2), "Inertie");
  }
}

// Every window of the caption pass is captioned again; one closed with its
// close box is loaded again, hidden, in the new language.
TEST_F(Language, SwitchRecaptionsTheOtherWindows) {
  // The contact window is loaded, then shown, before the switch, so it belongs to the windows the
  // switch recaptions.
  frmZEL& f = demarre(1036);
  form<frmContact>().Command1.Press();
  form<frmContact>().Show();
  f.mnuEnglish.Press();
  // The contact window takes the English title and stays visible. A switch re-titles it without
  // hiding it.
  EXPECT_EQ(form<frmContact>().Caption(), "Zelvane");
  EXPECT_TRUE(form<frmContact>().Visible());
  // Closing it with the close box unloads it, and the ASSERT stops the test if it does not, since
  // the next checks rely on that state.
  form<frmContact>().close();
  ASSERT_FALSE(isLoaded<frmContact>());
  // The switch loads the closed window again; it must come back hidden and already in French.
  f.mnuFrançais.Press();
  ASSERT_TRUE(isLoaded<frmContact>());
  EXPECT_FALSE(form<frmContact>().Visible());
  EXPECT_EQ(form<frmContact>().Caption(), "Zelvanne");
}

// The mask list: the masked phase's box is unticked and hidden, the others
// keep their state; "no" shows every box again and ticks none of them.
TEST_F(Language, MaskPhaseHidesItsBox) {
  // Combo4 index 0 stands for "no"; index i masks phase i - 1, so index 4 hides chkPhase(3).
  frmZEL& f = demarre(1036);
  // Enables and ticks all eight boxes, so that the mask's effect on one box can be told apart from
  // the others.
  auto tickAll = [&f] {
    for (int k = 0; k <= 7; ++k) {
      f.chkPhase(k).setEnabled(true);
      f.chkPhase(k).setValue(1);
    }
  };
  // Each index is reached from "no" with every box ticked. Every round therefore tests one masked
  // phase against the same starting state.
  for (int index = 1; index <= 8; ++index) {
    SCOPED_TRACE(index);
    // Going back to "no" first shows every box again before the new mask is applied.
    f.Combo4.setListIndex(0);
    tickAll();
    f.Combo4.setListIndex(index);
    for (int k = 0; k <= 7; ++k) {
      // Only the masked phase's box is hidden and unticked. For index 1 that is chkPhase(0), and
      // boxes 1 to 7 stay visible and ticked.
      EXPECT_EQ(f.chkPhase(k).Visible(), k != index - 1);
      EXPECT_EQ(f.chkPhase(k).Value(), k == index - 1 ? 0 : 1);
    }
  }
  // The last part masks phase 3, then returns to "no". It checks that "no" shows every box again
  // but does not tick the box the mask cleared.
  f.Combo4.setListIndex(0);
  tickAll();
  f.Combo4.setListIndex(4);
  EXPECT_FALSE(f.chkPhase(3).Visible());
  EXPECT_EQ(f.chkPhase(3).Value(), 0);
  f.Combo4.setListIndex(0);
  for (int k = 0; k <= 7; ++k) {
    EXPECT_TRUE(f.chkPhase(k).Visible());
    // Box 3 stays at 0 while the others keep 1: going back to "no" changes visibility only.
    EXPECT_EQ(f.chkPhase(k).Value(), k == 3 ? 0 : 1);
  }
}
