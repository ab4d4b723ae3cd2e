#include <cstdlib>
#include <vector>

#include "platform/dialogs.h"
#include "preprocessing/whole_image_pass.h"
#include "preprocessing/whole_image_steps.h"

namespace zel {

using namespace passe;

void DensiteLocale(int16_t t) {
  if (Xmax == 0 || Ymax == 0) return;
  if (t != 1 && t != 2) {
    MsgBox("erreur t=" + QString::number(t), vbExclamation);
    t = t <= 0 ? 1 : 2;
  }
  // Weight 4 - |dx| - |dy| over the window; ties at half the total weight.
  int total = 0;
  for (int dy = -t; dy <= t; ++dy)
    for (int dx = -t; dx <= t; ++dx) total += 4 - std::abs(dx) - std::abs(dy);
  const int d = total / 2;

  Progress p;
  ObjetsOK = false;
  p.setMax(2 * Ymax);
  p.caption("Lecture de l'image avec binarisation (0,1)", "Read and binarized image (0,1)");

  // Occupancy of the unfiltered image as byte masks (0xFF occupied); the two
  // outer rings never count. Occupied pixels turn black, without branches.
  const size_t w = size_t(Xmax);
  std::vector<uint8_t> carte(w * size_t(Ymax), 0);
  for (int y = 0; y < Ymax; ++y) {
    p.setValue(y);
    if (y < 2 || y > Ymax - 3) continue;
    Pixel24* row = Image.row(y);
    uint8_t* occ = carte.data() + size_t(y) * w;
    for (int x = 2; x <= Xmax - 3; ++x) {
      Pixel24& q = row[x];
      const uint8_t m = uint8_t(-int((q.r & q.g & q.b) != 255));
      occ[x] = m;
      q.r &= uint8_t(~m);
      q.g &= uint8_t(~m);
      q.b &= uint8_t(~m);
    }
  }

  p.caption("Calcul des densités locales", "Calculates locale densities");
  const Pixel24 P = PalettePhases(0);
  const int x0 = t, x1 = Xmax - t - 1, n = x1 - x0 + 1;
  std::vector<uint8_t> somme(w, 0);
  for (int y = t; y <= Ymax - t - 1; ++y) {
    p.setValue(Ymax + y);
    if (x1 < x0) continue;
    std::fill(somme.begin(), somme.end(), uint8_t(0));
    // One pass over the row per non-zero weight: the sums vectorise.
    for (int dy = -t; dy <= t; ++dy) {
      const uint8_t* occ = carte.data() + size_t(y + dy) * w;
      for (int dx = -t; dx <= t; ++dx) {
        const uint8_t k = uint8_t(4 - std::abs(dx) - std::abs(dy));
        if (k == 0) continue;
        const uint8_t* src = occ + (x0 + dx);
        uint8_t* s = somme.data() + x0;
        for (int i = 0; i < n; ++i) s[i] = uint8_t(s[i] + (src[i] & k));
      }
    }
    Pixel24* row = Image.row(y);
    for (int x = x0; x <= x1; ++x) {
      if (somme[size_t(x)] < d) row[x] = kWhite;
      else if (somme[size_t(x)] > d) row[x] = P;
    }
  }
  Termine(p, true);
}

}  // namespace zel
