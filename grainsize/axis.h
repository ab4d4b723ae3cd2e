#pragma once
// The size axis proposed for the grain-size graphs: a maximum just above the
// last size class that holds anything, on a whole multiple of a power of ten,
// and a graduation step cutting it into at most ten intervals.
#include <QString>

namespace zel {

struct AxeCSD {
  double lmax = 0, lpas = 0;
  QString texteLmax() const;
  QString texteLpas() const;
};

// The axis for a class size d (user units); a size below 0 is taken as 0, so
// that the maximum is always above 0.
AxeCSD AxePourTaille(double d);
// The axis for the class table as the last computation left it.
AxeCSD AjusteAxeCSD();

}  // namespace zel
