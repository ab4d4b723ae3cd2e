/*
 * Binds the session reading and writing to the main window. SessionWindowsZEL answers the session
 * code's calls by reading or setting frmZEL's controls; most of its methods pass the call to
 * DefaultSessionWindows() when the main window is not loaded. Both share that default's store,
 * which carries the values of windows not yet open and the grain-size settings. The command
 * handlers open a session from the command line, the open dialog, a recent entry or an example, or
 * save one, then refresh the File menu's recent entries by copying them into a ListeRecents,
 * updating it and writing it back. InstalleCommandesSession must run first: it installs zelWindows
 * and connects the menu items and buttons.
 */
#include "workfiles/session_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <initializer_list>

#include "imaging/frmPatienter.h"
#include "imaging/frmZEL.h"
#include "grainsize/frmTabCSD.h"
#include "grainsize/tables.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/image_view.h"
#include "imaging/progress.h"
#include "intercepts/intercept_count.h"
#include "objects/frmCodeCouleur.h"
#include "objects/commands.h"
#include "platform/forms.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/state.h"
#include "spatial/centre_to_centre.h"
#include "spatial/centre_state.h"
#include "spatial/frmFryStat.h"
#include "workfiles/session_reader.h"
#include "workfiles/session_writer.h"
#include "workfiles/work_windows.h"

