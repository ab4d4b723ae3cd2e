/*
 * Draws the explanatory figures of the theory pages as images made on demand. Each drawing
 * function makes a Toile (a white 470×270 picture with an antialiased painter), draws small
 * made-up examples with the line, arrow, text, polygon and ellipse helpers, and returns the
 * picture from fin(). Shared computations feed several figures so that they agree: the eigen
 * analysis propres, the moments of a pixel grain, the intercept counts and their even harmonics,
 * and the seeded sequence Hasard. dessins() maps a name to each function; NomsFiguresTheorie lists
 * the names, and FigureTheorie draws one by name or returns an empty image for an unknown name.
 */
#include "app/theory_figures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "shared/numbers.h"

// The pictures are computed with the formulas the program uses (moments,
// tensors, intercept counts and their harmonics, Rf/phi strain of markers),
// on small made-up examples.
namespace zel::figtheo {

// Default picture size in pixels; the layouts below place their text columns and panels by hand
// inside this size.
constexpr int kW = 470, kH = 270;

const QColor kRougeAxe(200, 30, 30), kBleuAxe(30, 60, 200), kGrain(150, 120, 90), kGrainClair(225, 210, 190),
    kGris(120, 120, 120), kVertF(30, 140, 60), kViolet(140, 40, 170);

// A white picture with a painter on it.
struct Toile {
  // Declared before the painter, so it is built before the painter begins on it and is destroyed
  // after the painter.
  QImage img;
  QPainter p;
  // The picture is filled white before begin(), so every drawing lands on a white ground.
  explicit Toile(int w = kW, int h = kH) : img(w, h, QImage::Format_RGB32) {
    img.fill(Qt::white);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel size rather than point size keeps the text the same height in picture pixels whatever
    // the screen resolution.
    f.setPixelSize(11);
    p.setFont(f);
  }
  // Ends the painter, which must happen before the picture is handed out, so each Toile is meant
  // to be finished once, as its last use.
  QImage fin() {
    p.end();
    return img;
  }
};

// Unit vector of an azimuth (degrees clockwise from the top), screen axes.
QPointF dir(double az) { return {std::sin(rad(az)), -std::cos(rad(az))}; }

// Points of an ellipse of semi-axes a, b whose long axis points at az.
QPolygonF ellipse(QPointF c, double a, double b, double az, int n = 90) {
  // Builds n + 1 points for t = 0 to 2π, so the last point repeats the first and the outline
  // closes. With az = 90, u = dir(90) = (1, 0), so the long axis lies along x; with az = 0 it
  // points straight up.
  QPolygonF q;
  const QPointF u = dir(az), v = dir(az + 90);
  for (int i = 0; i <= n; ++i) {
    const double t = 2 * kPi * i / n;
    q << c + u * (a * std::cos(t)) + v * (b * std::sin(t));
  }
  return q;
}

// Closed curve of radius r(az) around c, az every degree.
QPolygonF polaire(QPointF c, const std::function<double(double)>& r) {
  QPolygonF q;
  // Samples r at each whole degree from 0 to 360 inclusive, 361 points whose last repeats the
  // first.
  for (int t = 0; t <= 360; ++t) q << c + dir(t) * r(t);
  return q;
}

void trait(QPainter& p, QPointF a, QPointF b, const QColor& c, double w = 1.5, Qt::PenStyle s = Qt::SolidLine) {
  // Round caps make the line ends meet cleanly where several segments share a point.
  p.setPen(QPen(c, w, s, Qt::RoundCap));
  p.drawLine(a, b);
}

// Draws the shaft, then a filled triangle 8 px long and 7 px wide whose tip is at b.
void fleche(QPainter& p, QPointF a, QPointF b, const QColor& c = Qt::black) {
  trait(p, a, b, c, 1.3);
  const QPointF d = b - a;
  const double l = std::hypot(d.x(), d.y());
  // A zero-length arrow gets no head, which avoids dividing by zero when d is normalised.
  if (l <= 0) return;
  // u is the unit direction of the arrow and n its perpendicular, used to open the head to either
  // side of the shaft.
  const QPointF u = d / l, n(-u.y(), u.x());
  p.setBrush(c);
  p.drawPolygon(QPolygonF{b, b - u * 8 + n * 3.5, b - u * 8 - n * 3.5});
  // The brush is reset so that later outlines drawn with the same painter are not filled.
  p.setBrush(Qt::NoBrush);
}

// Places the text in a 460×16 box set by the alignment: starting at `at` for left, ending at `at`
// for right, centred on `at` for centre; in each case the box is vertically centred on at.y().
void texte(QPainter& p, QPointF at, const QString& t, const QColor& c = Qt::black, int align = Qt::AlignLeft) {
  p.setPen(c);
  // The centre test comes first, so Qt::AlignCenter, which includes AlignHCenter, is also centred
  // horizontally.
  const QRectF r = align & Qt::AlignHCenter ? QRectF(at.x() - 230, at.y() - 8, 460, 16)
                   : align & Qt::AlignRight ? QRectF(at.x() - 460, at.y() - 8, 460, 16)
                                            : QRectF(at.x(), at.y() - 8, 460, 16);
  p.drawText(r, int(align) | Qt::AlignVCenter, t);
}

void forme(QPainter& p, const QPolygonF& q, const QColor& contour, const QColor& fond = Qt::transparent,
           double w = 1.5) {
  p.setPen(QPen(contour, w));
  // A transparent fill colour means no fill at all, so the shape is only outlined.
  p.setBrush(fond == Qt::transparent ? QBrush(Qt::NoBrush) : QBrush(fond));
  p.drawPolygon(q);
  p.setBrush(Qt::NoBrush);
}

// A small reproducible sequence in [0, 1).
struct Hasard {
  uint32_t g;
  explicit Hasard(uint32_t s) : g(s) {}
  double operator()() {
    // A linear congruential step in 32-bit unsigned arithmetic: the multiplication wraps modulo
    // 2^32. The same seed always gives the same sequence, so each figure comes out the same on
    // every call, and changing the number or order of the calls changes the picture.
    g = g * 1664525u + 1013904223u;
    // Keeps the top 24 bits and divides by 2^24, so the result runs from 0 up to (2^24 − 1)/2^24,
    // never reaching 1.
    return double(g >> 8) / 16777216.0;
  }
};

// Eigen analysis of a symmetric tensor (xx, xy, yy) in screen axes: the
// larger value first and the azimuth of its axis.
struct Propres {
  // l1 ≥ l2 are the eigenvalues; az is the azimuth of the axis of l1, between 0 and 180.
  double l1, l2, az;
};
Propres propres(double xx, double xy, double yy) {
  // m is the mean of the diagonal and d the radius of the eigenvalue circle, so l1 = m + d ≥ l2 =
  // m − d. Example: xx = 4, xy = 0, yy = 1 gives m = 2.5, d = 1.5, l1 = 4, l2 = 1.
  const double m = (xx + yy) / 2, d = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
  const double theta = 0.5 * std::atan2(2 * xy, xx - yy);  // from +x, y down
  // Adding 90 turns the angle from +x into an azimuth, since dir(θ + 90) = (cos θ, sin θ). In the
  // example θ = 0, so az = 90: the long axis is horizontal.
  return {m + d, m - d, theta * 180 / kPi + 90};
}

// Second moments of an ellipse of semi-axes a, b along az, screen axes.
std::array<double, 3> momentsEllipse(double a, double b, double az) {
  // The tensor is λ1·u uᵀ + λ2·v vᵀ, with λ = a²/4 and b²/4, the second moments of a filled
  // ellipse along its own axes. Example: az = 90 gives u = (1, 0) and v = (0, 1), so xx = a²/4, xy
  // = 0, yy = b²/4. propres then returns λ1 = a²/4, which is why a = 2√λ1 further on.
  const QPointF u = dir(az), v = dir(az + 90);
  const double l1 = a * a / 4, l2 = b * b / 4;
  return {l1 * u.x() * u.x() + l2 * v.x() * v.x(), l1 * u.x() * u.y() + l2 * v.x() * v.y(),
          l1 * u.y() * u.y() + l2 * v.y() * v.y()};
}

// A pixel grain: cells of a grid inside a lobed outline.
struct GrainPixels {
  std::vector<QPoint> pix;
  // Linear search through the pixel list, so each test costs one pass over the grain.
  bool contient(int x, int y) const { return std::find(pix.begin(), pix.end(), QPoint(x, y)) != pix.end(); }
};
GrainPixels grainExemple() {
  GrainPixels g;
  // Tests every cell of a 29×19 grid, so the grain can never reach beyond |x| = 14 or |y| = 9.
  for (int y = -9; y <= 9; ++y)
    for (int x = -14; x <= 14; ++x) {
      const double t = std::atan2(double(y), double(x)), r = std::hypot(double(x), double(y));
      // Elongated towards the upper right, with a bump.
      const double u = x * std::cos(0.5) - y * std::sin(0.5), v = x * std::sin(0.5) + y * std::cos(0.5);
      // u and v are the cell rotated by 0.5 rad; e ≤ 1 inside an ellipse of half-axes 12.5 and 6.
      // The term −0.18·cos 3t pushes the outline out where cos 3t > 0 and pulls it in elsewhere,
      // applied only beyond radius 4 (r > 4 counts as 0 or 1). The centre cell has e = 0, so the
      // grain always has at least one pixel.
      const double e = (u * u) / (12.5 * 12.5) + (v * v) / (6.0 * 6.0) - 0.18 * std::cos(3 * t) * (r > 4);
      if (e <= 1) g.pix.push_back({x, y});
    }
  return g;
}

struct MomentsGrain {
  // s is the pixel count, cx, cy the centroid, and xx, xy, yy the central second moments in pixel²
  // units.
  double s, cx, cy, xx, xy, yy;
};
MomentsGrain moments(const GrainPixels& g) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (const QPoint& q : g.pix) {
    sx += q.x();
    sy += q.y();
    sxx += double(q.x()) * q.x();
    sxy += double(q.x()) * q.y();
    syy += double(q.y()) * q.y();
  }
  // Expects at least one pixel; with none, s is 0 and the means are not finite numbers.
  const double s = double(g.pix.size()), mx = sx / s, my = sy / s;
  // Central moments as mean of the squares minus square of the mean. Example: pixels (0,0) and
  // (2,0) give s = 2, cx = 1, xx = (0 + 4)/2 − 1 = 1, xy = yy = 0.
  return {s, mx, my, sxx / s - mx * mx, sxy / s - mx * my, syy / s - my * my};
}

