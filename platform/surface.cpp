/*
 * Draws onto either the surface's own persistent image or an outside paint device, such as a
 * printer page. One QPainter is created on first use by Painter() and kept across drawing calls.
 * Flush ends it, and Picture, GetPixel, SetPixel, Resize and Cls call Flush before they touch the
 * image directly. Each drawing routine turns scale units into device pixels through the current
 * scale mode and origin. It then moves CurrentX/CurrentY, records a Trace entry when trace is set,
 * and calls touched(), which runs Changed.
 */
#include "platform/surface.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

namespace zel {

// The low byte is red, the next byte green and the third blue; for example 0x0000FF gives pure
// red. Any negative value, including the -1 used elsewhere for "none", becomes black.
QColor ToQColor(int32_t c) {
  if (c < 0) return QColor(0, 0, 0);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
// Inverse of ToQColor: red 255, green 0, blue 0 gives 255.
int32_t FromQColor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

namespace {
constexpr int kDotsPerMeter96 = 3780;  // 96 dots per inch

// Sizes below 1 are raised to 1, so a zero-sized surface still has a valid image. The resolution
// is set to 96 dpi to match Dpi() for own images.
QImage blankImage(int w, int h, int32_t back) {
  QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  img.setDotsPerMeterX(kDotsPerMeter96);
  img.setDotsPerMeterY(kDotsPerMeter96);
  img.fill(ToQColor(back));
  return img;
}
int rnd(double v) { return int(std::nearbyint(v)); }
}  // namespace

// An own-image surface always starts filled with 0xFFFFFF, which is white under ToQColor.
Surface::Surface(int width, int height) : image_(blankImage(width, height, 0xFFFFFF)) {}

Surface::Surface(QPaintDevice* device) : outside_(device) {}

// Ends any open painter, so the page or image is finished before the surface goes away.
Surface::~Surface() { Flush(); }

QPaintDevice* Surface::device() const { return outside_ ? outside_ : static_cast<QPaintDevice*>(&image_); }

int Surface::PixelWidth() const { return outside_ ? outside_->width() : image_.width(); }
int Surface::PixelHeight() const { return outside_ ? outside_->height() : image_.height(); }

// Outside devices keep their size. The open painter is ended before the image is replaced, so it
// is not left on the old image. The old picture goes in at the top left: it is cropped when the
// surface shrinks and padded with BackColor when it grows. An unchanged size returns without
// calling touched.
void Surface::Resize(int width, int height) {
  if (outside_) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == image_.width() && height == image_.height()) return;
  Flush();
  QImage n = blankImage(width, height, BackColor);
  {
    QPainter p(&n);
    p.drawImage(0, 0, image_);
  }
  image_ = n;
  touched();
}

QImage& Surface::Picture() {
  Flush();
  return image_;
}
const QImage& Surface::Picture() const {
  Flush();
  return image_;
}

void Surface::SetBackground(const QImage& img) { background_ = img; }

// With no painter this returns true. A painter that never became active, or whose end() failed,
// gives false. It is dropped in every case, so the next Painter() call builds a fresh one and
// applies the clip again.
bool Surface::Flush() const {
  bool ok = true;
  if (painter_) {
    ok = painter_->isActive() && painter_->end();
    painter_.reset();
  }
  return ok;
}

// Antialiasing is off for lines and shapes but on for text. The raster op is applied again on
// every call because DrawMode may have changed since the painter was made.
QPainter& Surface::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(device());
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    if (!clip_.isNull()) painter_->setClipRect(clip_);
  }
  applyRasterOp(*painter_);
  return *painter_;
}

// A null rectangle turns clipping off on the live painter. A later painter skips setClipRect for a
// null clip.
void Surface::SetClip(const QRect& devicePixels) {
  clip_ = devicePixels;
  if (!painter_) return;  // the next painter takes it
  if (clip_.isNull()) painter_->setClipping(false);
  else painter_->setClipRect(clip_);
}

