/*
 * Fills the two link tables through which the imaging code reaches the main window: its image
 * name, cursor positions, screen colour and components, detail text, and the labels and commands
 * reset when an image opens. Each link looks up the main window through `principale()` at the
 * moment it is called, and does nothing or returns a default when the window is not loaded. It
 * also hooks the open, save, detail, zoom and crop commands. `ZoomVue` rebuilds the view at the
 * chosen zoom behind a waiting window, and `PlaceFenetresImage` positions the raw-image and view
 * windows.
 */
#include "app/wiring/imaging.h"

#include "imaging/frmPatienter.h"
#include "imaging/frmZEL.h"
#include "imaging/crop.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/main_window_links.h"
#include "imaging/image_view.h"
#include "objects/frmCodeCouleur.h"
#include "preprocessing/frmMessage.h"
#include "shared/state.h"
#include "spatial/centre_to_centre.h"
#include "spatial/frmFryStat.h"
#include "workfiles/images.h"

namespace zel {

namespace {

// The main window when it is loaded; the links never load it.

void liensFenetres() {
  LiensFenetrePrincipale& l = LiensPrincipaux();
  l.nomImage = [] {
    frmZEL* f = principale();
    // Returns an empty name when the main window is not loaded.
    return f ? f->LabelNomImage.Caption() : QString();
  };
  l.positionVue = [](const QString& x, const QString& y) {
    if (frmZEL* f = principale()) {
      f->lblXw.setCaption(x);
      f->lblYw.setCaption(y);
    }
  };
  l.positionImage = [](const QString& x, const QString& y) {
    if (frmZEL* f = principale()) {
      f->lblX.setCaption(x);
      f->lblY.setCaption(y);
    }
  };
  l.couleurEcran = [](int32_t c) {
    if (frmZEL* f = principale()) f->Shape2.setFillColor(c);
  };
  l.composantesEcran = [](int r, int v, int b) {
    if (frmZEL* f = principale()) {
      f->lblR.setCaption(QString::number(r));
      f->lblV.setCaption(QString::number(v));
      f->lblB.setCaption(QString::number(b));
    }
  };
  l.texteDetail = [] {
    frmZEL* f = principale();
    // Returns "10" when the main window is not loaded.
    return f ? f->txtDétail.Text() : QStringLiteral("10");
  };
  l.fixeTexteDetail = [](const QString& t) {
    if (frmZEL* f = principale()) {
      f->txtDétail.setText(t);
      // Repainted immediately, so the new value shows before the caller goes on.
      f->txtDétail.repaint();
    }
  };
  l.cacheMessage = [] { CacheMessage(); };
}

void liensCommandes() {
  LiensCommandesImage& l = LiensImage();
  l.decocheRecents = [] {
    if (frmZEL* f = principale())
      for (int k = 0; k <= 10; ++k) f->mnuF(k).setChecked_(false);
  };
  l.videLibelles = [] {
    frmZEL* f = principale();
    if (!f) return;
    f->lblFichierZEL.setCaption(QString());
    for (int k = 0; k <= 7; ++k) {
      f->LabelMode(k).setCaption(QString());
      f->LabelModeI(k).setCaption(QString());
      f->LabelObjets(k).setCaption(QString());
    }
    f->LabelColonnes.setCaption(QString());
    f->LabelLignes.setCaption(QString());
    // Shown and refreshed so the blanked labels appear at once.
    f->Show();
    f->Refresh();
  };
  l.nommeImage = [](const QString& chemin, const QString& nom) {
    frmZEL* f = principale();
    if (!f) return;
    f->LabelNomFichier.setCaption(chemin);
    f->lblFichierZEL.setCaption(QString());
    f->LabelNomImage.setCaption(nom);
    // Reads the global image size Ymax and Xmax at call time, so it must run after they are set.
    f->LabelLignes.setCaption(QString::number(Ymax));
    f->LabelColonnes.setCaption(QString::number(Xmax));
  };
  l.activeCommandesImage = [] {
    frmZEL* f = principale();
    if (!f) return;
    // The casts give the braced list a single element type, so it can be iterated.
    for (QWidget* w : {static_cast<QWidget*>(&f->Command5), static_cast<QWidget*>(&f->Command6),
                       static_cast<QWidget*>(&f->Command11), static_cast<QWidget*>(&f->Command12),
                       static_cast<QWidget*>(&f->cmdFondBlanc)})
      w->setEnabled(true);
    f->mnuPrétraitement.setEnabled(true);
  };
  l.desactiveResultats = [] {
    frmZEL* f = principale();
    if (!f) return;
    f->Command2.setEnabled(false);
    f->Command10.setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             &f->Check3, &f->Check4, &f->CmdB1, &f->cmdSynth, &f->CmdB2, &f->CmdB3, &f->ComboRfPhi, &f->CmdB6,
             &f->CmdB61, &f->CmdB8, &f->CmdB9, &f->CmdB91, &f->CmdB10, &f->cmdB100, &f->CmdB11, &f->CmdB17,
             &f->CmdB18, &f->CmdB19, &f->CmdB20})
      w->setEnabled(false);
    f->Frame1.setVisible(false);
    f->Frame2.setVisible(false);
    EffaceStatistiquesFry();
    f->CmdC2.setEnabled(false);
    f->CmdC3.setEnabled(false);
    f->CmdC5.setEnabled(false);
  };
  l.montrePrincipale = [] {
    if (frmZEL* f = principale()) f->Show();
  };
  l.initialiseCentreCentre = [] { InitialiseCentreCentre(); };
  // The colour-code windows are hidden only when already loaded, so this never loads them.
  l.finOuverture = [] {
    form<frmFryStat>().Check1.setValue(0);
    if (isLoaded<frmCodeCouleur1>()) form<frmCodeCouleur1>().Hide();
    if (isLoaded<frmCodeCouleur2>()) form<frmCodeCouleur2>().Hide();
    if (isLoaded<frmCodeCouleur3>()) form<frmCodeCouleur3>().Hide();
    if (isLoaded<frmCodeCouleur4>()) form<frmCodeCouleur4>().Hide();
    if (frmZEL* f = principale()) f->Refresh();
  };
  l.fichierPalette = [](const QString& chemin) {
    if (frmZEL* f = principale()) f->LabelNomFichier.setCaption(chemin);
  };
}

}  // namespace