void dessineGrain(QPainter& p, const GrainPixels& g, QPointF o, double k, const QColor& fond) {
  p.setPen(QPen(QColor(255, 255, 255), 0.6));
  p.setBrush(fond);
  // Each pixel becomes a k×k square centred on o + q·k; the thin white pen keeps neighbouring
  // cells apart.
  for (const QPoint& q : g.pix) p.drawRect(QRectF(o.x() + (q.x() - 0.5) * k, o.y() + (q.y() - 0.5) * k, k, k));
  p.setBrush(Qt::NoBrush);
}

// Intercept counts of aligned ellipses (long axis at az0, ratio R): the
// crossings of lines of direction az are proportional to the grains'
// width across the lines.
double comptageEllipses(double az, double az0, double R) {
  const double d = rad(az - az0);
  // d is the angle between the lines and the long axis. The count is 1 for lines along the long
  // axis and R for lines across it. Example: R = 2.5 and az = az0 + 90 give √(6.25·1 + 0) = 2.5.
  return std::sqrt(R * R * std::sin(d) * std::sin(d) + std::cos(d) * std::cos(d));
}
// The counts of two families, every 5 degrees of 0..175.
std::vector<double> comptagesExemple() {
  std::vector<double> n;
  // 36 counts at 0, 5, …, 175°: 60 % from a family elongated at 70° with ratio 2.5 and 40 % from
  // one at 150° with ratio 2.
  for (int a = 0; a < 180; a += 5)
    n.push_back(0.6 * comptageEllipses(a, 70, 2.5) + 0.4 * comptageEllipses(a, 150, 2.0));
  return n;
}
// Even harmonics as the Fourier analysis writes them: n(θ) = C0 + Σ Ck cos 2k(θ − Φk).
void harmoniques(const std::vector<double>& n, std::vector<double>& C, std::vector<double>& Phi) {
  const int N = int(n.size());
  // With N = 36 both vectors get 18 entries; C[0] is the mean and Phi[0] stays 0.
  C.assign(size_t(N / 2), 0.0);
  Phi.assign(size_t(N / 2), 0.0);
  for (double v : n) C[0] += v / N;
  for (int k = 1; k < N / 2; ++k) {
    double A = 0, B = 0;
    for (int i = 0; i < N; ++i) {
      // Sample i lies at i·180/N degrees, so the N samples cover half a turn. Counts repeat every
      // 180°, hence only the even terms cos 2kθ and sin 2kθ appear.
      const double t = rad(i * 180.0 / N);
      A += n[size_t(i)] * std::cos(2 * k * t) * 2 / N;
      B += n[size_t(i)] * std::sin(2 * k * t) * 2 / N;
    }
    // The 2/N factor makes A and B the cosine and sine amplitudes; C[k] is their length, and k
    // stops below N/2.
    C[size_t(k)] = std::hypot(A, B);
    // The phase, in radians, lies within ±π/(2k), so cos 2k(θ − Φk) reproduces A cos 2kθ + B sin
    // 2kθ.
    Phi[size_t(k)] = std::atan2(B, A) / (2 * k);
  }
}
// theta is in radians. kmax counts the harmonic order 2k, so kmax = 12 sums k = 1 to 6, fewer if C
// is shorter. With bordures each term is weighted by 1 − 4k²: −3 for k = 1 and −15 for k = 2.
double serie(const std::vector<double>& C, const std::vector<double>& Phi, double theta, int kmax, bool bordures) {
  double v = C[0];
  for (int k = 1; k <= kmax / 2 && k < int(C.size()); ++k) {
    const double c = std::cos(2 * k * (theta - Phi[size_t(k)]));
    v += (bordures ? 1 - 4.0 * k * k : 1.0) * C[size_t(k)] * c;
  }
  return v;
}

// A grey cross of half-length r with 0° above and 90° to the right, matching the azimuths of dir.
void axesPolaires(QPainter& p, QPointF c, double r) {
  trait(p, c - QPointF(r, 0), c + QPointF(r, 0), QColor(200, 200, 200), 1);
  trait(p, c - QPointF(0, r), c + QPointF(0, r), QColor(200, 200, 200), 1);
  texte(p, c + QPointF(0, -r - 8), QStringLiteral("0°"), kGris, Qt::AlignHCenter);
  texte(p, c + QPointF(r + 4, 0), QStringLiteral("90°"), kGris);
}

// ---------------------------------------------------------------------------
QImage vue() {
  Toile t;
  QPainter& p = t.p;
  struct Boite {
    QRectF r;
    const char* s;
  };
  // The "\n" in a label splits it onto two lines inside its box, as drawText is given the box.
  const Boite b[6] = {{{10, 20, 100, 40}, "image"},         {{140, 20, 100, 40}, "phases A..H"},
                      {{270, 20, 120, 40}, "objects:\nmoments"}, {{270, 90, 120, 40}, "intercepts:\nscan lines"},
                      {{270, 160, 120, 40}, "centres"},     {{10, 110, 100, 60}, "scale: width\nof the image"}};
  for (const Boite& x : b) {
    // The pen is set again on each pass, because the label needs a black pen after the box
    // outline.
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(245, 240, 225));
    p.drawRoundedRect(x.r, 6, 6);
    p.setPen(Qt::black);
    p.drawText(x.r, Qt::AlignCenter, QString::fromUtf8(x.s));
  }
  // Arrow ends sit on the box edges, so moving a box means moving its arrows too.
  fleche(p, {110, 40}, {140, 40});
  fleche(p, {240, 40}, {270, 40});
  fleche(p, {240, 50}, {270, 105});
  fleche(p, {330, 60}, {330, 90});
  fleche(p, {250, 60}, {270, 175});
  fleche(p, {60, 110}, {60, 60});
  texte(p, {395, 40}, QStringLiteral("tensors, roses,"));
  texte(p, {395, 54}, QStringLiteral("Rf/phi, shape"));
  texte(p, {395, 110}, QStringLiteral("Fourier, roses,"));
  texte(p, {395, 124}, QStringLiteral("grain size"));
  texte(p, {395, 180}, QStringLiteral("Fry, spacing"));
  // Angles: clockwise from the top of the image.
  const QPointF c(170, 200);
  trait(p, c - QPointF(0, 50), c + QPointF(0, 50), kGris, 1);
  trait(p, c - QPointF(50, 0), c + QPointF(50, 0), kGris, 1);
  fleche(p, c, c + dir(50) * 55, kRougeAxe);
  p.setPen(QPen(kRougeAxe, 1));
  // Qt arc angles are in sixteenths of a degree, counterclockwise from 3 o'clock: starting at 90
  // (the top) with span −50 sweeps clockwise to the arrow at dir(50).
  p.drawArc(QRectF(c.x() - 30, c.y() - 30, 60, 60), 90 * 16, -50 * 16);
  texte(p, c + QPointF(-8, -62), QStringLiteral("0°"));
  texte(p, c + QPointF(54, 0), QStringLiteral("90°"));
  texte(p, c + QPointF(12, -36), QString::fromUtf8("α"), kRougeAxe);
  texte(p, {10, 250}, QStringLiteral("x to the right, y downwards; directions 0..180° clockwise from the top"));
  return t.fin();
}

