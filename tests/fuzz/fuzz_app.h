#pragma once
// The application as the open targets see it: an offscreen QApplication,
// unscripted dialogs, in-memory settings and the main window, in which the
// inputs are opened one after the other as a user opens files in turn.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace zel::fuzz {

// Creates the application once (offscreen unless QT_QPA_PLATFORM says
// otherwise).
void DemarreApplication(int* argc, char*** argv);

// Before each input: the main window as the program starts it (loaded on
// the first call only, reloading it would cost far more than an open),
// and no dialog answer left over.
void AvantEntree();

// Writes the input to a file of the given extension in a private folder
// and returns its path (the same path for every input).
QString FichierEntree(const uint8_t* data, size_t size, const char* extension);

}  // namespace zel::fuzz
