#pragma once
// A blank image with phases, and a plain view of the windows, for the
// intercept tests.
#include <vector>

#include "common/blank_image.h"
#include "common/test_env.h"
#include "intercepts/settings_view.h"
#include "shared/lang.h"
#include "shared/state.h"

namespace zel::test {

class InterceptTest : public AppTest {
 public:
  VueInterceptsSimple vue;
  void SetUp() override {
    AppTest::SetUp();
    InstalleVueIntercepts(&vue);
  }
  void TearDown() override {
    InstalleVueIntercepts(nullptr);
    AppTest::TearDown();
  }
  // White image of w x h pixels, object map all background.
  static void ImageBlanche(int w, int h) {
    ImageVierge(w, h, kCarteFond);
  }
  // Phase slots 0..n-1 with these colours, every one ticked except a last
  // mask slot when `masque`.
  static void Phases(const std::vector<Pixel24>& couleurs, bool masque = false) {
    const int n = int(couleurs.size());
    for (int k = 0; k < n; ++k) {
      PalettePhases(k) = couleurs[size_t(k)];
      TabPhases(k, 1) = k;
      TabPhases(k, 2) = ColourValue(couleurs[size_t(k)]);
    }
    NomaxPhase = n - 1;
    NbmaxPhases = masque ? n - 2 : n - 1;
  }
  static void Rectangle(int x0, int y0, int x1, int y1, Pixel24 c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Image(x, y) = c;
  }
  static void Disque(double cx, double cy, double r, Pixel24 c, int32_t objet = 0) {
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          Image(x, y) = c;
          if (objet) Carte(x, y) = objet;
        }
  }
};

constexpr Pixel24 kRouge{0, 0, 255};
constexpr Pixel24 kVert{0, 200, 0};
constexpr Pixel24 kBleu{255, 0, 0};

}  // namespace zel::test
