/*
 * Shows a decoded picture at one picture pixel per screen pixel: Picture2 holds it inside the
 * Picture1 viewport, and the scroll bars shift Picture2 by negative offsets. Load and resize lay
 * out the bars, set their ranges from how far Picture2 overflows Picture1, then pick which bars
 * and the corner button show. The mouse handlers pass position and colour to the main window's
 * links, each only when that link is set.
 */
#include "imaging/frmImage.h"

#include "imaging/dib.h"
#include "imaging/main_window_links.h"
#include "imaging/image_view.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

namespace {
constexpr int kBarre = 17;  // scroll bar thickness and corner button side, pixels
}  // namespace

frmImage::frmImage() : Picture1(this), Picture2(&Picture1), CmdRien(this) {
  setCaption(QStringLiteral("Image"));
  Move(0, 0, 2955, 2670);
  Picture2.setGeometry(0, 0, 1, 1);
  Picture2.setCursor(Qt::CrossCursor);
  HScroll1.resize(100, kBarre);
  VScroll1.resize(kBarre, 100);
  CmdRien.resize(kBarre, kBarre);

  HScroll1.Change = [this] {
    int v = HScroll1.Value();
    Picture2.move(VScroll1.Visible() ? -(v + VScroll1.width()) : -v, Picture2.y());
  };
  VScroll1.Change = [this] {
    int v = VScroll1.Value();
    Picture2.move(Picture2.x(), HScroll1.Visible() ? -(v + HScroll1.height()) : -v);
  };
  // Fits the window to the picture where the screen allows.
  CmdRien.Click = [this] {
    const double hauteur = Picture2.height() * double(kTwipsPerPixel);
    const double largeur = Picture2.width() * double(kTwipsPerPixel);
    double h = Height(), w = Width();
    // A side is refitted only when the picture fits the screen with room left; otherwise that side
    // keeps its current size.
    if (hauteur < ScreenHeightTwips() - 400) h = hauteur + 400;
    if (largeur + 150 < ScreenWidthTwips() - 150) w = largeur + 150;
    Move(Left(), Top(), w, h);
  };
  Picture2.MouseDown = [this](int, int, double x, double y) {
    auto& l = LiensPrincipaux();
    if (l.positionImage) l.positionImage(FormatGeneral(x), FormatGeneral(y));
    Surface& s = Picture2.surface();
    s.CurrentX = x;
    s.CurrentY = y;
    if (l.couleurEcran) l.couleurEcran(s.GetPixel(arrondi(x), arrondi(y)));
    if (l.cacheMessage) l.cacheMessage();
  };
  Picture2.MouseMove = [this](int, int, double x, double y) {
    auto& l = LiensPrincipaux();
    Surface& s = Picture2.surface();
    // Clamped to the image, so the readout and the stored position stay within 0..Xmax-1 and
    // 0..Ymax-1 even when the mouse leaves the picture.
    if (x < 0) s.CurrentX = x = 0;
    else if (x > Xmax - 1) s.CurrentX = x = Xmax - 1;
    if (y < 0) s.CurrentY = y = 0;
    else if (y > Ymax - 1) s.CurrentY = y = Ymax - 1;
    if (l.positionImage) l.positionImage(FormatGeneral(x), FormatGeneral(y));
    xprec = int32_t(CRound(s.CurrentX));
    yprec = int32_t(CRound(s.CurrentY));
    int32_t c = s.GetPixel(arrondi(x), arrondi(y));
    // A negative colour from GetPixel skips both colour readouts.
    if (c < 0) return;
    if (l.couleurEcran) l.couleurEcran(c);
    // Splits the colour value with red in the low byte: 1193046 (0x123456) gives r 86, v 52, b 18.
    int r = c % 256;
    int v = (c % 65536 - r) / 256;
    int b = (c % 16777216 - 256 * v - r) / 65536;
    if (l.composantesEcran) l.composantesEcran(r, v, b);
  };
}

void frmImage::Form_Load() {
  surface().SetScaleMode(kScalePixels);
  Picture1.surface().SetScaleMode(kScalePixels);
  Picture2.surface().SetScaleMode(kScalePixels);
  Picture1.setGeometry(0, 0, width(), height());
  Picture2.move(0, 0);
  disposeBarres();
  maximaBarres();
  // A page step is half the viewport, at least 1.
  HScroll1.setLargeChange(std::max(1, arrondi(Picture1.width() / 2.0)));
  VScroll1.setLargeChange(std::max(1, arrondi(Picture1.height() / 2.0)));
  visibiliteBarres(true);
}

void frmImage::Form_Resize() {
  if (Minimized() || Xmax == 0 || Ymax == 0) return;
  const int w = width(), h = height();
  Picture1.setGeometry(0, 0, w, h);
  // A picture smaller than the viewport is centred; a larger one is pinned at 0.
  Picture2.move(std::max(0, arrondi((w - Picture2.width()) / 2.0)), std::max(0, arrondi((h - Picture2.height()) / 2.0)));
  disposeBarres();
  maximaBarres();
  visibiliteBarres(false);
}

void frmImage::PoseImage(QImage img) {
  const int w = img.width(), h = img.height();
  PosePicture(Picture2.surface(), std::move(img));
  Picture2.setPixelSize(w, h);
}

void frmImage::disposeBarres() {
  const int w1 = Picture1.width(), h1 = Picture1.height();
  const int hb = HScroll1.height(), vb = VScroll1.width();
  HScroll1.setGeometry(0, h1 - hb, w1 - vb, hb);
  VScroll1.setGeometry(w1 - vb, 0, vb, h1 - hb);
  CmdRien.move(w1 - vb, h1 - hb);
  HScroll1.raise();
  VScroll1.raise();
  CmdRien.raise();
}

void frmImage::maximaBarres() {
  // Each range is how far the picture overflows the viewport, 0 when it fits.
  HScroll1.setMax(std::max(0, Picture2.width() - Picture1.width()));
  VScroll1.setMax(std::max(0, Picture2.height() - Picture1.height()));
}

void frmImage::visibiliteBarres(bool chargement) {
  const int w1 = Picture1.width(), h1 = Picture1.height(), w2 = Picture2.width(), h2 = Picture2.height();
  bool v = h2 > h1, h = w2 > w1;
  bool coin = v || h;
  // On load the corner button shows when the viewport is larger in either direction, on resize
  // only when it is larger in both.
  if (chargement ? (h1 > h2 || w1 > w2) : (h1 > h2 && w1 > w2)) coin = true;
  // A bar takes room from the other direction: a 300x200 viewport with a 290x250 picture needs the
  // vertical bar, and 290 + 17 > 300 then brings in the horizontal one.
  if (v && w2 + VScroll1.width() > w1) h = true;
  if (h && h2 + HScroll1.height() > h1) v = true;
  VScroll1.setVisible(v);
  HScroll1.setVisible(h);
  CmdRien.setVisible(coin);
}

}  // namespace zel
