// Companion export of 30 x 30 sections over the ~60 000 grains of the
// synthetic image: the bucketed transfer, the plain loop over the whole table
// for every window that it replaces, and the export window's whole
// "Transfert" with its table of 900 rows.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "imaging/helpers.h"
#include "objects/labelling.h"
#include "objects/tensor.h"
#include "synthetic_grains.h"
#include "workfiles/export.h"
#include "workfiles/frmExportTriaxelid.h"

using namespace zel;

namespace {

void grains() {
  static bool fait = false;
  if (fait) return;
  bench::App();
  bench::syntheticImage();
  ComptageObjets(OptionsComptage{});
  fait = true;
}

ReglagesTransfert sections() {
  ReglagesTransfert r;
  r.W = Xmax;
  r.H = Ymax;
  r.Xi = r.Yi = 30;
  r.population.phaseCochee = [](int slot) { return slot >= 0 && slot <= 2; };
  return r;
}

void BM_TransfertSections(benchmark::State& state) {
  grains();
  const ReglagesTransfert r = sections();
  for (auto _ : state) benchmark::DoNotOptimize(CalculeTransfert(r));
  state.counters["objects"] = niobj;
}
BENCHMARK(BM_TransfertSections)->Unit(benchmark::kMillisecond);

void BM_TransfertBoucleSimple(benchmark::State& state) {
  grains();
  const ReglagesTransfert r = sections();
  const std::vector<FenetreSection> fen = FenetresSections(r.W, r.H, r.Xi, r.Yi);
  for (auto _ : state) {
    for (const FenetreSection& w : fen) {
      const FenetreTenseur f{w.x0, w.x0 + w.w, w.y0, w.y0 + w.h};
      ResultatsTenseur t;
      CalculTenseurMoyen(r.population, 0, &f, t);
      benchmark::DoNotOptimize(t.a);
    }
  }
}
BENCHMARK(BM_TransfertBoucleSimple)->Unit(benchmark::kMillisecond);

void BM_TransfertFenetre(benchmark::State& state) {
  grains();
  SetPhaseBoxReader([](int slot) { return slot >= 0 && slot <= 2; });
  frmExportTriaxelid& e = form<frmExportTriaxelid>();
  e.Combo3(0).setListIndex(29);
  e.Combo3(1).setListIndex(29);
  e.Option1(2).setValueSilently(true);
  for (auto _ : state) CommandeTransfert();
  state.counters["rows"] = Nbfaces;
}
BENCHMARK(BM_TransfertFenetre)->Unit(benchmark::kMillisecond);

}  // namespace
