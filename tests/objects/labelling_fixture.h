#pragma once
// Small images of phase colours on white, with the phase table as the phase
// compaction leaves it (row k = slot k), for the object-count tests.
#include <initializer_list>
#include <vector>

#include "common/blank_image.h"
#include "common/test_env.h"
#include "objects/labelling.h"
#include "shared/state.h"

namespace zel::test {

class ImageTest : public AppTest {
 public:
  void image(int w, int h) {
    ImageVierge(w, h, 0);
  }
  // Defines phases 0..n-1 with these colours, all checked; `mask` adds one
  // more defined phase after them, unchecked.
  void phases(std::initializer_list<Pixel24> colours, const Pixel24* mask = nullptr) {
    int k = 0;
    for (Pixel24 c : colours) {
      PalettePhases(k) = c;
      TabPhases(k, 1) = k;
      TabPhases(k, 2) = ColourValue(c);
      ++k;
    }
    NbmaxPhases = k - 1;
    NomaxPhase = k - 1;
    if (mask) {
      PalettePhases(k) = *mask;
      TabPhases(k, 1) = k;
      TabPhases(k, 2) = ColourValue(*mask);
      NomaxPhase = k;
    }
  }
  void put(int x, int y, Pixel24 c) { Image(x, y) = c; }
  void rect(int x, int y, int w, int h, Pixel24 c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Image(i, j) = c;
  }
  void count(bool masque = false) {
    OptionsComptage opt;
    opt.masque = masque;
    opt.fraction.masque = masque;
    ComptageObjets(opt);
  }
};

constexpr Pixel24 kRouge{0, 0, 255};
constexpr Pixel24 kVert{0, 200, 0};
constexpr Pixel24 kBleu{255, 0, 0};

}  // namespace zel::test
