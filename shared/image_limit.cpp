/*
 * Tests an image size against kPixelsImageMax and words the refusal.
 */
#include "shared/image_limit.h"

#include "shared/lang.h"

namespace zel {

bool TailleImageAdmise(int64_t largeur, int64_t hauteur) {
  if (largeur < 1 || hauteur < 1 || largeur > INT32_MAX - 31 || hauteur > INT32_MAX) return false;
  // Rows are counted padded to a multiple of 32, so a width of 33 counts as 64.
  const int64_t padded = (largeur + 31) / 32 * 32;
  // Dividing the limit by the height keeps the product from overflowing.
  return padded <= kPixelsImageMax / hauteur;
}

QString TexteImageTropGrande(int64_t largeur, int64_t hauteur) {
  return Lang("Image trop grande : %1 x %2 pixels (au plus %3 pixels)",
              "Image too large: %1 x %2 pixels (%3 pixels at most)")
      .arg(largeur)
      .arg(hauteur)
      .arg(kPixelsImageMax);
}

}  // namespace zel
