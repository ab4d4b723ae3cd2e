#pragma once
// The grain-size computation: size classes, object and chord counts, the
// stereological conversion, smoothing, densities and maxima, with the cells
// and labels it writes as it goes. It works on the shared tables and on the
// settings read from the windows, and writes through a display interface so
// that it never touches a control itself.
#include <QString>
#include <array>
#include <functional>

namespace zel {

// Settings of the grain-size table window and of the main window that the
// computation reads, as their texts and states stand.
struct ReglagesCSD {
  QString mesure = QStringLiteral("d");     // ComboB3
  QString axes = QStringLiteral("Tensor");  // ComboB1
  bool quatreSurPi = true;                  // chk4surPI
  bool hcm = true;                          // chkHcm
  QString minimum = QStringLiteral("0");    // txtMin
  QString pas = QStringLiteral("4");        // text of ComboPasCSD
  bool geometrique = false;                 // Check1 "alt size sampling"
  int mode = 2;                             // selected Option1: 0 Nl, 1 Na, 2 Nv, other = raw counts
  std::array<QString, 3> poids{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")};  // txtFiltre
  bool lisseObjets = true;                  // CheckD21
  bool lisseIntercepts = true;              // CheckD2
  QString direction;                        // text of ComboD2
  QString classMax = QStringLiteral("25");  // txtClassMax
  QString classMaxI = QStringLiteral("25"); // txtClassMaxI
  QString uniteTable = QStringLiteral("cm");      // unité of the table window
  QString unitePrincipale = QStringLiteral("cm"); // unité of the main window
  std::function<bool(int slot)> phaseCochee;      // main window's chkPhase(slot) ticked
  std::array<QString, 8> nomsPhases;              // txtPhase(slot)
  bool bordures = false;                          // Check4 "+ bordures"
};

// Labels and boxes of the table window that the computation writes.
enum class ChampCSD {
  Taille,         // lblTaille
  Minimum,        // txtMin
  MinCm,          // lblMinCm
  PasCm,          // lblPasCm
  Ntot,           // lblNtot
  Hinertie,       // lblHinertie
  HinertieCm,     // lblHinertiecm
  SurfaceCm,      // lblSurfaceCm
  ClassMin,       // txtClassMin
  ClassMax,       // txtClassMax
  APhases,        // lblAPhases
  Mode,           // lblMode
  ModeA,          // lblModeA
  Direction,      // text of ComboD2
  Hintercepts,    // lblHintercepts
  HinterceptsCm,  // lblHinterceptscm
  Hinter4pi,      // lblHinter4pi
  ClassMinI,      // txtClassMinI
  ClassMaxI,      // txtClassMaxI
};

class AffichageCSD {
 public:
  virtual ~AffichageCSD() = default;
  virtual void texte(ChampCSD champ, const QString& t) = 0;
  // Cell of the grid tabCSD (rows 0..128, columns 0..15).
  virtual void cellule(int ligne, int colonne, const QString& t) = 0;
  virtual void cadreObjets(bool visible) = 0;     // Frame1 "Inertie"
  virtual void cadreIntercepts(bool visible) = 0; // Frame2 "Intercepts"
  virtual void vueCSD() = 0;                      // ComboD1 on its first item
  virtual void cacheFenetres() = 0;               // table and graph windows hidden
  virtual void montreTable() = 0;                 // table window shown
};

// Headers of grid columns 5 to 8 for a conversion mode (Option1 index).
std::array<QString, 4> EntetesDensites(int mode);
// The grid texts of a count, a density and the logarithm of a density.
QString TexteLogarithme(double densite);

// Settings checked before anything changes. False, after a message, when a
// text the computation needs is not a usable number, the smoothing weights
// sum below 0, or the direction is neither "mean" nor an angle 0..179.
bool ReglagesCSDValides(const ReglagesCSD& r);

// The whole computation. False when it stopped (a message said why);
// what it had written before the stop stays.
bool ComptageCSD(const ReglagesCSD& r, AffichageCSD& a);

}  // namespace zel
