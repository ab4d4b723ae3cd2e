// Opening and displaying a 4000 x 3000 JPEG, and redrawing its view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "imaging/image_view.h"
#include "imaging/jpeg_decoder.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "shared/state.h"
#include "workfiles/images.h"

#include "bench/bench_app.h"

namespace {

// A photograph-like picture: smooth colour fields with fine texture.
QString Photo() {
  static QString chemin;
  if (!chemin.isEmpty()) return chemin;
  zel::bench::App();
  zel::SetScreenSizeTwips(1280 * 15, 1024 * 15);

  QImage img(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      ligne[x] = qRgb((x / 7 + y / 11) & 0xFF, (x * y / 4096 + (x ^ y) % 13) & 0xFF, (255 - y / 12 + x % 5) & 0xFF);
  }
  chemin = QDir::tempPath() + "/zel_bench_4000x3000.jpg";
  QImageWriter w(chemin, "jpeg");
  w.setQuality(90);
  w.write(img);
  return chemin;
}

// The platform's decoding alone, for comparison with the whole open.
void DecodageSeul(benchmark::State& state) {
  const QString chemin = Photo();
  for (auto _ : state) {
    QImage img(chemin);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(DecodageSeul)->Unit(benchmark::kMillisecond);

// The program's own decoding (libjpeg's interface, every warning kept), from
// the file's bytes.
void DecodageJPEGSeul(benchmark::State& state) {
  QFile f(Photo());
  f.open(QIODevice::ReadOnly);
  const QByteArray octets = f.readAll();
  for (auto _ : state) {
    zel::DecodageJPEG j = zel::DecodeJPEG(octets);
    benchmark::DoNotOptimize(j.image.bits());
  }
}
BENCHMARK(DecodageJPEGSeul)->Unit(benchmark::kMillisecond);

void OuvreEtAffiche(benchmark::State& state) {
  const QString chemin = Photo();
  const double zoom = state.range(0) / 100.0;
  for (auto _ : state) {
    zel::Zoom = zoom;
    bool ok = zel::OuvertureImage(chemin);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["Xmax"] = zel::Xmax;
  state.counters["VIxm"] = zel::VIxm;
}
BENCHMARK(OuvreEtAffiche)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void RedessineLaVue(benchmark::State& state) {
  const QString chemin = Photo();
  zel::Zoom = state.range(0) / 100.0;
  zel::OuvertureImage(chemin);
  for (auto _ : state) zel::AfficheImage();
  state.counters["VIxm"] = zel::VIxm;
  state.counters["VIym"] = zel::VIym;
}
BENCHMARK(RedessineLaVue)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// From /4 (the whole picture in view) to x4 and back, as the zoom list does.
void ChangeDeZoom(benchmark::State& state) {
  const QString chemin = Photo();
  zel::Zoom = 0.25;
  zel::OuvertureImage(chemin);
  for (auto _ : state) {
    zel::ChoixZoom(4);
    zel::ChoixZoom(0);
  }
  state.counters["VIxm"] = zel::VIxm;
}
BENCHMARK(ChangeDeZoom)->Unit(benchmark::kMillisecond);

void Reaffiche(benchmark::State& state) {
  const QString chemin = Photo();
  zel::Zoom = 1;
  zel::OuvertureImage(chemin);
  for (auto _ : state) zel::ReaffichageImage(1);
}
BENCHMARK(Reaffiche)->Unit(benchmark::kMillisecond);

}  // namespace
