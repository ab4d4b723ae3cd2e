#pragma once
// The grain-size distribution as a tab-separated text for a spreadsheet:
// nine header lines (image, title, size measure, areas, class width, mean
// sizes, column names) and one row per size class.
#include <QString>

namespace zel {

// What the report reads from the windows at the moment of the copy.
struct EnteteRapportCSD {
  QString nomFichier;  // main window LabelNomFichier
  QString titre;       // main window txtTitre
  QString unite;       // main window unité
  bool bordures = false;  // main window Check4
  QString taille;      // lblTaille
  QString pasCm;       // lblPasCm
  QString ntot;        // lblNtot
  int mode = 2;        // selected Option1 (0 Nl, 1 Na, 2 Nv, other raw counts)
  bool quatreSurPi = true;  // chk4surPI
};

// The text, lines ended by CR LF, from the class table and the shared state.
QString TexteRapportCSD(const EnteteRapportCSD& e);

}  // namespace zel
