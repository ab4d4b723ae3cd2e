#pragma once
// The largest session image the fuzz targets decode. Run-coded rows let a
// file of a few hundred bytes declare any image up to the pixel limit
// (2^26 padded pixels: a 256 MB object map and a 192 MB picture), which the
// readers rightly allocate. That is no fault, but it passes the fuzzing's
// 64 MB allocation limit (run_fuzz.sh) and takes seconds an input. Such a
// file is still checked whole; its rows are not decoded.
#include <cstddef>
#include <cstdint>

#include "workfiles/session_format.h"

namespace zel::fuzz {

// 2^20 padded pixels: a 4 MB object map.
constexpr int64_t kPixelsDecodesMax = int64_t(1) << 20;

// False when the checking pass accepted the file (result r, fields d) and
// its image passes the cap.
inline bool SessionDecodable(const SessionReadResult& r, const SessionData& d) {
  if (r.status != SessionStatus::Ok || !d.hasImage) return true;
  return (int64_t(d.xmax) + 31) / 32 * 32 * d.ymax <= kPixelsDecodesMax;
}

// The same for the bytes of a file, checked here first.
inline bool SessionDecodable(const char* data, size_t size) {
  SessionData d;
  const SessionReadResult r = DecodeSession(data, size, d, {}, nullptr, SessionRows::Check);
  return SessionDecodable(r, d);
}

}  // namespace zel::fuzz
