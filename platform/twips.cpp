/*
 * Converts geometry between twips and pixels at 15 twips per pixel. PlaceTwips keeps the exact
 * twip values as widget properties. The getters return a stored value as long as it still rounds
 * to the widget's current pixel position or size, so values read back as set despite rounding.
 * Screen size comes from the primary screen unless a test has set its own.
 */
#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <cmath>

namespace zel {

// For example, 100 twips is 6.67 pixels, which rounds to 7.
int TwipsToPixels(double twips) { return int(std::nearbyint(twips / kTwipsPerPixel)); }

namespace {
constexpr const char* kL = "zelLeftTw";
constexpr const char* kT = "zelTopTw";
constexpr const char* kW = "zelWidthTw";
constexpr const char* kH = "zelHeightTw";

// The twip value last set, while the widget still has the geometry it gave.
double stored(const QWidget* w, const char* key, int px) {
  // If the widget has since moved or been resized, the stored value no longer matches and the
  // value comes from pixels instead: 7 pixels gives 105.
  QVariant v = w->property(key);
  if (v.isValid() && TwipsToPixels(v.toDouble()) == px) return v.toDouble();
  return PixelsToTwips(px);
}
double screenW = 0, screenH = 0;
}  // namespace

void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
  w->setProperty(kL, left);
  w->setProperty(kT, top);
  w->setProperty(kW, width);
  w->setProperty(kH, height);
  // Negative widths and heights become 0.
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(0, TwipsToPixels(width)),
                 std::max(0, TwipsToPixels(height)));
}

double LeftTwips(const QWidget* w) { return stored(w, kL, w->x()); }
double TopTwips(const QWidget* w) { return stored(w, kT, w->y()); }
double WidthTwips(const QWidget* w) { return stored(w, kW, w->width()); }
double HeightTwips(const QWidget* w) { return stored(w, kH, w->height()); }

double ScreenWidthTwips() {
  if (screenW > 0) return screenW;
  QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen, 1024 × 768 pixels is assumed, so the width is 15360 twips.
  return PixelsToTwips(s ? s->geometry().width() : 1024);
}
double ScreenHeightTwips() {
  if (screenH > 0) return screenH;
  QScreen* s = QGuiApplication::primaryScreen();
  return PixelsToTwips(s ? s->geometry().height() : 768);
}
// Zero or negative values bring back the real screen, since only positive values are used.
void SetScreenSizeTwips(double width, double height) {
  screenW = width;
  screenH = height;
}

}  // namespace zel
