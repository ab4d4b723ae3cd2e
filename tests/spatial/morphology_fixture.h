#pragma once
// Object rows for the morphology and segmentation tests: only the columns
// these analyses read (diameter, angle, shape ratios, deviations, phase row),
// and phase rows that name slots A, B, ... in order.
#include <cmath>
#include <functional>
#include <vector>

#include "common/test_env.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel::test {

struct Ligne {
  double d = 10;       // equivalent-disc diameter (column 4)
  double angle = 90;   // long-axis angle, degrees (columns 5 and 14)
  double r = 1.5;      // shape ratio a/b (column 6)
  double rBoite = 1.5; // box ratio a'/b' (column 22)
  double dEllipse = 0; // ellipse deviation % (column 9)
  double dBoite = 0;   // box deviation % (column 24)
  int rang = 0;        // phase row (column 23)
};

inline void metsLignes(const std::vector<Ligne>& lignes) {
  AssureCapaciteObjets(int32_t(lignes.size()) + 2);
  niobj = int32_t(lignes.size());
  for (size_t k = 0; k < lignes.size(); ++k) {
    const int i = int(k) + 1;
    const Ligne& l = lignes[k];
    TabObjets(i, 0) = i;
    TabObjets(i, 4) = l.d;
    TabObjets(i, 5) = l.angle;
    TabObjets(i, 6) = l.r;
    TabObjets(i, 9) = l.dEllipse;
    TabObjets(i, 14) = l.angle * kPi / 180;
    TabObjets(i, 22) = l.rBoite;
    TabObjets(i, 23) = l.rang;
    TabObjets(i, 24) = l.dBoite;
  }
}

// Rows 0..n-1 hold slots 0..n-1.
inline void rangsPhases(int n) {
  for (int k = 0; k < n; ++k) TabPhases(k, 1) = k;
  NbmaxPhases = NomaxPhase = n - 1;
}

inline const std::function<bool(int)> kToutes = [](int) { return true; };

}  // namespace zel::test
