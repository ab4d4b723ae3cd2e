// Centre-to-centre analysis of a 4000 x 3000 image of about 60 000 grains,
// radius 100, the picture window at its large size: the whole computation
// of the fast and accurate filters as their buttons run it, the redraw, the
// vector loop alone and the painting alone.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_app.h"
#include "imaging/helpers.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "spatial/centre_to_centre.h"
#include "spatial/centre_state.h"
#include "spatial/centre_image.h"
#include "spatial/centre_vectors.h"
#include "spatial/frmFry.h"
#include "spatial/frmFryStat.h"

using namespace zel;

namespace {

constexpr int32_t kLargeurImage = 4000, kHauteurImage = 3000;

// Grains on a jittered grid, one per 200 square pixels, of phase A.
void PrepareGrains() {
  ResetAllState();
  Xmax = kLargeurImage;
  Ymax = kHauteurImage;
  Xpad = PaddedWidth(Xmax);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0, 1);
  const int pas = 14;
  std::vector<std::pair<double, double>> centres;
  for (int y = pas / 2; y < Ymax; y += pas)
    for (int x = pas / 2; x < Xmax; x += pas) centres.push_back({x + (u(rng) - 0.5) * pas, y + (u(rng) - 0.5) * pas});
  AssureCapaciteObjets(int32_t(centres.size()) + 2);
  niobj = int32_t(centres.size());
  for (int i = 1; i <= niobj; ++i) {
    const double aire = 20 + 60 * u(rng), r = std::sqrt(aire / kPi);
    TabObjets(i, 1) = centres[size_t(i - 1)].first;
    TabObjets(i, 2) = centres[size_t(i - 1)].second;
    TabObjets(i, 3) = aire;
    TabObjets(i, 4) = 2 * r;
    TabObjets(i, 15) = TabObjets(i, 17) = r * r / 4;
    TabObjets(i, 23) = 0;
  }
  TabObjets(niobj + 1, 4) = 8;
  TabPhases(0, 1) = 0;
  NbmaxPhases = NomaxPhase = 0;
  SetPhaseBoxReader([](int slot) { return slot == 0; });
}

std::vector<CentreFry> LesCentres() {
  return CollecteCentres(false, [](int slot) { return slot == 0; });
}

// Radius 100 in the large picture (800 x 800).
ParametresVecteurs Parametres(int64_t mode) {
  ParametresVecteurs p;
  p.mode = int16_t(mode);
  p.r = 100;
  p.W2 = p.H2 = 400;
  p.xmax = Xmax;
  p.ymax = Ymax;
  return p;
}

// The whole computation of the fast (1) and accurate (2) filters.
void BM_CentreCentre(benchmark::State& state) {
  bench::App();
  PrepareGrains();
  TailleFenetreFry(12000);
  InitialiseCentreCentre();
  form<frmFryStat>().HScroll1.setValue_(100);
  for (auto _ : state) CentreCentre(int16_t(state.range(0)));
  state.counters["grains"] = double(niobj);
  state.counters["picture"] = double(form<frmFry>().width());
}
BENCHMARK(BM_CentreCentre)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The redraw of the large picture from its levels, with the ring and the
// layering ellipse of the pairs 10 to 30 pixels apart.
void BM_MiseAJourCovariogramme(benchmark::State& state) {
  bench::App();
  PrepareGrains();
  TailleFenetreFry(12000);
  InitialiseCentreCentre();
  frmFryStat& f = form<frmFryStat>();
  f.HScroll1.setValue_(100);
  f.CheckB2.setValue(0);
  CentreCentre(2);
  f.chkFry.setValue(1);
  f.HScroll3.setValue_(10);
  f.HScroll4.setValue_(20);
  for (auto _ : state) MiseAJourCovariogramme();
}
BENCHMARK(BM_MiseAJourCovariogramme)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BoucleVecteurs(benchmark::State& state) {
  bench::App();
  PrepareGrains();
  const std::vector<CentreFry> centres = LesCentres();
  const ParametresVecteurs p = Parametres(state.range(0));
  int64_t m = 0;
  for (auto _ : state) m = BoucleVecteurs(centres, p).m;
  state.counters["vectors"] = double(m);
}
BENCHMARK(BM_BoucleVecteurs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Painting of the large picture (800 x 800) from the accumulated vectors.
void BM_Peinture(benchmark::State& state) {
  bench::App();
  PrepareGrains();
  const std::vector<CentreFry> centres = LesCentres();
  const ParametresVecteurs p = Parametres(state.range(0));
  const ResultatVecteurs res = BoucleVecteurs(centres, p);
  Arr2<int16_t> niveaux(0, 800, 0, 800, 255);
  QImage image(800, 800, QImage::Format_RGB32);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
  PeintureFry peinture;
  peinture.niveaux = &niveaux;
  peinture.image = &image;
  peinture.palette = palette;
  peinture.w = peinture.h = 800;
  peinture.W2 = peinture.H2 = 400;
  peinture.xmax = Xmax;
  peinture.ymax = Ymax;
  peinture.r = 100;
  for (auto _ : state) {
    if (p.mode == 1) PeintMode1(LisseComptes(res.comptes, res.nc, 14), p.c, p.s, peinture);
    else PeintMode2(res.grille, res.K, peinture);
  }
}
BENCHMARK(BM_Peinture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
