#include "app/application.h"

#include <QApplication>
#include <csignal>

#include "app/startup.h"
#include "imaging/frmZEL.h"
#include "platform/forms.h"
#include "platform/thread_pool.h"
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

// Under a file-size limit (ulimit -f) a write past it would end the program
// with SIGXFSZ, the analysis unsaved; ignored, the write fails with EFBIG
// and the save says so, leaving the old file.
void IgnoreDepassementTaille() { std::signal(SIGXFSZ, SIG_IGN); }
}  // namespace

int RunApplication(int argc, char** argv) {
  // Before Qt's start-up, which may already write (a warning to a log file).
  IgnoreDepassementTaille();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zelvane"));
  ActiveAssociation(true);
  const int rc = ExecuteApplication();
  TermineSansFilsPerdus(rc);
  return rc;
}

int ExecuteApplication() {
  IgnoreDepassementTaille();  // the tests enter here, past RunApplication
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