namespace zel {

namespace {

// Session fields: the grain-size settings into the values a session keeps,
// and back from a session read.
void LitReglagesSessionCSD(SessionSettings& s) {
  // CSDsampling and CSDHcm are program-wide values; the five texts come from the grain-size
  // window's controls.
  s.CSDsampling = CSDsampling;
  s.CSDHcm = CSDHcm;
  frmTabCSD& t = form<frmTabCSD>();
  s.txtClassMin = t.txtClassMin.Text();
  s.txtClassMax = t.txtClassMax.Text();
  s.txtClassMinI = t.txtClassMinI.Text();
  s.txtClassMaxI = t.txtClassMaxI.Text();
  s.tabCsdPasCSD = t.ComboPasCSD.Text();
}

// The class-width text is not written back to the window here; keepOthers puts its value into the
// store instead.
void AppliqueReglagesSessionCSD(const SessionSettings& s) {
  CSDsampling = s.CSDsampling;
  CSDHcm = s.CSDHcm;
  frmTabCSD& t = form<frmTabCSD>();
  t.txtClassMin.setText_(s.txtClassMin);
  t.txtClassMax.setText_(s.txtClassMax);
  t.txtClassMinI.setText_(s.txtClassMinI);
  t.txtClassMaxI.setText_(s.txtClassMaxI);
}

// The one instance that SetSessionWindows receives; it lives as long as the program, so the
// installed pointer stays valid.
SessionWindowsZEL zelWindows;

// Null when frmZEL is not loaded; every method below checks it before touching a control.
frmZEL* mainWindow() { return isLoaded<frmZEL>() ? &form<frmZEL>() : nullptr; }

// Values whose controls belong to windows that do not exist yet stay in the
// store; the grain-size ones go to the grain-size window and settings.
SessionSettings& store() { return DefaultSessionWindows().values; }

// The class-width text is derived from the list entry, not copied: ComboPasCSD 0 gives "2", 3
// gives "8".
void keepOthers(const SessionSettings& s) {
  AppliqueReglagesSessionCSD(s);
  SessionSettings& v = store();
  v.txtClassMin = s.txtClassMin;
  v.txtClassMax = s.txtClassMax;
  v.txtClassMinI = s.txtClassMinI;
  v.txtClassMaxI = s.txtClassMaxI;
  v.CSDsampling = s.CSDsampling;
  v.CSDHcm = s.CSDHcm;
  v.tabCsdPasCSD = QString::number(2 * (s.ComboPasCSD + 1));
}

}  // namespace

// Starts from a copy of the store, so values whose windows are not open pass through unchanged;
// the live controls then overwrite the rest.
SessionSettings SessionWindowsZEL::read() {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().read();
  SessionSettings s = store();
  LitReglagesSessionCSD(s);
  s.unite = f->unité.Text();
  s.uniteIndex = f->unité.ListIndex();
  s.TextEch = f->TextEch.Text();
  s.LabelNomImage = f->LabelNomImage.Caption();
  s.LabelNomFichier = f->LabelNomFichier.Caption();
  s.lblFichierZEL = f->lblFichierZEL.Caption();
  s.TextColonnes = f->TextColonnes.Text();
  s.LabelColonnes = f->LabelColonnes.Caption();
  s.LabelLignes = f->LabelLignes.Caption();
  s.lblEchelle = f->lblEchelle.Caption();
  s.Label33 = f->Label33.Caption();
  s.txtTitre = f->txtTitre.Text();
  for (int i = 0; i < 8; ++i) {
    const auto k = size_t(i);
    s.txtPhase[k] = f->txtPhase(i).Text();
    s.chkPhaseEnabled[k] = f->chkPhase(i).Enabled();
    // A check box counts as ticked only when its value is 1.
    s.chkPhaseChecked[k] = f->chkPhase(i).Value() == 1;
    s.cmdPhaseCColour[k] = f->cmdPhaseC(i).BackColor();
    s.cmdPhaseCTip[k] = f->cmdPhaseC(i).ToolTipText();
    s.LabelMode[k] = f->LabelMode(i).Caption();
    s.LabelObjets[k] = f->LabelObjets(i).Caption();
    s.LabelModeI[k] = f->LabelModeI(i).Caption();
  }
  s.marges = {f->txtTopImg.Text(), f->txtBottomImg.Text(), f->txtLeftImg.Text(), f->txtRightImg.Text()};
  s.chkXY = f->chkXY.Value() == 1;
  s.txtXo = f->txtXo.Text();
  s.cmbYo = f->cmbYo.ListIndex();
  s.Combo4 = f->Combo4.ListIndex();
  s.Check3 = f->Check3.Value() == 1;
  s.Check4 = f->Check4.Value() == 1;
  s.txtPasAngulaire = f->txtPasAngulaire.Text();
  s.ComboC3 = f->ComboC3.ListIndex();
  s.ComboC1 = f->ComboC1.ListIndex();
  s.ComboPasCSD = f->ComboPasCSD.ListIndex();
  s.chkTrame = f->chkTrame.Value() == 1;
  // One flag stands for the three intercept result buttons; the apply methods set all three from
  // it.
  s.interceptButtons = f->CmdC2.Enabled();
  return s;
}

void SessionWindowsZEL::selectDefaultFilter() {
  if (frmZEL* f = mainWindow()) f->ComboC1.setListIndex(0);
  else DefaultSessionWindows().selectDefaultFilter();
}

CommonDialog& SessionWindowsZEL::dialog() {
  if (frmZEL* f = mainWindow()) return f->CDg1;
  return DefaultSessionWindows().dialog();
}

// The work windows and both image windows are unloaded even when the main window is loaded; the
// default's own closing runs only without it.
void SessionWindowsZEL::closeWindows() {
  DechargeFenetresTravail();
  unloadForm<frmImage>();
  unloadForm<frmVImage>();
  if (!mainWindow()) DefaultSessionWindows().closeWindows();
}

void SessionWindowsZEL::selectUnit(int listIndex) {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().selectUnit(listIndex);
  f->unité.setListIndex(listIndex);
}

// The fields are set and drawn before the commands are enabled; the margins and axis origin
// follow, and a second Refresh shows them.
void SessionWindowsZEL::applyImage(const SessionSettings& s) {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().applyImage(s);
  f->TextEch.setText(s.TextEch);
  f->LabelNomImage.setCaption(s.LabelNomImage);
  f->LabelNomFichier.setCaption(s.LabelNomFichier);
  f->LabelColonnes.setCaption(s.LabelColonnes);
  f->LabelLignes.setCaption(s.LabelLignes);
  f->TextColonnes.setText(s.TextColonnes);
  f->lblEchelle.setCaption(s.lblEchelle);
  f->txtTitre.setText(s.txtTitre);
  for (int i = 0; i < 8; ++i) {
    const auto k = size_t(i);
    f->txtPhase(i).setText(s.txtPhase[k]);
    f->chkPhase(i).setEnabled(s.chkPhaseEnabled[k]);
    f->chkPhase(i).setValue(s.chkPhaseChecked[k] ? 1 : 0);
    f->cmdPhaseC(i).setBackColor(s.cmdPhaseCColour[k]);
    f->cmdPhaseC(i).setToolTipText(s.cmdPhaseCTip[k]);
  }
  f->Refresh();
  // Staining "aucune"; the commands that need an image and the object result
  // buttons are enabled, objects or not.
  f->Option1(0).setValue(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           &f->Command2, &f->Command10, &f->Check3, &f->Check4, &f->CmdB1, &f->cmdSynth, &f->CmdB2, &f->CmdB3,
           &f->ComboRfPhi, &f->CmdB6, &f->CmdB61, &f->CmdB8, &f->CmdB9, &f->CmdB91, &f->CmdB10, &f->cmdB100,
           &f->CmdB11, &f->CmdB17, &f->CmdB18, &f->CmdB19, &f->CmdB20, &f->Command5, &f->Command6, &f->Command9,
           &f->Command11, &f->Command12, &f->cmdFondBlanc})
    w->setEnabled(true);
  // Enables the centre-to-centre window's computation and picture buttons, the counterpart of the
  // reset's ActiveCommandesFry(false).
  ActiveCommandesFry(true);
  f->Frame1.setVisible(true);
  f->Frame2.setVisible(true);
  f->txtTopImg.setText(s.marges[0]);
  f->txtBottomImg.setText(s.marges[1]);
  f->txtLeftImg.setText(s.marges[2]);
  f->txtRightImg.setText(s.marges[3]);
  f->chkXY.setValue(s.chkXY ? 1 : 0);
  f->txtXo.setText(s.txtXo);
  f->cmbYo.setListIndex(s.cmbYo);
  f->Refresh();
}

