// Intercept count of a 4000 x 3000 two-phase image (grains of phase A in a
// matrix of phase B), filter 10, lines one pixel apart; and of the three-phase
// field of the labelling benchmark (about 60 000 grains), at 1 and 5 degrees
// on 1 and 8 threads side by side, in pixel-angles per second and per
// CPU-second, beside the floor: a pass that reads every byte of the phase map
// once per angle and does nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_app.h"
#include "intercepts/counting_frame.h"
#include "intercepts/crossings.h"
#include "intercepts/intercept_count.h"
#include "intercepts/count_state.h"
#include "objects/labelling.h"
#include "objects/parallel.h"
#include "shared/state.h"
#include "synthetic_grains.h"

using namespace zel;

namespace {

// The image in the shared state: 1 two-phase, 2 three-phase, 3 the same labelled.
int imageCourante = 0;

void PrepareImage() {
  if (imageCourante == 1) return;
  imageCourante = 1;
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
    const CartePhases carte = PrepareCartePhases({}, par.threads);
    benchmark::DoNotOptimize(CompteIntercepts(carte, par));
  }
  state.counters["intercepts A 0deg"] = NInter(0, 0);
}

void CartePhasesSeule(benchmark::State& state) {
  PrepareImage();
  for (auto _ : state) benchmark::DoNotOptimize(PrepareCartePhases());
}

// Arguments: angular step, threads (0 = every thread of the pool), objects labelled.
BENCHMARK(Comptage)->Args({1, 0, 0})->Args({5, 0, 0})->Args({5, 1, 0})->Args({5, 0, 1})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();
BENCHMARK(CartePhasesSeule)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The three-phase field: rates beside the floor.

