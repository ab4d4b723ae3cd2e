// An image file opened as the user opens one, into a fresh main window: the
// TIFF reader's files and the pictures the platform decodes (these up to
// the cap of image_cap.h).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_app.h"
#include "image_cap.h"
#include "workfiles/images.h"

namespace {

// Mutations seldom keep a PNG chunk's CRC, and the checks refuse a wrong
// one before libpng sees the file: every whole chunk gets its right CRC, so
// that what the mutations change reaches the decoder.
std::vector<uint8_t> AvecCRCJustes(const uint8_t* data, size_t size) {
  std::vector<uint8_t> v(data, data + size);
  if (size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) return v;
  for (size_t pos = 8; pos + 12 <= size;) {
    const uint8_t* p = &v[pos];
    const size_t longueur = size_t(p[0]) << 24 | size_t(p[1]) << 16 | size_t(p[2]) << 8 | p[3];
    if (longueur > size - pos - 12) break;
    const uLong crc = crc32(0, p + 4, uInt(longueur + 4));
    for (int i = 0; i < 4; ++i) v[pos + 8 + longueur + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    pos += 12 + longueur;
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  zel::fuzz::DemarreApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> octets = AvecCRCJustes(data, size);
  if (!zel::fuzz::ImageDecodable(octets.data(), octets.size())) return 0;
  zel::fuzz::AvantEntree();
  zel::OuvertureImage(zel::fuzz::FichierEntree(octets.data(), octets.size(), "tif"));
  return 0;
}
