// A session file opened as the user opens one, into a fresh main window.
#include <cstddef>
#include <cstdint>

#include "fuzz_app.h"
#include "workfiles/session_zel.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zel::fuzz::DemarreApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::fuzz::AvantEntree();
  zel::OuvertureZEL(-1, zel::fuzz::FichierEntree(data, size, "zel"));
  return 0;
}
