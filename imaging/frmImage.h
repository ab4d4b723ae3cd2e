#pragma once
// The raw-image window: the decoded picture of an opened file at one picture
// pixel per screen pixel, in a scrollable viewport, with a pixel readout on
// the main window. The BMP save draws the display copy into its picture.
#include "platform/controls.h"
#include "platform/forms.h"

namespace zel {

class frmImage : public Form {
 public:
  frmImage();
  void Form_Load() override;
  void Form_Resize() override;

  // A decoded picture into Picture2, which takes its size.
  void PoseImage(QImage img);

  PictureBox Picture1;  // the viewport
  PictureBox Picture2;  // the picture, inside Picture1
  ScrollBar HScroll1{Qt::Horizontal, this};
  ScrollBar VScroll1{Qt::Vertical, this};
  CommandButton CmdRien;

 private:
  void disposeBarres();           // layout of the bars and the corner button
  void maximaBarres();            // scroll ranges
  void visibiliteBarres(bool chargement);
};

}  // namespace zel
