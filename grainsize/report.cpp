/*
 * Builds the spreadsheet text of the grain-size distribution from the class table, the shared mean
 * sizes and areas, and the header values the caller read from the windows. The column titles
 * follow the selected density mode.
 */
#include "grainsize/report.h"

#include <cmath>

#include "grainsize/tables.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace rapport_csd {

// Logarithm field: the plain logarithm of a value above 0, else "0".
QString ln(double v) { return v > 0 ? FormatGeneral(std::log(v)) : QStringLiteral("0"); }

// Titles of the four density columns: object density, intercept density, then their logarithms.
struct Colonnes {
  const char *d1, *d2, *d3, *d4;
};

Colonnes colonnes(int mode, bool quatreSurPi) {
  switch (mode) {
    case 0: return {"Nl(Na*H)", "Nl(NL/1)", "Ln Nl(Na*H)", "Ln Nl(NL/1)"};
    case 1: return {"Na(Na/1)", "Na(Nl/H)", "Ln Na(Na/1)", "Ln Na(Nl/H)"};
    case 2:
      if (quatreSurPi) return {"Nv(Na/H23)", "Nv(Nl/H13)", "Ln Nv(Na/H23)", "Ln Nv(Nl/H13)"};
      return {"Nv(Na/H)", "Nv(Nl/H\u00B2)", "Ln Nv(Na/H)", "Ln Nv(Nl/H\u00B2)"};
    default: return {"Na", "Nl", "Ln Na", "Ln Nl"};
  }
}

}  // namespace rapport_csd

QString TexteRapportCSD(const EnteteRapportCSD& e) {
  using namespace rapport_csd;
  const QString t = QStringLiteral("\t"), fin = QStringLiteral("\r\n");
  auto n = [](double v) { return FormatGeneral(v); };
  // With Check4 set, the object area adds TabPhases(8, 5) to TabPhases(8, 3); this same A is
  // written and also turned into a percentage.
  const double A = e.bordures ? double(TabPhases(8, 3)) + TabPhases(8, 5) : double(TabPhases(8, 3));
  // Share of the analysed area: for example, A = 2500 over 10000 gives 25. A zero analysis area
  // writes "-" instead of dividing.
  const QString part = SurfAnalyse(0) != 0 ? n(CRoundN(100 * A / SurfAnalyse(0), 4)) : QStringLiteral("-");
  const Colonnes c = colonnes(e.mode, e.quatreSurPi);

  QString s;
  s += e.nomFichier + fin;
  s += e.titre + fin;
  s += e.taille + fin;
  s += QStringLiteral("A") + t + Format(A, QStringLiteral("0")) + t + n(SurfAnalyse(0)) + t + n(SurfaceCm) + fin;
  s += QStringLiteral("A%") + t + part + fin;
  s += QStringLiteral("Pas L") + t + e.pasCm + t + QStringLiteral("N") + t + e.ntot + fin;
  s += QStringLiteral("H pxl\tH inertie") + t + n(Hinertie) + t + QStringLiteral("H intrcpt") + t + n(Hintercepts) + fin;
  s += QStringLiteral("H ") + e.unite + t + QStringLiteral("H inertie") + t + n(Hinertie * Echelle) + t +
       QStringLiteral("H intrcpt") + t + n(Hintercepts * Echelle) + fin;
  s += QStringLiteral("L ") + e.unite + t + QStringLiteral("n") + t + QString::fromUtf8(c.d1) + t +
       QStringLiteral("intercepts") + t + QString::fromUtf8(c.d2) + t + QString::fromUtf8(c.d3) + t +
       QString::fromUtf8(c.d4) + t + QStringLiteral("max") + t + QStringLiteral("min") + fin;
  // Row 129, which stays 0, is left out, and the cumulative count in column 2 is never written.
  for (int i = 1; i <= 128; ++i) {
    s += n(TabCSD(i, 0)) + t + n(TabCSD(i, 1)) + t + n(TabCSD(i, 3)) + t + n(TabCSD(i, 4)) + t + n(TabCSD(i, 5)) + t;
    // The logarithm fields follow the header order: d3 and d4, then max and min from columns 6 and
    // 7. Each row ends with a tab before CR LF.
    s += ln(TabCSD(i, 3)) + t + ln(TabCSD(i, 5)) + t + ln(TabCSD(i, 6)) + t + ln(TabCSD(i, 7)) + t + fin;
  }
  return s;
}

}  // namespace zel
