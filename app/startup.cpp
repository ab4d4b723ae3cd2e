#include "app/startup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/frmContact.h"
#include "imaging/frmPatienter.h"
#include "imaging/frmZEL.h"
#include "app/language.h"
#include "app/wiring/grainsize.h"
#include "app/wiring/imaging.h"
#include "imaging/tiff_images.h"
#include "imaging/lut.h"
#include "imaging/vectors.h"
#include "objects/colour_codes.h"
#include "platform/services.h"
#include "platform/thread_pool.h"
#include "platform/twips.h"
#include "shared/lamps.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"
#include "app/wiring/centre_to_centre.h"
#include "spatial/frmFryStat.h"
#include "app/wiring/morphology.h"
#include "workfiles/association.h"
#include "workfiles/frmExportTriaxelid.h"
#include "workfiles/session_commands.h"

namespace zel {

namespace {

EnvironnementDemarrage environnement;
bool termine = false, immediat = false;
int code = 0;
std::function<void(int)> sortie;

ZEL_ON_RESET([] {
  environnement = EnvironnementDemarrage{};
  termine = immediat = false;
  code = 0;
  sortie = nullptr;
});

void sortir(int c) {
  if (sortie) sortie(c);
  else QCoreApplication::exit(c);
}

// Fills a list and selects its default entry (its handler runs).
void remplit(ComboBox& c, const QStringList& items, int defaut) {
  c.Clear();
  for (const QString& t : items) c.AddItem(t);
  c.setListIndex(defaut);
}

QStringList nombres(int premier, int dernier, int pas = 1) {
  QStringList l;
  for (int v = premier; v <= dernier; v += pas) l << QString::number(v);
  return l;
}

}  // namespace

void SetEnvironnementDemarrage(const EnvironnementDemarrage& e) { environnement = e; }

int LangueIdDeLocale(const QLocale& l) {
  if (l.language() == QLocale::French) {
    switch (l.territory()) {
      case QLocale::France: return 1036;
      case QLocale::Belgium: return 2060;
      case QLocale::Canada: return 3084;
      case QLocale::Switzerland: return 4108;
      case QLocale::Luxembourg: return 5132;
      case QLocale::Monaco: return 6156;
      default: return 12;  // French without a territory of its own
    }
  }
  if (l.language() == QLocale::English) {
    switch (l.territory()) {
      case QLocale::UnitedKingdom: return 2057;
      case QLocale::Australia: return 3081;
      case QLocale::Canada: return 4105;
      default: return 1033;
    }
  }
  return 0;
}

QString TexteLigneCommande(const QStringList& arguments) {
  QString t = arguments.mid(1).join(QLatin1Char(' '));
  if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) t = t.mid(1, t.size() - 2);
  return t;
}

bool EstSessionLigneCommande(const QString& texte) {
  if (texte.isEmpty()) return false;
  return QFileInfo(texte).isFile() && texte.right(3) == QLatin1String("zel");
}

QString NomApplication() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void FinProgramme(int c) {
  termine = immediat = true;
  code = c;
  sortir(c);
}

void QuitteProgramme(int c) {
  termine = true;
  code = c;
  sortir(c);
}

bool ProgrammeTermine() { return termine; }
bool FinImmediate() { return immediat; }
int CodeSortie() { return code; }
void SetSortieProgramme(std::function<void(int)> s) { sortie = std::move(s); }

