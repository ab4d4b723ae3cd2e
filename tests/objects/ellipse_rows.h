#pragma once
// Object rows for the tests: each object is an ellipse of axes a, b whose
// long axis points at alpha degrees (the convention of column 5), with
// moments, box and ratios consistent with that shape.
#include <cmath>
#include <vector>

#include "shared/numbers.h"
#include "shared/state.h"

namespace zel::test {

struct Objet {
  double a, b, alphaDeg;
  int row = 0;  // phase row
  double xc = 50, yc = 50;
};

// Moments whose principal direction is alpha − 90°, a box a bit larger than
// the ellipse.
inline void metsObjet(int i, const Objet& o) {
  const double s = kPi * o.a * o.b, phi = (o.alphaDeg - 90) * kPi / 180;
  const double l1 = o.a * o.a / 4, l2 = o.b * o.b / 4;
  TabObjets(i, 0) = i;
  TabObjets(i, 1) = o.xc;
  TabObjets(i, 2) = o.yc;
  TabObjets(i, 3) = s;
  TabObjets(i, 4) = 2 * std::sqrt(s / kPi);
  TabObjets(i, 5) = o.alphaDeg;
  TabObjets(i, 6) = o.a / o.b;
  TabObjets(i, 7) = o.a;
  TabObjets(i, 8) = o.b;
  TabObjets(i, 14) = o.alphaDeg * kPi / 180;
  TabObjets(i, 15) = l1 * std::cos(phi) * std::cos(phi) + l2 * std::sin(phi) * std::sin(phi);
  TabObjets(i, 16) = (l1 - l2) * std::cos(phi) * std::sin(phi);
  TabObjets(i, 17) = l1 * std::sin(phi) * std::sin(phi) + l2 * std::cos(phi) * std::cos(phi);
  TabObjets(i, 18) = o.a + 0.5;
  TabObjets(i, 19) = -(o.a + 0.25);
  TabObjets(i, 20) = o.b + 0.5;
  TabObjets(i, 21) = -(o.b + 0.5);
  TabObjets(i, 22) = (2 * o.a + 0.75) / (2 * o.b + 1);
  TabObjets(i, 23) = o.row;
}

// Rows 1.. hold the objects in order.
inline void metsObjets(const std::vector<Objet>& objs) {
  AssureCapaciteObjets(int32_t(objs.size()) + 2);
  niobj = int32_t(objs.size());
  for (size_t k = 0; k < objs.size(); ++k) metsObjet(int(k) + 1, objs[k]);
}

}  // namespace zel::test