// The example grain drawn at 8 screen pixels per pixel, with its moments.
struct GrainDessine {
  // The members are initialised in declaration order, so g, k and o are ready before the
  // constructor body draws the grain and computes m, e and c from it.
  GrainPixels g = grainExemple();
  double k = 8;
  QPointF o{150, 135};
  MomentsGrain m;
  Propres e;
  QPointF c;  // its centre on the picture
  // Building the object draws the grain on the painter, so it must be made before anything that
  // should lie on top of the grain.
  explicit GrainDessine(QPainter& p) {
    dessineGrain(p, g, o, k, kGrainClair);
    m = moments(g);
    e = propres(m.xx, m.xy, m.yy);
    c = o + QPointF(m.cx * k, m.cy * k);
  }
};

// Overloads the pixel-moment function of the same name; the empty argument list picks this one.
QImage moments() {
  Toile t;
  QPainter& p = t.p;
  const GrainDessine d(p);
  const MomentsGrain& m = d.m;
  const Propres& e = d.e;
  const double k = d.k;
  // Semi-axes of the ellipse with the grain's second moments, a = 2√λ1 in grain pixels, times k
  // for the screen.
  const double a = 2 * std::sqrt(e.l1) * k, b = 2 * std::sqrt(e.l2) * k;
  const QPointF c = d.c;
  forme(p, ellipse(c, a, b, e.az), Qt::black, Qt::transparent, 1.8);
  trait(p, c - dir(e.az) * a, c + dir(e.az) * a, kRougeAxe, 2);
  trait(p, c - dir(e.az + 90) * b, c + dir(e.az + 90) * b, kBleuAxe, 2);
  // A dashed vertical line up from the centre is the 0° reference for the angle arc.
  trait(p, c, c + QPointF(0, -a - 20), kGris, 1, Qt::DashLine);
  p.setPen(QPen(kRougeAxe, 1));
  // The arc starts at the top and sweeps clockwise by the azimuth; the span is cut to whole
  // sixteenths of a degree.
  p.drawArc(QRectF(c.x() - 40, c.y() - 40, 80, 80), 90 * 16, int(-e.az * 16));
  // The α label sits halfway along the arc, 50 px from the centre.
  texte(p, c + dir(e.az / 2) * 50, QString::fromUtf8("α"), kRougeAxe);
  texte(p, c + dir(e.az) * (a * 0.55) + QPointF(4, 6), QStringLiteral("a"), kRougeAxe);
  texte(p, c + dir(e.az + 90) * (b * 0.6) + QPointF(4, 0), QStringLiteral("b"), kBleuAxe);
  // R = √(λ1/λ2) equals a/b, because each semi-axis is 2√λ.
  const double R = std::sqrt(e.l1 / e.l2);
  texte(p, {300, 40}, QStringLiteral("s = %1 pixels").arg(m.s));
  texte(p, {300, 60}, QStringLiteral("a = 2√λ1 = %1 px").arg(2 * std::sqrt(e.l1), 0, 'f', 2));
  texte(p, {300, 80}, QStringLiteral("b = 2√λ2 = %1 px").arg(2 * std::sqrt(e.l2), 0, 'f', 2));
  texte(p, {300, 100}, QStringLiteral("r = a/b = %1").arg(R, 0, 'f', 2));
  // propres gives 0 to 180; the fmod folds 180 onto 0 so the shown angle lies in [0, 180).
  texte(p, {300, 120}, QString::fromUtf8("α = %1°").arg(std::fmod(e.az + 180, 180.0), 0, 'f', 1));
  // π·(2√λ1)(2√λ2)/s compares the area of the equivalent ellipse with the pixel count; it would be
  // 0 % for a grain that is an exact ellipse.
  texte(p, {300, 140},
        QStringLiteral("πab/s − 1 = %1 %").arg((kPi * std::sqrt(e.l1) * std::sqrt(e.l2) * 4 / m.s - 1) * 100, 0, 'f', 1));
  return t.fin();
}

QImage boite() {
  Toile t;
  QPainter& p = t.p;
  const GrainDessine d(p);
  const GrainPixels& g = d.g;
  const MomentsGrain& m = d.m;
  const Propres& e = d.e;
  const double k = d.k;
  const QPointF o = d.o;
  // Boundary pixels: 1 or 3 outside neighbours weigh 1, two weigh √2.
  for (const QPoint& q : g.pix) {
    // n counts the four side neighbours outside the grain.
    const int n = !g.contient(q.x() + 1, q.y()) + !g.contient(q.x() - 1, q.y()) + !g.contient(q.x(), q.y() + 1) +
                  !g.contient(q.x(), q.y() - 1);
    // Inner pixels (n = 0) and lone pixels (n = 4) are left uncoloured.
    if (n == 0 || n == 4) continue;
    p.setPen(Qt::NoPen);
    // n = 2 covers any two outside neighbours, adjacent or opposite, and is shown as a corner; 1
    // or 3 is shown as an edge.
    p.setBrush(n == 2 ? QColor(240, 150, 60) : QColor(110, 170, 220));
    // The square is inset by 1 px on each side so the colour stays inside its cell.
    p.drawRect(QRectF(o.x() + (q.x() - 0.5) * k + 1, o.y() + (q.y() - 0.5) * k + 1, k - 2, k - 2));
  }
  p.setBrush(Qt::NoBrush);
  // Extreme projections on the long and short axes, half a pixel added.
  const QPointF u = dir(e.az), v = dir(e.az + 90);
  // The extremes start at 0, which lies between the least and the greatest projection because the
  // offsets are taken from the centroid.
  double pmin = 0, pmax = 0, qmin = 0, qmax = 0;
  for (const QPoint& q : g.pix) {
    const QPointF d(q.x() - m.cx, q.y() - m.cy);
    const double pp = d.x() * u.x() + d.y() * u.y(), qq = d.x() * v.x() + d.y() * v.y();
    pmin = std::min(pmin, pp), pmax = std::max(pmax, pp), qmin = std::min(qmin, qq), qmax = std::max(qmax, qq);
  }
  // Projections are of pixel centres, so half a pixel is added at each end. Example: projections
  // from −3 to +4 give a' = 7 + 1 = 8.
  pmin -= 0.5, pmax += 0.5, qmin -= 0.5, qmax += 0.5;
  const QPointF c = d.c;
  // The box corners are built in grain units along u and v from the centroid, then scaled by k
  // onto the screen.
  QPolygonF b{c + (u * pmin + v * qmin) * k, c + (u * pmax + v * qmin) * k, c + (u * pmax + v * qmax) * k,
              c + (u * pmin + v * qmax) * k};
  forme(p, b, kVertF, Qt::transparent, 1.8);
  texte(p, c + (u * pmax + v * qmax) * k + QPointF(4, 0), QStringLiteral("a'"), kVertF);
  texte(p, c + (u * pmin + v * qmax) * k + QPointF(-16, 8), QStringLiteral("b'"), kVertF);
  texte(p, {300, 40}, QStringLiteral("a' = %1 px").arg(pmax - pmin, 0, 'f', 2), kVertF);
  texte(p, {300, 60}, QStringLiteral("b' = %1 px").arg(qmax - qmin, 0, 'f', 2), kVertF);
  texte(p, {300, 80}, QStringLiteral("r' = a'/b' = %1").arg((pmax - pmin) / (qmax - qmin), 0, 'f', 2), kVertF);
  p.fillRect(QRectF(300, 110, 10, 10), QColor(110, 170, 220));
  texte(p, {316, 115}, QStringLiteral("edge pixel: 1"));
  p.fillRect(QRectF(300, 130, 10, 10), QColor(240, 150, 60));
  texte(p, {316, 135}, QStringLiteral("corner pixel: √2"));
  return t.fin();
}

QImage tenseur() {
  Toile t;
  QPainter& p = t.p;
  Hasard h(7);
  double xx = 0, xy = 0, yy = 0;
  const int n = 14;
  // Fourteen ellipses on a five-column layout, rows i / 5 = 0, 1, 2: semi-axis 8 to 18, ratio 1.3
  // to 2.8, azimuth 25 to 95.
  for (int i = 0; i < n; ++i) {
    const double a = 8 + 10 * h(), r = 1.3 + 1.5 * h(), az = 60 + (h() - 0.5) * 70;
    const QPointF c(30 + (i % 5) * 45 + 10 * h(), 50 + (i / 5) * 70 + 10 * h());
    forme(p, ellipse(c, a, a / r, az), kGrain, kGrainClair);
    const auto mo = momentsEllipse(a, a / r, az);
    // Each ellipse adds a fourteenth of its moment tensor, so the sum is the mean tensor.
    xx += mo[0] / n, xy += mo[1] / n, yy += mo[2] / n;
  }
  const Propres e = propres(xx, xy, yy);
  const QPointF c(360, 120);
  // A and B are the semi-axes of the mean tensor; s scales them so the long semi-axis is always 60
  // px and only the shape and orientation show.
  const double A = 2 * std::sqrt(e.l1), B = 2 * std::sqrt(e.l2), s = 60 / A;
  forme(p, ellipse(c, A * s, B * s, e.az), kRougeAxe, Qt::transparent, 2);
  trait(p, c - dir(e.az) * A * s, c + dir(e.az) * A * s, kRougeAxe, 1.2);
  trait(p, c - dir(e.az + 90) * B * s, c + dir(e.az + 90) * B * s, kBleuAxe, 1.2);
  texte(p, {300, 215}, QStringLiteral("mean of the moments"));
  texte(p, {300, 232}, QStringLiteral("R = %1, α = %2°").arg(A / B, 0, 'f', 2).arg(std::fmod(e.az + 180, 180.0), 0, 'f', 1));
  fleche(p, {262, 120}, {290, 120});
  return t.fin();
}

