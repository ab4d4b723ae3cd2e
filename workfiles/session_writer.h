#pragma once
// Saving the current analysis as a session file.
#include <QString>
#include <optional>

#include "workfiles/session_format.h"
#include "workfiles/session_windows.h"

namespace zel {

// The file's fields from the shared state and the control values; the image
// and map rows are referred to, not copied.
SessionData SessionDataFromState(const SessionSettings& s);

// Writes the whole file through a temporary file that replaces the target
// only once complete; confirms only then. False when there was nothing to
// save or the file could not be written (the old file is left as it was).
bool SauveSession(const QString& path);

// The save command of the main window: warnings about results whose lamp is
// dark, the proposed name, the save dialog, the writing. The path written,
// or nothing when the command ended early or the writing failed.
std::optional<QString> EnregistreSessionCommande();

}  // namespace zel
