#pragma once
// Objects for the centre-to-centre tests: rows of the object table with a
// centroid, an area and its equivalent diameter, in phase row 0 (slot A).
#include <cmath>
#include <vector>

#include "shared/numbers.h"
#include "shared/state.h"

namespace zel::test {

struct ObjetCentre {
  double x, y;
  double aire = 25;
  int ligne = 0;  // phase row
};

inline void metsObjetsCentres(const std::vector<ObjetCentre>& objets) {
  AssureCapaciteObjets(int32_t(objets.size()) + 2);
  niobj = int32_t(objets.size());
  double sommeD = 0;
  for (size_t k = 0; k < objets.size(); ++k) {
    const int i = int(k) + 1;
    const ObjetCentre& o = objets[k];
    TabObjets(i, 0) = i;
    TabObjets(i, 1) = o.x;
    TabObjets(i, 2) = o.y;
    TabObjets(i, 3) = o.aire;
    TabObjets(i, 4) = 2 * std::sqrt(o.aire / kPi);
    TabObjets(i, 5) = 0;
    // A disc: second moments s²/(4π), box ±radius.
    const double r = TabObjets(i, 4) / 2;
    TabObjets(i, 15) = TabObjets(i, 17) = r * r / 4;
    TabObjets(i, 16) = 0;
    TabObjets(i, 7) = TabObjets(i, 8) = r;
    TabObjets(i, 6) = 1;
    for (int c : {18, 20}) TabObjets(i, c) = r + 0.5;
    for (int c : {19, 21}) TabObjets(i, c) = -(r + 0.5);
    TabObjets(i, 23) = o.ligne;
    sommeD += TabObjets(i, 4);
  }
  TabObjets(niobj + 1, 4) = objets.empty() ? 0 : sommeD / double(objets.size());
  TabPhases(0, 1) = 0;
  NbmaxPhases = NomaxPhase = 0;
}

// The four centres of FX-SQ: a square of side 10 in a 50 × 50 image.
inline std::vector<ObjetCentre> carreFxSq() { return {{20, 20}, {30, 20}, {20, 30}, {30, 30}}; }

}  // namespace zel::test
