#pragma once
// The centre-to-centre picture window: a square tool window at two thirds
// across the screen, its persistent picture in pixel scale, the hidden box
// Picture1 holding the stored copy that the redraw of a point picture starts
// from, and the two ring-preview circles drawn by inverting what they cover.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmFry : public Form {
 public:
  frmFry();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_MouseDown(int button, int shift, double x, double y) override;

  PictureBox Picture1;
  Shape Shape1{this, kShapeCircle};
  Shape Shape2{this, kShapeCircle};
};

// Size of the window in twips from the Options menu, square.
void TailleFenetreFry(double twips);

}  // namespace zel
