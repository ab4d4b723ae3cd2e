#include "app/application.h"

#include <QApplication>
#include <QLabel>

#include "platform/forms.h"

namespace zel {

int RunApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zelvane"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zelvane"));
  QApplication::setQuitOnLastWindowClosed(true);
  QLabel placeholder(QStringLiteral("Zelvane"));
  placeholder.resize(320, 120);
  placeholder.show();
  int rc = app.exec();
  UnloadAllForms();
  return rc;
}

}  // namespace zel
