// A session file opened as the user opens one, into a fresh main window
// (images up to the cap of session_cap.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_app.h"
#include "session_cap.h"
#include "workfiles/session_commands.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zel::fuzz::DemarreApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!zel::fuzz::SessionDecodable(reinterpret_cast<const char*>(data), size)) return 0;
  zel::fuzz::AvantEntree();
  zel::OuvertureZEL(-1, zel::fuzz::FichierEntree(data, size, "zel"));
  return 0;
}
