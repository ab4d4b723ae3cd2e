#pragma once
// The image view window: the view picture, its scroll bars, the fit buttons
// and the overlay shapes that other routines place. Sizes are in screen
// pixels (the window and Picture2 are in pixel scale).
#include <QCursor>
#include <QPainter>

#include "platform/controls.h"
#include "platform/forms.h"
#include "shared/hooks.h"

namespace zel {

// A line control drawn by inverting what lies under it; a line collapsed to
// one point draws nothing.
class LigneInverse : public LineCtl {
 public:
  using LineCtl::LineCtl;
  // End points in the container's pixels.
  void PlacePixels(double x1, double y1, double x2, double y2);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Thickness of the scroll bars and size of the corner button, in pixels.
constexpr int kEpaisseurBarre = 17;

class frmVImage : public Form {
 public:
  frmVImage();
  void Form_Load() override;
  void Form_Resize() override;
  // "Auto" fits the window like the corner button; it stays in the bottom
  // left corner, over the picture and clear of the scroll bars.
  void PlaceBoutonAuto();

  PictureBox Picture2;
  ScrollBar HScroll1{Qt::Horizontal, this};
  ScrollBar VScroll1{Qt::Vertical, this};
  CommandButton CmdRien;
  CommandButton Command1;
  // Overlays inside Picture2.
  LigneInverse Line1{&Picture2}, Line2{&Picture2}, Line3{&Picture2};
  Shape CadreFenetre{&Picture2, kShapeRectangle};
  Shape SelImagette{&Picture2, kShapeRectangle};
  Shape RectangleMesure{&Picture2, kShapeRectangle};
  Shape CadreObjet{&Picture2, kShapeRectangle};
  Shape CadreObjetW{&Picture2, kShapeRectangle};
  Shape DisqueMesure{&Picture2, kShapeCircle};
  // Pointers of the mouse tools: pencil, eraser, erase-object, cross, selection.
  QCursor imgCrayon, imgGomme, imgEffacerObj, imgCroix, imgSélection;
};

// The mouse tools of the view (paint, select, calibrate, inspect) belong to
// the editing layer, which fills these hooks; the view's load hands them to
// Picture2.
struct OutilsSourisVue {
  Hook<void(int button, int shift, double x, double y)> appui, deplacement, relache;
};
OutilsSourisVue& CrochetsSourisVue();

// Places a control at (left, top) with size (width, height) in its
// container's pixels.
void PlacePixels(QWidget& w, double left, double top, double width, double height);

}  // namespace zel
