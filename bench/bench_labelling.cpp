// The object count on a 4000 x 3000 image of about 60 000 grains of varied
// shapes (ellipses at every angle, boxes, crosses, some grains merged with
// their neighbour), three phases, and the staining by direction afterwards.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <random>

#include "objects/labelling.h"
#include "objects/staining.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "shared/state.h"
#include "synthetic_grains.h"

using namespace zel;

namespace {

void BM_ComptageObjets(benchmark::State& state) {
  zel::bench::syntheticImage();
  OptionsComptage opt;
  for (auto _ : state) {
    state.PauseTiming();
    niobjmax = kNiobjmaxInitial;  // every run grows the object arrays again
    state.ResumeTiming();
    ComptageObjets(opt);
    benchmark::DoNotOptimize(niobj);
  }
  state.counters["objects"] = niobj;
  state.counters["capacity"] = niobjmax;
}
BENCHMARK(BM_ComptageObjets)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ColoriageDirection(benchmark::State& state) {
  zel::bench::syntheticImage();
  ComptageObjets(OptionsComptage{});
  OptionsColoriage opt;
  for (auto _ : state) {
    ColoriageObjets(kColoriageDirection, opt);
    benchmark::DoNotOptimize(Bitmap_image.data());
  }
  state.counters["objects"] = niobj;
}
BENCHMARK(BM_ColoriageDirection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The count reports its progress in the shared progress window.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
