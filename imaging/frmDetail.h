#pragma once
// The magnifier: an enlarged square of (2c + 1) x (2c + 1) pixels of
// Bitmap_image around the pixel under the view's cursor, c being the half
// size typed in the main window's txtDétail.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmDetail : public Form {
 public:
  frmDetail();
  void Form_Load() override;
  void Form_Resize() override;
  PictureBox Picture1;
};

// Caption of the magnifier in the current language.
void LangueDetail();

// Draws the magnifier around image pixel (x, y), 0 <= x < Xmax, 0 <= y < Ymax;
// nothing while the magnifier is hidden.
void AfficheDetail(int32_t x, int32_t y);

}  // namespace zel