// Without a main window nothing is shown. The image view is unloaded and prepared again before it
// is shown, so it takes the new image's size.
void SessionWindowsZEL::showImage() {
  frmZEL* f = mainWindow();
  if (!f) return;
  f->Show();
  unloadForm<frmVImage>();
  InitialiseVImage();
  RecadrageVImage();
  InitialiseCentreCentre();
  frmVImage& v = form<frmVImage>();
  v.Show();
  v.Refresh();
}

void SessionWindowsZEL::applyObjects(const SessionSettings& s) {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().applyObjects(s);
  f->Show();
  // Combo4 always passes through entry 0 before Check3 takes its saved value; a nonzero entry is
  // selected only afterwards, with Check3 already as saved.
  if (s.Combo4 > 0) {
    f->Combo4.setListIndex(0);
    f->Check3.setValue(s.Check3 ? 1 : 0);
    f->Combo4.setListIndex(s.Combo4);
  } else {
    f->Combo4.setListIndex(0);
    f->Check3.setValue(s.Check3 ? 1 : 0);
  }
  f->Check4.setValue(s.Check4 ? 1 : 0);
  for (int i = 0; i < 8; ++i) {
    f->LabelMode(i).setCaption(s.LabelMode[size_t(i)]);
    f->LabelObjets(i).setCaption(s.LabelObjets[size_t(i)]);
    f->LabelModeI(i).setCaption(s.LabelModeI[size_t(i)]);
  }
  // Runs last so the grain-size window and the store take this session's values after the main
  // window's controls.
  keepOthers(s);
}

void SessionWindowsZEL::objectsLoaded() {
  InitialiseCentreCentre();
  CouleursObjets(kColoriagePhase);
}

// Disables the three intercept result buttons, the same three the reset disables.
void SessionWindowsZEL::clearIntercepts() {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().clearIntercepts();
  f->CmdC2.setEnabled(false);
  f->CmdC3.setEnabled(false);
  f->CmdC5.setEnabled(false);
}

void SessionWindowsZEL::applyIntercepts(const SessionSettings& s) {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().applyIntercepts(s);
  f->CmdC2.setEnabled(s.interceptButtons);
  f->CmdC3.setEnabled(s.interceptButtons);
  f->CmdC5.setEnabled(s.interceptButtons);
  f->txtPasAngulaire.setText(s.txtPasAngulaire);
  f->ComboC3.setListIndex(s.ComboC3);
  f->ComboC3.repaint();
  f->chkTrame.setValue(s.chkTrame ? 1 : 0);
  for (int i = 0; i < 8; ++i) f->LabelModeI(i).setCaption(s.LabelModeI[size_t(i)]);
  f->txtTopImg.setText(s.marges[0]);
  f->txtBottomImg.setText(s.marges[1]);
  f->txtLeftImg.setText(s.marges[2]);
  f->txtRightImg.setText(s.marges[3]);
  // The counting filter's weights follow its list entry in the intercept
  // module; the class width's handler sets PasCSD and the grain-size list.
  f->ComboC1.setListIndex(s.ComboC1);
  // Set after ComboC1 and the margins; keepOthers then writes the grain-size values into the
  // store.
  f->ComboPasCSD.setListIndex(s.ComboPasCSD);
  keepOthers(s);
}

void SessionWindowsZEL::interceptsLoaded(const SessionSettings& s) {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().interceptsLoaded(s);
  f->CmdC2.setEnabled(s.interceptButtons);
  f->CmdC3.setEnabled(s.interceptButtons);
  f->CmdC5.setEnabled(s.interceptButtons);
  f->Refresh();
  RemplitDirectionsCSD();
}

