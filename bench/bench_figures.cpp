// The mean-shape figure of the ~60 000 grains of the synthetic image, with
// its density contours, on its own window (medium size) and on a surface of
// 3000 x 3000 pixels; and on a 3000 x 3000 cell of a page, where the
// contours are not drawn.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "objects/labelling.h"
#include "platform/surface.h"
#include "shared/state.h"
#include "synthetic_grains.h"

using namespace zel;

namespace {

OptionsFigures Prepare() {
  static bool fait = false;
  bench::App();
  if (!fait) {
    bench::syntheticImage();
    ComptageObjets(OptionsComptage());
    fait = true;
  }
  OptionsFigures o;
  for (int k = 0; k <= 2; ++k) o.phaseActive[size_t(k)] = o.phaseCochee[size_t(k)] = true;
  return o;
}

void Dessine(benchmark::State& state, Surface& s, int16_t cellule, bool contours) {
  OptionsFigures o = Prepare();
  frmInertiaTAVa& w = form<frmInertiaTAVa>();
  w.chkMeta.setValueSilently(contours ? 1 : 0);
  for (auto _ : state) {
    int16_t cell = cellule;
    DessinFormeMoyenne(s, 0, cell, o);
  }
  state.counters["objects"] = nobjsel;
  state.counters["width"] = s.PixelWidth();
  state.counters["height"] = s.PixelHeight();
}

void BM_FormeMoyenneFenetre(benchmark::State& state) {
  Prepare();
  Dessine(state, form<frmInertiaTAVa>().surface(), 0, true);
}
BENCHMARK(BM_FormeMoyenneFenetre)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FormeMoyenne3000(benchmark::State& state) {
  Prepare();
  Surface s(3000, 3000);
  s.SetScaleMode(kScalePixels);
  Dessine(state, s, 0, true);
}
BENCHMARK(BM_FormeMoyenne3000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FormeMoyenneCellulePage(benchmark::State& state) {
  Prepare();
  Surface page(6000, 9000);
  page.SetScaleMode(kScalePixels);
  Dessine(state, page, 1, true);
}
BENCHMARK(BM_FormeMoyenneCellulePage)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
