// Writes the seed corpora of the fuzz targets into a folder: TIFF files
// assembled by the TIFF test builder and by the system's own writer, and
// session files of every header version from the reference writer and from
// the system's own writer.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>

#include "imaging/tiff.h"
#include "imaging/tiff_fixtures.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "shared/state.h"
#include "workfiles/session_format.h"
#include "workfiles/session_reference.h"
#include "workfiles/session_state.h"
#include "workfiles/session_windows.h"
#include "workfiles/session_writer.h"

namespace {

using namespace zel;
using namespace zel::test;

bool ecrit(const QString& dossier, const QString& nom, const QByteArray& octets) {
  QFile f(QDir(dossier).filePath(nom));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size()) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
  return false;
}

QByteArray motif(uint32_t w, uint32_t h, uint32_t echantillons) {
  QByteArray b;
  for (uint32_t i = 0; i < w * h * echantillons; ++i) b.append(char((i * 37 + i / 5) & 0xFF));
  return b;
}

std::vector<uint32_t> carteCouleurs() {
  std::vector<uint32_t> c(768);
  for (uint32_t i = 0; i < 256; ++i) {
    c[i] = (255 - i) * 257u;
    c[i + 256] = ((i * 5) & 0xFF) * 257u;
    c[i + 512] = i * 257u;
  }
  return c;
}

bool tiffs(const QString& dossier) {
  bool ok = true;
  auto image = [&](const char* nom, const Image8& d, int ecart = 0, bool envers = false, bool repertoireDabord = false) {
    ok &= ecrit(dossier, QString::fromLatin1(nom), TiffImage(d, motif(d.w, d.h, d.echantillons), ecart, envers, repertoireDabord));
  };
  Image8 gris;
  gris.w = 5;
  gris.h = 3;
  image("grey_ii.tif", gris);
  Image8 blanc = gris;
  blanc.photometrique = 0;
  blanc.mm = true;
  image("white_is_zero_mm.tif", blanc);
  Image8 bandes = gris;
  bandes.mm = true;
  bandes.h = 6;
  bandes.lignesParBande = 1;
  image("strips_reversed_mm.tif", bandes, 3, true);
  Image8 palette;
  palette.mm = true;
  palette.w = 11;
  palette.h = 4;
  palette.photometrique = 3;
  palette.colorMap = carteCouleurs();
  image("palette_mm.tif", palette);
  const Image8 rvb = Image8Rvb(4, 3, 2);
  image("rgb_strips_ii.tif", rvb, 0, false, true);
  // Refused layouts, so that the refusals are reached too.
  Image8 lzw = gris;
  lzw.compression = 5;
  image("lzw_flag.tif", lzw);
  Image8 seize = gris;
  seize.bits = {16};
  image("bits16.tif", seize);
  Image8 plans = rvb;
  plans.extra = {{284, tSHORT, {2}}};
  image("planar_separate.tif", plans);

  // The system's own files: RGB, and 8-bit indexes with a colour map.
  Pixel24 pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = Pixel24{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
  ok &= ecrit(dossier, QStringLiteral("written_rgb.tif"), EnteteTIFF(6, 2, 3, nullptr) + motif(6, 2, 3));
  ok &= ecrit(dossier, QStringLiteral("written_palette.tif"), EnteteTIFF(7, 3, 1, pal) + motif(7, 3, 1));
  return ok;
}

bool sessions(const QString& dossier) {
  bool ok = true;
  auto ecritRef = [&](const QString& nom, const RefSession& s) {
    const std::string b = RefWrite(s);
    ok &= ecrit(dossier, nom, QByteArray(b.data(), qsizetype(b.size())));
  };
  // Every header version, with an image, objects, intercepts and (from
  // version 5) the export block; then parts left out.
  // The first version stores 180 angles of 9 rows of 129 classes (over
  // 800 KB): its tables are kept only in part, a file cut short.
  for (size_t i = 0; i < kSessionTags.size(); ++i) {
    const std::string tag = kSessionTags[i].tag;
    RefSession s = RefExample(tag, unsigned(i + 1));
    if (RefVersion(tag) == 1) {
      const std::string b = RefWrite(s);
      ok &= ecrit(dossier, QStringLiteral("ref_tag%1_cut.zel").arg(i), QByteArray(b.data(), 6000));
      s.intercepts = false;
    }
    ecritRef(QStringLiteral("ref_tag%1.zel").arg(i), s);
  }
  RefSession sansImage = RefExample(kSessionTags[kSessionNewestTag].tag, 11);
  sansImage.image = false;
  ecritRef(QStringLiteral("ref_no_image.zel"), sansImage);
  RefSession imageSeule = RefExample(kSessionTags[1].tag, 12);
  imageSeule.objects = false;
  imageSeule.intercepts = false;
  ecritRef(QStringLiteral("ref_tag1_image_only.zel"), imageSeule);

  // The system's writer, from analyses put into the state.
  const Scenario scenarios[] = {
      {7, 4, 2, -1, 3, true, 20, 5, 1},
      {9, 5, 3, 2, 4, true, 30, 6, 77},
      {6, 3, 2, -1, 0, false, 45, 3, 5},
      {1, 3, 1, -1, 0, true, 90, 2, 8},
  };
  int n = 0;
  for (const Scenario& sc : scenarios) {
    ResetAllState();
    BuildState(sc);
    ok &= ecrit(dossier, QStringLiteral("written_%1.zel").arg(n++),
                EncodeSession(SessionDataFromState(DefaultSessionWindows().read())));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder (receives tiff/ and session/)\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ScriptedDialogs dialogues;
  RecordingServices services;
  SetDialogBackend(&dialogues);
  SetPlatform(&services);
  const QDir racine(QString::fromLocal8Bit(argv[1]));
  if (!racine.mkpath(QStringLiteral("tiff")) || !racine.mkpath(QStringLiteral("session"))) return 1;
  const bool ok = tiffs(racine.filePath(QStringLiteral("tiff"))) && sessions(racine.filePath(QStringLiteral("session")));
  UnloadAllForms();
  return ok ? 0 : 1;
}
