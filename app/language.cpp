/*
 * Writes the captions and tooltips of the program's windows in French or English. Each routine
 * copies the language flag once into a Texte, which picks the French or English literal of every
 * pair. The result goes to the window's controls through the caption and tip helpers.
 * AppliqueLangue runs the per-window routines in one fixed order, starting with the main window.
 * LangueZEL reads the flag from its own window's mnuEnglish, while LangueContact gets it from
 * Anglais(). Nothing is cached: each call rewrites every text it sets, so a routine can run again
 * after any switch.
 */
#include "app/language.h"

#include "app/frmContact.h"
#include "imaging/frmZEL.h"
#include "fabric/result_windows.h"
#include "grainsize/frmTabCSD.h"
#include "imaging/frmDetail.h"
#include "imaging/frmFormat.h"
#include "intercepts/frmFourier.h"
#include "objects/frmCodeCouleur.h"
#include "objects/frmObjetSel.h"
#include "objects/frmTableau.h"
#include "preprocessing/frmEffacer.h"
#include "preprocessing/frmHisto.h"
#include "preprocessing/frmMessage.h"
#include "preprocessing/frmPassages.h"
#include "shared/lang.h"
#include "spatial/frmFryStat.h"
#include "spatial/frmMorpho.h"
#include "spatial/frmSegmentation.h"
#include "workfiles/frmExportTriaxelid.h"

