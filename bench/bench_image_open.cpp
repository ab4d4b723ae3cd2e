// The whole open of a large picture (File > Open: decoding, image arrays,
// view), 9000 x 6000 pixels: JPEG in colour and in grey, PNG of 8 and of
// 16 bits a sample, GIF. Each open is the first of the session: the arrays
// of the previous one are given back before it, untimed. Beside it, the
// same opens in a child process started with glibc's setting that asks
// every large heap block in huge pages (read at the process's start only):
// "glibc_ms" is the child's median, "rapport" this process's median over
// it.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <array>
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

enum class Genre { JpegCouleur, JpegGris, Png, Png16, Gif };

// A 16-bit colour scan: the colour picture's fields with fine texture in
// the low bytes too.
QImage Image16(int largeur, int hauteur) {
  QImage img(largeur, hauteur, QImage::Format_RGBX64);
  const QImage couleur = zel::bench::ImageCouleur(largeur, hauteur);
  for (int y = 0; y < hauteur; ++y) {
    auto* ligne = reinterpret_cast<QRgba64*>(img.scanLine(y));
    const auto* source = reinterpret_cast<const QRgb*>(couleur.constScanLine(y));
    for (int x = 0; x < largeur; ++x) {
      const int bruit = (x * 31 + y * 17) % 251;
      ligne[x] = QRgba64::fromRgba64(quint16(qRed(source[x]) * 256 + bruit), quint16(qGreen(source[x]) * 256 + 250 - bruit),
                                     quint16(qBlue(source[x]) * 256 + (x ^ y) % 199), 0xFFFF);
    }
  }
  return img;
}

// A 256-colour GIF of the grey picture's indexes over a colour ramp, coded
// by giflib's writer.
bool EcritGif(const QString& chemin, int largeur, int hauteur) {
  const QImage indexes = zel::bench::ImageGrise(largeur, hauteur);
  std::array<GifColorType, 256> couleurs;
  for (int i = 0; i < 256; ++i) couleurs[size_t(i)] = {GifByteType(i), GifByteType((i * 7) & 0xFF), GifByteType(255 - i)};
  ColorMapObject* table = GifMakeMapObject(256, couleurs.data());
  int erreur = 0;
  GifFileType* gif = EGifOpenFileName(chemin.toLocal8Bit().constData(), false, &erreur);
  bool ecrit = gif && table && EGifPutScreenDesc(gif, largeur, hauteur, 8, 0, table) == GIF_OK &&
               EGifPutImageDesc(gif, 0, 0, largeur, hauteur, false, nullptr) == GIF_OK;
  for (int y = 0; ecrit && y < hauteur; ++y)
    ecrit = EGifPutLine(gif, const_cast<GifPixelType*>(indexes.constScanLine(y)), largeur) == GIF_OK;
  if (gif) ecrit = EGifCloseFile(gif, &erreur) == GIF_OK && ecrit;
  GifFreeMapObject(table);
  return ecrit;
}

// The parent writes every picture at its first call, before its child
// opens the same files.
QString Fichier(Genre genre) {
  zel::bench::App();
  zel::SetScreenSizeTwips(1280 * 15, 1024 * 15);
  static const char* const kNoms[] = {"zel_bench_ouverture_9000x6000_couleur.jpg", "zel_bench_ouverture_9000x6000_gris.jpg",
                                      "zel_bench_ouverture_9000x6000.png", "zel_bench_ouverture_9000x6000_16bits.png",
                                      "zel_bench_ouverture_9000x6000.gif"};
  auto chemin = [](Genre g) { return QDir::tempPath() + "/" + kNoms[int(g)]; };
  static const bool ecrits = DansEnfant() || [&] {
    zel::bench::EcritJpeg(zel::bench::ImageCouleur(kLargeur, kHauteur), kNoms[0]);
    zel::bench::EcritJpeg(zel::bench::ImageGrise(kLargeur, kHauteur), kNoms[1]);
    return QImageWriter(chemin(Genre::Png), "png").write(zel::bench::ImageCouleur(kLargeur, kHauteur)) &&
           QImageWriter(chemin(Genre::Png16), "png").write(Image16(kLargeur, kHauteur)) &&
           EcritGif(chemin(Genre::Gif), kLargeur, kHauteur);
  }();
  (void)ecrits;
  return chemin(genre);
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

void OuvertureGrandeImage(benchmark::State& state, Genre genre) {
  const QString chemin = Fichier(genre);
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
  static const char* const kCaptures[] = {"couleur", "gris", "png", "png16", "gif"};
  const auto it = avecReglage.find(QStringLiteral("OuvertureGrandeImage/") + kCaptures[int(genre)]);
  if (it == avecReglage.end() || !(it->second > 0)) {
    state.SetLabel("no time with glibc's setting");
    return;
  }
  state.counters["glibc_ms"] = it->second;
  state.counters["rapport"] = mediane / it->second;
}
BENCHMARK_CAPTURE(OuvertureGrandeImage, couleur, Genre::JpegCouleur)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuvertureGrandeImage, gris, Genre::JpegGris)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuvertureGrandeImage, png, Genre::Png)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuvertureGrandeImage, png16, Genre::Png16)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OuvertureGrandeImage, gif, Genre::Gif)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