// ---------------------------------------------------------------------------
void DemarrageZEL(frmZEL& f) {
  const QLocale locale = environnement.locale.value_or(QLocale::system());

  // 1. Scale of the vector drawing lists.
  EchelleMeta = 48.0f;

  // 2. Captions in the designed language (French).
  LangueZEL();

  // 3. Height: the menu bar and the designed client area down to the foot of
  //    the status strip (3810 twips with a classic title bar; the frame is
  //    the platform's). The image view refits its geometry at its next resize.
  f.resize(f.width(), f.minimumSizeHint().height());
  VIactif = kTrue;

  // 4. Start values. Here the grain-size table's arrow button receives its
  //    own when that window exists (the morphology window's step boxes: step 13).
  FacteurSurface = 1.0;
  f.TextEchGr.setText(locale.toString(0.1));
  form<frmPatienter>().Hide();
  Zoom = 1.0;
  f.Label33.setCaption(QString());

  // 5. Top right of the screen.
  f.Move(ScreenWidthTwips() - f.Width() - 20, 20);
  f.setFixedSize(f.size());

  // 6. Eraser swatch.
  f.Shape1.setFillColor(RGB(255, 255, 255));
  ApplyBackColor(&f.Shape1, RGB(0, 0, 0));

  // 7. The grey display palette, drawn on the palette bar.
  CalculPalette(kPaletteGris);

  // 8. Shared start values. The TIFF colour map starts as three grey ramps;
  //    the help page and the pen colour are set by the modules that own them.
  TiffAPalette = 0;
  for (int k = 0; k <= 767; ++k) TiffColorMap(k) = k % 256;
  TiffColorMap(768) = 0;
  PalettePhases.redim(0, 8, kWhite);
  PalettePhases(0) = kBlack;
  niobjmax = kNiobjmaxInitial;
  TabObjets.redim(1, niobjmax + 2, 0, 25, 0.0);
  TabCouleurs.redim(1, niobjmax + 2);
  TabPalette.redim(1, niobjmax + 2, 0);
  niobj = 0;
  nobjsel = 0;
  ModeCouleur = 0;
  CouleurChoisie.redim(0, 3, 0);
  Nbfaces = 0;
  ExpDirection = 0.0;
  ExpPendage = 0.0;
  ExpGroupe = 4;
  ExpXi = QStringLiteral("0");
  ExpYi = QStringLiteral("0");
  ExpFormat = 0;
  ExpSousPop = 2;
  ExpMoyenne = 0;
  ExpPoids = 0;
  ExpLegende = QString();

  // 9. Option lists of the main window, each with its default entry.
  remplit(f.unité, {QString::fromUtf8("µm"), "mm", "cm", "dm", "m", "hm", "km", "pxl", "dpi"}, 2);
  remplit(f.cmbYo, {"+90", "-90"}, 0);
  remplit(f.cmbRoseDirDL, {"1", "D", "a", "r", "a'", "r'"}, 0);
  remplit(f.cmbLigne, nombres(1, 5), 0);
  remplit(f.Combo1, {"/4", "/2", "x1", "x2", "x4"}, 2);
  remplit(f.ComboC1, {"6", "8", "10"}, 2);
  remplit(f.Combo2, nombres(1, 5), 0);
  remplit(f.Combo3, {"FH", "FC"}, 0);
  remplit(f.Combo4, {"no", "A", "B", "C", "D", "E", "F", "G", "H"}, 0);
  remplit(f.cmbStepAngle, {"1", "2", "3", "4", "5", "6", "9", "10", "12", "15", "18", "20", "30", "36", "45", "90"}, 4);
  remplit(f.ComboC3, nombres(1, 10), 0);
  remplit(f.ComboPasCSD, nombres(2, 28, 2), 1);
  f.Combo2.setListIndex(0);
  f.cmbLigne.setListIndex(0);
  //    The lists of the other windows follow here, window by window, as each
  //    exists: grain-size table (then shown and hidden), centre-to-centre
  //    control (morphology and segmentation: step 13).
  ListesCentreCentreDemarrage();
  DemarrageTabCSD();
  DemarrageExportTriaxelid();

  // 10. The pen tables and the colour-class limits are built here by their owners.
  InitialiseClassesCouleur();

  // 11. Defaults selected a second time.
  f.ComboC1.setListIndex(2);
  f.ComboC3.setListIndex(0);
  f.cmbStepAngle.setListIndex(4);
  ModeCouleur = 0;

  // 12. Language from the user's default language identifier.
  const int langue = environnement.langueId.value_or(LangueIdDeLocale(locale));
  f.ChoisitLangue(!LangueIdFrancais(langue));
  AppliqueLangue();

  // 13. Decimal separators.
  InitialiseDecimales(locale);
  //     The morphology window's step boxes in the locale's form (its caption
  //     routine wrote 0.1 with the separator then known), and the default
  //     entries of the morphology and segmentation lists.
  DemarrageMorphologie(locale);

  // 14. The raw-image window and the image view at (-1, -1).
  PlaceFenetresImage();
  // 15. The centre-to-centre control window is shown and hidden.
  form<frmFryStat>().Show();
  form<frmFryStat>().Hide();

  // 16. Lamps: red lit, the others dark; the centre-to-centre lamps likewise.
  for (int k = 0; k <= 3; ++k) ApplyBackColor(&f.Feu(k), RGB(80, 80, 80));
  FeuxAucunResultat();

  // 17. Recent entries without check marks.
  for (int k = 0; k <= 10; ++k) f.mnuF(k).setChecked_(false);

  // 18. Settings store: the recent entries, or the first-run marker.
  const QString app = NomApplication();
  if (!GetSetting(app, QStringLiteral("icon"), QStringLiteral("ini")).isEmpty()) {
    ListeRecents recents = RecentsDuMenu(f);
    RestaureRecents(recents, app);
    AppliqueRecents(f, recents);
  } else {
    EchecReglages echec;
    if (!SaveSetting(app, QStringLiteral("icon"), QStringLiteral("ini"), QStringLiteral("oui"), &echec))
      AvertitEchecReglages(echec);
    AssocieFichiersZEL(app);
  }

  // 19. The colour look-up table of the palette box.
  ChoixLUT();

  // The threads the platform draws with, started before anything is drawn
  // and after the steps above: under a low process or memory limit, the
  // menu bar's own thread and the start-up's memory come first.
  GardeFilsPlateforme();

  // 20. A session named on the command line, else the start screen.
  const QString ligne = environnement.ligneCommande.value_or(TexteLigneCommande(QCoreApplication::arguments()));
  InstalleCommandesSession(f);
  if (EstSessionLigneCommande(ligne)) {
    // The session is read and the main window shown; the start-up ends.
    OuvreSessionDemarrage(f, ligne);
    return;
  }
  AfficheContact();
  form<frmPatienter>().Hide();
}

// ---------------------------------------------------------------------------
void ArretZEL(frmZEL& f) {
  if (FinImmediate()) return;  // ended at once: nothing is stored

  // 1. The visible recent entries.
  const QString app = NomApplication();
  StockeRecents(RecentsDuMenu(f), app);

  // 2. Every other window, latest loaded first; no question is asked.
  auto fenetres = FormRegistry::loadedInOrder();
  for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it)
    if (*it != &f) (*it)->Unload();

  // 3. The program ends.
  QuitteProgramme(0);
}

}  // namespace zel
