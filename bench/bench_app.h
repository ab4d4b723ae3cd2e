#pragma once
// Benchmarks that show progress need an application on the offscreen
// platform; message boxes answer at once, platform services are recorded.
// The platform draws on the threads the program's start-up keeps for it.
#include <QApplication>

#include "platform/dialogs.h"
#include "platform/services.h"
#include "platform/thread_pool.h"

namespace zel::bench {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QApplication(argc, argv);
    static ScriptedDialogs quiet;
    static RecordingServices services;
    SetDialogBackend(&quiet);
    SetPlatform(&services);
    GardeFilsPlateforme();
    return a;
  }();
  return *app;
}

}  // namespace zel::bench