// Centres on a grid stretched along x and shortened along y, shaken a little.
std::vector<QPointF> centresDeformes(double sx, double sy, uint32_t graine) {
  Hasard h(graine);
  std::vector<QPointF> c;
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i) c.push_back({(i + 0.5 * (j % 2) + 0.8 * (h() - 0.5)) * 22 * sx, (j + 0.6 * (h() - 0.5)) * 22 * sy});
  return c;
}

QImage fry() {
  Toile t;
  QPainter& p = t.p;
  // 1.35 × 0.74 = 0.999, so the stretch hardly changes the area of the layout.
  const std::vector<QPointF> c = centresDeformes(1.35, 0.74, 3);
  const QPointF o(15, 40);
  p.setPen(Qt::NoPen);
  for (const QPointF& q : c) {
    p.setBrush(kGrainClair);
    p.drawEllipse(o + q, 12, 7);
    p.setBrush(Qt::black);
    p.drawEllipse(o + q, 1.6, 1.6);
  }
  // The vectors of one centre.
  const QPointF c0 = c[40];
  for (const QPointF& q : c)
    if (q != c0 && std::hypot(q.x() - c0.x(), q.y() - c0.y()) < 60) fleche(p, o + c0, o + q, kBleuAxe);
  // All vectors shorter than the radius, from a common origin.
  const QPointF f(370, 135);
  p.setPen(QPen(kGris, 1, Qt::DashLine));
  // The dashed circle of radius 90 marks the cut-off used by the difference plot below.
  p.drawEllipse(f, 90, 90);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const QPointF& a : c)
    for (const QPointF& b : c) {
      const QPointF d = b - a;
      // Every ordered pair of the 81 centres is tried; the zero difference of a centre with itself
      // is skipped, and each pair shows twice, as d and −d.
      if (d != QPointF(0, 0) && std::hypot(d.x(), d.y()) < 90) p.drawEllipse(f + d, 1.1, 1.1);
    }
  texte(p, {300, 250}, QStringLiteral("centre-to-centre vectors"));
  texte(p, {15, 250}, QStringLiteral("centres of the objects"));
  return t.fin();
}

QImage compaction() {
  Toile t;
  QPainter& p = t.p;
  Hasard h(11);
  std::vector<QPointF> c;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 7; ++i) c.push_back({40 + i * 42 + 12 * (h() - 0.5), 35 + j * 45 + 12 * (h() - 0.5)});
  for (const QPointF& q : c) {
    p.setPen(QPen(kGrain, 1));
    p.setBrush(kGrainClair);
    p.drawEllipse(q, 14, 14);
    p.setBrush(Qt::black);
    p.drawEllipse(q, 1.5, 1.5);
  }
  // Index 17 is row 2, column 3, in the middle, so its nearest neighbour lies inside the layout.
  const QPointF a = c[17];
  double dmin = 1e9;
  QPointF voisin;
  for (const QPointF& q : c) {
    const double d = std::hypot(q.x() - a.x(), q.y() - a.y());
    // dmin starts far above any distance, so the first other centre always replaces it; a ≠ q
    // skips the centre itself.
    if (q != a && d < dmin) dmin = d, voisin = q;
  }
  trait(p, a, voisin, kRougeAxe, 2);
  texte(p, (a + voisin) / 2 + QPointF(-6, -10), QStringLiteral("Dv"), kRougeAxe);
  // Dg is drawn as the diameter of one grain, 2 × 14 = 28 px.
  trait(p, c[2] - QPointF(14, 0), c[2] + QPointF(14, 0), kBleuAxe, 2);
  texte(p, c[2] + QPointF(-8, -12), QStringLiteral("Dg"), kBleuAxe);
  // Dc is the diameter of a circle with the area of one 42 × 45 cell: 2√(1890/π) ≈ 49.1 px.
  const double Dc = 2 * std::sqrt(42.0 * 45.0 / kPi);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kVertF, 1.5, Qt::DashLine));
  p.drawEllipse(c[33], Dc / 2, Dc / 2);
  texte(p, c[33] + QPointF(Dc / 2 + 4, 0), QStringLiteral("Dc"), kVertF);
  texte(p, {330, 40}, QStringLiteral("C = Dg / Dv"));
  texte(p, {330, 60}, QStringLiteral("S = Dv / Dc"));
  texte(p, {330, 80}, QStringLiteral("R = 2 Dv / (Dg + Dc)"));
  return t.fin();
}

QImage anneau() {
  Toile t;
  QPainter& p = t.p;
  // Centres in layers: close along the layers, far across them.
  Hasard h(5);
  std::vector<QPointF> c;
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 16; ++i) c.push_back({i * 14 + 8 * (h() - 0.5), j * 34 + 10 * (h() - 0.5)});
  const QPointF f(235, 135);
  const double r1 = 30, r2 = 50;
  double sxx = 0, sxy = 0, syy = 0;
  int n = 0;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const QPointF& a : c)
    for (const QPointF& b : c) {
      const QPointF d = b - a;
      const double l = std::hypot(d.x(), d.y());
      // Differences longer than 120 px are neither drawn nor counted.
      if (d == QPointF(0, 0) || l > 120) continue;
      p.drawEllipse(f + d, 1, 1);
      // Only differences with lengths between r1 and r2 feed the tensor, and n counts them.
      if (l >= r1 && l <= r2) {
        sxx += d.x() * d.x(), sxy += d.x() * d.y(), syy += d.y() * d.y();
        ++n;
      }
    }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kViolet, 1.2));
  p.drawEllipse(f, r1, r1);
  p.drawEllipse(f, r2, r2);
  // The mean tensor of the ring's differences; its long axis shows the direction in which such
  // vectors are most common.
  const Propres e = propres(sxx / n, sxy / n, syy / n);
  // Semi-axes 2√λ as in the moment figures; only their ratio and azimuth are printed.
  const double A = 2 * std::sqrt(e.l1), B = 2 * std::sqrt(e.l2);
  forme(p, ellipse(f, A, B, e.az), QColor(200, 0, 150), Qt::transparent, 2);
  texte(p, {10, 30}, QStringLiteral("ring r1..r2"), kViolet);
  texte(p, {10, 48}, QStringLiteral("pairs in the ring: %1").arg(n));
  texte(p, {10, 66}, QStringLiteral("layering ratio %1").arg(A / B, 0, 'f', 2), QColor(200, 0, 150));
  return t.fin();
}

// Grains of the intercept pictures.
struct GrainE {
  QPointF c;
  // Semi-axes a and b of the grain's ellipse, with the azimuth of a.
  double a, b, az;
};
std::vector<GrainE> grainsAlignes() {
  Hasard h(2);
  std::vector<GrainE> g;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      g.push_back({{40 + i * 60 + 14 * (h() - 0.5), 40 + j * 55 + 10 * (h() - 0.5)}, 20 + 6 * h(), 9 + 3 * h(),
                   70 + 20 * (h() - 0.5)});
  return g;
}

// Where the line o + s·u crosses the ellipse e: s1 < s2; false when it misses.
bool coupeEllipse(const GrainE& e, QPointF o, QPointF u, double& s1, double& s2) {
  // The line is rewritten in the ellipse's own axes: p is where it starts and v its direction.
  const QPointF ea = dir(e.az), eb = dir(e.az + 90), d = o - e.c;
  const double px = d.x() * ea.x() + d.y() * ea.y(), py = d.x() * eb.x() + d.y() * eb.y();
  const double vx = u.x() * ea.x() + u.y() * ea.y(), vy = u.x() * eb.x() + u.y() * eb.y();
  // Substituting p + s·v into (x/a)² + (y/b)² = 1 gives A s² + B s + C = 0. A > 0 for any non-zero
  // u, so s1 < s2. Example: a = 2, b = 1, az = 90, o = (−5, 0), u = (1, 0) give A = 0.25, B =
  // −2.5, C = 5.25, D = 1, s = 3 and 7: x = −2 and 2.
  const double A = vx * vx / (e.a * e.a) + vy * vy / (e.b * e.b), B = 2 * (px * vx / (e.a * e.a) + py * vy / (e.b * e.b)),
               C = px * px / (e.a * e.a) + py * py / (e.b * e.b) - 1, D = B * B - 4 * A * C;
  // A tangent line (D = 0) counts as a miss, like a line that passes by.
  if (D <= 0) return false;
  s1 = (-B - std::sqrt(D)) / (2 * A);
  s2 = (-B + std::sqrt(D)) / (2 * A);
  return true;
}

