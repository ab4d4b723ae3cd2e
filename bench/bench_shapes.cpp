// Fitted shapes of the ~60 000 grains of the synthetic image (three phases)
// with every shape box ticked: stamped into the display copy and recorded
// into saved list 5 (about 28 million entries). Three draws in a row, as a
// user redrawing: the first of the process, then two warm ones. Besides the
// times, the memory the draws add to the process: resident after the draws,
// and the peak during a draw, both over what was resident before it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_app.h"
#include "imaging/vectors.h"
#include "objects/fitted_shapes.h"
#include "objects/labelling.h"
#include "shared/state.h"
#include "synthetic_grains.h"
#include "tests/common/memory_limits.h"

using namespace zel;

namespace {

// A field of /proc/self/status in MB (VmRSS: resident, VmHWM: peak resident).
double statusMB(const char* field) { return double(test::EtatProcessus(field)) / (1 << 20); }

// Processor time of the whole process, every thread, in seconds.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_DessinFormes(benchmark::State& state) {
  bench::App();
  bench::syntheticImage();
  ComptageObjets(OptionsComptage{});
  ChoixFormes c;
  c.boite = c.cercle = c.ellipse = c.tenseur = c.axeA = c.axeB = true;
  c.echelle = QStringLiteral("1");
  Echelle = 1;
  std::vector<double> seconds, cpu;
  double peak = 0;
  const double before = statusMB("VmRSS");
  for (auto _ : state) {
    const double rss = statusMB("VmRSS");
    test::RemetPicMemoire();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuSeconds();
    TraceFormesObjets(c, [](int slot) { return slot >= 0 && slot <= 2; });
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(cpuSeconds() - c0);
    peak = std::max(peak, statusMB("VmHWM") - rss);
  }
  state.counters["objects"] = niobj;
  state.counters["entries"] = ListesMeta(kListeFormesImage).Longueur();
  state.counters["first_s"] = seconds.front();
  state.counters["warm_s"] = seconds.size() > 1 ? *std::min_element(seconds.begin() + 1, seconds.end()) : 0;
  // Processor time of the warm draws, all threads: what the drawing costs
  // whatever else runs on the machine.
  state.counters["warm_cpu_s"] = cpu.size() > 1 ? *std::min_element(cpu.begin() + 1, cpu.end()) : 0;
  state.counters["added_MB"] = statusMB("VmRSS") - before;
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_DessinFormes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
