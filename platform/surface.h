#pragma once
// One drawing surface for windows, picture boxes, printed pages and test
// images: a persistent picture with a scale, a current position and the pen,
// fill and font state that the drawing routines set and restore.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

namespace zel {

enum ScaleModeKind { kScaleUser = 0, kScaleTwips = 1, kScalePoints = 2, kScalePixels = 3 };
enum FillStyleKind { kFillSolid = 0, kFillTransparent = 1 };
enum DrawStyleKind { kDrawSolid = 0, kDrawDash = 1, kDrawDot = 2 };
enum DrawModeKind { kDrawModeInvert = 6, kDrawModeXorPen = 7, kDrawModeCopyPen = 13 };

class Surface {
 public:
  // A surface over its own persistent image, width × height device pixels.
  Surface(int width = 1, int height = 1);
  // A surface over an outside device (a printer page): drawn in place.
  explicit Surface(QPaintDevice* device);
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Device size in pixels; resizing the own image keeps what was drawn.
  int PixelWidth() const;
  int PixelHeight() const;
  void Resize(int width, int height);
  // The persistent image (own-image surfaces); drawing in progress is flushed.
  QImage& Picture();
  const QImage& Picture() const;
  // Background picture that Cls shows again (empty = none).
  void SetBackground(const QImage& img);
  const QImage& Background() const { return background_; }
  // Ends the painter on the device: the page is complete (printer EndDoc).
  // False when the device could not be drawn on (a printer that failed).
  bool Flush() const;

  // Scale -------------------------------------------------------------------
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode);
  // User scale: (x1, y1) is the top left corner, (x2, y2) the bottom right.
  void Scale(double x1, double y1, double x2, double y2);
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const;
  double ScaleHeight() const;
  double ToPixelX(double x) const;
  double ToPixelY(double y) const;
  double FromPixelX(double px) const;
  double FromPixelY(double py) const;
  // Device pixels per horizontal / vertical scale unit.
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;
  // Device pixels per inch of the target (96 for images, the printer's DPI).
  double Dpi() const;

  // State ---------------------------------------------------------------------
  double CurrentX = 0, CurrentY = 0;
  int32_t ForeColor = 0;
  int32_t BackColor = 0xFFFFFF;
  int32_t FillColor = 0;
  int FillStyle = kFillTransparent;
  int DrawWidth = 1;
  int DrawStyle = kDrawSolid;
  int DrawMode = kDrawModeCopyPen;
  double FontSize = 8.25;
  QString FontName = QStringLiteral("DejaVu Sans");
  bool FontBold = false;
  bool FontItalic = false;
  // Pen widths are multiplied by this on the printer.
  int PenFactor = 1;

  // Drawing, in scale units ----------------------------------------------------------
  void Cls();
  // Line from (x1, y1) to (x2, y2); colour -1 = ForeColor. box draws the
  // outline of the rectangle, boxFill fills it with the line colour.
  void Line(double x1, double y1, double x2, double y2, int32_t colour = -1, bool box = false, bool boxFill = false);
  // Line from the current position.
  void LineTo(double x2, double y2, int32_t colour = -1);
  // Circle of radius r in horizontal scale units; aspect = height / width.
  void Circle(double x, double y, double r, int32_t colour = -1, double aspect = 1.0);
  void PSet(double x, double y, int32_t colour = -1);
  // Colour at a point, -1 outside the picture.
  int32_t Point(double x, double y) const;
  // Text at the current position (its top left), which moves past it.
  void Print(const QString& text);
  // Print and go to the start of the next line.
  void PrintLine(const QString& text);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;
  // Draws a picture into the rectangle (x, y, w, h) in scale units.
  void PaintPicture(const QImage& img, double x, double y, double w, double h);

  // Device-pixel operations ---------------------------------------------------------
  int32_t GetPixel(int x, int y) const;  // -1 off the picture
  int32_t SetPixel(int x, int y, int32_t colour);  // -1 when not written
  // Filled with the alternate rule, or the winding rule when asked.
  void Polygon(const QPolygonF& pts, int32_t pen, int32_t fill, int width = 1, bool winding = false);
  void Polyline(const QPolygonF& pts, int32_t pen, int width = 1);
  void DrawImage(int x, int y, const QImage& img);

  // Painted drawing stays inside this rectangle of device pixels while it is
  // set; a null rectangle lets it reach the whole device again.
  void SetClip(const QRect& devicePixels);
  const QRect& Clip() const { return clip_; }

  // A painter set up for direct drawing in device pixels (flushed later).
  QPainter& Painter();
  QFont Font() const;
  // Called after drawing, e.g. to schedule a repaint of the widget showing it.
  std::function<void()> Changed;
  // Called by Print with the text and its top left (tests read the texts a
  // figure prints without recording them).
  std::function<void(const QString& text, double x, double y)> Printed;

  // While set, every line, box, circle and text drawn is also recorded here
  // in scale units (tests read what a figure drew).
  struct Trace {
    char kind;  // 'L' line, 'B' box, 'C' circle (x2 = radius), 'T' text
    double x1, y1, x2, y2;
    int32_t colour, fill;  // fill -1 = none
    int drawStyle, drawWidth;
    QString text;
  };
  std::vector<Trace>* trace = nullptr;

 protected:
  void touched();

 private:
  QPen pen(int32_t colour) const;
  QPaintDevice* device() const;
  void applyRasterOp(QPainter& p) const;

  mutable QImage image_;
  QImage background_;
  QPaintDevice* outside_ = nullptr;
  mutable std::unique_ptr<QPainter> painter_;
  QRect clip_;
  int scaleMode_ = kScaleTwips;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleW_ = 0, scaleH_ = 0;
};

QColor ToQColor(int32_t c);
int32_t FromQColor(const QColor& c);

}  // namespace zel
