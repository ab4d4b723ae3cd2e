#pragma once
// Morphology histogram (module Morphologie): one shape measure of the objects
// of the ticked phases counted into 100 classes of equal width, optionally
// smoothed, and drawn as a bar histogram. Plain data: the window frmMorpho
// hands over the texts of its controls and shows what comes back.
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "shared/array.h"

namespace zel {

class Surface;

// (i, 0) start of class i + 1, (i, 1) its count, (i, 2) smoothing work;
// (100, 0) smallest value, (101, 0) mean, (102, 0) largest value; (109, 1)
// largest class count before smoothing (the height of the plot).
extern Arr2<double> HistoMorpho;  // (0..109, 0..2)
extern double nMorpho;            // values counted into the 100 classes

// The four measures, by the exact text of the window's list.
enum MesureMorpho : int { kMesureR = 0, kMesureRBoite = 1, kMesureEd = 2, kMesureRd = 3 };
std::optional<MesureMorpho> MesureDeTexte(const QString& texte);
// Name of the measure in the current language.
QString TitreMesure(MesureMorpho m);
// Value of object k: a/b, a'/b', π·a·b/s, a'·b'/s.
double ValeurMesure(MesureMorpho m, int32_t k);

// Class number of a value, nearest to (v − min − step/2)/step + 1 with halves
// to even; kept as a real so that far values are tested before conversion.
double ClasseMorpho(double v, double min, double pas);

// The controls the count reads and writes, as texts.
struct ControlesMorpho {
  QString Combo1;                     // measure
  QString txtMin, txtPas;             // start of class 1, class width
  std::array<QString, 3> txtFiltre;   // weights below, at, above
  bool CheckD2 = false;               // smoothing
  // Written (kept as they were where a run stops early).
  QString lblTitre, lblNtot, lblMin, lblMoy, lblMax;
  QString table;                      // text of the class table
};

enum class IssueMorpho {
  SansObjets,   // niobj = 0: nothing done
  Refus,        // a message was shown; nothing counted
  Vide,         // no value in any class: "no data", the plot is cleared
  Fait          // counted: the plot is drawn
};

// Counts the measure of every object whose phase box is ticked
// (`phaseCochee`, the enabled state does not matter) with the shared progress
// window where it last stood.
IssueMorpho ComptageMorphologie(ControlesMorpho& c, const std::function<bool(int slot)>& phaseCochee);

// Horizontal axis and count scale of the plot, as texts of the window.
struct AxesMorpho {
  bool automatique = true;          // Check1 "auto": range and step from the largest value
  QString txtLmin, txtLmax, txtLpas;
  QString txtPas;                   // class width
  bool log = false;                 // CheckD1
};

// Draws HistoMorpho on the picture (scale 500 × 300); in automatic mode the
// three axis texts are written. A typed axis that is not numbers with
// maximum above minimum is refused with a message, and nothing is drawn.
void DessinHistogrammeMorpho(Surface& picture, AxesMorpho& axes);

}  // namespace zel
