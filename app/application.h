#pragma once

namespace zel {

// Starts the application: SIGXFSZ ignored before anything is written, then
// the main window's load routine and the event loop.
int RunApplication(int argc, char** argv);

// The same once the application object exists: start-up, event loop, end.
// It ignores SIGXFSZ too. Returns the exit code.
int ExecuteApplication();

}  // namespace zel