QImage lignes() {
  Toile t;
  QPainter& p = t.p;
  const std::vector<GrainE> g = grainsAlignes();
  for (const GrainE& e : g) forme(p, ellipse(e.c, e.a, e.b, e.az), kGrain, kGrainClair);
  const double az = 30;
  const QPointF u = dir(az), n = dir(az + 90);
  // Clipping keeps the lines and grains inside the left 270 px panel.
  p.setClipRect(QRectF(0, 0, 270, kH));
  int croisements = 0;
  // 25 parallel lines at azimuth 30°, 14 px apart across the lines, through points either side of
  // (135, 135).
  for (int k = -12; k <= 12; ++k) {
    const QPointF o = QPointF(135, 135) + n * (k * 14.0);
    trait(p, o - u * 300, o + u * 300, kGris, 0.8);
    // Crossings of the line with each ellipse.
    for (const GrainE& e : g) {
      double s1, s2;
      if (!coupeEllipse(e, o, u, s1, s2)) continue;
      for (double s : {s1, s2}) {
        const QPointF x = o + u * s;
        // Crossings outside the panel are neither drawn nor counted, matching the clip.
        if (x.x() < 0 || x.x() > 270 || x.y() < 0 || x.y() > kH) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(kRougeAxe);
        p.drawEllipse(x, 2.4, 2.4);
        ++croisements;
      }
    }
  }
  // Clipping is turned off so the text column at x ≥ 290 can be drawn.
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  texte(p, {290, 40}, QStringLiteral("lines at 30°, 14 px apart"));
  texte(p, {290, 60}, QStringLiteral("%1 boundary crossings").arg(croisements), kRougeAxe);
  // Each intercept is one entry and one exit, so the count is halved with integer division.
  texte(p, {290, 80}, QStringLiteral("= %1 intercepts").arg(croisements / 2), kRougeAxe);
  texte(p, {290, 120}, QStringLiteral("the same count is made"));
  texte(p, {290, 136}, QStringLiteral("at every angular step"));
  texte(p, {290, 152}, QStringLiteral("0, step, 2·step ... < 180°"));
  return t.fin();
}

QImage roseIntercepts() {
  Toile t;
  QPainter& p = t.p;
  const QPointF c(130, 135);
  axesPolaires(p, c, 110);
  // Radius 40 × count for grains elongated at 90° with ratio 2.5: 40 px at 90°, where the lines
  // run along the grains, and 100 px at 0°, across them.
  const QPolygonF n = polaire(c, [](double az) { return 40 * comptageEllipses(az, 90, 2.5); });
  forme(p, n, kBleuAxe, QColor(210, 220, 250));
  texte(p, {20, 20}, QStringLiteral("N(θ): intercepts of lines of direction θ"), kBleuAxe);
  // Three grains stacked vertically, long axes horizontal at azimuth 90°.
  for (int k = -1; k <= 1; ++k) forme(p, ellipse(QPointF(370, 135 + k * 45), 45, 18, 90), kGrain, kGrainClair);
  texte(p, {300, 230}, QStringLiteral("grains elongated at 90°"));
  return t.fin();
}

QImage spectre() {
  Toile t;
  QPainter& p = t.p;
  std::vector<double> C, Phi;
  harmoniques(comptagesExemple(), C, Phi);
  const double x0 = 50, y0 = 230, w = 390, h = 190;
  trait(p, {x0, y0}, {x0 + w, y0}, Qt::black, 1);
  trait(p, {x0, y0}, {x0, y0 - h}, Qt::black, 1);
  // With the 36 example counts C has 18 entries, so K = 17 and the x axis spans k = 0 to 17.
  const int K = int(C.size()) - 1;
  double haut = -1e9, bas = std::log(0.001);
  // The 0.001 added before each log keeps ln finite for a zero amplitude; the bottom of the scale
  // is fixed at ln 0.001.
  for (double c : C) haut = std::max(haut, std::log(c + 0.001));
  QPolygonF q;
  for (int k = 0; k <= K; ++k) {
    const double x = x0 + w * k / K, y = y0 - h * (std::log(C[size_t(k)] + 0.001) - bas) / (haut - bas);
    q << QPointF(x, y);
    trait(p, {x, y0}, {x, y0 + 4}, Qt::black, 1);
    // Ticks are labelled with the harmonic order 2k on every second k.
    if (k % 2 == 0) texte(p, {x, y0 + 14}, QString::number(2 * k), Qt::black, Qt::AlignHCenter);
  }
  p.setPen(QPen(kBleuAxe, 1.8));
  p.drawPolyline(q);
  // k = 6 is harmonic 12, the order that serie reaches with kmax = 12.
  const double xc = x0 + w * 6 / K;
  trait(p, {xc, y0}, {xc, y0 - h}, kRougeAxe, 1.5, Qt::DashLine);
  texte(p, {xc + 6, y0 - h + 10}, QStringLiteral("cut-off kmax = 12"), kRougeAxe);
  texte(p, {x0 + 6, 18}, QStringLiteral("ln Ck"), kBleuAxe);
  texte(p, {x0 + w - 70, y0 - 12}, QStringLiteral("harmonic 2k"));
  return t.fin();
}

QImage traverses() {
  Toile t;
  QPainter& p = t.p;
  const std::vector<double> n = comptagesExemple();
  const QPointF c(150, 135);
  axesPolaires(p, c, 115);
  double sxx = 0, sxy = 0, syy = 0, rmax = 0;
  // rmax is the largest 1/N, so the longest traverse is drawn at 100 px.
  for (double v : n) rmax = std::max(rmax, 1 / v);
  QPolygonF q;
  // The 36 counts cover 0 to 175°; they are repeated to fill the turn, 72 points every 5°.
  for (size_t i = 0; i < 2 * n.size(); ++i) {
    const double az = double(i) * 5, r = 1 / n[i % n.size()];
    q << c + dir(az) * (100 * r / rmax);
    // Only the first half turn is summed, so each direction enters the tensor once.
    if (i < n.size()) {
      const QPointF d = dir(az);
      sxx += r * r * d.x() * d.x(), sxy += r * r * d.x() * d.y(), syy += r * r * d.y() * d.y();
    }
  }
  // The first point is appended again to close the outline.
  q << q.front();
  forme(p, q, kVertF, QColor(215, 240, 215));
  const Propres e = propres(sxx, sxy, syy);
  // The tensor is a sum, not a mean, which leaves the ratio and azimuth unchanged. The ratio is
  // λ1/λ2 itself, so the drawn ellipse has a = 100 and b = 100/ratio.
  const double ratio = e.l1 / e.l2;
  forme(p, ellipse(c, 100, 100 / ratio, e.az), kRougeAxe, Qt::transparent, 1.6);
  texte(p, {290, 40}, QStringLiteral("rose of traverses r(θ) ∝ 1/N(θ)"), kVertF);
  texte(p, {290, 60}, QStringLiteral("traverse tensor: a/b = λ1/λ2"), kRougeAxe);
  texte(p, {290, 80}, QStringLiteral("a/b = %1, at %2°").arg(ratio, 0, 'f', 2).arg(std::fmod(e.az + 180, 180.0), 0, 'f', 0),
        kRougeAxe);
  return t.fin();
}

QImage bordures() {
  Toile t;
  QPainter& p = t.p;
  std::vector<double> C, Phi;
  harmoniques(comptagesExemple(), C, Phi);
  struct Courbe {
    QPointF c;
    int kmax;
  };
  // Two roses side by side, harmonics up to order 4 (k = 1, 2) and up to 12 (k = 1 to 6).
  for (const Courbe& k : {Courbe{{120, 140}, 4}, Courbe{{350, 140}, 12}}) {
    axesPolaires(p, k.c, 95);
    double m = 0;
    std::vector<double> v;
    for (int a = 0; a <= 360; ++a) {
      // Degrees are turned into radians for serie, on the same 0-from-the-top azimuths as dir.
      v.push_back(serie(C, Phi, rad(a), k.kmax, true));
      m = std::max(m, v.back());
    }
    QPolygonF q;
    // Negative values are drawn at the centre, and the largest value is drawn at 85 px.
    for (int a = 0; a <= 360; ++a) q << k.c + dir(a) * (85 * std::max(0.0, v[size_t(a)]) / m);
    forme(p, q, kViolet, QColor(235, 215, 245));
    texte(p, k.c + QPointF(0, 115), QStringLiteral("harmonics up to %1").arg(k.kmax), Qt::black, Qt::AlignHCenter);
  }
  texte(p, {10, 16}, QStringLiteral("B(α): boundary directions, harmonic 2k weighted by 1 − 4k²"), kViolet);
  return t.fin();
}

