/*
 * Reads the image under the mouse and draws on the view. InfoPixel turns the pointer into a pixel
 * and shows its colour, its phase and its object from Carte. With staining by direction it places
 * that object's two axis lines. objsurvol remembers the last object shown, so its readout is not
 * rebuilt while the pointer stays on it. A window drag calls AncreCadreFenetre on press,
 * TraceCadreFenetre on each move and FixeCadreFenetre on release; they share the anchor and
 * CadreSel.
 */
#include "objects/inspection.h"

#include <algorithm>
#include <cmath>

#include "imaging/frmZEL.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "objects/frmObjetSel.h"
#include "objects/staining.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {

int32_t ancreX = 0, ancreY = 0;
// The anchor goes back to the origin on a global reset.
ZEL_ON_RESET([] { ancreX = ancreY = 0; });

frmVImage* vueChargee() { return isLoaded<frmVImage>() ? &form<frmVImage>() : nullptr; }

void cacheAxes() {
  if (frmVImage* v = vueChargee()) {
    v->Line1.hide();
    v->Line2.hide();
  }
}

// Long axis (Line1) at the object's angle plus 90 degrees in the picture,
// whose rows go down, and short axis (Line2) at its angle.
void montreAxes(frmVImage& v, int32_t n) {
  const float xc = float(TabObjets(n, 1)), yc = float(TabObjets(n, 2));
  const float a = float(TabObjets(n, 7)), b = float(TabObjets(n, 8));
  const float phi = float((TabObjets(n, 5) + 90) * kPi / 180), psi = float(TabObjets(n, 5) * kPi / 180);
  auto place = [](LigneInverse& l, double xc, double yc, double r, double angle) {
    const double dx = r * std::cos(angle), dy = r * std::sin(angle);
    // Image coordinates become picture coordinates by subtracting the view origin VIxo, VIyo and
    // multiplying by Zoom. Each line runs from centre minus to centre plus, so it is 2r long.
    l.PlacePixels(Zoom * (xc - dx - VIxo), Zoom * (yc - dy - VIyo), Zoom * (xc + dx - VIxo), Zoom * (yc + dy - VIyo));
    l.show();
  };
  place(v.Line1, xc, yc, a, phi);
  place(v.Line2, xc, yc, b, psi);
}

}  // namespace

void InfoPixel(float xf, float yf) {
  const int32_t xi = CoordonneePixel(xf, Xmax), yi = CoordonneePixel(yf, Ymax);
  frmZEL* f = principale();
  if (xi < 0 || yi < 0 || xi >= Xmax || yi >= Ymax) {
    if (f) f->lblNo.setCaption(QStringLiteral("err."));
    cacheAxes();
    return;
  }
  if (!f) return;
  const Pixel24 p = Image(xi, yi);
  f->lblIr.setCaption(QString::number(p.r));
  f->lblIv.setCaption(QString::number(p.g));
  f->lblIb.setCaption(QString::number(p.b));
  // Before a count, lblNo shows the raw map value.
  if (!ObjetsOK) {
    f->lblNo.setCaption(QString::number(Carte(xi, yi)));
    return;
  }

  const int32_t couleur = ColourValue(p);
  f->lblP.setCaption(QStringLiteral(" "));
  f->lblPcouleur.setBackColor(RGB(255, 255, 255));
  // The loop does not stop at a match, so the last enabled phase whose button colour matches wins.
  // It reads MASK when Combo4 selects that phase.
  for (int i = 0; i <= 7; ++i) {
    if (f->cmdPhaseC(i).BackColor() != couleur || !f->chkPhase(i).Enabled()) continue;
    f->lblP.setCaption(f->Combo4.ListIndex() == i + 1 ? QStringLiteral("MASK") : QString(QChar('A' + i)));
    f->lblPcouleur.setBackColor(f->cmdPhaseC(i).BackColor());
  }

  const int32_t L = Carte(xi, yi);
  if (L >= 1 && L <= niobj) {
    f->lblNo.setCaption(QString::number(L));
    // Still over the same object: the angle, ratio and axes already shown are kept.
    if (L == objsurvol) return;
    f->lblObjAngle.setCaption(Format(TabObjets(L, 5), QStringLiteral("0.0")) + QChar(0x00B0));
    f->lblObjR.setCaption(Format(TabObjets(L, 6), QStringLiteral("0.00")));
    objsurvol = L;
    if (f->Option1(kColoriageDirection).Value()) {
      frmVImage* v = vueChargee();
      if (v && v->Visible()) montreAxes(*v, L);
      return;
    }
    cacheAxes();
    return;
  }
  // Background or rejected pixels clear the readout, so the next object is shown afresh.
  objsurvol = 0;
  f->lblNo.setCaption(QStringLiteral(" "));
  f->lblObjAngle.setCaption(QStringLiteral(" "));
  f->lblObjR.setCaption(QStringLiteral(" "));
  cacheAxes();
}

