// The grain-size computation of 16 000 objects and their chord counts, alone
// and as the table window runs it (grid, axis fit and graph).
#include <benchmark/benchmark.h>

#include "imaging/frmZEL.h"
#include "bench_app.h"
#include "grainsize/counting.h"
#include "grainsize/frmTabCSD.h"
#include "grainsize/tables.h"
#include "shared/state.h"

using namespace zel;

namespace {

class AffichageMuet : public AffichageCSD {
 public:
  void texte(ChampCSD, const QString&) override {}
  void cellule(int, int, const QString&) override {}
  void cadreObjets(bool) override {}
  void cadreIntercepts(bool) override {}
  void vueCSD() override {}
  void cacheFenetres() override {}
  void montreTable() override {}
};

// n objects of two phases with sizes spread over the classes, chord counts
// at every 5 degrees.
void analyse(int n) {
  ResetAllState();
  niobj = n;
  AssureCapaciteObjets(n);
  for (int i = 1; i <= n; ++i) {
    TabObjets(i, 4) = 1 + (i * 7919 % 1000) * 0.1;
    TabObjets(i, 7) = TabObjets(i, 4) * 0.6;
    TabObjets(i, 8) = TabObjets(i, 4) * 0.4;
    TabObjets(i, 23) = i % 2;
  }
  for (int k = 0; k <= 1; ++k) {
    TabPhases(k, 1) = k;
    TabPhases(k, 3) = 40000;
    TabPhases(k, 4) = n / 2;
    NpixPhase(k) = 30000;
  }
  NbmaxPhases = NomaxPhase = 1;
  SurfAnalyse(0) = SurfAnalyse(1) = 1e6;
  Echelle = 0.01;
  SurfPixel = 1e-4;
  PasAngle = 5;
  CSDLmax = 128;
  for (int q = 0; q <= 1; ++q)
    for (int a = 0; a <= 179; a += 5)
      for (int c = 0; c <= 128; ++c) HistoInter(q, a, c) = (c * 31 + a) % 97;
}

void BM_ComptageCSD(benchmark::State& st) {
  bench::App();
  analyse(16000);
  ReglagesCSD r;
  r.geometrique = st.range(0) == 1;
  r.unitePrincipale = QStringLiteral("mm");
  r.phaseCochee = [](int slot) { return slot <= 1; };
  AffichageMuet a;
  for (auto _ : st) benchmark::DoNotOptimize(ComptageCSD(r, a));
  st.counters["objets"] = nobjsel;
}
BENCHMARK(BM_ComptageCSD)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The grain-size button's whole work: grid laid out and filled once per
// computation, axis fitted, graph drawn.
void BM_Granulometrie(benchmark::State& st) {
  bench::App();
  frmZEL& z = form<frmZEL>();
  analyse(16000);
  for (int k = 0; k <= 1; ++k) {
    z.chkPhase(k).setEnabled(true);
    z.chkPhase(k).setValueSilently(1);
  }
  for (auto _ : st) Granulometrie();
  st.counters["objets"] = nobjsel;
  st.counters["cellules"] = form<frmTabCSD>().tabCSD.TextMatrix(128, 6).isEmpty() ? 0 : 1;
}
BENCHMARK(BM_Granulometrie)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
