/*
 * Keeps the frmVImage view in step with the shared image state: the view origin VIxo, VIyo and
 * visible extent VIxm, VIym in image pixels, Zoom, and the overlay rows of Cadres.
 * InitialiseVImage sizes and places the window and makes the first drawing. RecadrageVImage works
 * out the visible extent, the scroll bars and the picture's position from the window size, then
 * ends with AfficheImage. AfficheImage copies the visible part of Bitmap_image, zoomed, into
 * Picture2 and places the overlays. Centring uses Picture2's size from the previous drawing, so a
 * zoom or image change draws once and then refits twice. PositionVersPixel maps the view's mouse
 * coordinates back to image pixels.
 */
#include "imaging/image_view.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <optional>

#include "imaging/dib.h"
#include "imaging/frmDetail.h"
#include "imaging/frmImage.h"
#include "imaging/frmVImage.h"
#include "imaging/helpers.h"
#include "imaging/main_window_links.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "imaging/frmVide.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

// Image pixels, cleared to 0 by the lambda given to ZEL_ON_RESET below.
int32_t xprec = 0, yprec = 0;

namespace {

ZEL_ON_RESET([] { xprec = yprec = 0; });

// There is no image while either side is zero or negative.
bool pasImage() { return Xmax <= 0 || Ymax <= 0; }


// Overlay shape k placed from its Cadres row, in view pixels.
void placeCadre(QWidget& forme, int k) {
  // Columns 0 and 1 of a Cadres row are the shape's corner in image pixels, and 2 and 3 are its
  // size. Subtracting the view origin and multiplying by Zoom gives view pixels: x 120, VIxo 100,
  // Zoom 2 gives 40.
  PlacePixels(forme, (Cadres(k, 0) - VIxo) * Zoom, (Cadres(k, 1) - VIyo) * Zoom, Zoom * Cadres(k, 2),
              Zoom * Cadres(k, 3));
}

void ecritPositionVue(const QString& x, const QString& y) {
  if (auto& f = LiensPrincipaux().positionVue) f(x, y);
}

}  // namespace

void PlaceSurcouche(QWidget& forme, int k) { placeCadre(forme, k); }

void AfficheImage() {
  if (Xmax <= 0 || Ymax <= 0 || VIxm <= 0 || VIym <= 0) return;
  frmVImage& v = form<frmVImage>();
  // Only what the window can show is transferred: right after a zoom change
  // the visible part of the previous zoom would be drawn enlarged first
  // (16 times the pixels from /4 to x4).
  // (The geometry never makes the picture smaller than 16 pixels.)
  VIxm = std::min(VIxm, arrondi(std::ceil(std::max(v.width(), 16) / Zoom)));
  // Example: a view 600 pixels wide at Zoom 4 allows at most ceil(600/4) = 150 image columns.
  VIym = std::min(VIym, arrondi(std::ceil(std::max(v.height(), 16) / Zoom)));
  const int W = arrondi(VIxm * Zoom), H = arrondi(VIym * Zoom);
  // A tiny extent at a reduced zoom can round to nothing (1 column at 0.25 gives 0.25, which
  // rounds to 0), and then nothing is drawn.
  if (W == 0 || H == 0) return;
  v.Picture2.setPixelSize(W, H);
  // The origin and extent are kept inside the image before its pixels are copied.
  if (VIxo < 0) VIxo = 0;
  if (VIyo < 0) VIyo = 0;
  if (VIxm > Xmax) VIxm = Xmax;
  if (VIym > Ymax) VIym = Ymax;
  SetDIBPixels24BitZoom(v.Picture2.surface(), Bitmap_info, Bitmap_image, VIxo, VIyo, VIxm, VIym);
  placeCadre(v.RectangleMesure, 0);
  placeCadre(v.CadreObjet, 2);
  placeCadre(v.CadreObjetW, 1);
  placeCadre(v.DisqueMesure, 3);
  v.Picture2.Refresh();
}

