#pragma once
// Reading a session file of any version into the shared state and the windows.
#include <QString>

#include "workfiles/session_format.h"
#include "workfiles/session_windows.h"

namespace zel {

// Reads the whole file and checks it before anything changes; then replaces
// the current session with it. A file that cannot be opened, is not a
// session file or is damaged is reported by a message and leaves the current
// session as it was. True when the session was read.
bool ChargeSession(const QString& path);

// Makes the checked contents of a file the current session (the second half
// of ChargeSession). Rows that the reading only checked are decoded from the
// file's bytes.
class Progress;
void AppliqueSession(SessionData& d, Progress* progress = nullptr, const char* file = nullptr, size_t fileSize = 0);

}  // namespace zel
