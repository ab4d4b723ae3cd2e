/*
 * Turns the phase list into the shared phase tables and handles the picked colour. ReordonnePhases
 * compacts the slots, moves each palette colour along with its slot, makes the mask follow its
 * phase, and rebuilds TabPhases, NbmaxPhases and NomaxPhase. LitCouleurImage and
 * FixeCouleurChoisie fill CouleurChoisie, from a pixel or from a colour value.
 */
#include "preprocessing/phases.h"

#include <algorithm>

#include "imaging/helpers.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

int32_t CouleurCrayon = 0;

namespace {
ZEL_ON_RESET([] { CouleurCrayon = 0; });

// Pairs a slot with its colour, so that both move together during compaction.
struct Record {
  Pixel24 colour;
  PhaseSlot slot;
};
}  // namespace

void ChoisitMasque(PhaseList& list, int k) {
  for (auto& s : list.slot) s.visible = true;
  if (k >= 1 && k <= kNbPhases) {
    list.slot[size_t(k - 1)].value = 0;
    list.slot[size_t(k - 1)].visible = false;
  }
}

PhasesResult ReordonnePhases(PhaseList& list) {
  if (Xmax == 0 || Ymax == 0) return PhasesResult::NoImage;
  const int m = list.mask;

  // Visible defined slots come first, in their order, then the masked ones with their ticks
  // cleared. With A and D defined, B empty and C masked, the order is A, D, C and NomaxPhase is 2.
  std::array<Record, kNbPhases> rec;
  int n = 0;
  for (int k = 0; k < kNbPhases; ++k) {
    const PhaseSlot& s = list.slot[size_t(k)];
    if (s.enabled && s.visible) rec[size_t(n++)] = {PalettePhases(k), s};
  }
  bool maskFound = false;
  for (int k = 0; k < kNbPhases; ++k) {
    const PhaseSlot& s = list.slot[size_t(k)];
    if (s.enabled && !s.visible) {
      Record r{PalettePhases(k), s};
      r.slot.value = 0;
      rec[size_t(n++)] = r;
      maskFound = true;
    }
  }
  // The index of the last defined slot, or -1 when no slot is defined.
  NomaxPhase = n - 1;

  for (int j = 0; j < n; ++j) {
    list.slot[size_t(j)] = rec[size_t(j)].slot;
    list.slot[size_t(j)].enabled = true;
    PalettePhases(j) = rec[size_t(j)].colour;
  }
  for (int k = n; k < kNbPhases; ++k) {
    list.slot[size_t(k)] = PhaseSlot{};
    // Slots past the last defined one take the colour of PalettePhases(8).
    PalettePhases(k) = PalettePhases(8);
  }

  if (m > 0) {
    // The mask follows its phase to the last defined slot. A mask naming an
    // empty slot names no phase: it becomes "no" rather than masking another.
    int k = maskFound ? NomaxPhase + 1 : 0;
    if (k != m) ChoisitMasque(list, k);
    list.mask = k;
  }

  // Rows 0..NbmaxPhases list the ticked slots in order, each row giving the slot number and its
  // colour value.
  NbmaxPhases = -1;
  for (int k = 0; k < kNbPhases; ++k) {
    if (list.slot[size_t(k)].value != 1) continue;
    ++NbmaxPhases;
    TabPhases(NbmaxPhases, 1) = k;
    TabPhases(NbmaxPhases, 2) = ColourValue(PalettePhases(k));
  }
  // Row NomaxPhase is then set to the last defined slot itself, whatever the loop above put there.
  if (NomaxPhase >= 0) {
    TabPhases(NomaxPhase, 1) = NomaxPhase;
    TabPhases(NomaxPhase, 2) = ColourValue(PalettePhases(NomaxPhase));
  }
  // Rows past the last defined slot get -1 and 16777215, the value whose three channels are all
  // 255.
  for (int r = NomaxPhase + 1; r <= 7; ++r) {
    TabPhases(r, 1) = -1;
    TabPhases(r, 2) = 16777215;
  }
  return NbmaxPhases < 0 ? PhasesResult::NoneChecked : PhasesResult::Ok;
}

Pixel24 LitCouleurImage(float x, float y) {
  const int col = CoordonneePixel(x, Xmax), row = CoordonneePixel(y, Ymax);
  const Pixel24 p = Image(col, row);
  CouleurChoisie(0) = ColourValue(p);
  CouleurChoisie(1) = p.r;
  CouleurChoisie(2) = p.g;
  CouleurChoisie(3) = p.b;
  CouleurCrayon = ColourValue(p);
  return p;
}

void FixeCouleurChoisie(int32_t c) {
  // For c = 1193046: r = 86; g = (13398 - 86) / 256 = 52; b = (1193046 - 13312 - 86) / 65536 = 18.
  // A negative c gives negative remainders, which the clamps turn into 0.
  const int32_t r = c % 256, g = (c % 65536 - r) / 256, b = (c % 16777216 - 256 * g - r) / 65536;
  CouleurChoisie(0) = c;
  CouleurChoisie(1) = std::clamp(r, 0, 255);
  CouleurChoisie(2) = std::clamp(g, 0, 255);
  CouleurChoisie(3) = std::clamp(b, 0, 255);
}

QString TexteRVB(int r, int g, int b) {
  return QString::number(r) + QLatin1Char(' ') + QString::number(g) + QLatin1Char(' ') + QString::number(b);
}

}  // namespace zel
