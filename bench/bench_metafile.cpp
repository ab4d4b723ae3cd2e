// Recording and writing the shapes of many objects drawn on a large image.
#include <benchmark/benchmark.h>

#include <cmath>

#include "imaging/metafile.h"
#include "imaging/vectors.h"

using namespace zel;

namespace {

// n ellipses of 37 entries each over a 4000 × 3000 image.
void recordShapes(int n) {
  // Starts list kListeFormesImage at the image size of 4000 x 3000 before the ellipses are added.
  MetaCommence(kListeFormesImage, 4000, 3000, true);
  for (int k = 0; k < n; ++k) {
    // Centres step by 37 and 53 pixels and wrap, staying 20 pixels in from the edges: k = 1 gives
    // (57, 73).
    float cx = float(20 + (k * 37) % 3960), cy = float(20 + (k * 53) % 2960);
    // The outline starts at its angle-0 point (cx + 8, cy); 37 counts this move and the 36 lines
    // after it.
    MetaDeplacement(cx + 8, cy, 0, -1, 37);
    for (int j = 1; j <= 36; ++j) {
      // Steps of 10 degrees; j = 36 reaches 360 and closes the outline on its start point.
      double a = j * 10 * 3.14159265358979 / 180;
      MetaLigne(float(cx + 8 * std::cos(a)), float(cy + 4 * std::sin(a)));
    }
  }
  MetaEnregistreListe(kListeFormesImage);
}

void BM_RecordShapes(benchmark::State& st) {
  for (auto _ : st) {
    recordShapes(int(st.range(0)));
    benchmark::DoNotOptimize(nMeta);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0) * 37);
}
BENCHMARK(BM_RecordShapes)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteMetafile(benchmark::State& st) {
  // The list is recorded once, untimed, so every iteration writes the same list.
  recordShapes(int(st.range(0)));
  for (auto _ : st) {
    QByteArray b = ConstruitMetafichier(ListesMeta(kListeFormesImage), 4000, 3000);
    benchmark::DoNotOptimize(b.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0) * 37);
}
BENCHMARK(BM_WriteMetafile)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
