/*
 * Builds the image view window: Picture2, in pixel scale, holds the view, with scroll bars, a
 * corner button and an "Auto" button that both call AjusteFenetreVImage, and overlay lines and
 * shapes inside Picture2. A scroll change stores the new origin in VIxo or VIyo and redraws
 * through AfficheImage. Picture2's mouse events go to the hooks of the one OutilsSourisVue. Load
 * sizes the bars only while VIactif is set; resize keeps the Auto button placed and refits the
 * view through RecadrageVImage.
 */
#include "imaging/frmVImage.h"

#include <QPixmap>
#include <array>

#include "imaging/image_view.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

void PlacePixels(QWidget& w, double left, double top, double width, double height) {
  // Converts each value to twips, the unit PlaceTwips takes.
  PlaceTwips(&w, PixelsToTwips(left), PixelsToTwips(top), PixelsToTwips(width), PixelsToTwips(height));
}

namespace {

// Pointers drawn here, 32 x 32 with the hot spot where the tool acts:
// 0 pencil, 1 eraser, 2 erase-object, 3 selection.
QCursor dessinePointeur(int kind) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen noir(Qt::black);
  switch (kind) {
    case 0:  // pencil, tip at the bottom left
      p.setPen(noir);
      p.setBrush(QColor(255, 220, 120));
      p.drawPolygon(QPolygon({QPoint(0, 31), QPoint(3, 22), QPoint(22, 3), QPoint(28, 9), QPoint(9, 28)}));
      p.drawLine(0, 31, 4, 27);
      return QCursor(pm, 0, 31);
    case 1:  // eraser block, acting at its lower left corner
    case 2:  // the same block crossed out
      p.setPen(noir);
      p.setBrush(QColor(255, 180, 200));
      p.drawPolygon(QPolygon({QPoint(0, 31), QPoint(0, 21), QPoint(14, 7), QPoint(24, 17), QPoint(10, 31)}));
      if (kind == 2) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(18, 0, 31, 13);
        p.drawLine(31, 0, 18, 13);
      }
      return QCursor(pm, 0, 31);
    default:  // selection: a cross with a hollow centre
      p.setPen(noir);
      p.drawLine(15, 0, 15, 12);
      p.drawLine(15, 18, 15, 31);
      p.drawLine(0, 15, 12, 15);
      p.drawLine(18, 15, 31, 15);
      p.drawRect(13, 13, 4, 4);
      return QCursor(pm, 15, 15);
  }
}

// Drawn once, with the first view: the platform does not survive memory
// short while it draws one, which a later view, made as a large picture
// opens, may meet.
const QCursor& pointeurOutil(int kind) {
  static const auto* pointeurs =
      new std::array<QCursor, 4>{dessinePointeur(0), dessinePointeur(1), dessinePointeur(2), dessinePointeur(3)};
  // kind must be 0..3; the array is never deleted, so the returned references stay valid for the
  // program's life.
  return (*pointeurs)[size_t(kind)];
}

}  // namespace

void LigneInverse::PlacePixels(double x1, double y1, double x2, double y2) {
  setCoords(PixelsToTwips(x1), PixelsToTwips(y1), PixelsToTwips(x2), PixelsToTwips(y2));
}

void LigneInverse::paintEvent(QPaintEvent*) {
  if (X1() == X2() && Y1() == Y2()) return;
  QPainter p(this);
  // Inverting the destination keeps the line visible on any colour; the pen colour only marks
  // where to draw.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(Qt::white);
  pen.setWidth(BorderWidth());
  p.setPen(pen);
  // End points are stored in the container's twips; subtracting the widget's position moves them
  // into the painter's own coordinates.
  QPoint o = pos();
  p.drawLine(QPoint(TwipsToPixels(X1()), TwipsToPixels(Y1())) - o, QPoint(TwipsToPixels(X2()), TwipsToPixels(Y2())) - o);
}

