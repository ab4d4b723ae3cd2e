#pragma once
// Cropping of the image to the rectangle inside the four margins of the
// main window's frame "Cadrage image".
#include <cstdint>
#include <functional>

#include "imaging/margins.h"

namespace zel {

// The main window's "Recadrage de l'image": makes the width and the margins
// numbers (asking again until they are), crops Image, Bitmap_image and
// Carte, rescales the width text so that the pixel size stays, resizes the
// image view, drops the object count and the intercept results and lights
// orange. Without an image, or with margins that leave no pixel, it says so
// and changes nothing.
void RecadrageImage();

// The three arrays cut to columns left..Xmax-right-1 and rows
// top..Ymax-bottom-1 (Image and Carte codes kept, Bitmap_image a copy of the
// new Image), Xmax, Ymax and Xpad updated; `ligne` follows the rows. The
// margins must leave at least one pixel.
void RecadreTableaux(int32_t left, int32_t top, int32_t right, int32_t bottom,
                     const std::function<void(int)>& ligne = {});

}  // namespace zel
