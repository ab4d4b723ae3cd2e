// Intercept count of a 4000 x 3000 two-phase image (grains of phase A in a
// matrix of phase B), filter 10, lines one pixel apart.
#include <benchmark/benchmark.h>

#include <random>

#include "intercepts/cadre.h"
#include "intercepts/comptage.h"
#include "intercepts/etat.h"
#include "shared/state.h"

using namespace zel;

namespace {

void PrepareImage() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  ResetAllState();
  Xmax = 4000;
  Ymax = 3000;
  Xpad = PaddedWidth(Xmax);
  const Pixel24 matrice{0, 0, 255}, grain = kBlack;
  Image.redim(0, Xpad - 1, 0, Ymax - 1, matrice);
  Carte.redim(0, Xpad - 1, 0, Ymax - 1, kCarteFond);
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(0, 1);
  for (int g = 0; g < 9000; ++g) {
    const double cx = u(rng) * Xmax, cy = u(rng) * Ymax, r = 5 + 20 * u(rng);
    for (int y = std::max(0, int(cy - r)); y <= std::min(Ymax - 1, int(cy + r)); ++y)
      for (int x = std::max(0, int(cx - r)); x <= std::min(Xmax - 1, int(cx + r)); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          Image(x, y) = grain;
          Carte(x, y) = g + 1;
        }
  }
  PalettePhases(0) = grain;
  PalettePhases(1) = matrice;
  for (int k = 0; k < 2; ++k) TabPhases(k, 1) = k;
  NomaxPhase = NbmaxPhases = 1;
  InitialiseFiltre("10", "4");
  Cadres(1, 0) = 0;
  Cadres(1, 1) = 0;
  Cadres(1, 2) = Xmax;
  Cadres(1, 3) = Ymax;
  NpixCadre = double(Xmax) * Ymax;
}

void Comptage(benchmark::State& state) {
  PrepareImage();
  ParametresComptage par;
  par.pasAngle = int(state.range(0));
  par.threads = int(state.range(1));
  // With objects every grain is its own object in the profiles.
  niobj = state.range(2) ? 9000 : 0;
  par.filtre = FiltreCourant();
  for (auto _ : state) {
    const CartePhases carte = PrepareCartePhases();
    benchmark::DoNotOptimize(CompteIntercepts(carte, par));
  }
  state.counters["intercepts A 0deg"] = NInter(0, 0);
}

void CartePhasesSeule(benchmark::State& state) {
  PrepareImage();
  for (auto _ : state) benchmark::DoNotOptimize(PrepareCartePhases());
}

}  // namespace

// Arguments: angular step, threads (0 = every core), objects labelled.
BENCHMARK(Comptage)->Args({1, 0, 0})->Args({5, 0, 0})->Args({1, 1, 0})->Args({5, 1, 0})->Args({5, 0, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(CartePhasesSeule)->Unit(benchmark::kMillisecond)->Iterations(3);
