#pragma once
// The synthetic image of the benchmarks: 4000 x 3000 pixels, about 60 000
// grains of varied shapes (ellipses at every angle, boxes, crosses, some
// grains merged with their neighbour) in three phases.
#include <cmath>
#include <random>

#include "shared/state.h"

namespace zel::bench {

inline void syntheticImage() {
  ResetAllState();
  const int W = 4000, H = 3000;
  Xmax = W;
  Ymax = H;
  Xpad = PaddedWidth(W);
  Image.redim(0, Xpad - 1, 0, H - 1, kWhite);
  Bitmap_image.redim(0, Xpad - 1, 0, H - 1, kWhite);
  Carte.redim(0, Xpad - 1, 0, H - 1, 0);
  const Pixel24 colours[3] = {{0, 0, 200}, {0, 160, 0}, {180, 60, 0}};
  for (int k = 0; k < 3; ++k) {
    PalettePhases(k) = colours[k];
    TabPhases(k, 1) = k;
    TabPhases(k, 2) = ColourValue(colours[k]);
  }
  NbmaxPhases = NomaxPhase = 2;

  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(0, 1);
  const int cw = 16, ch = 12;  // 250 x 250 cells
  for (int cy = 0; cy < H / ch; ++cy)
    for (int cx = 0; cx < W / cw; ++cx) {
      const Pixel24 c = colours[gen() % 3];
      const double x0 = cx * cw + cw / 2.0, y0 = cy * ch + ch / 2.0;
      const int kind = int(gen() % 10);
      // Most grains stay inside their cell; one in ten spills into the next one.
      const double spill = kind == 9 ? 1.8 : 1.0;
      const double a = (3.5 + 3.5 * u(gen)) * spill, b = 2.6 + 2.2 * u(gen);
      const double th = u(gen) * 3.14159265358979;
      const double ct = std::cos(th), st = std::sin(th);
      const int r = int(std::ceil(a)) + 1;
      for (int y = int(y0) - r; y <= int(y0) + r; ++y)
        for (int x = int(x0) - r; x <= int(x0) + r; ++x) {
          if (x < 0 || y < 0 || x >= W || y >= H) continue;
          if (kind < 9 && (x >= (cx + 1) * cw - 1 || y >= (cy + 1) * ch - 1 || x < cx * cw || y < cy * ch)) continue;
          const double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
          const double p = dx * ct + dy * st, q = -dx * st + dy * ct;
          bool in;
          if (kind < 6 || kind == 9) in = p * p / (a * a) + q * q / (b * b) <= 1;  // ellipse
          else if (kind < 8) in = std::abs(p) <= a * 0.8 && std::abs(q) <= b * 0.7;  // box
          else in = (std::abs(p) <= a && std::abs(q) <= 1.2) || (std::abs(q) <= b + 1 && std::abs(p) <= 1.2);  // cross
          if (in) Image(x, y) = c;
        }
    }
}

}  // namespace zel::bench
