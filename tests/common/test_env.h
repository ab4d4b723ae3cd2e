#pragma once
// Test fixtures: a fresh shared state, scripted dialogs and recording
// platform services for every test.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/dialogs.h"
#include "platform/services.h"

namespace zel::test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScriptedDialogs dialogs;
  RecordingServices services;
};

// Backends that answer nothing and record nothing of interest, so that no
// real dialog can block a test.
void InstallQuietBackends();

// A folder removed at the end of the test.
QString TempDir();

#ifdef ZEL_TESTS_DIR
// A fixture file, named from the tests folder ("imaging/fixtures/x.tif").
inline QByteArray Fixture(const char* name) {
  QFile f(QString::fromUtf8(ZEL_TESTS_DIR "/") + QString::fromUtf8(name));
  if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name;
  return f.readAll();
}
#endif

}  // namespace zel::test