QImage formeCaracteristique() {
  Toile t;
  QPainter& p = t.p;
  std::vector<double> C, Phi;
  harmoniques(comptagesExemple(), C, Phi);
  // Steps of length B along their directions close into the shape.
  QPolygonF q;
  QPointF x(0, 0), s(0, 0);
  double m = 0;
  for (int a = 0; a < 360; ++a) {
    // The boundary value at each whole degree, with negatives set to 0, is the length of a step in
    // that direction.
    const double v = std::max(0.0, serie(C, Phi, rad(a), 12, true));
    // B repeats every 180° while dir(a + 180) = −dir(a), so the steps of opposite directions
    // cancel and the 360 steps close the outline.
    x += dir(a) * v;
    q << x;
    s += x;
    m = std::max({m, std::abs(x.x()), std::abs(x.y())});
  }
  // s is the mean of the vertices; subtracting it centres the shape on c.
  s /= 360;
  const QPointF c(150, 135);
  // m is the largest coordinate before centring, so the scale 170/m bounds the drawing size
  // without fixing it exactly.
  for (QPointF& y : q) y = c + (y - s) * (170 / m);
  forme(p, q, kViolet, QColor(235, 215, 245), 2);
  texte(p, {290, 40}, QStringLiteral("characteristic shape:"));
  texte(p, {290, 56}, QStringLiteral("boundary pieces laid end"));
  texte(p, {290, 72}, QStringLiteral("to end, in the order of"));
  texte(p, {290, 88}, QStringLiteral("their directions"));
  forme(p, ellipse(QPointF(370, 170), 45, 18, 70), kGrain, kGrainClair);
  forme(p, ellipse(QPointF(400, 225), 25, 16, 150), kGrain, kGrainClair);
  texte(p, {300, 255}, QStringLiteral("the two grain families"));
  return t.fin();
}

QImage tailles() {
  Toile t;
  QPainter& p = t.p;
  const QPointF c(120, 120);
  const double a = 80, b = 40, az = 70;
  forme(p, ellipse(c, a, b, az), kGrain, kGrainClair);
  trait(p, c - dir(az) * a, c + dir(az) * a, kRougeAxe, 2);
  trait(p, c - dir(az + 90) * b, c + dir(az + 90) * b, kBleuAxe, 2);
  p.setPen(QPen(kVertF, 1.5, Qt::DashLine));
  // A circle of radius √(ab) has area π a b, the same as the ellipse, so its diameter is d =
  // 2√(s/π). Here √3200 ≈ 56.6 px.
  const double r = std::sqrt(a * b);
  p.drawEllipse(c, r, r);
  texte(p, c + dir(az) * 50 + QPointF(2, -10), QStringLiteral("2a"), kRougeAxe);
  texte(p, c + dir(az + 90) * 28 + QPointF(4, 0), QStringLiteral("2b"), kBleuAxe);
  texte(p, c + QPointF(r * 0.7, r * 0.75), QStringLiteral("d = 2√(s/π)"), kVertF);
  // Regular and geometric classes.
  const double x0 = 250, x1 = 455;
  trait(p, {x0, 70}, {x1, 70}, Qt::black, 1);
  trait(p, {x0, 160}, {x1, 160}, Qt::black, 1);
  // Eleven ticks 20.5 px apart: equal classes over the 205 px axis.
  for (int i = 0; i <= 10; ++i) trait(p, {x0 + i * 20.5, 64}, {x0 + i * 20.5, 76}, Qt::black, 1);
  for (int i = 1; i <= 20; ++i) {
    // Each bound is e^0.187037 ≈ 1.206 times the one before, starting at 3.3177 × 1.206 ≈ 4.0 px.
    // i = 13 gives about 37.7; i = 14 gives about 45.5 and ends the loop.
    const double S = 3.3177 * std::exp(0.187037 * i);
    if (S > 40) break;
    // Five screen pixels per pixel of size, so 40 lands at x0 + 200.
    const double x = x0 + S * 5;
    trait(p, {x, 154}, {x, 166}, Qt::black, 1);
  }
  texte(p, {x0, 50}, QStringLiteral("regular classes: equal widths"));
  texte(p, {x0, 140}, QStringLiteral("geometric classes: each 1.206 × wider"));
  texte(p, {x0, 185}, QStringLiteral("sizes in pixels, 0 to 40"));
  return t.fin();
}

QImage cordes() {
  Toile t;
  QPainter& p = t.p;
  const std::vector<GrainE> g = grainsAlignes();
  for (const GrainE& e : g) forme(p, ellipse(e.c, e.a, e.b, e.az), kGrain, kGrainClair);
  std::vector<double> longueurs;
  // Twenty horizontal lines, 12 px apart from y = 12 to 240.
  for (int y = 12; y < 250; y += 12) {
    trait(p, {0, double(y)}, {270, double(y)}, kGris, 0.6);
    for (const GrainE& e : g) {
      // Chord of the horizontal line through the ellipse.
      double s1, s2;
      // The line is started at the grain's own centre x, so the crossings are at e.c.x() + s1 and
      // e.c.x() + s2.
      if (!coupeEllipse(e, {e.c.x(), double(y)}, {1, 0}, s1, s2)) continue;
      const double x1 = e.c.x() + s1, x2 = e.c.x() + s2;
      trait(p, {x1, double(y)}, {x2, double(y)}, kRougeAxe, 2.2);
      longueurs.push_back(x2 - x1);
    }
  }
  // Chord-length classes.
  std::vector<int> classes(10, 0);
  // Classes 6 px wide; every chord of 54 px or more falls in the last class.
  for (double l : longueurs) ++classes[size_t(std::min(9, int(l / 6)))];
  const int m = *std::max_element(classes.begin(), classes.end());
  const double x0 = 300, y0 = 220;
  for (size_t i = 0; i < classes.size(); ++i) {
    // max(1, m) keeps the division defined when no chord was found.
    const double hgt = 150.0 * classes[i] / std::max(1, m);
    p.fillRect(QRectF(x0 + double(i) * 15, y0 - hgt, 13, hgt), QColor(230, 120, 120));
  }
  trait(p, {x0, y0}, {x0 + 150, y0}, Qt::black, 1);
  texte(p, {x0, y0 + 14}, QStringLiteral("chord length classes"));
  return t.fin();
}

QImage stereologie() {
  Toile t;
  QPainter& p = t.p;
  Hasard h(9);
  const double plan = 140;
  // Twelve spheres drawn as circles of radius 10 to 32, 36 px apart, their centres within ±45 px
  // of the plane.
  for (int i = 0; i < 12; ++i) {
    const double r = 10 + 22 * h(), x = 25 + i * 36, y = plan + (h() - 0.5) * 90;
    // The plane cuts a sphere only when its centre is closer to the plane than its radius.
    const bool coupe = std::abs(y - plan) < r;
    forme(p, ellipse(QPointF(x, y), r, r, 0), coupe ? kGrain : QColor(190, 190, 190), coupe ? kGrainClair : QColor(240, 240, 240));
    if (coupe) {
      // Half-width of the section by Pythagoras. Example: r = 20 at distance 12 gives 16, a
      // section 32 px wide, less than the 40 px diameter.
      const double w = std::sqrt(r * r - (y - plan) * (y - plan));
      trait(p, {x - w, plan}, {x + w, plan}, kRougeAxe, 3);
    }
  }
  trait(p, {0, plan}, {double(kW), plan}, kBleuAxe, 1, Qt::DashLine);
  texte(p, {8, 20}, QStringLiteral("grains in the volume; the section plane cuts only some of them,"));
  texte(p, {8, 36}, QStringLiteral("and mostly not through their middle"), Qt::black);
  texte(p, {8, 245}, QStringLiteral("Na = Nv · H     Nl = Na · H     Nv = Na / H = Nl / H²"), kBleuAxe);
  return t.fin();
}

// A made-up distribution: many small grains, fewer large ones, and a deficit
// of the smallest (not seen at the image's resolution).
std::vector<double> distribution() {
  std::vector<double> n;
  Hasard h(4);
  // 24 classes centred at L = 0.5 to 23.5.
  for (int i = 0; i < 24; ++i) {
    const double L = i + 0.5;
    // e^(−L/4) falls off with size; 1 − e^(−L/1.2) pulls the smallest classes down (0.34 at L =
    // 0.5); the last factor shakes each value by ±15 %.
    n.push_back(200 * std::exp(-L / 4.0) * (1 - std::exp(-L / 1.2)) * (0.85 + 0.3 * h()));
  }
  return n;
}

