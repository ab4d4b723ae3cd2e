#pragma once
// Modal fractions of the phases and the mean-grain correction of the analysed
// area, written after every object count.
#include <QString>
#include <array>
#include <optional>

namespace zel {

struct OptionsFraction {
  bool grainMoyActif = false, grainMoyCoche = false;  // "grain moy": enabled, ticked
  bool bordureActif = false, bordureCoche = false;    // "+ bordures": enabled, ticked
  bool masque = false;                                // a mask phase is chosen
};

// Texts for the main window's labels; an empty optional leaves the label as it is.
struct AffichageFraction {
  std::array<std::optional<QString>, 8> LabelMode;    // by phase slot
  std::array<std::optional<QString>, 8> LabelObjets;  // by phase slot
  std::array<std::optional<QString>, 8> LabelModeI;   // by phase row
  // Measuring rectangle (Cadres row 0) shown or hidden; empty = unchanged.
  std::optional<bool> rectangleVisible;
  bool fait = false;  // false when nothing was done (no valid object table)
};

// Completes the mean row's box columns, sets FacteurSurface, SurfAnalyse and
// the measuring rectangle, and returns the label texts.
AffichageFraction FractionModale(const OptionsFraction& opt);

}  // namespace zel
