#pragma once
// Segmentation of the objects into classes (module Morphologie): statistics
// of the counted objects, classes by diameter, shape ratio or angle between
// thresholds, the class colours painted on the display copy, and the classes
// turned into phases. Plain data: the dialog frmSegmentation reads its
// controls and calls these.
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "preprocessing/phases.h"
#include "shared/types.h"

namespace zel {

class Progress;

enum CritereSegmentation : int { kCritereDiametre = 0, kCritereRapport = 1, kCritereAngle = 2 };

// Diameter (pixels) and shape ratio: minimum, mean, standard deviation and
// maximum; mean direction of the long axes and their angular spread, degrees.
struct StatistiquesSegmentation {
  int32_t n = 0;
  double dMin = 0, dMoy = 0, dSigma = 0, dMax = 0;
  double rMin = 0, rMoy = 0, rSigma = 0, rMax = 0;
  double angle = 0, dispersion = 0;
};
// Over the objects 1..niobj whose phase box qualifies (`phaseCompte`: enabled
// and ticked); an object whose phase row names no slot never counts.
StatistiquesSegmentation CalculStatistiquesSegmentation(const std::function<bool(int slot)>& phaseCompte);

// n classes (1..8) bounded by the thresholds t0..tn: class i holds
// t(i−1) <= v < t(i); for the angle the last class also takes the angles
// below t0 or not below tn.
struct ClassesSegmentation {
  int n = 0;
  int critere = kCritereDiametre;
  std::array<double, 9> seuils{};
  std::array<Pixel24, 8> couleurs{};
};
// Value of object k for the criterion: diameter, shape ratio or angle (degrees).
double ValeurCritere(int critere, int32_t k);
// Class 1..n of a value, 0 when it falls in none.
int ClasseSegmentation(const ClassesSegmentation& c, double v);

struct ClassementObjets {
  std::array<double, 8> comptes{};  // objects of class 1..8
  std::vector<Pixel24> couleurs;    // colour of object k at k − 1; white when not classed
};
ClassementObjets ClasseObjets(const ClassesSegmentation& c, const std::function<bool(int slot)>& phaseCompte);

// Repaints Bitmap_image (a copy of Image) over 0..Xmax−1: an object pixel
// takes its object's colour, a pixel of the mask colour (when given) stays,
// every other pixel turns white. The bar moves once per row.
void PeintClasses(const std::vector<Pixel24>& couleurs, const int32_t* couleurMasque, Progress& progres);

// The mask selector names a defined phase (slot m − 1 enabled).
bool MasqueDefini(const PhaseList& list);

// The classes become phases A.. of the list with the given names: the mask
// phase, when defined, moves to the slot after the classes (name, captions,
// tick, colour) and stays masked; the other slots are freed. Writes
// PalettePhases 0..7, TabPhases(n, 2) for the moved mask and NbmaxPhases.
// n = 8 with a defined mask phase has no slot left: the caller refuses it.
void ClassesEnPhases(PhaseList& list, const ClassesSegmentation& c, const std::array<QString, 8>& noms);

}  // namespace zel
