// Fitted shapes of the ~60 000 grains of the synthetic image with every shape
// box ticked: stamped into the display copy and recorded into saved list 5
// (about 28 million entries). Three draws in a row, as a user redrawing:
// from the third on the record reuses the room of the one before last.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "imaging/vectors.h"
#include "objects/fitted_shapes.h"
#include "objects/labelling.h"
#include "shared/state.h"
#include "synthetic_grains.h"

using namespace zel;

namespace {

void BM_DessinFormes(benchmark::State& state) {
  bench::App();
  bench::syntheticImage();
  ComptageObjets(OptionsComptage{});
  ChoixFormes c;
  c.boite = c.cercle = c.ellipse = c.tenseur = c.axeA = c.axeB = true;
  c.echelle = QStringLiteral("1");
  Echelle = 1;
  for (auto _ : state) TraceFormesObjets(c, [](int slot) { return slot >= 0 && slot <= 2; });
  state.counters["objects"] = niobj;
  state.counters["entries"] = ListesMeta(kListeFormesImage).Longueur();
}
BENCHMARK(BM_DessinFormes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