// Composition modes are only set on own images, so an outside device keeps its painter's mode.
// DrawMode values other than invert and xor, CopyPen included, draw normally.
void Surface::applyRasterOp(QPainter& p) const {
  if (outside_) return;
  switch (DrawMode) {
    case kDrawModeInvert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case kDrawModeXorPen: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
  }
}

void Surface::touched() {
  if (Changed) Changed();
}

// An own image always reports 96 dpi, matching the resolution set in blankImage.
double Surface::Dpi() const {
  if (outside_) return outside_->logicalDpiX();
  return 96.0;
}

// Only the origin is reset. scaleW_ and scaleH_ are kept, so switching back to kScaleUser this way
// reuses the last user extent, or a factor of 1 if none was set.
void Surface::SetScaleMode(int mode) {
  scaleMode_ = mode;
  scaleLeft_ = scaleTop_ = 0;
}

// A reversed corner gives a negative extent, which flips that axis. For example, Scale(0, 100,
// 100, 0) on a 200-pixel-high image gives -2 pixels per unit, so y = 100 maps to pixel 0 and y = 0
// to pixel 200.
void Surface::Scale(double x1, double y1, double x2, double y2) {
  scaleMode_ = kScaleUser;
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleW_ = x2 - x1;
  scaleH_ = y2 - y1;
}

// At 96 dpi a twip is 96/1440 = 1/15 pixel and a point is 96/72 ≈ 1.33 pixels. Pixel mode, unknown
// modes and a zero user width all give 1.
double Surface::PixelsPerUnitX() const {
  switch (scaleMode_) {
    case kScaleUser: return scaleW_ != 0 ? PixelWidth() / scaleW_ : 1.0;
    case kScaleTwips: return Dpi() / 1440.0;
    case kScalePoints: return Dpi() / 72.0;
    default: return 1.0;
  }
}
double Surface::PixelsPerUnitY() const {
  switch (scaleMode_) {
    case kScaleUser: return scaleH_ != 0 ? PixelHeight() / scaleH_ : 1.0;
    case kScaleTwips: return Dpi() / 1440.0;
    case kScalePoints: return Dpi() / 72.0;
    default: return 1.0;
  }
}

// In twips, a 300-pixel-wide image is 300 / (1/15) = 4500 units wide.
double Surface::ScaleWidth() const {
  if (scaleMode_ == kScaleUser) return scaleW_;
  return PixelWidth() / PixelsPerUnitX();
}
double Surface::ScaleHeight() const {
  if (scaleMode_ == kScaleUser) return scaleH_;
  return PixelHeight() / PixelsPerUnitY();
}

double Surface::ToPixelX(double x) const { return (x - scaleLeft_) * PixelsPerUnitX(); }
double Surface::ToPixelY(double y) const { return (y - scaleTop_) * PixelsPerUnitY(); }
double Surface::FromPixelX(double px) const { return px / PixelsPerUnitX() + scaleLeft_; }
double Surface::FromPixelY(double py) const { return py / PixelsPerUnitY() + scaleTop_; }

// Width is DrawWidth times PenFactor, each raised to at least 1. A width of 1 becomes 0, Qt's
// cosmetic one-pixel pen. Wider pens get round caps, and DrawStyle values other than dash and dot
// stay solid.
QPen Surface::pen(int32_t colour) const {
  int w = std::max(1, DrawWidth) * std::max(1, PenFactor);
  QPen p(ToQColor(colour < 0 ? ForeColor : colour));
  p.setWidth(w > 1 ? w : 0);
  p.setCapStyle(w > 1 ? Qt::RoundCap : Qt::SquareCap);
  p.setJoinStyle(Qt::RoundJoin);
  if (DrawStyle == kDrawDash) p.setStyle(Qt::DashLine);
  else if (DrawStyle == kDrawDot) p.setStyle(Qt::DotLine);
  return p;
}

