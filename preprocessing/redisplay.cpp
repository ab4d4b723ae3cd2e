/*
 * Ends a whole-image step: Bitmap_image takes a copy of Image, and the view is redrawn from
 * Bitmap_image.
 */
#include "preprocessing/redisplay.h"

#include <algorithm>

#include "imaging/image_view.h"
#include "shared/state.h"

namespace zel {

void CopieImageAffichee() {
  // When the size and first bounds match, the existing storage is reused; otherwise the whole
  // array is assigned.
  if (Bitmap_image.size() == Image.size() && Bitmap_image.lo1() == Image.lo1() && Bitmap_image.hi1() == Image.hi1())
    std::copy(Image.data(), Image.data() + Image.size(), Bitmap_image.data());
  else
    Bitmap_image = Image;
}

void RedessineVue() { AfficheImage(); }

}  // namespace zel
