#pragma once
// End of every whole-image step: the displayed copy takes the working image
// and the image view is redrawn.

namespace zel {

// Copies Image into Bitmap_image (same shape; reallocated only if it differs).
void CopieImageAffichee();
// Redraws the image view from Bitmap_image.
void RedessineVue();

}  // namespace zel
