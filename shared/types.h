#pragma once
#include <cstdint>

namespace zel {

// One pixel: bytes blue, green, red. White is the background everywhere.
struct Pixel24 {
  uint8_t b = 0, g = 0, r = 0;
  bool operator==(const Pixel24&) const = default;
};
static_assert(sizeof(Pixel24) == 3);

constexpr Pixel24 kWhite{255, 255, 255};
constexpr Pixel24 kBlack{0, 0, 0};

// Colours held as one 32-bit value are red + 256·green + 65536·blue.
constexpr int32_t RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int32_t ColourValue(Pixel24 p) { return RGB(p.r, p.g, p.b); }
constexpr int RedOf(int32_t c) { return c % 256; }
constexpr int GreenOf(int32_t c) { return (c % 65536) / 256; }
constexpr int BlueOf(int32_t c) { return (c % 16777216) / 65536; }
constexpr Pixel24 PixelOf(int32_t c) {
  return Pixel24{uint8_t(BlueOf(c)), uint8_t(GreenOf(c)), uint8_t(RedOf(c))};
}

// Boolean as the shared 16-bit flags hold it.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

}  // namespace zel
