#pragma once
// A white picture of w x h pixels, working and displayed copies, with the
// object map filled with `fondCarte`.
#include <cstdint>

#include "shared/state.h"

namespace zel::test {

inline void ImageVierge(int w, int h, int32_t fondCarte) {
  Xmax = w;
  Ymax = h;
  Xpad = PaddedWidth(w);
  Image.redim(0, Xpad - 1, 0, h - 1, kWhite);
  Bitmap_image.redim(0, Xpad - 1, 0, h - 1, kWhite);
  Carte.redim(0, Xpad - 1, 0, h - 1, fondCarte);
}

}  // namespace zel::test
