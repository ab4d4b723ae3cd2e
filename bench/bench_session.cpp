// Saving and reading a 4000 x 3000 session: the run coding of the image and
// of the object map, the file through a temporary file, and the reading with
// its checks and the commit to the shared state.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <random>

#include "bench/bench_app.h"
#include "shared/lamps.h"
#include "shared/state.h"
#include "workfiles/session_format.h"
#include "workfiles/session_reader.h"
#include "workfiles/session_writer.h"

namespace {

using namespace zel;

void EnsureApp() { bench::App(); }

// A thresholded thin section: grains of four phases on white, runs of a few
// to a few tens of pixels; or, for the worst case, every pixel different.
void BuildSession(bool noisy) {
  ResetAllState();
  std::mt19937 rng(7);
  Xmax = 4000;
  Ymax = 3000;
  Xpad = PaddedWidth(Xmax);
  Image.redim(0, Xpad - 1, 0, Ymax - 1, kWhite);
  Carte.redim(0, Xpad - 1, 0, Ymax - 1, kCarteFond);
  const Pixel24 phases[5] = {kWhite, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 255, 255}};
  for (int i = 0; i < 4; ++i) PalettePhases(i) = phases[i + 1];
  int32_t object = 0;
  for (int y = 0; y < Ymax; ++y) {
    Pixel24* row = Image.row(y);
    int32_t* map = Carte.row(y);
    int x = 0;
    while (x < Xmax) {
      int run = noisy ? 1 : 3 + int(rng() % 40);
      int k = int(rng() % 5);
      if (k) ++object;
      for (int i = 0; i < run && x < Xmax; ++i, ++x) {
        row[x] = noisy ? Pixel24{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())} : phases[k];
        map[x] = noisy ? int32_t(rng() % 30000) : (k ? 1 + object % 20000 : kCarteFond);
      }
    }
  }
  Bitmap_image = Image;
  niobj = 20000;
  AssureCapaciteObjets(niobj);
  for (int i = 1; i <= niobj + 2; ++i)
    for (int c = 0; c <= 25; ++c) TabObjets(i, c) = double(rng() % 100000) / 7.0;
  NomaxPhase = NbmaxPhases = 3;
  PasAngle = 5;
  CSDLmax = 128;
  for (int k = 0; k < 180; k += 5)
    for (int q = 0; q <= 3; ++q)
      for (int c = 0; c <= 128; ++c) HistoInter(q, k, c) = int32_t(rng() % 1000);
  SessionSettings& s = DefaultSessionWindows().values;
  for (int i = 0; i < 4; ++i) s.chkPhaseEnabled[size_t(i)] = true;
  s.TextColonnes = QStringLiteral("40");
}

QString BenchPath() { return QDir::tempPath() + QStringLiteral("/bench_session.zel"); }

void BM_EncodeRows(benchmark::State& state) {
  EnsureApp();
  BuildSession(state.range(0) != 0);
  SessionData d = SessionDataFromState(DefaultSessionWindows().read());
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    EncodeSession(d, [&](const char*, qsizetype n) {
      bytes += n;
      return true;
    });
  }
  state.counters["file_MB"] = double(bytes) / 1e6;
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_EncodeRows)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);

void BM_SauveSession(benchmark::State& state) {
  EnsureApp();
  BuildSession(state.range(0) != 0);
  for (auto _ : state) SauveSession(BenchPath());
  state.counters["file_MB"] = double(QFile(BenchPath()).size()) / 1e6;
}
BENCHMARK(BM_SauveSession)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);

// Every field read and every run checked, rows not painted (the first pass
// of a reading).
void BM_CheckSession(benchmark::State& state) {
  EnsureApp();
  BuildSession(state.range(0) != 0);
  const QByteArray file = EncodeSession(SessionDataFromState(DefaultSessionWindows().read()));
  for (auto _ : state) {
    SessionData d;
    SessionReadResult r = DecodeSession(file.constData(), size_t(file.size()), d, {}, nullptr, SessionRows::Check);
    benchmark::DoNotOptimize(r.status);
  }
  state.counters["file_MB"] = double(file.size()) / 1e6;
  state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_CheckSession)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);

// The whole reading: file mapped, checked, rows decoded into the shared
// arrays, tables and settings committed.
void BM_ChargeSession(benchmark::State& state) {
  EnsureApp();
  BuildSession(state.range(0) != 0);
  SauveSession(BenchPath());
  for (auto _ : state) ChargeSession(BenchPath());
  state.counters["file_MB"] = double(QFile(BenchPath()).size()) / 1e6;
  QFile::remove(BenchPath());
}
BENCHMARK(BM_ChargeSession)->Arg(0)->Arg(1)->ArgNames({"noisy"})->Unit(benchmark::kMillisecond);

}  // namespace