// The centre-to-centre radii and widths restart at 0 for each session; the modal fractions are
// computed again only when the reader asks for it.
void SessionWindowsZEL::complete(const SessionSettings& s, bool recomputeModalFractions) {
  frmZEL* f = mainWindow();
  if (!f) return DefaultSessionWindows().complete(s, recomputeModalFractions);
  f->Label33.setCaption(s.Label33);
  RayonCC = BordureCC = RayonCov = LargeurCov = 0;
  if (recomputeModalFractions) FractionModale();
  AfficheImage();
  InitialiseCentreCentre();
  f->Option1(0).setValue(true);
}

// The menu is where the recent list lives while the program runs; each update rebuilds the list
// from the items' captions, visibility and checks.
ListeRecents RecentsDuMenu(frmZEL& f) {
  ListeRecents l;
  for (int k = 0; k < kNbRecents; ++k) {
    EntreeRecente& e = l[size_t(k)];
    e.caption = f.mnuF(k).Caption();
    e.visible = f.mnuF(k).Visible();
    e.checked = f.mnuF(k).Checked();
  }
  return l;
}

void AppliqueRecents(frmZEL& f, const ListeRecents& l) {
  for (int k = 0; k < kNbRecents; ++k) {
    const EntreeRecente& e = l[size_t(k)];
    f.mnuF(k).setCaption(e.caption);
    f.mnuF(k).setVisible(e.visible);
    f.mnuF(k).setChecked_(e.checked);
  }
}

namespace {

// Copy out, update with MajRecents, copy back; with no main window the list is left alone.
void majRecents(const QString& path, bool marqueNouveau) {
  frmZEL* f = mainWindow();
  if (!f) return;
  ListeRecents l = RecentsDuMenu(*f);
  MajRecents(l, path, marqueNouveau);
  AppliqueRecents(*f, l);
}

void demarqueRecents() {
  if (frmZEL* f = mainWindow())
    for (int k = 0; k < kNbRecents; ++k) f->mnuF(k).setChecked_(false);
}

// Only an existing image view is touched, so no view is created just to hide its shapes.
void cacheCadresObjet() {
  if (!isLoaded<frmVImage>()) return;
  frmVImage& v = form<frmVImage>();
  v.CadreObjet.setVisible(false);
  v.CadreObjetW.setVisible(false);
}

// Hides F only when it is loaded; a window that does not exist stays that way.
template <class F>
void cache() {
  if (isLoaded<F>()) form<F>().Hide();
}

// What every session open does last: the legends hidden, the main window and
// the image view shown, the overlay shapes hidden, the wait notice hidden.
void finOuverture() {
  cache<frmCodeCouleur1>();
  cache<frmCodeCouleur2>();
  cache<frmCodeCouleur3>();
  cache<frmCodeCouleur4>();
  frmZEL* f = mainWindow();
  if (f) {
    f->Show();
    f->Refresh();
  }
  form<frmFryStat>().Check1.setValue(0);
  EffaceStatistiquesFry();
  // The image view is shown only when an image is in memory, both sizes above 0.
  if (Xmax > 0 && Ymax > 0) {
    frmVImage& v = form<frmVImage>();
    v.DisqueMesure.setVisible(false);
    v.CadreFenetre.setVisible(false);
    v.CadreObjet.setVisible(false);
    v.CadreObjetW.setVisible(false);
    if (f) v.setCaption(f->LabelNomFichier.Caption());
    v.Show();
    v.Refresh();
  }
  cache<frmPatienter>();
}

// The hook empties the folder on reset, so example paths fall back to the default search.
QString dossierExemples;
ZEL_ON_RESET([] { dossierExemples.clear(); });

}  // namespace

// When no path comes back, nothing else changes: the label and the recent list stay as they were.
void CommandeEnregistrerSession() {
  auto path = EnregistreSessionCommande();
  if (!path) return;
  if (frmZEL* f = mainWindow()) f->lblFichierZEL.setCaption(*path);
  majRecents(*path, true);
}

