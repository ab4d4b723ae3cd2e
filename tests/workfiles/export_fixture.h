#pragma once
// The main window started with two defined and ticked phases (A and B) on a
// 600 × 400 image, and the companion export window, for the export tests.
#include <QStringList>

#include "app/app_fixture.h"
#include "fabric/fixtures.h"
#include "workfiles/frmExportTriaxelid.h"
#include "workfiles/frmTableauTriax.h"

namespace zel::test {

class ExportTest : public MainWindowTest {
 protected:
  frmZEL& ouvre(int langueId = 1036, const QLocale& locale = QLocale::c()) {
    frmZEL& z = demarre(langueId, locale);
    Xmax = 600;
    Ymax = 400;
    Echelle = 1;
    phases(2);
    return z;
  }
  // Slots 0..n-1 defined (boxes enabled and ticked), phase row k = slot k.
  static void phases(int n) {
    frmZEL& z = form<frmZEL>();
    for (int k = 0; k < n; ++k) {
      TabPhases(k, 1) = k;
      z.chkPhase(k).setEnabled(true);
      z.chkPhase(k).setValueSilently(1);
    }
    NbmaxPhases = NomaxPhase = n - 1;
  }
  static frmExportTriaxelid& exportation() { return form<frmExportTriaxelid>(); }
  static FlexGrid& grille() { return form<frmTableauTriax>().grdTableau; }
  // The texts of a table row, columns 0..9.
  static QStringList ligne(int r) {
    QStringList l;
    for (int c = 0; c <= 9; ++c) l << grille().TextMatrix(r, c);
    return l;
  }
};

}  // namespace zel::test
