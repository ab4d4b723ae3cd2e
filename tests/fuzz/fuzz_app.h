#pragma once
// The application as the open targets see it: an offscreen QApplication,
// unscripted dialogs, in-memory settings and the main window, in which the
// inputs are opened one after the other as a user opens files in turn.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace zel::fuzz {

// Creates the application (offscreen unless QT_QPA_PLATFORM says
// otherwise) and loads the main window as the program starts it. It is not
// reloaded for each input: that would cost far more than an open.
void DemarreApplication(int* argc, char*** argv);

// Before each input: the windows closed by the previous one deleted, no
// dialog record or answer left over.
void AvantEntree();

// Writes the input to a file of the given extension in a private folder
// and returns its path (the same path for every input).
QString FichierEntree(const uint8_t* data, size_t size, const char* extension);

}  // namespace zel::fuzz
