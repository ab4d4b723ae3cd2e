// Writes the eight example sessions Ex1.zel .. Ex8.zel into the folder given
// on the command line: each picture is drawn, opened, prepared, analysed
// ("Calcul", "Comptage") and saved through the main window's own commands,
// so the files hold what a user would get. Runs offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "examples/drawings.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "shared/state.h"
#include "spatial/frmFryStat.h"

using namespace zel;

namespace {

struct Reglages {
  const char* titre;
  const char* largeurCm;            // width of the picture
  const char* phases[3];            // names of the phases defined
  enum { Noir, NoirEtBlanc, Rouge, Couleurs } preparation;
  bool centreCentre;                // also the centre-to-centre analysis
};

const Reglages kReglages[8] = {
    {"2 ellipses 1 rectangle", "4", {"objet"}, Reglages::NoirEtBlanc, false},
    {"24 x 4 formes sr=1", "6.4", {"formes"}, Reglages::Noir, false},
    {"24 x 4 formes sr=2", "6.4", {"formes"}, Reglages::Noir, false},
    {"Litage", "3.2", {"ellipses"}, Reglages::NoirEtBlanc, false},
    {"Quartzite", "1.28", {"quartz"}, Reglages::NoirEtBlanc, false},
    {"Oolites", "2.4", {"oolite"}, Reglages::NoirEtBlanc, false},
    {"OPX Bushveld", "2.8", {"opx", "plagioclase", "hors lame"}, Reglages::Couleurs, false},
    {"Plagioclases", "3.2", {"plagioclase"}, Reglages::Rouge, true},
};

// A phase of the colour c in slot k, picked as a user does: colour dialog,
// then a left press on the slot's button.
void definitPhase(frmZEL& f, ScriptedDialogs& d, int k, QRgb c) {
  d.answerColor(RGB(qRed(c), qGreen(c), qBlue(c)));
  f.Command11.Press();
  f.cmdPhase(k).MouseDown(1, 0, 0, 0);
}

bool genere(int n, const QString& dossier, ScriptedDialogs& d) {
  const Reglages& r = kReglages[n - 1];
  UnloadAllForms();
  ResetAllState();
  EnvironnementDemarrage e;
  e.langueId = 1033;
  e.locale = QLocale::c();
  e.ligneCommande = QString();
  SetEnvironnementDemarrage(e);
  frmZEL& f = form<frmZEL>();

  // The picture under a plain name, so that the session names no build folder.
  const QString image = QStringLiteral("Ex%1.bmp").arg(n);
  if (!exemples::DessinExemple(n).convertToFormat(QImage::Format_RGB888).save(image, "BMP")) return false;
  d.answerFile(image);
  f.mnuOuvrir.Press();
  QFile::remove(image);
  if (Xmax <= 0) return false;

  switch (r.preparation) {
    case Reglages::Noir: break;
    case Reglages::NoirEtBlanc: f.mnuSeuilNB.Press(); break;
    case Reglages::Rouge: f.mnuSeuilR.Press(); break;
    case Reglages::Couleurs:
      definitPhase(f, d, 0, exemples::kCouleurOpx);
      definitPhase(f, d, 1, exemples::kCouleurPlagio);
      definitPhase(f, d, 2, exemples::kCouleurHorsLame);
      f.Combo4.setListIndex(3);  // "C": the section's outside is masked
      break;
  }
  f.txtTitre.setText(QString::fromUtf8(r.titre));
  for (int k = 0; k < 3 && r.phases[k]; ++k) f.txtPhase(k).setText(QString::fromUtf8(r.phases[k]));
  f.TextColonnes.setText(QString::fromUtf8(r.largeurCm));

  f.CmdB16.Press();  // "Calcul"
  if (niobj <= 0) return false;
  f.CmdC1.Press();  // "Comptage"
  if (r.centreCentre) {
    f.CmdB19.Press();
    form<frmFryStat>().CmdB4.Press();
  }

  d.answerFile(QDir(dossier).filePath(QStringLiteral("Ex%1.zel").arg(n)));
  f.mnuEnregistrerZEL.Press();
  return QFile::exists(QDir(dossier).filePath(QStringLiteral("Ex%1.zel").arg(n)));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const QString dossier = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(dossier);
  // The pictures are written and opened in a scratch folder of their own.
  const QString travail = QDir(dossier).filePath(QStringLiteral("exemples-travail"));
  QDir().mkpath(travail);
  QDir::setCurrent(travail);

  ScriptedDialogs dialogs;
  bool inattendu = false;
  dialogs.onUnexpected = [&inattendu](const QString& what) {
    std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(what));
    inattendu = true;
  };
  RecordingServices services;
  SetDialogBackend(&dialogs);
  SetPlatform(&services);
  SetSortieProgramme([](int) {});

  int code = 0;
  for (int n = 1; n <= 8; ++n) {
    if (!genere(n, dossier, dialogs) || inattendu) {
      std::fprintf(stderr, "example %d could not be made\n", n);
      code = 1;
    }
    inattendu = false;
  }
  UnloadAllForms();
  QDir::setCurrent(dossier);
  QDir(travail).removeRecursively();
  return code;
}
