#pragma once

namespace zel {

// Starts the application: the main window's load routine, then the event loop.
int RunApplication(int argc, char** argv);

// The same once the application object exists: start-up, event loop, end.
// From its start the program ignores SIGXFSZ. Returns the exit code.
int ExecuteApplication();

}  // namespace zel
