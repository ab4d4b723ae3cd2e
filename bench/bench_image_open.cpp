// The whole open of a large picture (File > Open: decoding, image arrays,
// view), 9000 x 6000 pixels in colour and in grey, each open the first of
// the session: the arrays of the previous one are given back before it,
// untimed. Beside it, the same opens in a child process started with
// glibc's setting that asks every large heap block in huge pages (read at
// the process's start only): "glibc_ms" is the child's median, "rapport"
// this process's median over it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "platform/twips.h"
#include "shared/state.h"
#include "workfiles/images.h"

#include "bench/bench_app.h"
#include "bench/bench_jpeg.h"

namespace {

constexpr char kEnfant[] = "ZEL_BENCH_REGLAGE_GLIBC";
constexpr int kLargeur = 9000, kHauteur = 6000;

bool DansEnfant() { return qEnvironmentVariableIsSet(kEnfant); }

// The parent writes the pictures; its child opens the same files.
QString Fichier(bool gris) {
  zel::bench::App();
  zel::SetScreenSizeTwips(1280 * 15, 1024 * 15);
  constexpr char kCouleur[] = "zel_bench_ouverture_9000x6000_couleur.jpg", kGris[] = "zel_bench_ouverture_9000x6000_gris.jpg";
  if (DansEnfant()) return QDir::tempPath() + "/" + (gris ? kGris : kCouleur);
  static const QString couleur = zel::bench::EcritJpeg(zel::bench::ImageCouleur(kLargeur, kHauteur), kCouleur);
  static const QString grise = zel::bench::EcritJpeg(zel::bench::ImageGrise(kLargeur, kHauteur), kGris);
  return gris ? grise : couleur;
}

// The child's medians in ms by the benchmark's first two name parts; none
// when it failed.
const std::map<QString, double>& MedianesAvecReglage() {
  static const std::map<QString, double> medianes = [] {
    std::map<QString, double> m;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.hugetlb=1"));
    env.insert(QString::fromLatin1(kEnfant), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--benchmark_filter=^OuvertureGrandeImage/"), QStringLiteral("--benchmark_format=json")});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return m;
    const QJsonArray bancs = QJsonDocument::fromJson(p.readAllStandardOutput())["benchmarks"].toArray();
    for (const QJsonValue b : bancs) m[b["name"].toString().section('/', 0, 1)] = b["mediane_ms"].toDouble();
    return m;
  }();
  return medianes;
}

void OuvertureGrandeImage(benchmark::State& state, bool gris) {
  const QString chemin = Fichier(gris);
  zel::Zoom = 1;
  std::vector<double> ms;
  for (auto _ : state) {
    zel::Image = {};
    zel::Bitmap_image = {};
    zel::Carte = {};
    const auto debut = std::chrono::steady_clock::now();
    const bool ouverte = zel::OuvertureImage(chemin);
    const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
    if (!ouverte) {
      state.SkipWithError("picture refused");
      return;
    }
    state.SetIterationTime(duree.count());
    ms.push_back(duree.count() * 1e3);
  }
  std::sort(ms.begin(), ms.end());
  const double mediane = ms[ms.size() / 2];
  state.counters["mediane_ms"] = mediane;
  if (DansEnfant()) return;
  const auto& avecReglage = MedianesAvecReglage();
  const auto it = avecReglage.find(gris ? QStringLiteral("OuvertureGrandeImage/gris") : QStringLiteral("OuvertureGrandeImage/couleur"));
  if (it == avecReglage.end() || !(it->second > 0)) {
    state.SetLabel("no time with glibc's setting");
    return;
  }
  state.counters["glibc_ms"] = it->second;
  state.counters["rapport"] = mediane / it->second;
}
BENCHMARK_CAPTURE(OuvertureGrandeImage, couleur, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuvertureGrandeImage, gris, true)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
