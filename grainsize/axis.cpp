/*
 * Picks the size-axis maximum and graduation step; AjusteAxeCSD feeds it the size of the class
 * after the last one with a count in columns 1..5.
 */
#include "grainsize/axis.h"

#include <cmath>

#include "grainsize/tables.h"
#include "shared/numbers.h"

namespace zel {

QString AxeCSD::texteLmax() const { return FormatGeneral(lmax); }
QString AxeCSD::texteLpas() const { return FormatGeneral(lpas); }

AxeCSD AxePourTaille(double d) {
  if (!(d > 0)) d = 0;
  // Example: d = 47 gives e = 10, the first power reaching d/15; then g = 5, lmax = 50, and a step
  // of e/2 = 5.
  double e = 1e-7;
  while (d / 15 > e) e = e * 10;
  const double g = std::floor(d / e) + 1;
  AxeCSD a;
  a.lmax = g * e;
  double b;
  if (g <= 3) b = e / 10;
  else if (g == 4) b = e / 4;
  else if (g == 5) b = e / 2;
  else b = e;
  a.lpas = b;
  while (a.lmax / a.lpas > 10) a.lpas = a.lpas + b;
  return a;
}

AxeCSD AjusteAxeCSD() {
  int p = 0;
  for (int i = 1; i <= 127; ++i)
    for (int j = 1; j <= 5; ++j)
      if (TabCSD(i, j) > 0) p = i;
  return AxePourTaille(TabCSD(p + 1, 0));
}

}  // namespace zel
