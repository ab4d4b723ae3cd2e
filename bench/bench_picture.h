#pragma once
// The grain pictures of the pre-processing benchmarks and their loading.
#include <random>

#include "shared/state.h"

namespace zel::bench {

// A w x h picture on white: a checkerboard of 23 x 17 cells marks the grains,
// and pixel(grain, rng) colours each pixel, row by row, from one sequence.
template <class Pixel>
Arr2<Pixel24> GrainPicture(int w, int h, Pixel pixel) {
  Arr2<Pixel24> a(0, PaddedWidth(w) - 1, 0, h - 1, kWhite);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a(x, y) = pixel(((x / 23) + (y / 17)) % 2 == 0, rng);
  return a;
}

// A fresh state whose kept picture is src, with an empty object map.
inline void LoadPicture(const Arr2<Pixel24>& src, int w, int h) {
  ResetAllState();
  Xmax = w;
  Ymax = h;
  Xpad = PaddedWidth(w);
  Bitmap_image = src;
  Carte.redim(0, Xpad - 1, 0, h - 1, 0);
}

}  // namespace zel::bench
