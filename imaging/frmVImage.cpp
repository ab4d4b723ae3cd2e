#include "imaging/frmVImage.h"

#include "imaging/frmDetail.h"
#include "imaging/vue.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

void PlacePixels(QWidget& w, double left, double top, double width, double height) {
  PlaceTwips(&w, PixelsToTwips(left), PixelsToTwips(top), PixelsToTwips(width), PixelsToTwips(height));
}

void LigneInverse::PlacePixels(double x1, double y1, double x2, double y2) {
  setCoords(PixelsToTwips(x1), PixelsToTwips(y1), PixelsToTwips(x2), PixelsToTwips(y2));
}

void LigneInverse::paintEvent(QPaintEvent*) {
  if (X1() == X2() && Y1() == Y2()) return;
  QPainter p(this);
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(Qt::white);
  pen.setWidth(BorderWidth());
  p.setPen(pen);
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
  // "Auto" does what the corner button does; the corner button is the one shown.
  Command1.resize(2 * kEpaisseurBarre + 20, kEpaisseurBarre);
  Command1.hide();
  Line3.hide();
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
    VIxo = HScroll1.Value();
    AfficheImage();
  };
  VScroll1.Change = [this] {
    VIyo = VScroll1.Value();
    AfficheImage();
  };
  CmdRien.Click = [] { AjusteFenetreVImage(); };
  Command1.Click = [] { AjusteFenetreVImage(); };
  // The mouse tools of the view (colour pick, paint, pen, selection,
  // calibration) extend this move handler; here it maps the position to the
  // image pixel and feeds the magnifier.
  Picture2.MouseMove = [](int, int, double x, double y) {
    PixelVue p = PositionVersPixel(x, y);
    if (isLoaded<frmDetail>() && form<frmDetail>().Visible()) AfficheDetail(p.c, p.r);
  };
}

void frmVImage::Form_Load() {
  Line1.PlacePixels(0, 0, 0, 0);
  Line2.PlacePixels(0, 0, 0, 0);
  surface().SetScaleMode(kScalePixels);
  Picture2.surface().SetScaleMode(kScalePixels);
  Picture2.move(0, 0);
  if (VIactif == kFalse) return;
  const int iw = width(), ih = height();
  HScroll1.setGeometry(0, ih - kEpaisseurBarre, iw - kEpaisseurBarre, kEpaisseurBarre);
  VScroll1.setGeometry(iw - kEpaisseurBarre, 0, kEpaisseurBarre, ih - kEpaisseurBarre);
  CmdRien.move(iw - kEpaisseurBarre, ih - kEpaisseurBarre);
  HScroll1.setMax(std::max(0, Xmax - VIxm));
  HScroll1.setLargeChange(std::max(1, int(CRound(Picture2.width() / 4.0))));
  VScroll1.setMax(std::max(0, Ymax - VIym));
  VScroll1.setLargeChange(std::max(1, int(CRound(Picture2.height() / 4.0))));
  bool v = VIym < Ymax, h = VIxm < Xmax;
  if (v && Xmax + kEpaisseurBarre > VIxm) h = true;
  if (h && Ymax + kEpaisseurBarre > VIym) v = true;
  VScroll1.setVisible(v);
  HScroll1.setVisible(h);
  CmdRien.setVisible(v || h);
  CmdRien.raise();
}

void frmVImage::Form_Resize() {
  if (Minimized() || VIactif == kFalse) return;
  RecadrageVImage();
}

}  // namespace zel
