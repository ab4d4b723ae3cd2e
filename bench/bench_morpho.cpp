// Morphology and flood-fill edits on a 4000 x 3000 picture of phase A grains,
// progress window and displayed copy included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <random>

#include "platform/dialogs.h"
#include "preprocessing/erosion_dilation.h"
#include "preprocessing/cut_objects.h"
#include "preprocessing/small_objects.h"
#include "shared/state.h"

#include "bench/bench_app.h"
#include "bench/bench_picture.h"

using namespace zel;

namespace {

using bench::App;

constexpr int W = 4000, H = 3000;
// The grain colour, also set as the colour of phase 0 in Etape.
const Pixel24 kP{40, 30, 200};

// Grains of phase A on white, with specks and pin holes.
const Arr2<Pixel24>& Source() {
  // Built on the first call and kept for the process, so all four benchmarks share one picture.
  static const Arr2<Pixel24> src = bench::GrainPicture(W, H, [](bool grain, std::mt19937& rng) {
    // rng() % 20 == 0 flips about one pixel in 20, some 600 000 of the 12 million.
    if (rng() % 20 == 0) grain = !grain;
    return grain ? kP : kWhite;
  });
  return src;
}

template <class Step>
void Etape(benchmark::State& state, Step step) {
  App();
  // Loaded before the phase colour is set, since LoadPicture begins with ResetAllState.
  bench::LoadPicture(Source(), W, H);
  PalettePhases(0) = kP;
  for (auto _ : state) {
    // The steps edit Image, so each timed call starts from an untimed copy of the unedited
    // picture.
    state.PauseTiming();
    Image = Source();
    state.ResumeTiming();
    step();
  }
  // Items are pixels: 4000 x 3000 = 12 million per iteration.
  state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}

}  // namespace

static void BM_Erosion1(benchmark::State& s) { Etape(s, [] { ErosionDilatationPasses(0, 1); }); }
static void BM_Dilation2(benchmark::State& s) { Etape(s, [] { ErosionDilatationPasses(1, 2); }); }
static void BM_ObjetsCoupes(benchmark::State& s) { Etape(s, [] { RechercheObjetsCoupes(0); }); }
static void BM_TrousObjets16(benchmark::State& s) { Etape(s, [] { EffaceTrousObjetsTaille(2, 16, 0); }); }
BENCHMARK(BM_Erosion1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dilation2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjetsCoupes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrousObjets16)->Unit(benchmark::kMillisecond);
