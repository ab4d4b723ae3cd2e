#include "app/wiring/centre_to_centre.h"

#include "imaging/frmZEL.h"
#include "app/tabs.h"
#include "imaging/frmVImage.h"
#include "spatial/centre_to_centre.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"

namespace zel {

namespace {

// Shows the control window with the analysis window and measuring disk on
// the image view, or hides all three.
void basculeCentreCentre(frmZEL& z) {
  frmFryStat& f = form<frmFryStat>();
  frmVImage& v = form<frmVImage>();
  if (f.Visible()) {
    f.Hide();
    v.CadreObjetW.setVisible(false);
    v.DisqueMesure.setVisible(false);
    f.Check1.setValue(1);
    return;
  }
  MiseAJourRayonCC();
  v.CadreObjetW.setVisible(true);
  v.DisqueMesure.setVisible(true);
  f.Check1.setValue(1);
  v.CadreObjet.setVisible(false);
  z.Option2(0).setValue(true);
  f.Show();
}

// Runs the handler already installed, then `ensuite`.
void ajouteApres(Handler& h, Handler ensuite) {
  h = [avant = h, ensuite = std::move(ensuite)] {
    if (avant) avant();
    ensuite();
  };
}

}  // namespace

void BrancheCentreCentre(frmZEL& z) {
  z.CmdB19.Click = [&z] { basculeCentreCentre(z); };
  // Leaving for a tab other than "Inertie" puts the control window away.
  LiensOngletsPrincipaux().cacheCentreCentre = [] {
    if (isLoaded<frmFryStat>()) form<frmFryStat>().Hide();
  };
  // The window-size items size the picture window too, loading it hidden.
  ajouteApres(z.mnuWindowP.Click, [] { TailleFenetreFry(5600); });
  ajouteApres(z.mnuWindowM.Click, [] { TailleFenetreFry(8000); });
  ajouteApres(z.mnuWindowG.Click, [] { TailleFenetreFry(12000); });
  // The unit list's choice shows in the control window's unit label.
  ajouteApres(z.unité.Click, [&z] { form<frmFryStat>().lblUnité(0).setCaption(z.unité.Text()); });
}

void ListesCentreCentreDemarrage() {
  frmFryStat& f = form<frmFryStat>();
  f.ComboB1.setListIndex(0);
  f.Combo3.setListIndex(0);
  f.cmbEchelleFry.setListIndex(0);
}

}  // namespace zel
