#pragma once
// The table of the last intercept count, tab-separated for a spreadsheet.
#include <QString>

namespace zel {

// The texts of the windows that the table's header repeats.
struct EnteteComptes {
  QString titre, image, angleXo, angleYo, colonnes, unite;
  bool masque = false;  // the mask phase (the last one) is left out
};

// The whole table, lines ended by CR LF, in the current language.
QString TableComptesIntercepts(const EnteteComptes& e);

// "Copier comptes": the table on the clipboard, then the confirmation.
void CopieComptesIntercepts();

}  // namespace zel