// A FontSize of zero or below falls back to 8.25 points.
QFont Surface::Font() const {
  QFont f(FontName);
  f.setPointSizeF(FontSize > 0 ? FontSize : 8.25);
  f.setBold(FontBold);
  f.setItalic(FontItalic);
  return f;
}

// On an outside device nothing is erased; only the position returns to the scale origin.
void Surface::Cls() {
  Flush();
  if (!outside_) {
    image_.fill(ToQColor(BackColor));
    if (!background_.isNull()) {
      QPainter p(&image_);
      p.drawImage(0, 0, background_);
    }
  }
  CurrentX = scaleMode_ == kScaleUser ? scaleLeft_ : 0;
  CurrentY = scaleMode_ == kScaleUser ? scaleTop_ : 0;
  touched();
}

// The endpoints are rounded to whole pixels, while the trace keeps the unrounded scale-unit
// coordinates. A box's recorded fill is the line colour when boxFill is set, FillColor when
// FillStyle is solid, and otherwise -1.
void Surface::Line(double x1, double y1, double x2, double y2, int32_t colour, bool box, bool boxFill) {
  QPainter& p = Painter();
  QPoint a(rnd(ToPixelX(x1)), rnd(ToPixelY(y1))), b(rnd(ToPixelX(x2)), rnd(ToPixelY(y2)));
  int32_t c = colour < 0 ? ForeColor : colour;
  if (trace) {
    const int32_t remplissage = box ? (boxFill ? c : FillStyle == kFillSolid ? FillColor : -1) : -1;
    trace->push_back({box ? 'B' : 'L', x1, y1, x2, y2, c, remplissage, DrawStyle, DrawWidth, QString()});
  }
  if (box) {
    QRect r = QRect(a, b).normalized();
    if (boxFill) {
      p.fillRect(r, ToQColor(c));
    } else {
      if (FillStyle == kFillSolid) p.fillRect(r, ToQColor(FillColor));
      p.setPen(pen(c));
      p.setBrush(Qt::NoBrush);
      // Qt strokes a rectangle one pen width past its size, so the outline is trimmed to stay on
      // the filled pixels.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  } else {
    p.setPen(pen(c));
    p.drawLine(a, b);
  }
  CurrentX = x2;
  CurrentY = y2;
  touched();
}

void Surface::LineTo(double x2, double y2, int32_t colour) { Line(CurrentX, CurrentY, x2, y2, colour); }

// The radius is scaled by the horizontal factor only. With r = 10 pixels and aspect 0.5, the radii
// are rx 10 and ry 5. With aspect 2, ry is 10 and rx is 5.
void Surface::Circle(double x, double y, double r, int32_t colour, double aspect) {
  QPainter& p = Painter();
  double rx = r * PixelsPerUnitX(), ry = rx * aspect;
  if (aspect > 1.0) {  // the radius is then the vertical one
    ry = rx;
    rx = ry / aspect;
  }
  if (trace)
    trace->push_back({'C', x, y, r, 0, colour < 0 ? ForeColor : colour, FillStyle == kFillSolid ? FillColor : -1,
                      DrawStyle, DrawWidth, QString()});
  p.setPen(pen(colour));
  if (FillStyle == kFillSolid) p.setBrush(ToQColor(FillColor));
  else p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(ToPixelX(x), ToPixelY(y)), rx, ry);
  CurrentX = x;
  CurrentY = y;
  touched();
}

// A width of 1 sets a single pixel. Wider pens draw a filled disc of that diameter centred on the
// pixel's middle.
void Surface::PSet(double x, double y, int32_t colour) {
  int32_t c = colour < 0 ? ForeColor : colour;
  int px = rnd(ToPixelX(x)), py = rnd(ToPixelY(y));
  int w = std::max(1, DrawWidth) * std::max(1, PenFactor);
  QPainter& p = Painter();
  if (w <= 1) {
    p.setPen(QPen(ToQColor(c), 0));
    p.drawPoint(px, py);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(c));
    p.drawEllipse(QPointF(px + 0.5, py + 0.5), w / 2.0, w / 2.0);
  }
  CurrentX = x;
  CurrentY = y;
  touched();
}

