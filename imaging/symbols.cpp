#include "imaging/symbols.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/vectors.h"
#include "platform/surface.h"
#include "shared/numbers.h"

namespace zel {

namespace {

constexpr double kPiSymboles = 3.14159265358979;

struct Pt {
  double x, y;
};

// The surface's drawing state, put back however the drawing ends.
class EtatSurface {
 public:
  explicit EtatSurface(Surface& s)
      : s_(s), fillStyle_(s.FillStyle), fillColor_(s.FillColor), foreColor_(s.ForeColor), drawWidth_(s.DrawWidth) {}
  ~EtatSurface() {
    s_.FillStyle = fillStyle_;
    s_.FillColor = fillColor_;
    s_.ForeColor = foreColor_;
    s_.DrawWidth = drawWidth_;
  }

 private:
  Surface& s_;
  int fillStyle_;
  int32_t fillColor_, foreColor_;
  int drawWidth_;
};

// Points on the circle of radius s at angles a0, a0 + step, ... (degrees).
std::vector<Pt> polygoneRegulier(double x, double y, double s, double a0, double step, int count) {
  std::vector<Pt> p;
  for (int k = 0; k < count; ++k) {
    double a = (a0 + step * k) * kPiSymboles / 180;
    p.push_back({x + s * std::cos(a), y + s * std::sin(a)});
  }
  return p;
}

void traceContour(Surface& surface, const std::vector<Pt>& pts, int32_t colour, int32_t fill) {
  QPolygonF poly;
  for (const Pt& p : pts) poly << QPointF(surface.ToPixelX(p.x), surface.ToPixelY(p.y));
  surface.Polygon(poly, colour, fill, std::max(1, surface.DrawWidth) * std::max(1, surface.PenFactor));
}

// A closed outline: its points, the first again to close it, and that point
// once more as the entry that the replay never draws.
void enregistreContour(const std::vector<Pt>& pts, int32_t colour, int32_t fill) {
  int32_t count = int32_t(pts.size()) + 2;
  MetaDeplacement(float(pts[0].x), float(pts[0].y), colour, fill, count);
  for (size_t k = 1; k < pts.size(); ++k) MetaLigne(float(pts[k].x), float(pts[k].y));
  MetaLigne(float(pts[0].x), float(pts[0].y));
  MetaLigne(float(pts[0].x), float(pts[0].y));
}

// The circle as the figures record it: a start at 0 degrees and 18 points at
// 20..360 degrees, the last repeating the first.
void enregistreCercle(double x, double y, double s, int32_t colour, int32_t fill) {
  MetaDeplacement(float(x + s), float(y), colour, fill, 19);
  for (int k = 1; k <= 18; ++k) {
    double a = 20.0 * k * kPiSymboles / 180;
    MetaLigne(float(x + s * std::cos(a)), float(y + s * std::sin(a)));
  }
}

}  // namespace

void DessineSymbole(double kind, Surface& surface, double x, double y, double size, int32_t colour, int32_t fill,
                    float width) {
  // Only the exact kinds 0..5 name a marker.
  if (!(kind >= kSymboleCroix && kind <= kSymbolePoint && kind == std::floor(kind))) return;
  EtatSurface garde(surface);
  const double s = size;
  surface.FillStyle = kFillSolid;
  surface.FillColor = fill;
  surface.ForeColor = colour;
  surface.DrawWidth = int(CRound(1.5 * double(width)));

  switch (int(kind)) {
    case kSymboleCroix:
      surface.Line(x - s, y, x + s, y, colour);
      surface.Line(x, y - s, x, y + s, colour);
      MetaDeplacement(float(x - s), float(y), colour, fill, -1);
      MetaLigne(float(x + s), float(y));
      MetaDeplacement(float(x), float(y - s), colour, fill, -1);
      MetaLigne(float(x), float(y + s));
      break;
    case kSymboleCarre: {
      std::vector<Pt> p{{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}};
      traceContour(surface, p, colour, fill);
      enregistreContour(p, colour, fill);
      break;
    }
    case kSymboleTriangle: {
      // Point up on a surface whose y grows downwards.
      std::vector<Pt> p = polygoneRegulier(x, y, s, -90, 120, 3);
      traceContour(surface, p, colour, fill);
      enregistreContour(p, colour, fill);
      break;
    }
    case kSymboleLosange: {
      std::vector<Pt> p{{x + s, y}, {x, y + s}, {x - s, y}, {x, y - s}};
      traceContour(surface, p, colour, fill);
      enregistreContour(p, colour, fill);
      break;
    }
    case kSymboleCercle:
      surface.Circle(x, y, s, colour);
      enregistreCercle(x, y, s, colour, fill);
      break;
    case kSymbolePoint:
      surface.FillColor = colour;
      surface.Circle(x, y, s, colour);
      enregistreCercle(x, y, s, colour, colour);
      break;
  }

  surface.DrawWidth = int(CRound(double(width)));
  surface.PSet(x, y, colour);
}

}  // namespace zel
