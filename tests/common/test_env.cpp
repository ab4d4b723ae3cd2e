/*
 * Before each test, all forms are unloaded, shared state is reset, French is chosen and the screen
 * size is zeroed, and the fixture's own dialogs and services are installed; afterwards, static
 * quiet backends replace those members, which die with the fixture.
 */
#include "common/test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/forms.h"
#include "platform/twips.h"
#include "shared/lang.h"
#include "shared/state.h"

namespace zel::test {

void AppTest::SetUp() {
  UnloadAllForms();
  ResetAllState();
  SetAnglais(false);
  SetScreenSizeTwips(0, 0);
  dialogs.onUnexpected = [](const QString& what) { ADD_FAILURE() << "dialog without a scripted answer: " << what.toStdString(); };
  SetDialogBackend(&dialogs);
  SetPlatform(&services);
}

void AppTest::TearDown() {
  UnloadAllForms();
  InstallQuietBackends();
}

void InstallQuietBackends() {
  // These statics outlive every fixture, so the backends installed here stay valid.
  static ScriptedDialogs quiet;
  static RecordingServices services;
  SetDialogBackend(&quiet);
  SetPlatform(&services);
}

namespace {
std::unique_ptr<QTemporaryDir> tmp;
}

QString TempDir() {
  // This replaces the previous folder and so deletes it; only the latest path exists.
  tmp = std::make_unique<QTemporaryDir>();
  return tmp->path();
}

}  // namespace zel::test