void ZoomVue() {
  frmZEL* f = principale();
  if (!f) return;
  // The list index is read before the view is hidden.
  const int i = f->Combo1.ListIndex();
  form<frmVImage>().Hide();
  // With no image, meaning either dimension is 0, the zoom is chosen without the waiting window
  // and the view stays hidden.
  if (Xmax == 0 || Ymax == 0) {
    ChoixZoom(i);
    return;
  }
  // The waiting window is refreshed so it paints before the zoom work; afterwards the view is
  // shown again and only then is the waiting window hidden.
  frmPatienter& attente = form<frmPatienter>();
  attente.Show();
  attente.Refresh();
  ChoixZoom(i);
  form<frmVImage>().Show();
  attente.Hide();
}

void BrancheImages(frmZEL& f) {
  liensFenetres();
  liensCommandes();
  // The menu item and Command7 open an image through the same file dialog of the main window.
  f.mnuOuvrir.Click = [] { OuvrirImage(form<frmZEL>().CDg1); };
  f.Command7.Click = [] { OuvrirImage(form<frmZEL>().CDg1); };
  f.mnuEnregistrer.Click = [] { EnregistrerImage(form<frmZEL>().CDg1); };
  f.mnuEnregistrerPal.Click = [] { EnregistrerImagePalette(form<frmZEL>().CDg1); };
  // The title "web" opens the help-archive tool, which joins here.
  f.Command4.Click = [] { BoutonImage(form<frmZEL>().txtTitre.Text()); };
  f.Command5.Click = [] { BasculeDetail(); };
  // Picking from Combo1 and pressing Command6 both rebuild the view at the listed zoom.
  f.Combo1.Click = [] { ZoomVue(); };
  f.Command6.Click = [] { ZoomVue(); };
  f.CmdC6.Click = [] { RecadrageImage(); };
}

void PlaceFenetresImage() {
  frmImage& brute = form<frmImage>();
  // Both windows are moved to (-1, -1), and the raw-image window gets a black background.
  brute.Move(-1, -1);
  ApplyBackColor(&brute, RGB(0, 0, 0));
  form<frmVImage>().Move(-1, -1);
}

}  // namespace zel
