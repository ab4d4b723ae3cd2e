// The object table of 16 000 objects: as clipboard text and in the window's grid.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "objects/frmTableau.h"
#include "objects/object_table.h"
#include "shared/state.h"

using namespace zel;

namespace {

// Rebuilds the shared state with n objects and a fully filled table, so both benchmarks read the
// same values.
void remplit(int n) {
  ResetAllState();
  niobj = n;
  niobjmax = n;
  // Rows 1 to n + 2 and columns 0 to 25; the loop below also fills the two rows past n.
  TabObjets.redim(1, n + 2, 0, 25, 0.0);
  for (int i = 1; i <= n + 2; ++i)
    for (int j = 0; j <= 25; ++j) TabObjets(i, j) = (i * 26 + j) * 0.1234567 + 1.0 / (j + 3);
  // Column 23 cycles through 0, 1 and 2 (object 4 gets 1), three values for the three names set in
  // BM_TexteTableau.
  for (int i = 1; i <= n; ++i) TabObjets(i, 23) = i % 3;
  NbmaxPhases = 2;
  Echelle = 0.01;
  SurfPixel = 1e-4;
}

void BM_TexteTableau(benchmark::State& st) {
  remplit(int(st.range(0)));
  EnteteTableau e;
  e.phases = {"A", "B", "C"};
  e.unite = "mm";
  for (auto _ : st) benchmark::DoNotOptimize(TexteTableauObjets(e, true));
}
BENCHMARK(BM_TexteTableau)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_GrilleTableau(benchmark::State& st) {
  remplit(int(st.range(0)));
  for (auto _ : st) AfficheTableauObjets();
}
BENCHMARK(BM_GrilleTableau)->Arg(16000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, so Qt uses its offscreen platform and the grid needs no
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