double Secondes(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double SecondesCPU() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

std::string Charge() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

// The image of the labelling benchmark, framed whole, filter 10, lines one
// pixel apart; with objects, labelled by the object count first.
void PrepareTroisPhases(bool objets) {
  if (imageCourante == (objets ? 3 : 2)) return;
  imageCourante = objets ? 3 : 2;
  bench::syntheticImage();
  if (objets) ComptageObjets(OptionsComptage{});
  niobj = objets ? niobj : 0;
  InitialiseFiltre("10", "4");
  Cadres(1, 0) = 0;
  Cadres(1, 1) = 0;
  Cadres(1, 2) = Xmax;
  Cadres(1, 3) = Ymax;
  NpixCadre = double(Xmax) * Ymax;
}

struct Mesure {
  double mur = 0, cpu = 0;
  int fois = 0, fils = 0;
};
// Best of the runs, per (step, threads, objects) and for the floor.
std::map<std::tuple<int, int, bool>, Mesure> comptes, planchers;
std::string chargeAvant;

void Retient(Mesure& m, double mur, double cpu, int fils) {
  if (m.fois == 0 || mur < m.mur) {
    m.mur = mur;
    m.cpu = cpu;
  }
  ++m.fois;
  m.fils = fils;
}

double PixelsAngles(int pas) { return double(Xmax) * Ymax * (179 / pas + 1); }

// The whole count as "Comptage" runs it: phase map, then the count.
void BM_ComptageTroisPhases(benchmark::State& state) {
  const int pas = int(state.range(0)), fils = int(state.range(1));
  const bool objets = state.range(2) != 0;
  PrepareTroisPhases(objets);
  ParametresComptage par;
  par.pasAngle = pas;
  par.threads = fils;
  par.filtre = FiltreCourant();
  for (auto _ : state) {
    const double c0 = SecondesCPU();
    const auto t0 = std::chrono::steady_clock::now();
    const CartePhases carte = PrepareCartePhases({}, fils);
    benchmark::DoNotOptimize(CompteIntercepts(carte, par));
    const double mur = Secondes(t0), cpu = SecondesCPU() - c0;
    state.SetIterationTime(mur);
    Retient(comptes[{pas, fils, objets}], mur, cpu, std::min(fils, NombreFils()));
  }
  state.counters["Gpixel-angles/s"] = PixelsAngles(pas) / comptes[{pas, fils, objets}].mur / 1e9;
  state.counters["Gpixel-angles/CPU-s"] = PixelsAngles(pas) / comptes[{pas, fils, objets}].cpu / 1e9;
  state.counters["intercepts phase 0 at 0deg"] = NInter(0, 0);
}

// Every byte of the phase map read once per angle, in memory order, by bands
// of rows on the same threads.
void BM_PlancherLecture(benchmark::State& state) {
  const int pas = int(state.range(0)), fils = int(state.range(1));
  PrepareTroisPhases(false);
  const CartePhases carte = PrepareCartePhases({}, fils);
  const int angles = 179 / pas + 1, bandes = 64;
  const size_t taille = size_t(carte.largeur) * size_t(carte.hauteur);
  const uint8_t* code = carte.code();
  for (auto _ : state) {
    const double c0 = SecondesCPU();
    const auto t0 = std::chrono::steady_clock::now();
    std::atomic<uint64_t> total{0};
    for (int a = 0; a < angles; ++a) {
      std::atomic<int> suivante{0};
      auto boucle = [&] {
        for (int b; (b = suivante.fetch_add(1)) < bandes;) {
          uint64_t s = 0;
          const size_t d = taille * size_t(b) / bandes, f = taille * size_t(b + 1) / bandes;
          for (size_t i = d; i < f; ++i) s += code[i];
          total += s;
        }
      };
      if (fils <= 1)
        boucle();
      else
        EnParallele(fils, [&](int) { boucle(); });
    }
    benchmark::DoNotOptimize(total.load());
    const double mur = Secondes(t0), cpu = SecondesCPU() - c0;
    state.SetIterationTime(mur);
    Retient(planchers[{pas, fils, false}], mur, cpu, std::min(fils, NombreFils()));
  }
  state.counters["Gpixel-angles/s"] = PixelsAngles(pas) / planchers[{pas, fils, false}].mur / 1e9;
}

// Arguments: angular step, threads, objects labelled.
BENCHMARK(BM_ComptageTroisPhases)
    ->Args({5, 1, 0})->Args({5, 8, 0})->Args({1, 1, 0})->Args({1, 8, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime()->ReportAggregatesOnly(false);
BENCHMARK(BM_ComptageTroisPhases)
    ->Args({5, 1, 1})->Args({5, 8, 1})->Args({1, 1, 1})->Args({1, 8, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2)->UseManualTime();
BENCHMARK(BM_PlancherLecture)
    ->Args({5, 1})->Args({5, 8})->Args({1, 1})->Args({1, 8})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

void Resume() {
  if (comptes.empty()) return;
  std::printf("\nIntercept count of the three-phase field, %d x %d, filter 10, lines one pixel apart; best of the runs\n",
              Xmax, Ymax);
  std::printf("(load average before %s, after %s; pool of %d threads; %s vector loops)\n", chargeAvant.c_str(),
              Charge().c_str(), NombreFils(), VecteursAVX512() ? "AVX-512" : VecteursAVX2() ? "AVX2" : "SSE2");
  std::printf("%-5s %-7s %-8s %9s %9s %17s %17s %16s %12s\n", "step", "objects", "threads", "wall s", "CPU s",
              "Gpixel-angles/s", "per CPU-second", "floor Gpix-ang/s", "x floor time");
  for (const auto& [cle, m] : comptes) {
    const auto [pas, fils, objets] = cle;
    const double pa = PixelsAngles(pas);
    char plancher[32] = "-", fois[32] = "-";
    const auto p = planchers.find({pas, fils, false});
    if (p != planchers.end()) {
      std::snprintf(plancher, sizeof plancher, "%.2f", pa / p->second.mur / 1e9);
      std::snprintf(fois, sizeof fois, "%.1f", m.mur / p->second.mur);
    }
    std::printf("%-5s %-7s %-8d %9.3f %9.3f %17.2f %17.2f %16s %12s\n", (std::to_string(pas) + "°").c_str(),
                objets ? "yes" : "no", m.fils, m.mur, m.cpu, pa / m.mur / 1e9, pa / m.cpu / 1e9, plancher, fois);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The object count shows its progress; the offscreen platform's notes on
  // raising the window would bury the results.
  bench::App();
  static const QtMessageHandler suivant = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
    if (!m.contains(QLatin1String("does not support raise()"))) suivant(t, c, m);
  });
  chargeAvant = Charge();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Resume();
  return 0;
}
