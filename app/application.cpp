#include "app/application.h"

#include <QApplication>
#include <csignal>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "platform/forms.h"
#include "workfiles/association.h"

namespace zel {

namespace {
// Frees every window without running its unload handler (the program ended
// at once).
void DetruitFenetres() {
  auto all = FormRegistry::loadedInOrder();
  for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
  CollectUnloadedForms();
}

bool FenetreVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}
}  // namespace

int RunApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zelvane"));
  ActiveAssociation(true);
  return ExecuteApplication();
}

int ExecuteApplication() {
  // Under a file-size limit (ulimit -f) a write past it would end the
  // program with SIGXFSZ, the analysis unsaved; ignored, the write fails
  // with EFBIG and the save says so, leaving the old file.
  std::signal(SIGXFSZ, SIG_IGN);
  // The program ends by its own rules (main window closed, start screen
  // closed), not when the last window hides.
  QApplication::setQuitOnLastWindowClosed(false);

  form<frmZEL>();  // its load routine is the start-up
  int rc;
  if (ProgrammeTermine()) rc = CodeSortie();
  else if (!FenetreVisible()) rc = 1;  // the start-up failed before showing anything
  else rc = QApplication::exec();

  if (FinImmediate()) DetruitFenetres();
  else UnloadAllForms();
  return rc;
}

}  // namespace zel
