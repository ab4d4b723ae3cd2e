#pragma once

namespace zel {

// Starts the application: the main window's load routine, then the event loop.
int RunApplication(int argc, char** argv);

}  // namespace zel