QImage densites() {
  Toile t;
  QPainter& p = t.p;
  const std::vector<double> n = distribution();
  const double x0 = 40, y0 = 230, w = 16;
  const double m = *std::max_element(n.begin(), n.end());
  for (size_t i = 0; i < n.size(); ++i) {
    // Bars are drawn relative to the largest class, which reaches 180 px.
    const double hgt = 180 * n[i] / m;
    p.fillRect(QRectF(x0 + double(i) * w, y0 - hgt, w - 2, hgt), QColor(160, 180, 230));
  }
  QPolygonF q;
  // The 1-2-1 average needs both neighbours, so the first and last classes get no smoothed point.
  for (size_t i = 1; i + 1 < n.size(); ++i) {
    const double v = (n[i - 1] + 2 * n[i] + n[i + 1]) / 4;
    q << QPointF(x0 + (double(i) + 0.5) * w, y0 - 180 * v / m);
  }
  p.setPen(QPen(kRougeAxe, 2));
  p.drawPolyline(q);
  trait(p, {x0, y0}, {x0 + w * 24, y0}, Qt::black, 1);
  trait(p, {x0, y0}, {x0, 30}, Qt::black, 1);
  texte(p, {x0 + 8, 30}, QStringLiteral("density: count / area / class width"));
  texte(p, {x0 + 180, 80}, QStringLiteral("smoothed with the weights 1, 2, 1"), kRougeAxe);
  texte(p, {x0 + 300, y0 + 14}, QStringLiteral("size L"));
  return t.fin();
}

QImage csd() {
  Toile t;
  QPainter& p = t.p;
  const std::vector<double> n = distribution();
  // kx and ky turn L and ln n into screen units; the +2 below shifts ln n so values down to −2
  // stay above the axis.
  const double x0 = 50, y0 = 230, kx = 16, ky = 30;
  trait(p, {x0, y0}, {x0 + 400, y0}, Qt::black, 1);
  trait(p, {x0, y0}, {x0, 20}, Qt::black, 1);
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int m = 0;
  for (size_t i = 0; i < n.size(); ++i) {
    const double L = double(i) + 0.5, y = std::log(n[i]);
    // Only classes 4 to 20, 17 points, enter the fit; they are filled yellow, the others white.
    const bool retenu = i >= 4 && i <= 20;
    p.setPen(QPen(kBleuAxe, 1.2));
    p.setBrush(retenu ? QColor(255, 230, 80) : Qt::white);
    p.drawEllipse(QPointF(x0 + kx * L, y0 - ky * (y + 2)), 3.5, 3.5);
    if (retenu) sx += L, sy += y, sxx += L * L, sxy += L * y, ++m;
  }
  p.setBrush(Qt::NoBrush);
  // Least-squares line through the retained points: slope = (m Σxy − Σx Σy)/(m Σx² − (Σx)²),
  // intercept = (Σy − slope Σx)/m.
  const double pente = (m * sxy - sx * sy) / (m * sxx - sx * sx), origine = (sy - pente * sx) / m;
  // Lfin is where the line reaches ln n = −2, the drawn axis, capped at L = 24.
  const double Lfin = std::min(24.0, -(origine + 2) / pente);
  trait(p, {x0, y0 - ky * (origine + 2)}, {x0 + kx * Lfin, y0 - ky * (origine + 2 + pente * Lfin)}, kRougeAxe, 1.6);
  texte(p, {x0 + 8, 24}, QStringLiteral("ln(density)"));
  texte(p, {x0 + 330, y0 + 14}, QStringLiteral("size L"));
  texte(p, {250, 60}, QStringLiteral("slope = %1 per unit of L").arg(pente, 0, 'f', 3), kRougeAxe);
  texte(p, {250, 78}, QStringLiteral("ln n0 = %1").arg(origine, 0, 'f', 2), kRougeAxe);
  texte(p, {250, 100}, QStringLiteral("fitted between two sizes"));
  return t.fin();
}

QImage rose() {
  Toile t;
  QPainter& p = t.p;
  Hasard h(13);
  std::vector<double> dirs;
  for (int i = 0; i < 120; ++i) {
    // 80 directions around 60° (sum of three uniforms, up to ±60°) and 40 around 150° (sum of two,
    // up to ±30°).
    double a = i < 80 ? 60 + 40 * (h() + h() + h() - 1.5) : 150 + 30 * (h() + h() - 1);
    // Adding 360 before the fmod keeps the result in [0, 180) for angles above −360.
    dirs.push_back(std::fmod(a + 360, 180.0));
  }
  const QPointF c(150, 135);
  axesPolaires(p, c, 118);
  std::vector<double> histo(18, 0.0);
  // Eighteen 10° classes; a class index is at most 17 because each direction is below 180.
  for (double a : dirs) histo[size_t(int(a / 10) % 18)] += 1;
  const double hmax = *std::max_element(histo.begin(), histo.end());
  // 36 sectors: class k % 18 is drawn at k and again at k + 18, so the rose is symmetric through
  // its centre.
  for (int k = 0; k < 36; ++k) {
    const double r = 105 * histo[size_t(k % 18)] / hmax;
    QPolygonF q{c, c + dir(k * 10) * r, c + dir(k * 10 + 10) * r};
    forme(p, q, QColor(180, 140, 80), QColor(240, 215, 170), 1);
  }
  // Smoothing with the kernel exp(κ(cos 2d − 1)).
  const double K = 15, kappa = 1 / (1 - std::cos(rad(K)));
  std::vector<double> v(361, 0.0);
  double vmax = 0;
  for (int t = 0; t <= 360; ++t) {
    for (double a : dirs) v[size_t(t)] += std::exp(kappa * (std::cos(2 * rad(t - a)) - 1));
    vmax = std::max(vmax, v[size_t(t)]);
  }
  // polaire passes whole degrees 0 to 360; % 361 keeps every one, 360 included, inside the 361
  // sums.
  forme(p, polaire(c, [&](double az) { return 105 * v[size_t(int(az) % 361)] / vmax; }), kBleuAxe, Qt::transparent, 2);
  texte(p, {300, 40}, QStringLiteral("histogram, 10° classes"), QColor(180, 140, 80));
  texte(p, {300, 58}, QStringLiteral("smoothed rose, K = 15°"), kBleuAxe);
  texte(p, {300, 76}, QStringLiteral("120 directions"));
  return t.fin();
}

// Markers of ratio Ri at random orientations after a pure shear Rs along 90°.
struct PointRfPhi {
  // rf is the marker's final axial ratio and phi the azimuth of its long axis, in [0, 180).
  double rf, phi;
};
std::vector<PointRfPhi> marqueursDeformes(double Rs) {
  Hasard h(21);
  std::vector<PointRfPhi> v;
  // fx·fy = 1 keeps the area and fx/fy = Rs; the stretch is along x, azimuth 90°.
  const double fx = std::sqrt(Rs), fy = 1 / std::sqrt(Rs);
  for (int i = 0; i < 150; ++i) {
    const double Ri = 1.15 + 0.6 * h(), th = kPi * h();
    // Shape tensor of the marker, then strained: F M Fᵀ.
    const double c = std::cos(th), s = std::sin(th), l1 = Ri * Ri, l2 = 1;
    double xx = l1 * c * c + l2 * s * s, xy = (l1 - l2) * c * s, yy = l1 * s * s + l2 * c * c;
    // For a diagonal F, F M Fᵀ scales xx by fx², xy by fx·fy and yy by fy².
    xx *= fx * fx, xy *= fx * fy, yy *= fy * fy;
    const Propres e = propres(xx, xy, yy);
    // The eigenvalues are squared axes, so rf = √(l1/l2). Example: th = 0, Ri = 1.5, Rs = 2 give
    // xx = 4.5 and yy = 0.5, so rf = 3 = Ri·Rs at azimuth 90.
    v.push_back({std::sqrt(e.l1 / e.l2), std::fmod(e.az + 180, 180.0)});
  }
  return v;
}

