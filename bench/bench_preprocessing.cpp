// Whole-image pre-processing steps on a 4000 x 3000 picture, progress window
// and displayed copy included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <random>

#include "platform/dialogs.h"
#include "preprocessing/histogram.h"
#include "preprocessing/whole_image_steps.h"
#include "shared/state.h"

#include "bench/bench_app.h"
#include "bench/bench_picture.h"

using namespace zel;

namespace {

using bench::App;

constexpr int W = 4000, H = 3000;

// A picture of grains: about half the pixels coloured, the rest white.
const Arr2<Pixel24>& Source() {
  // Built once per process and shared by all eleven benchmarks; the lambda gives each pixel its
  // colour.
  static const Arr2<Pixel24> src = bench::GrainPicture(W, H, [](bool grain, std::mt19937& rng) {
    // Grain cells keep their colour, and about one ground pixel in ten becomes a coloured speck;
    // rng() is called here only for ground pixels.
    grain = grain || rng() % 10 == 0;
    const uint32_t v = rng();
    // The three low bytes of v fill the pixel's three channels in order, so grain colours vary
    // from pixel to pixel.
    return grain ? Pixel24{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)} : kWhite;
  });
  return src;
}

void Charge() {
  App();
  // The picture is loaded only when Xmax is not already 4000, so later benchmarks keep the state
  // left by earlier ones and only Image is reset.
  if (Xmax != W) bench::LoadPicture(Source(), W, H);
  Image = Source();
}

// Runs a step on a fresh copy of the picture each time (the copy untimed).
template <class Step>
void Etape(benchmark::State& state, Step step) {
  Charge();
  for (auto _ : state) {
    state.PauseTiming();
    // std::copy writes into Image's existing buffer instead of reassigning it, and relies on Image
    // already having Source's size from Charge.
    std::copy(Source().data(), Source().data() + Source().size(), Image.data());
    state.ResumeTiming();
    step();
  }
  // Items are pixels: 12 million per iteration.
  state.SetItemsProcessed(state.iterations() * int64_t(W) * H);
}

}  // namespace

static void BM_InversionImage(benchmark::State& s) { Etape(s, [] { InversionImage(); }); }
static void BM_ConversionGris_Grey(benchmark::State& s) { Etape(s, [] { ConversionGris(0); }); }
static void BM_ConversionGris_YellowIndex(benchmark::State& s) { Etape(s, [] { ConversionGris(-4); }); }
static void BM_SeuillageCouleur(benchmark::State& s) { Etape(s, [] { SeuillageCouleur(1); }); }
static void BM_SeuillageNB(benchmark::State& s) { Etape(s, [] { SeuillageNB(240); }); }
static void BM_DensiteLocale3x3(benchmark::State& s) { Etape(s, [] { DensiteLocale(1); }); }
static void BM_DensiteLocale5x5(benchmark::State& s) { Etape(s, [] { DensiteLocale(2); }); }
// The step only returns the counts, so DoNotOptimize keeps the call from being dropped.
static void BM_Histogramme(benchmark::State& s) { Etape(s, [] { benchmark::DoNotOptimize(ComptesNiveauxGris()); }); }
static void BM_SeuillageHistogramme(benchmark::State& s) { Etape(s, [] { SeuillageBande(1, 200, 100); }); }
static void BM_FondBlanc(benchmark::State& s) { Etape(s, [] { FondBlanc(); }); }
static void BM_PageBlanche(benchmark::State& s) { Etape(s, [] { PageBlanche(); }); }

BENCHMARK(BM_InversionImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionGris_Grey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionGris_YellowIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeuillageCouleur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeuillageNB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensiteLocale3x3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensiteLocale5x5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Histogramme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeuillageHistogramme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FondBlanc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageBlanche)->Unit(benchmark::kMillisecond);
