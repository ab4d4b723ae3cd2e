// Writing and reading a 4000 x 3000 image as TIFF (RGB and object map).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include "imaging/tiff_images.h"
#include "imaging/pixels.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "shared/state.h"

#include "bench/bench_app.h"

namespace {

// The platform, and a 4000 x 3000 image with an object map of 3000 objects.
void Prepare() {
  // The static flag makes the setup run once per process, even though both benchmarks call
  // Prepare.
  static bool fait = false;
  if (fait) return;
  fait = true;
  zel::bench::App();
  // 1280 x 1024 pixels at 15 twips each, which is 19200 x 15360 twips.
  zel::SetScreenSizeTwips(1280 * 15, 1024 * 15);
  zel::ResetAllState();
  zel::Xmax = 4000;
  zel::Ymax = 3000;
  zel::AlloueTableauxImage();
  for (int y = 0; y < zel::Ymax; ++y)
    for (int x = 0; x < zel::Xmax; ++x) {
      // Channels wrap at 256: x = 70, y = 250 gives a first channel of 10 + 250 = 260, stored as
      // 4.
      zel::Bitmap_image(x, y) = zel::Pixel24{uint8_t(x / 7 + y), uint8_t(x ^ y), uint8_t(255 - y / 12)};
      // Blocks of 40 x 40 pixels are numbered x/40 + 100·(y/40) and folded into 0..3000: x = 80, y
      // = 40 gives 102.
      zel::Carte(x, y) = (x / 40 + y / 40 * 100) % 3001;
    }
  zel::Image = zel::Bitmap_image;
  zel::niobj = 3000;
  zel::AssureCapaciteObjets(3002);
  for (int i = 1; i <= 3000; ++i) zel::TabPalette(i) = int16_t(i % 256);
}

QString Chemin(const char* nom) { return QDir::tempPath() + "/" + nom; }

void Ecrit(benchmark::State& state) {
  Prepare();
  const auto kind = int16_t(state.range(0));
  // Negative kinds use the RGB file name and the others use the map file, so the two Args write
  // separate files.
  const QString p = Chemin(kind < 0 ? "zel_bench_rvb.tif" : "zel_bench_carte.tif");
  for (auto _ : state) benchmark::DoNotOptimize(zel::EnregistreImageTIFF(kind, p));
}
BENCHMARK(Ecrit)->Arg(zel::kTiffImageRVB)->Arg(zel::kTiffCarte)->Unit(benchmark::kMillisecond);

void Lit(benchmark::State& state) {
  Prepare();
  const auto kind = int16_t(state.range(0));
  const QString p = Chemin(kind < 0 ? "zel_bench_rvb.tif" : "zel_bench_carte.tif");
  // Written once and untimed, so every iteration reads the same file.
  zel::EnregistreImageTIFF(kind, p);
  for (auto _ : state) {
    // The image is loaded only when the format check returns a positive value.
    if (zel::LectureFormatTIFF(p) > 0) zel::ChargeImageTIFF(p);
    benchmark::DoNotOptimize(zel::Bitmap_image.data());
  }
}
BENCHMARK(Lit)->Arg(zel::kTiffImageRVB)->Arg(zel::kTiffCarte)->Unit(benchmark::kMillisecond);

}  // namespace