// The position is floored rather than rounded, so any point inside a pixel reads that pixel.
int32_t Surface::Point(double x, double y) const {
  return GetPixel(int(std::floor(ToPixelX(x))), int(std::floor(ToPixelY(y))));
}

// An outside device cannot be read back and gives -1. Pending drawing is flushed first so the
// pixel includes it.
int32_t Surface::GetPixel(int x, int y) const {
  if (outside_) return -1;
  Flush();
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
  return FromQColor(QColor(image_.pixel(x, y)));
}

int32_t Surface::SetPixel(int x, int y, int32_t colour) {
  if (outside_) return -1;
  Flush();
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
  image_.setPixel(x, y, ToQColor(colour).rgb());
  touched();
  return colour;
}

// Printed and the trace see the position before the text moves it. The baseline is set at CurrentY
// plus the font ascent, so CurrentY is the top of the text. CurrentX advances by the widest line
// and CurrentY does not change.
void Surface::Print(const QString& text) {
  if (trace) trace->push_back({'T', CurrentX, CurrentY, 0, 0, ForeColor, -1, DrawStyle, DrawWidth, text});
  if (Printed) Printed(text, CurrentX, CurrentY);
  QPainter& p = Painter();
  QFont f = Font();
  p.setFont(f);
  p.setPen(ToQColor(ForeColor));
  QFontMetricsF fm(f, device());
  p.drawText(QPointF(ToPixelX(CurrentX), ToPixelY(CurrentY) + fm.ascent()), text);
  CurrentX += TextWidth(text);
  touched();
}

// An empty text is measured as "X", so a blank line still advances by one line height.
void Surface::PrintLine(const QString& text) {
  Print(text);
  CurrentX = scaleMode_ == kScaleUser ? scaleLeft_ : 0;
  CurrentY += TextHeight(text.isEmpty() ? QStringLiteral("X") : text);
}

double Surface::TextWidth(const QString& text) const {
  QFontMetricsF fm(Font(), device());
  double w = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w / PixelsPerUnitX();
}

// The line count is the number of newlines plus one, so "a\nb" is two font heights.
double Surface::TextHeight(const QString& text) const {
  QFontMetricsF fm(Font(), device());
  int lines = int(text.count(QLatin1Char('\n'))) + 1;
  return fm.height() * lines / PixelsPerUnitY();
}

void Surface::PaintPicture(const QImage& img, double x, double y, double w, double h) {
  QPainter& p = Painter();
  QRectF target(ToPixelX(x), ToPixelY(y), w * PixelsPerUnitX(), h * PixelsPerUnitY());
  p.drawImage(target, img);
  touched();
}

// Coordinates here are device pixels. There is no scaling, no trace and no change to the current
// position. A negative pen colour gives black rather than ForeColor, and a negative fill gives no
// fill.
void Surface::Polygon(const QPolygonF& pts, int32_t penColour, int32_t fill, int width, bool winding) {
  QPainter& p = Painter();
  QPen pn(ToQColor(penColour));
  pn.setWidth(width > 1 ? width : 0);
  p.setPen(pn);
  if (fill >= 0) p.setBrush(ToQColor(fill));
  else p.setBrush(Qt::NoBrush);
  p.drawPolygon(pts, winding ? Qt::WindingFill : Qt::OddEvenFill);
  touched();
}

void Surface::Polyline(const QPolygonF& pts, int32_t penColour, int width) {
  QPainter& p = Painter();
  QPen pn(ToQColor(penColour));
  pn.setWidth(width > 1 ? width : 0);
  p.setPen(pn);
  p.drawPolyline(pts);
  touched();
}

void Surface::DrawImage(int x, int y, const QImage& img) {
  QPainter& p = Painter();
  p.drawImage(x, y, img);
  touched();
}

}  // namespace zel
