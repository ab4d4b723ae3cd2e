/*
 * Runs every test in one QApplication, on the offscreen platform unless QT_QPA_PLATFORM names
 * another, with the quiet backends installed, then unloads all forms and returns the tests'
 * result.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "common/test_env.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Zelvane"));
  zel::test::InstallQuietBackends();
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  // Forms are unloaded after the tests, while the application object still exists.
  zel::UnloadAllForms();
  return rc;
}
