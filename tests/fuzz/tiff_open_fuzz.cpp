// An image file opened as the user opens one, into a fresh main window: the
// TIFF reader's files and the pictures the platform decodes (these up to
// the cap of image_cap.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_app.h"
#include "image_cap.h"
#include "workfiles/images.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zel::fuzz::DemarreApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!zel::fuzz::ImageDecodable(data, size)) return 0;
  zel::fuzz::AvantEntree();
  zel::OuvertureImage(zel::fuzz::FichierEntree(data, size, "tif"));
  return 0;
}