void RecadrageVImage() {
  if (Xmax == 0 || Ymax == 0 || VIxm == 0 || VIym == 0) return;
  frmVImage& v = form<frmVImage>();
  if (v.Minimized()) return;
  const int iw = v.width(), ih = v.height();
  int w = iw, h = ih;
  // The picture is at least 16 pixels and never wider than the whole zoomed image: Xmax 300 at
  // Zoom 0.5 in an 800-pixel window gives w 150, so VIxm is 300.
  if (w < 16) w = 16;
  else if (Xmax * Zoom < w) w = arrondi(Xmax * Zoom);
  if (h < 16) h = 16;
  else if (Ymax * Zoom < h) h = arrondi(Ymax * Zoom);
  VIxm = arrondi(w / Zoom);
  VIym = arrondi(h / Zoom);

  // A bar appears only when more than 2 image pixels would be hidden, so rounding alone never
  // shows one.
  const bool barreV = VIym < Ymax - 2, barreH = VIxm < Xmax - 2;
  const int bv = v.VScroll1.width(), bh = v.HScroll1.height();
  // The picture's size from the previous drawing: the second of two calls
  // centres what the first one drew.
  const int pw = v.Picture2.width(), ph = v.Picture2.height();
  double left, top;
  if (barreV && barreH) {
    // With both bars, the bars' thickness, turned into image pixels, is taken from the extent, and
    // the picture stays at the top left.
    VIxm = arrondi(VIxm - bv / Zoom);
    VIym = arrondi(VIym - bh / Zoom);
    left = top = 0;
  } else {
    if (barreV) {
      // The axis without a bar is centred in the space the other bar leaves.
      left = (iw - bv - pw) / 2.0;
      top = 0;
    } else if (barreH) {
      left = 0;
      top = (ih - bh - ph) / 2.0;
    } else {
      left = (iw - pw) / 2.0;
      top = (ih - ph) / 2.0;
    }
    if (left < 0) left = 0;
    if (top < 0) top = 0;
  }
  v.Picture2.move(arrondi(left), arrondi(top));

  // Lowering a maximum below the value moves the origin back (the bar's
  // change handler redraws).
  v.HScroll1.setMax(std::max(0, Xmax - VIxm));
  // A page step is a quarter of the picture's previous size in pixels, and at least 1.
  v.HScroll1.setLargeChange(std::max(1, arrondi(pw / 4.0)));
  v.VScroll1.setMax(std::max(0, Ymax - VIym));
  v.VScroll1.setLargeChange(std::max(1, arrondi(ph / 4.0)));

  if (barreV) v.VScroll1.setGeometry(iw - bv, 0, bv, ih - bh);
  v.VScroll1.setVisible(barreV);
  if (barreH) v.HScroll1.setGeometry(0, ih - bh, iw - bv, bh);
  v.HScroll1.setVisible(barreH);
  // CmdRien fills the corner where the two bars meet.
  if (barreV || barreH) v.CmdRien.move(iw - bv, ih - bh);
  v.CmdRien.setVisible(barreV || barreH);
  v.CmdRien.raise();
  v.PlaceBoutonAuto();

  AfficheImage();
}

