// Opening and displaying a 4000 x 3000 JPEG, and redrawing its view; the
// JPEG decoding alone beside libjpeg fed from memory and Qt's reader, in
// colour and in grey, timed by the clock and by the CPU time of every
// thread of the process (Qt's conversions use several).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "imaging/image_view.h"
#include "imaging/jpeg_decoder.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "shared/image_limit.h"
#include "shared/state.h"
#include "workfiles/images.h"

#include "bench/bench_app.h"
#include "bench/bench_jpeg.h"

namespace {

// A photograph-like picture of 4000 x 3000 pixels.
QString Photo() {
  static const QString chemin = [] {
    zel::bench::App();
    zel::SetScreenSizeTwips(1280 * 15, 1024 * 15);
    return zel::bench::EcritJpeg(zel::bench::ImageCouleur(4000, 3000), "zel_bench_4000x3000.jpg");
  }();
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
BENCHMARK(DecodageSeul)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

QByteArray Octets(const QString& chemin) {
  QFile f(chemin);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// A grey scan of 9000 x 6000 pixels (54 MP).
QString PhotoGrise() {
  static const QString chemin = [] {
    zel::bench::App();
    return zel::bench::EcritJpeg(zel::bench::ImageGrise(9000, 6000), "zel_bench_9000x6000_grey.jpg");
  }();
  return chemin;
}

// The program's own decoding (libjpeg's interface, every code checked,
// every warning kept), from the file's bytes.
void DecodageJPEGSeul(benchmark::State& state) {
  const QByteArray octets = Octets(Photo());
  for (auto _ : state) {
    zel::DecodageImage j = zel::DecodeJPEG(octets);
    benchmark::DoNotOptimize(j.image.bits());
  }
}
BENCHMARK(DecodageJPEGSeul)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// For comparison: libjpeg given the whole file at once (its memory source,
// whose fast path skips the checks of most codes), into the same pixels.
struct ErreurSautee {
  jpeg_error_mgr pub;
  std::jmp_buf saut;
};
bool DecodeDeMemoire(const QByteArray& octets, QImage& image) {
  jpeg_decompress_struct info{};
  ErreurSautee e;
  info.err = jpeg_std_error(&e.pub);
  e.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<ErreurSautee*>(c->err)->saut, 1); };
  if (setjmp(e.saut)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(octets.constData()), static_cast<unsigned long>(octets.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
  while (info.output_scanline < info.output_height) {
    JSAMPROW ligne = image.scanLine(int(info.output_scanline));
    jpeg_read_scanlines(&info, &ligne, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}
void DecodageJPEGMemoire(benchmark::State& state) {
  const QByteArray octets = Octets(Photo());
  for (auto _ : state) {
    QImage image;
    benchmark::DoNotOptimize(DecodeDeMemoire(octets, image));
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(DecodageJPEGMemoire)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Grey: the program's decoding, and Qt's reader followed by the widening
// to 32-bit pixels the previous versions made of its grey picture.
void DecodageJPEGGris(benchmark::State& state) {
  const QByteArray octets = Octets(PhotoGrise());
  for (auto _ : state) {
    zel::DecodageImage j = zel::DecodeJPEG(octets);
    benchmark::DoNotOptimize(j.image.bits());
  }
}
BENCHMARK(DecodageJPEGGris)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void DecodageGrisQt(benchmark::State& state) {
  const QByteArray octets = Octets(PhotoGrise());
  // The limit the previous versions gave Qt's readers (256 MB).
  QImageReader::setAllocationLimit(zel::kMegaOctetsImage);
  for (auto _ : state) {
    QImage img = QImage::fromData(octets, "jpeg");
    img.convertTo(QImage::Format_RGB32);
    benchmark::DoNotOptimize(img.bits());
  }
}
BENCHMARK(DecodageGrisQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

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