void DessineEchelle() {
  frmVImage* v = vueChargee();
  if (!v || !v->Visible()) return;
  Surface& s = v->Picture2.surface();
  frmZEL* f = principale();
  const QString texte = f ? f->TextEch.Text() : QString();
  // Without a scale or a length there is no bar to draw.
  if (!texte.isEmpty() && IsNumeric(texte) && Echelle > 0) {
    const double x0 = s.TextWidth(QStringLiteral("O")) / 3 + 5;
    // Example: text "10", Zoom 2 and Echelle 0.5 make the bar 40 picture units long.
    const double x1 = x0 + Val(texte) * Zoom / Echelle;
    const double y1 = 5 + s.TextHeight(QStringLiteral("O"));
    int32_t c = s.Point(x0, 5);
    if (c < 0) c = RGB(255, 255, 255);
    // The bar is filled in the colour under its start, then outlined in that colour's inverse,
    // which also writes the label.
    const int32_t inverse = RGB(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c));
    const int style = s.FillStyle;
    s.Line(x0, 5, x1, y1, c, true, true);
    s.FillStyle = kFillTransparent;
    s.Line(x0, 5, x1, y1, inverse, true, false);
    s.FillStyle = style;
    const QString legende = texte + QLatin1Char(' ') + (f ? f->unité.Text() : QString());
    s.ForeColor = inverse;
    s.CurrentX = x0 + (x1 - x0 - s.TextWidth(legende)) / 2;
    s.CurrentY = 5;
    s.Print(legende);
  }
  s.ForeColor = 0;
  v->Picture2.Refresh();
}

void ClicObjet(float xf, float yf) {
  const int32_t x = int32_t(CRound(xf)), y = int32_t(CRound(yf));
  CadreSel(0) = x;
  CadreSel(1) = y;
  if (x < 0 || y < 0 || x >= Xmax || y >= Ymax) return;
  const int32_t L = Carte(x, y);
  if (L > 0 && L < niobjmax) AfficheObjetSelectionne();
}

void AncreCadreFenetre(int32_t x, int32_t y) {
  ancreX = x;
  ancreY = y;
}

void TraceCadreFenetre(float xf, float yf, int16_t show) {
  const int32_t x = int32_t(CRound(xf)), y = int32_t(CRound(yf));
  const int32_t left = std::min(ancreX, x), top = std::min(ancreY, y);
  // Width and height are capped at one less than the image size.
  const int32_t width = std::min(std::abs(x - ancreX), Xmax - 1), height = std::min(std::abs(y - ancreY), Ymax - 1);
  CadreSel(0) = left;
  CadreSel(1) = top;
  CadreSel(2) = width;
  CadreSel(3) = height;
  frmVImage& v = form<frmVImage>();
  // The rectangle is only moved when its corner lies on the image, but it is shown in every case.
  if (left >= 0 && left <= Xmax && top >= 0 && top <= Ymax && show != 0)
    PlacePixels(v.CadreFenetre, (left - VIxo) * Zoom, (top - VIyo) * Zoom, width * Zoom, height * Zoom);
  v.CadreFenetre.show();
}

void FixeCadreFenetre() {
  if (CadreSel(0) < 0) CadreSel(0) = 0;
  if (CadreSel(1) < 0) CadreSel(1) = 0;
  if (frmZEL* f = principale()) {
    f->txtLeftImg.setText(QString::number(CadreSel(0)));
    f->txtTopImg.setText(QString::number(CadreSel(1)));
    // Example: Xmax 500, left 100 and width 200 give a right margin of 200.
    f->txtRightImg.setText(QString::number(Xmax - CadreSel(0) - CadreSel(2)));
    f->txtBottomImg.setText(QString::number(Ymax - CadreSel(1) - CadreSel(3)));
    f->Refresh();
  }
}

}  // namespace zel
