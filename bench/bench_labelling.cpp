// The object count on a 4000 x 3000 image of about 60 000 grains of varied
// shapes (ellipses at every angle, boxes, crosses, some grains merged with
// their neighbour), three phases, and the staining by direction afterwards.
// The count is timed beside OpenCV's connectedComponentsWithStats on one
// thread, on the same image (its phase pixels as foreground, 4-connected).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench_app.h"
#include "objects/labelling.h"
#include "objects/parallel.h"
#include "objects/staining.h"
#include "shared/state.h"
#include "synthetic_grains.h"

using namespace zel;

namespace {

// OpenCV's input: the pixels of any phase colour inside the one-pixel frame
// that the count whitens.
cv::Mat phasePixels() {
  cv::Mat m(Ymax, Xmax, CV_8UC1, cv::Scalar(0));
  for (int y = 1; y < Ymax - 1; ++y)
    for (int x = 1; x < Xmax - 1; ++x)
      for (int k = 0; k <= NbmaxPhases; ++k)
        if (Image(x, y) == PalettePhases(k)) m.at<uint8_t>(y, x) = 255;
  return m;
}

struct OpenCvLabels {
  cv::Mat labels, stats, centroids;
  int run(const cv::Mat& in) { return cv::connectedComponentsWithStats(in, labels, stats, centroids, 4, CV_32S); }
};

double millisecondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double premierAppelMs = 0, premierOpenCvMs = 0;
struct Comparaison {
  double zel = 0, cv = 0, zelMin = 0, cvMin = 0;
  int runs = 0;
} comparaison;

void BM_ComptageObjets(benchmark::State& state) {
  zel::bench::syntheticImage();
  OptionsComptage opt;
  for (auto _ : state) {
    state.PauseTiming();
    niobjmax = kNiobjmaxInitial;  // every run grows the object arrays again
    state.ResumeTiming();
    ComptageObjets(opt);
    benchmark::DoNotOptimize(niobj);
  }
  state.counters["objects"] = niobj;
  state.counters["capacity"] = niobjmax;
}
BENCHMARK(BM_ComptageObjets)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_ConnectedComponentsWithStats(benchmark::State& state) {
  zel::bench::syntheticImage();
  const cv::Mat in = phasePixels();
  cv::setNumThreads(1);
  OpenCvLabels cv;
  int n = 0;
  for (auto _ : state) {
    n = cv.run(in);
    benchmark::DoNotOptimize(n);
  }
  state.counters["components"] = n - 1;
}
BENCHMARK(BM_ConnectedComponentsWithStats)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Both in turn, so that the load of the machine weighs on both alike.
void BM_ComptageSurOpenCV(benchmark::State& state) {
  zel::bench::syntheticImage();
  const cv::Mat in = phasePixels();
  cv::setNumThreads(1);
  OpenCvLabels cv;
  OptionsComptage opt;
  std::vector<double> zel, ocv;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cv.run(in));
    ocv.push_back(millisecondsSince(t0));
    niobjmax = kNiobjmaxInitial;
    t0 = std::chrono::steady_clock::now();
    ComptageObjets(opt);
    zel.push_back(millisecondsSince(t0));
    state.SetIterationTime((zel.back() + ocv.back()) / 1000);
  }
  comparaison = {median(zel), median(ocv), *std::min_element(zel.begin(), zel.end()),
                 *std::min_element(ocv.begin(), ocv.end()), int(zel.size())};
  state.counters["count_ms"] = comparaison.zel;
  state.counters["opencv_ms"] = comparaison.cv;
  state.counters["ratio"] = comparaison.zel / comparaison.cv;
}
BENCHMARK(BM_ComptageSurOpenCV)->Unit(benchmark::kMillisecond)->Iterations(60)->UseManualTime();

void BM_ColoriageDirection(benchmark::State& state) {
  zel::bench::syntheticImage();
  ComptageObjets(OptionsComptage{});
  OptionsColoriage opt;
  for (auto _ : state) {
    ColoriageObjets(kColoriageDirection, opt);
    benchmark::DoNotOptimize(Bitmap_image.data());
  }
  state.counters["objects"] = niobj;
}
BENCHMARK(BM_ColoriageDirection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The count reports its progress in the shared progress window; the
  // offscreen platform's notes on raising it would bury the results.
  bench::App();
  static const QtMessageHandler suivant = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
    if (!m.contains(QLatin1String("does not support raise()"))) suivant(t, c, m);
  });
  // The first count of the process, before any other work on the image, and
  // OpenCV's first labelling of the same image into fresh arrays.
  zel::bench::syntheticImage();
  const cv::Mat in = phasePixels();
  cv::setNumThreads(1);
  auto t0 = std::chrono::steady_clock::now();
  ComptageObjets(OptionsComptage{});
  premierAppelMs = millisecondsSince(t0);
  OpenCvLabels premier;
  t0 = std::chrono::steady_clock::now();
  premier.run(in);
  premierOpenCvMs = millisecondsSince(t0);
  std::printf(
      "First call of the process: ComptageObjets %.1f ms (%d objects, %d threads), connectedComponentsWithStats %.1f ms\n",
      premierAppelMs, niobj, NombreFils(), premierOpenCvMs);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (comparaison.runs > 0)
    std::printf(
        "ComptageObjets (%d threads) / connectedComponentsWithStats (1 thread): ratio %.2f (medians %.1f ms / %.1f ms; "
        "best %.1f ms / %.1f ms; %d runs in turn; first calls %.1f ms / %.1f ms)\n",
        NombreFils(), comparaison.zel / comparaison.cv, comparaison.zel, comparaison.cv, comparaison.zelMin, comparaison.cvMin,
        comparaison.runs, premierAppelMs, premierOpenCvMs);
  return 0;
}
