// The session decoder on a byte buffer: the checking pass the open uses
// followed by the row decoding, and the one-pass decoding (the rows of
// images up to the cap of session_cap.h).
#include <cstddef>
#include <cstdint>

#include "session_cap.h"
#include "shared/array.h"
#include "workfiles/session_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* octets = reinterpret_cast<const char*>(data);
  {
    zel::SessionData d;
    const zel::SessionReadResult r = zel::DecodeSession(octets, size, d, {}, nullptr, zel::SessionRows::Check);
    if (!zel::fuzz::SessionDecodable(r, d)) return 0;
    if (r.status == zel::SessionStatus::Ok && d.hasImage) {
      zel::Arr2<zel::Pixel24> image;
      zel::Arr2<int32_t> carte;
      zel::DecodeSessionRows(octets, size, d, image, carte);
    }
  }
  {
    zel::SessionData d;
    zel::DecodeSession(octets, size, d);
  }
  return 0;
}
