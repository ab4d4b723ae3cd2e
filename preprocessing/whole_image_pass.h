#pragma once
// The frame shared by the whole-image steps.
#include <algorithm>

#include "preprocessing/redisplay.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel::passe {

// Grey level of a pixel: (r + g + b) / 3 rounded. A sum of three bytes over 3
// never falls on a half, so rounding is (s + 1) div 3.
inline int NiveauGris(const Pixel24& p) { return (p.r + p.g + p.b + 1) / 3; }
inline int NiveauGrisSomme(int s) { return (s + 1) / 3; }
inline int SommeCanaux(const Pixel24& p) { return p.r + p.g + p.b; }

// Runs rule(row) on every row of Image, the bar at the row.
template <class RowRule>
void PourChaqueLigne(Progress& progress, RowRule&& rule) {
  for (int y = 0; y < Ymax; ++y) {
    progress.setValue(y);
    rule(Image.row(y));
  }
}

// Ends a step: displayed copy (when asked) and redraw, then the window hides.
inline void Termine(Progress& progress, bool copie) {
  progress.caption("Affiche image", "Display image");
  progress.setMax(Ymax);
  if (copie) CopieImageAffichee();
  RedessineVue();
  progress.end();
}

}  // namespace zel::passe
