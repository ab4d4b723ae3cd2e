#pragma once
// Small analyses for the grain-size tests and a display that records what
// the computation writes.
#include <map>

#include "common/test_env.h"
#include "grainsize/counting.h"
#include "grainsize/tables.h"
#include "shared/state.h"

namespace zel::test {

class AffichageEnregistre : public AffichageCSD {
 public:
  std::map<ChampCSD, QString> textes;
  QString cellules[129][16];
  int cadreObjetsVu = -1, cadreInterceptsVu = -1, vues = 0, caches = 0, montres = 0;

  void texte(ChampCSD c, const QString& t) override { textes[c] = t; }
  void cellule(int l, int c, const QString& t) override { cellules[l][c] = t; }
  void cadreObjets(bool v) override { cadreObjetsVu = v; }
  void cadreIntercepts(bool v) override { cadreInterceptsVu = v; }
  void vueCSD() override { ++vues; }
  void cacheFenetres() override { ++caches; }
  void montreTable() override { ++montres; }
  QString operator[](ChampCSD c) const {
    auto it = textes.find(c);
    return it == textes.end() ? QStringLiteral("<none>") : it->second;
  }
};

// Objects of phase row 0 (slot A) with these equivalent diameters (pixels).
inline void ObjetsDiametres(const std::vector<double>& d) {
  niobj = int(d.size());
  AssureCapaciteObjets(niobj);
  for (int i = 1; i <= niobj; ++i) {
    for (int c = 0; c <= 25; ++c) TabObjets(i, c) = 0;
    TabObjets(i, 4) = d[size_t(i - 1)];
    TabObjets(i, 23) = 0;
  }
  TabPhases(0, 1) = 0;
  TabPhases(0, 3) = 2500;
  TabPhases(0, 4) = niobj;
  TabPhases(0, 5) = 500;
  NbmaxPhases = NomaxPhase = 0;
  ObjetsOK = true;
}

// FX-8: diameters 1..8 pixels in a 100 x 100 image, 0.01 mm a pixel.
inline void Fx8() {
  ObjetsDiametres({1, 2, 3, 4, 5, 6, 7, 8});
  Xmax = Ymax = 100;  // what the modal fractions take as the analysed area
  SurfAnalyse(0) = 10000;
  Echelle = 0.01;
  SurfPixel = Echelle * Echelle;
}

// Settings of the FX-8 runs: minimum 0, step 2, regular classes, raw counts,
// no smoothing, main unit mm, table unit cm, phase A ticked.
inline ReglagesCSD ReglagesFx8() {
  ReglagesCSD r;
  r.minimum = QStringLiteral("0");
  r.pas = QStringLiteral("2");
  r.mode = 3;
  r.lisseObjets = false;
  r.lisseIntercepts = false;
  r.unitePrincipale = QStringLiteral("mm");
  r.uniteTable = QStringLiteral("cm");
  r.phaseCochee = [](int slot) { return slot == 0; };
  return r;
}

// Chord counts of phase row 0 for every angle a multiple of `pas`: class c at
// angle a holds base(c) + a (so that angles differ).
inline void Cordes(int pas, int classes, int base) {
  PasAngle = pas;
  CSDLmax = classes;
  TabPhases(0, 1) = 0;
  NbmaxPhases = std::max(NbmaxPhases, 0);
  NomaxPhase = std::max(NomaxPhase, 0);
  NpixPhase(0) = 4000;
  SurfAnalyse(1) = 10000;
  for (int a = 0; a <= 179; a += pas)
    for (int c = 0; c < classes; ++c) HistoInter(0, a, c) = base * (c + 1) + a;
}

}  // namespace zel::test
