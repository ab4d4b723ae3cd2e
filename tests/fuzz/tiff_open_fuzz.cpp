// A TIFF file opened as the user opens an image, into a fresh main window.
#include <cstddef>
#include <cstdint>

#include "fuzz_app.h"
#include "workfiles/images.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zel::fuzz::DemarreApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::fuzz::AvantEntree();
  zel::OuvertureImage(zel::fuzz::FichierEntree(data, size, "tif"));
  return 0;
}