QImage rfphi() {
  Toile t;
  QPainter& p = t.p;
  const double Rs = 2;
  const std::vector<PointRfPhi> v = marqueursDeformes(Rs);
  const double x0 = 40, y0 = 20, w = 260, hgt = 230, rmax = 4.5;
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(QRectF(x0, y0, w, hgt));
  double fmin = 1e9, fmax = 0;
  p.setPen(Qt::NoPen);
  p.setBrush(kBleuAxe);
  for (const PointRfPhi& q : v) {
    // Rf from 1 to 4.5 spans the 260 px width, and phi from 0 to 180° runs down the 230 px height.
    p.drawEllipse(QPointF(x0 + w * (q.rf - 1) / (rmax - 1), y0 + hgt * q.phi / 180), 2, 2);
    fmin = std::min(fmin, q.rf), fmax = std::max(fmax, q.rf);
  }
  p.setBrush(Qt::NoBrush);
  // The dashed line marks the applied ratio Rs.
  const double xs = x0 + w * (Rs - 1) / (rmax - 1);
  trait(p, {xs, y0}, {xs, y0 + hgt}, kRougeAxe, 1.2, Qt::DashLine);
  texte(p, {x0, y0 + hgt + 12}, QStringLiteral("1"));
  texte(p, {x0 + w - 20, y0 + hgt + 12}, QStringLiteral("Rf %1").arg(rmax));
  texte(p, {x0 - 28, y0}, QStringLiteral("0°"));
  texte(p, {x0 - 34, y0 + hgt}, QStringLiteral("180°"));
  texte(p, {315, 40}, QStringLiteral("markers Ri 1.15 .. 1.75"));
  texte(p, {315, 56}, QStringLiteral("strain Rs = 2 along 90°"), kRougeAxe);
  texte(p, {315, 86}, QStringLiteral("Rmax = %1, Rmin = %2").arg(fmax, 0, 'f', 2).arg(fmin, 0, 'f', 2));
  // If the sample holds markers along the stretch (Ri·Rs) and across it (Rs/Ri), the extremes give
  // Rs back: Ri = 1.75 gives 3.5 and about 1.14, √(3.5 × 1.14) ≈ 2 and √(3.5/1.14) ≈ 1.75.
  texte(p, {315, 104}, QStringLiteral("√(Rmax·Rmin) = %1").arg(std::sqrt(fmax * fmin), 0, 'f', 2), kRougeAxe);
  texte(p, {315, 122}, QStringLiteral("√(Rmax/Rmin) = %1").arg(std::sqrt(fmax / fmin), 0, 'f', 2));
  return t.fin();
}

QImage formeMoyenne() {
  Toile t;
  QPainter& p = t.p;
  Hasard h(17);
  const QPointF c(150, 135);
  for (int i = 0; i < 40; ++i) {
    const double a = 60 + 40 * h(), r = 1.6 + h(), az = 80 + 40 * (h() - 0.5);
    // Forty ellipses share one centre; each fill is almost transparent (alpha 22), so overlaps
    // build up darker, and the transparent zero-width pen draws no outline.
    forme(p, ellipse(c, a, a / r, az), Qt::transparent, QColor(60, 80, 200, 22), 0);
  }
  texte(p, {300, 40}, QStringLiteral("40 objects stacked"));
  texte(p, {300, 56}, QStringLiteral("on their centres:"));
  texte(p, {300, 72}, QStringLiteral("darker = covered by more"));
  texte(p, {300, 88}, QStringLiteral("of them"));
  return t.fin();
}

QImage sections() {
  Toile t;
  QPainter& p = t.p;
  // A block in oblique view: front face XZ, top face XY, side face YZ.
  const QPointF o(120, 220), ex(200, 0), ez(0, -130), ey(90, -60);
  QPolygonF avant{o, o + ex, o + ex + ez, o + ez}, dessus{o + ez, o + ex + ez, o + ex + ez + ey, o + ez + ey},
      cote{o + ex, o + ex + ey, o + ex + ey + ez, o + ex + ez};
  forme(p, avant, Qt::black, QColor(245, 238, 225), 1.2);
  forme(p, dessus, Qt::black, QColor(235, 228, 210), 1.2);
  forme(p, cote, Qt::black, QColor(225, 215, 195), 1.2);
  // Draws an ellipse of semi-axes a and b in the face spanned by u and v.
  auto face = [&](QPointF c, QPointF u, QPointF v, double a, double b) {
    QPolygonF q;
    for (int i = 0; i <= 60; ++i) {
      const double t2 = 2 * kPi * i / 60;
      q << c + u * (a * std::cos(t2)) + v * (b * std::sin(t2));
    }
    forme(p, q, kRougeAxe, Qt::transparent, 1.5);
  };
  // ex/200, ez/130 and ey/108 are edges of about unit length, |ey| ≈ 108.2, so the semi-axes are
  // in screen pixels.
  face(o + ex / 2 + ez / 2, ex / 200, ez / 130, 70, 30);
  face(o + ez + ex / 2 + ey / 2, ex / 200, ey / 108, 70, 45);
  // Ratios 70/30 ≈ 2.33 on XZ, 70/45 ≈ 1.56 on XY and 45/30 = 1.5 on YZ, and 1.56 × 1.5 ≈ 2.33, as
  // the caption states.
  face(o + ex + ey / 2 + ez / 2, ey / 108, ez / 130, 45, 30);
  texte(p, o + ex / 2 + QPointF(0, 14), QStringLiteral("XZ"), Qt::black, Qt::AlignHCenter);
  texte(p, o + ez + ey + ex / 2 + QPointF(0, -10), QStringLiteral("XY"), Qt::black, Qt::AlignHCenter);
  texte(p, o + ex + ey + QPointF(8, -20), QStringLiteral("YZ"));
  texte(p, {10, 20}, QStringLiteral("one ellipsoid, three sections: R(XZ) = R(XY) · R(YZ)"));
  return t.fin();
}

QImage conseils() {
  Toile t;
  QPainter& p = t.p;
  const QRectF cadre(20, 20, 260, 230);
  p.fillRect(cadre, QColor(250, 250, 250));
  p.setPen(QPen(Qt::black, 1.5));
  p.drawRect(cadre);
  // Clipping to the frame makes the grains placed across its border appear cut.
  p.setClipRect(cadre);
  forme(p, ellipse({30, 80}, 30, 14, 60), kRougeAxe, QColor(240, 190, 190));   // cut by the border
  forme(p, ellipse({200, 250}, 34, 16, 100), kRougeAxe, QColor(240, 190, 190));
  p.setClipping(false);
  forme(p, ellipse({130, 90}, 30, 13, 75), kGrain, kGrainClair);
  forme(p, ellipse({160, 110}, 28, 12, 95), QColor(230, 130, 0), QColor(250, 215, 160));  // touching
  forme(p, ellipse({110, 95}, 26, 12, 80), QColor(230, 130, 0), QColor(250, 215, 160));
  forme(p, ellipse({90, 180}, 32, 14, 70), kGrain, kGrainClair);
  forme(p, ellipse({230, 140}, 3, 2, 70), kViolet, kViolet);  // too small
  texte(p, {300, 40}, QStringLiteral("cut by the border:"), kRougeAxe);
  texte(p, {300, 56}, QStringLiteral("too short, remove them"), kRougeAxe);
  texte(p, {300, 86}, QStringLiteral("touching: one object"), QColor(230, 130, 0));
  texte(p, {300, 102}, QStringLiteral("separate them first"), QColor(230, 130, 0));
  texte(p, {300, 132}, QStringLiteral("16 pixels or fewer:"), kViolet);
  texte(p, {300, 148}, QStringLiteral("not measured"), kViolet);
  return t.fin();
}

const std::map<QString, QImage (*)()>& dessins() {
  // Built on the first call and kept; the map orders its keys by QString comparison, and the keys
  // are the names FigureTheorie accepts.
  static const std::map<QString, QImage (*)()> m{
      {QStringLiteral("vue"), vue},
      {QStringLiteral("moments"), moments},
      {QStringLiteral("boite"), boite},
      {QStringLiteral("tenseur"), tenseur},
      {QStringLiteral("fry"), fry},
      {QStringLiteral("compaction"), compaction},
      {QStringLiteral("anneau"), anneau},
      {QStringLiteral("lignes"), lignes},
      {QStringLiteral("rose_intercepts"), roseIntercepts},
      {QStringLiteral("spectre"), spectre},
      {QStringLiteral("traverses"), traverses},
      {QStringLiteral("bordures"), bordures},
      {QStringLiteral("forme_caracteristique"), formeCaracteristique},
      {QStringLiteral("tailles"), tailles},
      {QStringLiteral("cordes"), cordes},
      {QStringLiteral("stereologie"), stereologie},
      {QStringLiteral("densites"), densites},
      {QStringLiteral("csd"), csd},
      {QStringLiteral("rose"), rose},
      {QStringLiteral("rfphi"), rfphi},
      {QStringLiteral("forme_moyenne"), formeMoyenne},
      {QStringLiteral("sections"), sections},
      {QStringLiteral("conseils"), conseils},
  };
  return m;
}

}  // namespace zel::figtheo

namespace zel {

QStringList NomsFiguresTheorie() {
  QStringList n;
  // The names come out in the map's key order, not in the order of the list above.
  for (const auto& [nom, f] : figtheo::dessins()) n << nom;
  return n;
}

QImage FigureTheorie(const QString& nom) {
  const auto& m = figtheo::dessins();
  auto it = m.find(nom);
  // An unknown name gives a null QImage; a known one is drawn again from scratch on each call.
  return it == m.end() ? QImage() : it->second();
}

}  // namespace zel
