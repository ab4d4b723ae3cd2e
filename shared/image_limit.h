#pragma once
// The largest image the program takes in, whatever brings it: the image
// open (platform pictures and TIFF files) and the session reader refuse a
// larger one before anything is allocated.
#include <QString>
#include <cstdint>

namespace zel {

// Qt's image allocation limit of its newer versions, in megabytes: the
// platform's decoding is given this limit, and the pixel arrays the same
// number of pixels as it decodes at four bytes per pixel.
constexpr int kMegaOctetsImage = 256;
// Padded pixels (Xpad x Ymax) at most: 2^26; the three pixel arrays then
// take 10 bytes each.
constexpr int64_t kPixelsImageMax = int64_t(kMegaOctetsImage) * 1024 * 1024 / 4;

// True when an image of this width and height (in pixels, both > 0) fits.
bool TailleImageAdmise(int64_t largeur, int64_t hauteur);
// The refusal, in the current language.
QString TexteImageTropGrande(int64_t largeur, int64_t hauteur);

}  // namespace zel
