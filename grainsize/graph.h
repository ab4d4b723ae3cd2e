#pragma once
// The two views of the grain-size graph, drawn from the class table: the
// semi-log "CSD" view (ln of the densities against size, with the count
// histogram, the envelopes of the chords, the single-object level and the
// least-squares lines) on the window, the print page or the printer, and the
// "Data" view (class counts, cumulative curve, quartiles) on the window.
#include <QString>

namespace zel {

class Surface;

// Least-squares line ln(density) = pente·L + no over the classes whose size
// lies in [lmin, lmax] and whose density (column of TabCSD) is above 0.
struct DroiteCSD {
  double pente = 0, no = 0;
  int n = 0;
};
DroiteCSD RegressionCSD(int colonne, double lmin, double lmax);
// Texts of the fit: ln n and slope "0.00" (log form), or the density at L = 0
// and the slope "Scientific"; the chords' density is capped above ln n = 100.
QString TexteNoCSD(const DroiteCSD& d, bool logForme, bool intercepts);
QString TextePenteCSD(const DroiteCSD& d, bool logForme);

// Settings of the "CSD" view, read from the windows after the seven limit
// boxes were made numbers.
struct ReglagesGrapheCSD {
  double lmax = 1, lpas = 1, pasPx = 4;
  double classMin = 1, classMax = 25, classMinI = 1, classMaxI = 25;
  bool histo = false, histoLog = true, enveloppes = true, courbeI = true, courbeO = true, minO = true;
  bool noLog = true;
  int lw = 1;                 // main window cmbLigne
  QString unite;              // main window unité
  QString fichier;            // main window lblFichierZEL
  QString cadre1, cadre2;     // frame captions
  bool cadre2Visible = true;
  QString axes, mesure;       // ComboB1, ComboB3
  bool mesureD = true;        // ComboB3 on its first item
  QString direction;          // ComboD2
  QString labelD13, labelD14, labelD20, labelD21;
  QString noI, penteI;        // lblNoI and lblPenteI as they stand
};

// What the view leaves for the table window's labels.
struct ResultatGrapheCSD {
  QString no, pente;    // objects
  bool intercepts = false;
  QString noI, penteI;  // chords, when fitted
};

// Draws the "CSD" view; code 0 window (scale set to 500 x 300), 1..6 a third
// of a page, + 10 on the printer. The caller has cleared and shown a window.
ResultatGrapheCSD DessineGraphiqueCSD(Surface& s, int code, const ReglagesGrapheCSD& r);

// Settings and result of the "Data" view.
struct ReglagesHistoCSD {
  double lmax = 1, lpas = 1, pasPx = 4;
  bool log = true;
  QString unite;
};
// Draws the view on a cleared surface already at the 500 x 300 scale and
// returns the statistics line (quartiles and mean).
QString DessineHistogrammeCSD(Surface& s, const ReglagesHistoCSD& r);
// The statistics line alone: "Quartiles", each quartile found, the mean.
QString StatistiquesCSD();

}  // namespace zel