frmVImage::frmVImage() : Picture2(this), CmdRien(this), Command1(this, QStringLiteral("Auto")) {
  setCaption(QStringLiteral("Image"));
  Move(0, 0, 6000, 5000);
  Picture2.setGeometry(0, 0, 1, 1);
  HScroll1.setMin(0);
  VScroll1.setMin(0);
  HScroll1.setSmallChange(1);
  VScroll1.setSmallChange(1);
  HScroll1.resize(100, kEpaisseurBarre);
  VScroll1.resize(kEpaisseurBarre, 100);
  CmdRien.resize(kEpaisseurBarre, kEpaisseurBarre);
  CmdRien.hide();
  Command1.resize(2 * kEpaisseurBarre + 20, kEpaisseurBarre);
  PlaceBoutonAuto();
  Line3.hide();
  // Inverted shapes stay visible over any picture; every overlay starts hidden.
  CadreFenetre.invert = true;
  CadreFenetre.BorderStyle = 2;
  CadreFenetre.hide();
  SelImagette.invert = true;
  SelImagette.setFillStyle(kFillSolid);
  SelImagette.hide();
  RectangleMesure.invert = true;
  RectangleMesure.BorderStyle = 2;
  RectangleMesure.hide();
  CadreObjetW.setBorderColor(RGB(192, 0, 0));
  CadreObjetW.hide();
  CadreObjet.invert = true;
  CadreObjet.setBorderColor(vbHighlight);
  CadreObjet.hide();
  DisqueMesure.setBorderColor(RGB(192, 0, 0));
  DisqueMesure.hide();

  HScroll1.Change = [this] {
    // The bar value becomes the view's origin, and AfficheImage redraws from it.
    VIxo = HScroll1.Value();
    AfficheImage();
  };
  VScroll1.Change = [this] {
    VIyo = VScroll1.Value();
    AfficheImage();
  };
  CmdRien.Click = [] { AjusteFenetreVImage(); };
  Command1.Click = [] { AjusteFenetreVImage(); };
  // The mouse tools (the move handler hears moves without a button too).
  Picture2.MouseDown = [](int b, int s, double x, double y) { CrochetsSourisVue().appui(b, s, x, y); };
  Picture2.MouseMove = [](int b, int s, double x, double y) { CrochetsSourisVue().deplacement(b, s, x, y); };
  Picture2.MouseUp = [](int b, int s, double x, double y) { CrochetsSourisVue().relache(b, s, x, y); };
  imgCrayon = pointeurOutil(0);
  imgGomme = pointeurOutil(1);
  imgEffacerObj = pointeurOutil(2);
  imgCroix = QCursor(Qt::CrossCursor);
  imgSélection = pointeurOutil(3);
  Picture2.setCursor(imgSélection);
}

void frmVImage::Form_Load() {
  // Both lines collapse to a point, which draws nothing.
  Line1.PlacePixels(0, 0, 0, 0);
  Line2.PlacePixels(0, 0, 0, 0);
  surface().SetScaleMode(kScalePixels);
  Picture2.surface().SetScaleMode(kScalePixels);
  Picture2.move(0, 0);
  // Without an active view, load stops after the scale and origin are set.
  if (VIactif == kFalse) return;
  const int iw = width(), ih = height();
  HScroll1.setGeometry(0, ih - kEpaisseurBarre, iw - kEpaisseurBarre, kEpaisseurBarre);
  VScroll1.setGeometry(iw - kEpaisseurBarre, 0, kEpaisseurBarre, ih - kEpaisseurBarre);
  CmdRien.move(iw - kEpaisseurBarre, ih - kEpaisseurBarre);
  // The range is how many image pixels lie beyond the VIxm shown, 0 when all fit; a page is a
  // quarter of the view, at least 1.
  HScroll1.setMax(std::max(0, Xmax - VIxm));
  HScroll1.setLargeChange(std::max(1, int(CRound(Picture2.width() / 4.0))));
  VScroll1.setMax(std::max(0, Ymax - VIym));
  VScroll1.setLargeChange(std::max(1, int(CRound(Picture2.height() / 4.0))));
  // An image 1000 x 590 in a 990 x 600 view needs the horizontal bar, and 590 + 17 > 600 then adds
  // the vertical one.
  bool v = VIym < Ymax, h = VIxm < Xmax;
  if (v && Xmax + kEpaisseurBarre > VIxm) h = true;
  if (h && Ymax + kEpaisseurBarre > VIym) v = true;
  VScroll1.setVisible(v);
  HScroll1.setVisible(h);
  CmdRien.setVisible(v || h);
  CmdRien.raise();
  PlaceBoutonAuto();
}

void frmVImage::PlaceBoutonAuto() {
  // Bottom left, above the horizontal bar when there is one.
  const int bas = height() - (HScroll1.isHidden() ? 0 : HScroll1.height());
  Command1.move(0, bas - Command1.height());
  Command1.show();
  Command1.raise();
}

void frmVImage::Form_Resize() {
  // Placed before the early return, so the Auto button follows the window even while no view is
  // active.
  PlaceBoutonAuto();
  if (Minimized() || VIactif == kFalse) return;
  RecadrageVImage();
}

// One instance for the program: the handlers fetch it on each event, so hooks filled after the
// window is built still apply.
OutilsSourisVue& CrochetsSourisVue() {
  static OutilsSourisVue h;
  return h;
}

}  // namespace zel
