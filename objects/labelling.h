#pragma once
// The object count ("Calcul"): phase map of the working image, 4-connected
// labelling of the objects of every checked phase, their measures in the
// object table, the grain boundaries, the phase totals and the two mean rows.
#include <functional>

#include "objects/modal.h"

namespace zel {

struct OptionsComptage {
  bool masque = false;            // a mask phase is chosen (its row is NomaxPhase)
  bool grisOrientation = false;   // grey ramp instead of the colour wheel for the object colours
  // Clears the phase labels, ticks every defined phase and compacts the phase
  // table (the main window's part of the preparation); may be empty.
  std::function<void()> preparePhases;
  // Settings of the modal fractions computed at the end, and where their
  // texts go (may be empty).
  OptionsFraction fraction;
  std::function<void(const AffichageFraction&)> afficheFraction;
};

// Works in pixels only; reads the phase table as compacted by preparePhases.
// Leaves niobj = the number of objects (0 when none was found).
void ComptageObjets(const OptionsComptage& opt);

// Windows to hide at the start of every count (the object table).
void SurDebutComptage(void (*hide)());

// Axes of a second-moment tensor (xx, xy, yy) that is not isotropic: angle in
// degrees in (0, 180], semi-axes a >= b (b floored for one-pixel-wide shapes).
struct AxesEllipse {
  double theta;   // radians, direction of the long axis
  double alpha;   // degrees
  double a, b;
};
AxesEllipse AxesTenseur(double xx, double xy, double yy);

// Eigen-decomposition of the symmetric tensor (xx, xy; xy, yy) as the
// measures write it: theta = atan(2xy / (xx - yy)) / 2 (1e-8 for a zero
// difference), l1 >= l2 the values along theta and theta + 90°, theta turned
// by a right angle when they had to be swapped.
struct DiagonaleTenseur {
  double theta;  // radians
  double l1, l2;
};
DiagonaleTenseur DiagonaliseTenseur(double xx, double xy, double yy);

// CRoundN(x, 1) (the perimeter column), without CRoundN's decimal text
// wherever ten times x is clearly off a half.
double ArrondiDixieme(double x);

}  // namespace zel
