#pragma once
// Test fixtures: a fresh shared state, scripted dialogs and recording
// platform services for every test.
#include <gtest/gtest.h>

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

}  // namespace zel::test
