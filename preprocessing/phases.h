#pragma once
// The phase list: eight slots A..H held by the main window's phase controls,
// compacted on demand into the phase table that the analyses read. Plain data
// here; phase_palette.h binds it to the controls.
#include <QString>
#include <array>
#include <cstdint>

#include "shared/types.h"

namespace zel {

constexpr int kNbPhases = 8;

// One slot as the main window's controls hold it.
struct PhaseSlot {
  bool enabled = false;  // the slot holds a phase
  bool visible = true;   // false for the masked phase
  int value = 0;         // 1 = the phase takes part in the analyses
  QString name;          // phase name
  QString mode, objets;  // the two result captions of the slot
  bool operator==(const PhaseSlot&) const = default;
};

struct PhaseList {
  std::array<PhaseSlot, kNbPhases> slot;
  int mask = 0;  // mask selector index: 0 none, k = slot k - 1
};

enum class PhasesResult { NoImage, Ok, NoneChecked };

// Compacts the list (visible defined slots first, in order, then the masked
// one), moves the mask selector to the masked phase, writes PalettePhases and
// TabPhases columns 1 and 2, NbmaxPhases and NomaxPhase. The colours are
// those of PalettePhases. NoneChecked asks the caller for the message.
PhasesResult ReordonnePhases(PhaseList& list);

// The mask selector's reaction to index k: every box visible again, then the
// masked slot unchecked and hidden.
void ChoisitMasque(PhaseList& list, int k);

// Colour with which the pen stamps on the screen.
extern int32_t CouleurCrayon;

// Picks the colour of Image at (x, y): coordinates clamped to the image and
// rounded (halves to even); sets CouleurChoisie and CouleurCrayon and returns
// the pixel. Needs an image.
Pixel24 LitCouleurImage(float x, float y);

// Makes the colour value c the picked colour: CouleurChoisie(0) := c and
// (1..3) := its red, green and blue (remainders taken with the sign of c,
// each clamped to 0..255).
void FixeCouleurChoisie(int32_t c);

// "r g b" in plain decimals, the tool tip of a phase colour button.
QString TexteRVB(int r, int g, int b);

}  // namespace zel
