#include "fuzz_app.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "shared/state.h"

namespace zel::fuzz {

namespace {

// Unscripted dialogs: OK boxes are acknowledged, questions answered No or
// Cancel, file dialogs cancelled. What was shown is dropped for each input.
ScriptedDialogs* dialogues = nullptr;
RecordingServices* services = nullptr;
QTemporaryDir* dossier = nullptr;

}  // namespace

void DemarreApplication(int* argc, char*** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Leaked on purpose: the application lives as long as the process.
  new QApplication(*argc, *argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Zelvane"));
  dialogues = new ScriptedDialogs;
  services = new RecordingServices;
  dossier = new QTemporaryDir;
  // The folder goes when the fuzzer ends its run (a crash leaves it), by
  // the standard library: Qt's own statics may be gone by then.
  static const std::string chemin = dossier->path().toStdString();
  std::atexit([] {
    std::error_code ignoree;
    std::filesystem::remove_all(chemin, ignoree);
  });
  SetDialogBackend(dialogues);
  SetPlatform(services);
  SetSortieProgramme([](int) {});
  ResetAllState();
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  EnvironnementDemarrage e;
  e.langueId = 1036;
  e.locale = QLocale::c();
  e.ligneCommande = QString();
  SetEnvironnementDemarrage(e);
  form<frmZEL>();
}

void AvantEntree() {
  // The windows the previous open closed were only scheduled for deletion:
  // with no event loop running they would pile up, input after input, until
  // the fuzzing's memory limit.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dialogues->shown.clear();
  dialogues->answers.clear();
}

QString FichierEntree(const uint8_t* data, size_t size, const char* extension) {
  const QString path = dossier->filePath(QStringLiteral("entree.") + QLatin1String(extension));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    std::abort();
  return path;
}

}  // namespace zel::fuzz
