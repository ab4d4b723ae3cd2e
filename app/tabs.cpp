#include "app/tabs.h"

#include <QStringList>
#include <optional>
#include <vector>

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "intercepts/counting_frame.h"
#include "objects/commands.h"
#include "shared/state.h"

namespace zel {

namespace {

enum Onglet { OngletImage = 0, OngletPhases = 1, OngletInertie = 2, OngletIntercepts = 3 };

// What a recomputation read, as it stood once it had run.
struct Entrees {
  std::vector<double> nombres;
  QStringList textes;
  bool operator==(const Entrees&) const = default;
};

struct Memoire {
  std::optional<Entrees> fractions, cadres;
};
Memoire memoire;
ZEL_ON_RESET([] {
  memoire = Memoire{};
  LiensOngletsPrincipaux() = LiensOnglets{};
});

void vue(Entrees& e) {
  e.nombres.insert(e.nombres.end(), {double(Xmax), double(Ymax), double(VIxo), double(VIyo), Zoom});
}

// The modal fractions read the object table's mean row, the phase table,
// the pixel counts, the correction boxes and the mask list; the measuring
// rectangle is placed on the view.
Entrees entreesFractions(frmZEL& f) {
  Entrees e;
  vue(e);
  e.nombres.insert(e.nombres.end(), {double(ObjetsOK), double(niobj), double(NbmaxPhases), double(NomaxPhase),
                                     double(f.Check3.Enabled()), double(f.Check3.Value()), double(f.Check4.Enabled()),
                                     double(f.Check4.Value()), double(f.Combo4.ListIndex()), NpixCadre,
                                     double(form<frmVImage>().RectangleMesure.Visible())});
  if (niobj > 0 && TabObjets.hi1() >= niobj + 1)
    for (int c : {18, 20, 22, 24, 25}) e.nombres.push_back(TabObjets(niobj + 1, c));
  for (int i = 0; i <= 8; ++i) {
    e.nombres.push_back(NpixPhase(i));
    for (int c = 1; c <= 5; ++c) e.nombres.push_back(TabPhases(i, c));
  }
  return e;
}

// The counting frames read the margins and the filter, and are shown on the view.
Entrees entreesCadres(frmZEL& f) {
  Entrees e;
  vue(e);
  frmVImage& v = form<frmVImage>();
  e.nombres.insert(e.nombres.end(), {double(v.CadreObjet.Visible()), double(v.CadreObjetW.Visible())});
  for (int k = 1; k <= 2; ++k)
    for (int j = 0; j <= 3; ++j) e.nombres.push_back(Cadres(k, j));
  e.textes = {f.txtLeftImg.Text(), f.txtTopImg.Text(), f.txtRightImg.Text(), f.txtBottomImg.Text(), f.ComboC1.Text()};
  return e;
}

// Runs `calcul` unless what it reads is as it left it last time.
template <class Lire, class Calcul>
void siChange(std::optional<Entrees>& derniere, Lire lire, Calcul calcul) {
  if (derniere && *derniere == lire()) return;
  calcul();
  derniere = lire();
}

}  // namespace

LiensOnglets& LiensOngletsPrincipaux() {
  static LiensOnglets l;
  return l;
}

void SuitOnglet(frmZEL& f) {
  LiensOnglets& l = LiensOngletsPrincipaux();
  const int onglet = f.SSTab1.Tab();
  if (Xmax > 0 && Ymax > 0) {
    frmVImage& v = form<frmVImage>();
    if (onglet == OngletIntercepts) {
      siChange(memoire.cadres, [&f] { return entreesCadres(f); }, [] { CadreComptage(); });
      v.DisqueMesure.hide();
      f.Option2(0).setValue(true);
    } else {
      // The frames are hidden here: they are shown again on coming back.
      memoire.cadres.reset();
      if (onglet != OngletInertie && l.cacheCentreCentre) l.cacheCentreCentre();
      v.CadreObjet.hide();
      v.CadreObjetW.hide();
      v.DisqueMesure.hide();
    }
    if (onglet == OngletPhases) {
      siChange(memoire.fractions, [&f] { return entreesFractions(f); }, [] { FractionModale(); });
    } else {
      memoire.fractions.reset();
      v.RectangleMesure.hide();
    }
    // The pointer and the paint swatch by the tab and the tool.
    if (onglet == OngletIntercepts) {
      v.Picture2.setCursor(v.imgCroix);
    } else {
      const bool peindre = f.Option2(0).Value(), effacer = f.Option2(2).Value();
      v.Picture2.setCursor(peindre ? v.imgSélection : effacer ? v.imgEffacerObj : v.imgCrayon);
      f.Shape8.setVisible(peindre || effacer);
    }
    v.CadreFenetre.hide();
  }
  if (l.aideSuitOnglet) l.aideSuitOnglet();
}

void BrancheOnglets(frmZEL& f) {
  f.SSTab1.MouseMove = [&f](int, int, double, double) { SuitOnglet(f); };
}

}  // namespace zel