namespace zel {

namespace {

// The text of the language read on entry of a caption routine.
struct Texte {
  // True selects the English literal of each pair. The flag is copied when Texte is built, so
  // every text written by one routine comes from one language, even if the check mark changes
  // while it runs.
  bool anglais;
  // The chosen literal is decoded as UTF-8, so accented French text such as "Densité" or
  // "Fenêtres" keeps its characters. The other literal of the pair is never read.
  QString operator()(const char* fr, const char* en) const { return QString::fromUtf8(anglais ? en : fr); }
};

// Takes any control with setCaption: menu items, buttons, labels, frames and option items all use
// the same call. C& binds only to lvalues, so an accessor such as f.Option2(0) must return a
// reference to the control. A type without setCaption fails at compile time.
template <class C>
void caption(C& c, const QString& t) {
  c.setCaption(t);
}
// The same for tooltips: the control type must have setToolTipText, and the control is passed by
// reference.
template <class C>
void tip(C& c, const QString& t) {
  c.setToolTipText(t);
}

}  // namespace

void AppliqueLangue() {
  // The order is fixed. Each routine addresses its window, which loads it
  // (hidden) when it is not loaded, also after its close box unloaded it; the
  // white-background dialog and the mean-shape window are captioned when
  // they are next loaded or drawn, not here.
  LangueZEL();
  // A window left out of this list is not re-captioned by the language switch. It keeps its
  // earlier texts until its own routine runs.
  LangueCodeCouleur();
  LangueContact();
  LangueDetail();
  LangueEffacer();
  LangueFormat();
  LangueFourier();
  LangueHisto();
  LangueTableau();
  LangueFryStat();
  LangueTabCSD();
  LangueMessage();
  LangueObjetSel();
  LanguePassages();
  LangueDirectionTAV();
  LangueInertiaTAV();
  LangueMorpho();
  LangueSegmentation();
  LangueExportTriaxelid();
}

// Sets only the window title. The language comes from the shared check mark rather than from a
// control of this window, so it follows the main window's mark even when called on its own.
void LangueContact() {
  frmContact& f = form<frmContact>();
  const Texte T{Anglais()};  // the English menu's check mark
  f.setCaption(T("Zelvanne", "Zelvane"));
}

// Reads the mark from f itself, so the mark must be set before the call. The start-up calls this
// routine once before any language is chosen. It runs again through AppliqueLangue after
// ChoisitLangue. The texts below are grouped by tab, in the order of the window's tabs.
void LangueZEL() {
  frmZEL& f = form<frmZEL>();
  // Read once: every caption of this call uses the mark as it stood on entry.
  const Texte T{f.mnuEnglish.Checked()};

  // Tab 2 is the only tab whose caption changes; it is captioned as the
  // current tab, then tab 0 comes to the front.
  f.SSTab1.setTab(2);
  f.SSTab1.setTabCaption(2, T("Inertie", "Inertia"));
  // Runs whatever tab was current on entry, so every call leaves tab 0 in front. This includes a
  // language switch made while another tab was open.
  f.SSTab1.setTab(0);
  f.setCaption(T("Zelvanne", "Zelvane"));

  // Menus.
  caption(f.mnuFichier, T("&Fichier", "&File"));
  caption(f.mnuOuvrir, T("&Ouvrir une image", "&Open image"));
  caption(f.mnuEnregistrer, T("&Enregistrer une image RVB", "&Save RGB image"));
  caption(f.mnuEnregistrerPal, T("Enregistrer une image &avec palette", "Save image &with palette"));
  // The marker sits on the second letter, so this item's access key (u in French, p in English)
  // differs from mnuOuvrir's, which is O in both languages.
  caption(f.mnuOuvrirZEL, T("O&uvrir un fichier ZEL", "O&pen ZEL file"));
  caption(f.mnuEnregistrerZEL, T("Enregistrer un fichier &ZEL", "S&ave ZEL file"));
  caption(f.mnuImprimante, T("&Imprimante", "&Printer"));
  // In "&N&&B" the first & marks N as the access key and "&&" shows one literal ampersand, so the
  // menu reads N&B with N underlined. In English it reads B&W with B underlined.
  caption(f.mnuNB, T("&N&&B", "&B&&W"));
  caption(f.mnuQuitter, T("&Quitter", "&Quit"));
  caption(f.mnuPrétraitement, T("&Prétraitement (phase A)", "&Preprocessing (phase A)"));
  caption(f.mnuCanaux, T("&Canaux", "&Channel"));
  caption(f.mnuCGris, T("&Gris", "Gr&ey"));
  caption(f.mnuCRouge, T("&Rouge", "&Red"));
  caption(f.mnuCVert, T("&Vert", "&Green"));
  caption(f.mnuCBleu, T("&Bleu", "&Blue"));
  caption(f.mnuCJaune, T("&Jaune", "&Yellow"));
  caption(f.mnuCCyan, T("&Cyan", "&Cyan"));
  caption(f.mnuCMagenta, T("&Magenta", "&Magenta"));
  caption(f.mnuIndices, T("&Indices", "&Index"));
  caption(f.mnuIndiceR, T("&Rouge", "&Red"));
  caption(f.mnuIndiceV, T("&Vert", "&Green"));
  caption(f.mnuIndiceB, T("&Bleu", "&Blue"));
  caption(f.mnuIndiceJ, T("&Jaune", "&Yellow"));
  caption(f.mnuIndiceC, T("&Cyan", "&Cyan"));
  caption(f.mnuIndiceM, T("&Magenta", "&Magenta"));
  caption(f.mnuSeuillage, T("&Seuillage", "&Thresholding"));
  caption(f.mnuSeuilGris, T("&Histogramme", "&Histogram"));
  caption(f.mnuSeuilNB, T("&Noir et Blanc", "Black and &White"));
  caption(f.mnuSeuilR, T("&Rouge", "&Red"));
  caption(f.mnuSeuilV, T("&Vert", "&Green"));
  caption(f.mnuSeuilB, T("&Bleu", "&Blue"));
  caption(f.mnuDensité3, T("Densité locale &3x3", "Local density &3x3"));
  caption(f.mnuDensité5, T("Densité locale &5x5", "Local density &5x5"));
  caption(f.mnuTrous, T("Eliminer Objets de &petite taille", "Delete &Small Object"));
  caption(f.mnuObjetsCoupés, T("Eliminer Objets &coupés", "Delete &Cut Object"));
  caption(f.mnuFiltrage, T("&Morpho math", "Morpho Math"));
  caption(f.mnuErosion, T("&Erosion", "&Erosion"));
  caption(f.mnuDilatation, T("&Dilatation", "&Dilation"));
  caption(f.mnuOuverture, T("&Ouverture", "&Opening"));
  caption(f.mnuFermeture, T("Fe&rmeture", "&Closing"));
  caption(f.mnuExemples, T("&Exemples", "&Examples"));
  caption(f.mnuEx2, T("24 x 4 formes sr=&1", "24 x 4 shapes sr=&1"));
  caption(f.mnuEx3, T("24 x 4 formes sr=&2", "24 x 4 shapes sr=&2"));
  caption(f.mnuEx4, T("&Litage théorique d'ellipses", "&Theoretical bedding of ellipses"));
  caption(f.mnuOptions, T("&Option", "&Option"));
  caption(f.mnuTexteLégendé, T("Copier les textes avec une légende", "Copy text with caption"));
  caption(f.mnuLargeWindow, T("Fenêtres graphiques", "Graphic size"));
  // Only the texts of the three window-size choices change here. Which of them is checked is left
  // as it was.
  caption(f.mnuWindowP, T("petite", "small"));
  caption(f.mnuWindowM, T("moyenne", "medium"));
  caption(f.mnuWindowG, T("large", "large"));
  caption(f.mnuAide, T("&Aide", "&Help"));
  caption(f.mnuMenu, T("&Programme", "&Program"));
  caption(f.mnuTheorie, T("&Théorie", "&Theory"));
  caption(f.mnuContact, T("&Contact", "&Contact"));

  // Tab 0: buttons, labels, tools.
  caption(f.Command3, T("charger TAV", "Load ZEL"));
  tip(f.Command3, T("Charger un ancien travail", "Load an old work"));
  caption(f.Command8, T("sauver TAV", "Save ZEL"));
  tip(f.Command8, T("Enregistrer votre travail", "Save your work"));
  caption(f.Command7, T("Nouvelle image", "New image"));
  tip(f.Command7, T("Charger une image pour un nouveau traitement", "Load an image for new processing"));
  // Command4 and Command12 get the same caption, Image, in both languages. Only their tooltips
  // tell them apart.
  caption(f.Command4, T("Image", "Image"));
  tip(f.Command4, T("Affiche l'image en mémoire", "Display image in memory"));
  caption(f.Command12, T("Image", "Image"));
  tip(f.Command12, T("Affiche ou cache l'image", "Show or hide image"));
  caption(f.Command11, T("Couleur", "Color"));
  tip(f.Command11, T("Choisir une couleur", "Select a color"));
  caption(f.cmdFondBlanc, T("Fond blanc", "Background"));
  tip(f.cmdFondBlanc, T("Pour transformer la couleur du fond en blanc", "To set the color of the background to white"));
  caption(f.Command9, T("Copier l'image", "Copy image"));
  tip(f.Command9, T("Copier l'image dans le presse-papier", "Copy image in clipboard"));
  caption(f.Command6, T("zoom", "zoom"));
  caption(f.Command5, T("détail", "detail"));
  tip(f.Command5, T("Affiche une nouvelle fenêtre zoom de n×n pixels", "Display a new zoom window with n×n pixels"));
  caption(f.Label11, T("titre", "title"));
  caption(f.Label2, T("colonnes", "columns"));
  caption(f.Label1, T("lignes", "lines"));
  caption(f.Label10, T("échelle", "scale"));
  caption(f.Label31, T("écran", "screen"));
  caption(f.Label20, T("Vi", "Gi"));
  tip(f.TextColonnes, T("Largeur de l'image (sur X)", "Width of the image (along X)"));
  // Option2 is indexed 0 to 3. Each index gets a caption and a tooltip naming what the left and
  // the right mouse button do in that mode. The selected index is not touched.
  caption(f.Option2(0), T("Peindre", "Paint"));
  tip(f.Option2(0), T("Gauche:Sélection objet Droite:Peindre objet", "Left:Select object Right:Paint object"));
  caption(f.Option2(1), T("Dessiner", "Draw"));
  tip(f.Option2(1), T("Gauche:Dessin pixels - Doite:Efface pixels", "Left:Draw pixel - Right:Erase pixel"));
  caption(f.Option2(2), T("Effacer", "Erase"));
  tip(f.Option2(2), T("Gauche:Sélection objet Droite:Efface objet", "Left:Select object Right:Erase object"));
  caption(f.Option2(3), T("Sélection", "Selection"));
  tip(f.Option2(3), T("Sélection de la barre d'échelle", "Scale bar selection"));

  // Tab 1: phases, corrections, staining, scale bar.
  caption(f.Label5, T("objets", "objects"));
  caption(f.Label3, T("aire", "area"));
  caption(f.Label6, T("masque", "mask"));
  caption(f.Check4, T("+ bordure", "+ border"));
  tip(f.Check4, T("corrige le mode de l'épaisseur des traits de bordure", "grain boundary correction of the modal fraction"));
  caption(f.Check3, T("grain moy", "av grain"));
  tip(f.Check3, T("corrige le mode en fonction des objets coupés", "cut object correction of the modal fraction "));
  caption(f.Command14, T("Echelle", "Scale"));
  tip(f.Command14, T("Imprimer l'échelle sur l'image", "Print scale on image"));
  caption(f.Frame1, T("palette objets", "object palette"));
  // Option1 indexes 0 to 6 choose the object palette. Each tooltip says what the colour depends
  // on: orientation, shape ratio, ellipse or box area ratio, phase, or plain grey.
  caption(f.Option1(0), T("aucune", "no"));
  tip(f.Option1(0), T("couleurs originales de l'image", "original color of the image"));
  caption(f.Option1(1), T("direction", "direction"));
  tip(f.Option1(1), T("palette de couleur fonction de l'orientation de l'axe long de chaque objet",
                      "palette function of long axis orientation for each object"));
  caption(f.Option1(2), T("intensité", "intensity"));
  tip(f.Option1(2), T("palette de couleur fonction du rapport de forme de chaque objet",
                      "palette function of shape ratio for each object"));
  caption(f.Option1(3), T("ellipse / s", "ellipse / A"));
  tip(f.Option1(3), T("palette de couleur fonction du rapport aire ellipse / aire objet",
                      "palette function of ellipse area / object area"));
  caption(f.Option1(4), T("phase", "phase"));
  tip(f.Option1(4), T("palette de couleur fonction de la phase de chaque objet",
                      "palette function of phase color for each object"));
  caption(f.Option1(5), T("gris", "grey"));
  tip(f.Option1(5), T("tous les objets des phases sélectionées sont gris", "all the objects of the phase checked are grey"));
  caption(f.Option1(6), T("boîte / s", "box / A"));
  tip(f.Option1(6), T("palette de couleur fonction du rapport aire enveloppe rectangulaire / aire objet",
                      "palette function of bounding box area / object area"));

  // Tab 2: figure and result buttons.
  caption(f.CmdB16, T("Calcul", "Start"));
  tip(f.CmdB16, T("Calculer les momements d'inertie", "Start inertia tensor calculation"));
  caption(f.CmdB11, T("Imprimer", "Print"));
  caption(f.CmdB1, T("Forme moyenne", "Mean shape"));
  tip(f.CmdB1, T("Empilement des objets par leur centre", "Stack objects on their gravity center"));
  // The captions "/A" and "E" are the same in both languages. The tooltips of CmdB6/CmdB61 and
  // CmdB9/CmdB91 carry the translated meaning.
  caption(f.CmdB6, T("/A", "/A"));
  tip(f.CmdB6, T("Empilement des objets / leur surface", "Stack objects / their area"));
  caption(f.CmdB61, T("E", "E"));
  tip(f.CmdB61, T("Empilement des objets + ellipses", "Stack objects + ellipses"));
  caption(f.CmdB8, T("Tenseur moyen", "Mean tensor"));
  caption(f.CmdB9, T("/A", "/A"));
  tip(f.CmdB9, T("Tenseur d'objets /leur surface", "Object tensor / their area"));
  caption(f.CmdB91, T("E", "E"));
  tip(f.CmdB91, T("Tenseur des ellipses", "Ellipes tensor "));
  caption(f.CmdB2, T("Cosinus directeurs", "Cosine directions"));
  tip(f.CmdB2, T("Rose des directions", "Rose of directions"));
  caption(f.CmdB3, T("Rf-phi", "Rf-phi"));
  tip(f.CmdB3, T("Rose des directions par rapports de formes selon mode de calcul",
                 "Rose of directions with shape ratio according to the calculation type"));
  caption(f.Command10, T("Granulométrie", "Grain size"));
  tip(f.Command10, T("Granulométrie des grains 2D par Inertie et/ou Intercepts",
                     "Grain size distribution calculated with Inertia and/or Intercepts"));
  caption(f.CmdB18, T("Forme", "Shape"));
  tip(f.CmdB18, T("Etude de la morphologie des objets", "Object morphology study"));
  caption(f.CmdB20, T("Segmentation de l'image", "Image segmentation"));
  tip(f.CmdB20, T("Segmentation de l'image par classes de tailles ou de rapports de formes des grains",
                  "Image segmentation by size or shape ratio classes"));
  caption(f.CmdB19, T("Centre-centre", "Center-center"));
  tip(f.CmdB19, T("Analyse de la distribution spatiale des grains", "Grain spatial distribution analysis"));
  caption(f.Command2, T("Numérotation", "Obj. num."));
  tip(f.Command2, T("Numeroter les objets sur l'image", "Print object order number on image"));
  caption(f.CmdB17, T("Tab", "Tab"));
  tip(f.CmdB17, T("Affiche les données dans un tableau", "Display data in table"));
  // CmdB10 and cmdB100 get tooltips only. Their captions are not set by this routine.
  tip(f.CmdB10, T("Dessine les formes sur l'image", "Draw shapes on the image"));
  tip(f.cmdB100, T("Dessine les formes sur une page blanche", "Draw shapes with white background"));

  // Tab 2: labels, drawing options, rose options, axis, read-out.
  caption(f.chkTensor, T("tenseur", "tensor"));
  caption(f.chkEllipse, T("ellipse", "ellipse"));
  caption(f.chkBox, T("boîte", "box"));
  caption(f.chkCircle, T("cercle", "circle"));
  caption(f.LabelB5, T("Pas angulaire", "Angular step"));
  caption(f.CheckB1, T("directions secondaires", "secondary directions"));
  caption(f.chkPop1, T("impair", "odd"));
  caption(f.chkPop2, T("pair", "even"));
  caption(f.Label13, T("Orientation de l'image", "Image orientation"));
  caption(f.Label22, T("objet n°", "object #"));
  tip(f.chkXY, T("Orientation de l'image en X et Y a + ou - 90°", "Image orientation in X and Y at + or - 90°"));
  tip(f.cmbLigne, T("Epaisseur du trait des graphiques", "Graphic line thickness"));
  tip(f.Combo2, T("Epaisseur du trait de l'image", "Image line thickness"));
  // Command6's caption was set with the tab 0 controls. Its tooltip is written here, with the tab
  // 2 texts.
  tip(f.Command6, T("Affiche une nouvelle fenêtre avec zoom", "Display a new window with zoom"));
  tip(f.Combo1, T("Facteur d'échelle", "Zoom factor"));

  // Tab 3: intercepts and measuring window.
  caption(f.Frame5, T("Intercepts des objets", "Object intercepts"));
  caption(f.LabelC1, T("pas angulaire", "angular step"));
  caption(f.LabelC2, T("interligne", "inter-line"));
  caption(f.LabelC3, T("filtrage", "filtrage"));
  caption(f.CmdC1, T("Comptage", "Start count"));
  tip(f.CmdC1, T("Comptage des intercepts", "Count intercepts"));
  caption(f.CmdC3, T("Copier comptes", "Copy counts"));
  tip(f.CmdC3, T("Copier les comptes dans le presse papier", "Copy counts in clipboard"));
  caption(f.CmdC5, T("Granulométrie", "Grain size"));
  tip(f.CmdC5, T("Granulométrie des grains 2D par Inertie et/ou Intercepts",
                 "Grain size distribution calculated with Inertia and/or Intercepts"));
  caption(f.chkTrame, T("surface image - demi filtre de comptage", "image area - half filtre size"));
  caption(f.Frame4, T("Cadrage image", "Window"));
  caption(f.CmdC4, T("OK", "OK"));
  tip(f.CmdC4, T("Valider les limites de la fenêtre de mesure", "Validates the size of the window of measurement"));
  caption(f.Command1, T("maximum", "maximum"));
  tip(f.Command1, T("Agrandir la fenêtre de mesure au maximum", "Maximises the window of measurement"));
  caption(f.CmdC6, T("Recadrage de l'image", "Resize the image"));
  tip(f.CmdC6, T("Recadrage de l'image", "Resize the image on the window"));
  caption(f.chkPal, T("palette", "palette"));

  // Phase buttons name their letter A..H.
  for (int k = 0; k <= 7; ++k) {
    // Built as a one-character string so it can be joined with the literal parts below.
    const QString letter(QChar(65 + k));
    // The text is joined by hand rather than through T, because the letter sits inside the
    // sentence. T.anglais is the same flag T uses, so these tooltips always match the rest of the
    // window's language.
    tip(f.cmdPhase(k), T.anglais
                           ? QStringLiteral("Enable phase ") + letter +
                                 QStringLiteral(" with current color or apply a new color (Left Bt) - Remove a phase, turn it white (Right Bt)")
                           : QStringLiteral("Active la phase ") + letter +
                                 QStringLiteral(" avec la couleur courante ou applique une nouvelle couleur (Bt gauche) - Efface une phase, en blanc (Bt droit)"));
  }
}

}  // namespace zel