void OuvertureZEL(int source, const QString& ligneCommande) {
  // Any source outside -1..11 is ignored before any menu item changes.
  if (source < -1 || source > kNbRecents) return;
  demarqueRecents();
  cacheCadresObjet();
  frmZEL* f = mainWindow();
  QString path;
  if (source == -1) {
    path = ligneCommande;
  } else if (source == 0) {
    // Entry 0 is checked before the dialog opens and stays checked if it is cancelled.
    if (f) f->mnuF(0).setChecked_(true);
  } else if (f) {
    // Source k names menu item k-1. A path that is not a file is reported and the caption becomes
    // "?"; the list's storage keeps visible entries, but a one-character value is not taken back
    // at the next start.
    Menu& m = f->mnuF(source - 1);
    m.setChecked_(true);
    path = m.Caption();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      MsgBox(path + QStringLiteral("?"), vbCritical);
      m.setCaption(QStringLiteral("?"));
      return;
    }
  } else {
    // Recent entries need the main window's menu; without it the command does nothing.
    return;
  }
  if (source == 0) {
    // The dialog comes from the installed session windows, the main window's CDg1 when it is
    // loaded.
    CommonDialog& cd = CurrentSessionWindows().dialog();
    cd.CancelError = false;
    cd.FileName = QString();
    cd.DialogTitle = Lang("Ouverture ZEL", "Open ZEL");
    cd.Filter = Lang("ZEL (*.zel)|*.zel|Tout fichier (*.*)|*.*", "ZEL (*.zel)|*.zel|Any file (*.*)|*.*");
    cd.FilterIndex = 1;
    cd.Flags = 2103296;
    cd.DefaultExt = QStringLiteral(".zel");
    if (!cd.ShowOpen()) return;
    path = cd.FileName;
  }
  // Held until the function returns, through the reading and finOuverture.
  const BusyCommand occupe;
  if (f) f->Refresh();
  // A failed reading has said why and left the current session as it was:
  // the path becomes neither the current file nor a recent entry.
  if (ChargeSession(path)) {
    if (f) f->lblFichierZEL.setCaption(path);
    // An opened recent entry is already listed and was checked above, so only -1 and 0 touch the
    // list; the new top is left unchecked.
    if (source <= 0) majRecents(path, false);
    AllumeFeu(FeuRouge, false);
    AllumeFeu(FeuOrange, false);
  }
  finOuverture();
}

void SetDossierExemples(const QString& dossier) { dossierExemples = dossier; }

// A folder set by SetDossierExemples is used without checking; otherwise the executable's folder
// when the file is there, then the user's data folder, and else the executable's path, so the
// error message names that.
QString CheminExemple(int n) {
  const QString nom = QStringLiteral("Ex%1.zel").arg(n);
  if (!dossierExemples.isEmpty()) return QDir(dossierExemples).filePath(nom);
  const QString pres = QDir(QCoreApplication::applicationDirPath()).filePath(nom);
  if (QFileInfo(pres).isFile()) return pres;
  const QString donnees = QStandardPaths::locate(QStandardPaths::AppDataLocation, nom);
  return donnees.isEmpty() ? pres : donnees;
}

void OuvertureExemple(int n) {
  if (n < 1 || n > 8) return;
  const QString path = CheminExemple(n);
  // A missing example is reported before any window is closed, so the
  // current work stays as it was.
  if (!QFileInfo(path).isFile()) {
    MsgBox(path + QStringLiteral("?"), vbCritical);
    return;
  }
  const BusyCommand occupe;
  cacheCadresObjet();
  // The reading closes the windows of the current work once the file is
  // known to be sound; a damaged example leaves them as they are, except the
  // centre-to-centre control window, which an example does not keep.
  unloadForm<frmFryStat>();
  if (ChargeSession(path))
    if (frmZEL* f = mainWindow()) f->lblFichierZEL.setCaption(path);
  // Examples never enter the recent list; every entry is left unchecked.
  demarqueRecents();
  finOuverture();
}

// Each recent item k opens source k+1 and then redraws the image, whether or not the reading
// succeeded.
void InstalleCommandesSession(frmZEL& f) {
  SetSessionWindows(&zelWindows);
  f.mnuEnregistrerZEL.Click = CommandeEnregistrerSession;
  f.Command8.Click = CommandeEnregistrerSession;
  f.mnuOuvrirZEL.Click = [] { OuvertureZEL(0); };
  f.Command3.Click = [] { OuvertureZEL(0); };
  for (int k = 0; k < kNbRecents; ++k)
    f.mnuF(k).Click = [k] {
      OuvertureZEL(k + 1);
      AfficheImage();
    };
  Menu* exemples[8] = {&f.mnuEx1, &f.mnuEx2, &f.mnuEx3, &f.mnuEx4, &f.mnuEx5, &f.mnuEx6, &f.mnuEx7, &f.mnuEx8};
  // Item n opens example n, 1 to 8, matching OuvertureExemple's range.
  for (int n = 1; n <= 8; ++n) exemples[n - 1]->Click = [n] { OuvertureExemple(n); };
}

void OuvreSessionDemarrage(frmZEL& f, const QString& commandLine) {
  (void)f;
  // The main window is not used here; OuvertureZEL finds it through mainWindow.
  OuvertureZEL(-1, commandLine);
}

}  // namespace zel