void InitialiseVImage() {
  if (Xmax == 0 || Ymax == 0) return;
  // VIactif stays kFalse during setup and is set back only when the drawing at the end takes
  // place; the early return below leaves it false.
  VIactif = kFalse;
  frmVImage& v = form<frmVImage>();
  v.setWindowState(v.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  if (auto& nom = LiensPrincipaux().nomImage) v.setCaption(nom());
  v.surface().SetScaleMode(kScalePixels);
  v.Picture2.surface().SetScaleMode(kScalePixels);
  v.Picture2.move(0, 0);

  const double ecranL = ScreenWidthTwips(), ecranH = ScreenHeightTwips();
  const double imageH = Ymax * Zoom * kTwipsPerPixel, imageL = Xmax * Zoom * kTwipsPerPixel;
  // Each side fits the zoomed image plus the window frame, in twips, unless the image reaches 80%
  // of the screen; then the window takes 80% of the screen.
  const double hauteur = imageH >= 0.8 * ecranH ? 0.8 * ecranH : imageH + HauteurCadreFenetre();
  const double largeur = imageL >= 0.8 * ecranL ? 0.8 * ecranL : imageL + 120;
  v.Picture2.move(0, 0);
  v.Move((ecranL - largeur) / 2, (ecranH - hauteur) / 2, largeur, hauteur);

  VIxo = VIyo = 0;
  ecritPositionVue(QStringLiteral("0"), QStringLiteral("0"));
  // The extent comes from the window's size before it is shown; no refit follows here.
  VIxm = arrondi(v.width() / Zoom);
  VIym = arrondi(v.height() / Zoom);

  v.Show();
  // The raw picture is hidden before the pending window events run, so that
  // they do not paint it.
  if (isLoaded<frmImage>()) form<frmImage>().Hide();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  const int W = arrondi(VIxm * Zoom), H = arrondi(VIym * Zoom);
  if (W == 0 || H == 0) return;
  v.Picture2.move(0, 0);
  v.Picture2.setPixelSize(W, H);
  v.Picture2.surface().Line(0, 0, W - 1, H - 1, RGB(250, 250, 55), true, true);
  SetDIBPixels24BitZoom(v.Picture2.surface(), Bitmap_info, Bitmap_image, VIxo, VIyo, VIxm, VIym);

  v.Line1.PlacePixels(0, 0, 0, 0);
  v.Line2.PlacePixels(0, 0, 0, 0);
  PlacePixels(v.CadreFenetre, 0, 0, 0, 0);
  // Cadres is zeroed together with the collapsed shapes, so a later AfficheImage keeps them
  // collapsed.
  Cadres.fill(0.0);
  PlacePixels(v.CadreObjet, 0, 0, 0, 0);
  PlacePixels(v.CadreObjetW, 0, 0, 0, 0);
  PlacePixels(v.RectangleMesure, 0, 0, 0, 0);
  VIactif = kTrue;
}

void ReaffichageImage(int16_t mode) {
  if (Xmax < 1 || Ymax < 1) return;
  form<frmVImage>().Hide();
  // The busy pointer is restored on every way out of the function.
  struct Pointeur {
    Pointeur() { SetBusyPointer(true); }
    ~Pointeur() { SetBusyPointer(false); }
  } pointeur;
  // The progress window exists only in mode 1 and is destroyed on return.
  std::optional<Progress> progres;
  if (mode == 1) {
    progres.emplace(ProgressPlace::Centred, false);
    progres->setMax(Ymax);
    progres->caption("Reaffiche l'image", "Re-display image");
  }
  Bitmap_image = Image;
  AfficheImage();
  RecadrageVImage();
  // The second call centres what the first one drew.
  RecadrageVImage();
  form<frmVImage>().Show();
}

void AjusteFenetreVImage() {
  VIactif = kFalse;
  frmVImage& v = form<frmVImage>();
  const double ecranL = ScreenWidthTwips(), ecranH = ScreenHeightTwips();
  const double imageH = Ymax * Zoom * kTwipsPerPixel, imageL = Xmax * Zoom * kTwipsPerPixel;
  // Only a side the image fits with room to spare (600 twips high, 350 wide) is shrunk to it; the
  // other side keeps its size.
  if (imageH < ecranH - 600) {
    double hauteur = imageH + HauteurCadreFenetre();
    v.Move(v.Left(), (ecranH - hauteur) / 2, v.Width(), hauteur);
    v.Picture2.move(v.Picture2.x(), 0);
  }
  if (imageL < ecranL - 350) {
    double largeur = imageL + 120;
    v.Move((ecranL - largeur) / 2, v.Top(), largeur, v.Height());
    v.Picture2.move(0, v.Picture2.y());
  }
  VIactif = kTrue;
  RecadrageVImage();
  v.Picture2.move(0, 0);
}

PixelVue PositionVersPixel(double& X, double& Y) {
  frmVImage& v = form<frmVImage>();
  Surface& s = v.Picture2.surface();
  if (X >= v.Picture2.width()) X = v.Picture2.width() - 1;
  if (Y >= v.Picture2.height()) Y = v.Picture2.height() - 1;
  // X and Y are clamped in place for the caller, and the surface's current point follows each
  // clamped coordinate.
  if (X < 0) {
    X = 0;
    s.CurrentX = 0;
  } else if (X / Zoom > VIxm - 1) {
    X = (VIxm - 1) * Zoom;
    s.CurrentX = X;
  }
  if (Y < 0) {
    Y = 0;
    s.CurrentY = 0;
  } else if (Y / Zoom > VIym - 1) {
    Y = (VIym - 1) * Zoom;
    s.CurrentY = Y;
  }
  ecritPositionVue(FormatGeneral(X / Zoom), FormatGeneral(Y / Zoom));
  // Example: Zoom 2, VIxo 50, X 30 gives column 15 + 50 = 65.
  PixelVue p{int32_t(CRound(X / Zoom + VIxo)), int32_t(CRound(Y / Zoom + VIyo))};
  // Rounding can reach one past the last pixel; the result is held inside the image.
  if (p.c > Xmax - 1) p.c = Xmax - 1;
  if (p.r > Ymax - 1) p.r = Ymax - 1;
  if (auto& f = LiensPrincipaux().positionImage) f(QString::number(p.c), QString::number(p.r));
  return p;
}

void ChoixZoom(int index) {
  static const double zooms[] = {0.25, 0.5, 1, 2, 4};
  // Any index outside 0 to 4 leaves Zoom unchanged.
  if (index < 0 || index > 4) return;
  Zoom = zooms[index];
  if (pasImage()) return;
  AfficheImage();
  RecadrageVImage();
  RecadrageVImage();
}

void BoutonImage(const QString& titre) {
  const bool image = !pasImage();
  // The raw-image window opens for these titles only when there is an image.
  if ((titre == QLatin1String("PL") || titre == QLatin1String("pl")) && image) form<frmImage>().Show();
  if (titre == QLatin1String("web") || !ImageEnMemoire()) return;
  frmVImage& v = form<frmVImage>();
  if (v.Visible()) {
    v.Hide();
  } else {
    AfficheImage();
    v.Show();
  }
}

void BasculeDetail() {
  frmDetail& d = form<frmDetail>();
  if (d.Visible()) d.Hide();
  else d.Show();
}

}  // namespace zel
