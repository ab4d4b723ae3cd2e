#pragma once
// Pictures for the pre-processing tests.
#include <cmath>
#include <functional>
#include <random>

#include "shared/state.h"

namespace zel::test {

// Loads a w x h picture into the working and displayed images; the padding
// columns hold `pad` so that a step touching them shows.
inline void ChargeImage(int w, int h, const std::function<Pixel24(int x, int y)>& pixel, Pixel24 pad = {7, 7, 7}) {
  Xmax = w;
  Ymax = h;
  Xpad = PaddedWidth(w);
  Image.redim(0, Xpad - 1, 0, h - 1, pad);
  Bitmap_image.redim(0, Xpad - 1, 0, h - 1, pad);
  Carte.redim(0, Xpad - 1, 0, h - 1, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Image(x, y) = Bitmap_image(x, y) = pixel(x, y);
}

// Channel values that sit on every boundary of the thresholds half the time.
inline int ValeurCanal(std::mt19937& rng) {
  static const int bords[] = {0, 1, 98, 99, 100, 101, 199, 200, 201, 202, 238, 239, 240, 241, 254, 255};
  if (rng() % 2) return bords[rng() % std::size(bords)];
  return int(rng() % 256);
}

inline Pixel24 Rvb(int r, int g, int b) { return Pixel24{uint8_t(b), uint8_t(g), uint8_t(r)}; }

// Nearest whole number, halves to even (the default rounding mode).
inline int Arrondi(double x) { return int(std::nearbyint(x)); }

}  // namespace zel::test
