/*
 * Sets up and draws figure frames shown in a whole window (cell 0) or in one of six page cells,
 * laid out as two columns by three rows, where a cell of 10 or more marks printed output.
 * PlumeFigure strips that offset, stores the cell and, inside a page cell, clips the surface to it
 * while the frame keeps its guard. GeometrieCellule places the cell, and RayonReference reads
 * both. The helpers paint on the Surface and repeat each stroke or text in surface units through
 * MetaDeplacement, MetaLigne and MetaTexte, while the bare painting variants record nothing.
 */
#include "fabric/figure_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "imaging/helpers.h"
#include "imaging/symbols.h"
#include "imaging/vectors.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

const char* const kMessageMomentsFr = "Les moments d'inertie doivent être calculés em premier";

bool PorteObjets(const QString& texteFrancais) {
  if (niobj != 0) return true;
  MsgBox(Anglais() ? QStringLiteral("Inertia tensor has to be calculated first") : texteFrancais, vbCritical);
  return false;
}

int LargeurTrait(const OptionsFigures& o) {
  if (!IsNumeric(o.cmbLigne)) return 1;
  return std::clamp(int(CRound(Val(o.cmbLigne))), 1, 100);
}

// cell is changed in place: 13 comes back as 3 with f.imprimante set, a pen three times wider and
// font size 8.
void PlumeFigure(Surface& cible, int16_t& cell, const OptionsFigures& o, CadreFigure& f) {
  const int w = LargeurTrait(o);
  if (cell >= 10) {
    cible.DrawWidth = 3 * w;
    cible.FontSize = 8;
    cell = int16_t(cell - 10);
    f.imprimante = true;
  } else {
    cible.DrawWidth = w;
    cible.FontSize = 6;
    f.imprimante = false;
  }
  f.cellule = cell;
  f.gris = cell > 0 && o.mnuNB;
  // A figure window clips at its edges; a cell of the page does the same,
  // or the strokes of one figure run through its neighbours.
  if (cell > 0) f.decoupe.emplace(cible, cell);
  cible.SetScaleMode(kScalePixels);
  const QString z = QStringLiteral("0000");
  f.tw = int32_t(CRound(cible.TextWidth(z)));
  f.h = int32_t(CRound(cible.TextHeight(z) * 12 / 9));
}

namespace {
// Column and row of page cell 1..6: two columns, three rows.
std::pair<int, int> PlaceCellule(int cell) { return {(cell - 1) % 2, std::clamp((cell - 1) / 2, 0, 2)}; }
}  // namespace

// With sw 800, sh 900 and cell 4, the cell is 400 by 300 at column 1, row 1, centred at (600, 450)
// with its text origin at (404, 304).
void GeometrieCellule(int16_t cell, double sw, double sh, CadreFigure& f) {
  if (cell <= 0) {
    f.cw = float(sw);
    f.ch = float(sh);
    f.cx = f.cw / 2;
    f.cy = f.ch / 2;
    f.x0 = f.y0 = 4;
    return;
  }
  f.cw = float(sw / 2);
  f.ch = float(sh / 3);
  const auto [col, row] = PlaceCellule(cell);
  f.cx = f.cw / 2 + float(col) * f.cw;
  f.cy = f.ch / 2 + float(row) * f.ch;
  f.x0 = float(col) * f.cw + 4;
  f.y0 = float(row) * f.ch + 4;
}

// Both edges are rounded rather than the size, so neighbouring cells share borders: with sh 1000,
// row 1 runs from 333 to 667 and is 334 pixels high. A cell above 6 stays in the bottom row.
QRect RectangleCellule(int cell, int sw, int sh) {
  const auto [col, row] = PlaceCellule(cell);
  const double cw = sw / 2.0, ch = sh / 3.0;
  const int x0 = int(std::nearbyint(col * cw)), x1 = int(std::nearbyint((col + 1) * cw));
  const int y0 = int(std::nearbyint(row * ch)), y1 = int(std::nearbyint((row + 1) * ch));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The clip in force is saved before the cell rectangle, taken from the pixel size, replaces it;
// the destructor restores it.
GardeCellule::GardeCellule(Surface& s, int cell) : s_(s), avant_(s.Clip()) {
  s.SetClip(RectangleCellule(cell, s.PixelWidth(), s.PixelHeight()));
}
GardeCellule::~GardeCellule() { s_.SetClip(avant_); }

// A window uses the larger half side and a cell the smaller, so with cw 400 and ch 300 in a cell,
// R is facteurCellule × 150.
void RayonReference(CadreFigure& f, double facteurFenetre, double facteurCellule) {
  if (f.cellule == 0) f.R = facteurFenetre * std::max(double(f.cw) / 2, double(f.ch) / 2);
  else f.R = facteurCellule * std::min(double(f.cw) / 2, double(f.ch) / 2);
}

void ReferenceAxeX(OptionsFigures& o, CadreFigure& f) {
  o.txtXo = ConvertitDecimale(o.txtXo);
  if (!IsNumeric(o.txtXo)) o.txtXo = QStringLiteral("0");
  if (o.chkXY) {
    f.Xo = Val(o.txtXo);
    f.Yd = f.Xo + (IsNumeric(o.cmbYo) ? Val(o.cmbYo) : 90);
  } else {
    f.Xo = 0;
    f.Yd = 90;
  }
}

// Unless cmbYo is "+90" the angle is mirrored as Xo + 180 - alpha. After folding, 400 gives 40,
// 360 gives 180, -70 gives 110, and -180 gives 0, because fmod leaves -0 there.
double AngleX(double alpha, double Xo, bool chkXY, const QString& cmbYo) {
  if (!chkXY) return alpha;
  double v = cmbYo != QLatin1String("+90") ? Xo + 180 - alpha : alpha - Xo;
  // Whole half turns taken off a value above 180 until it is at most 180, or
  // added to a negative one until it is at least 0; fmod does it exactly, so
  // that within one turn this is the value of two single folds.
  if (v > 180) {
    v = std::fmod(v, 180.0);
    if (v == 0) v = 180;
  } else if (v < 0) {
    v = std::fmod(v, 180.0);
    v = v < 0 ? v + 180 : 0;
  }
  return v;
}

QString ClauseAngleX(double angX, bool chkXY) {
  if (!chkXY) return QString();
  return QStringLiteral(" , angle X : ") + Format(angX, QStringLiteral("0.00°"));
}

QString TexteTableau(const OptionsFigures& o, const QString& caption, const QString& phases,
                     const QStringList& entetes, const QStringList& valeurs) {
  const QString tab = QStringLiteral("\t"), fin = QStringLiteral("\r\n");
  QString out;
  if (o.mnuTexteLegende) {
    QStringList e{Lang("Fichier", "File"), Lang("Titre", "Title"), QStringLiteral(" "), QStringLiteral("phase")};
    e += entetes;
    out += e.join(tab) + fin;
  }
  QStringList v{o.lblFichierZEL, o.txtTitre, caption, phases};
  v += valeurs;
  out += v.join(tab) + fin;
  return out;
}

namespace {
int largeurPlume(const Surface& s) { return std::max(1, s.DrawWidth) * std::max(1, s.PenFactor); }
}  // namespace

void TraitFigure(Surface& s, double x1, double y1, double x2, double y2, int32_t colour) {
  s.Line(x1, y1, x2, y2, colour);
  MetaDeplacement(float(x1), float(y1), colour, -1, -1);
  MetaLigne(float(x2), float(y2));
}

// Paints on screen only; CourbeFigure adds the record. A lone point is doubled so the polyline has
// two vertices.
void TraceCourbe(Surface& s, const std::vector<QPointF>& pts, int32_t colour) {
  if (pts.empty()) return;
  QPolygonF poly;
  poly.reserve(qsizetype(pts.size()));
  for (const QPointF& p : pts) poly << QPointF(s.ToPixelX(p.x()), s.ToPixelY(p.y()));
  if (poly.size() == 1) poly << poly.front();
  s.Polyline(poly, colour, largeurPlume(s));
}

void CourbeFigure(Surface& s, const std::vector<QPointF>& pts, int32_t penEcran, int32_t penMeta, int32_t fill,
                  int32_t count) {
  if (pts.empty()) return;
  TraceCourbe(s, pts, penEcran);
  MetaDeplacement(float(pts[0].x()), float(pts[0].y()), penMeta, fill, count);
  for (size_t k = 1; k < pts.size(); ++k) MetaLigne(float(pts[k].x()), float(pts[k].y()));
}

// A negative colour keeps the current one, and ForeColor is restored either way.
void ImprimeTexte(Surface& s, double x, double y, const QString& text, int32_t colour) {
  const int32_t avant = s.ForeColor;
  if (colour >= 0) s.ForeColor = colour;
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(text);
  s.ForeColor = avant;
}

void TexteFigure(Surface& s, double x, double y, const QString& text, int32_t colour) {
  ImprimeTexte(s, x, y, text, colour);
  MetaTexte(float(x), float(y), text);
}

// There are 182 points at angles 0, 2, ... 362, so the last two pass over the start and close the
// outline.
std::vector<QPointF> CourbeCercle(double cx, double cy, double r) {
  std::vector<QPointF> pts;
  pts.reserve(182);
  for (int k = 0; k < 182; ++k) {
    const double th = rad(2.0 * k);
    pts.emplace_back(cx + r * std::cos(th), cy + r * std::sin(th));
  }
  return pts;
}

// r is the radius of an ellipse with half axes A1 and B1 at angle th: th 0 gives A1 and th 90
// gives B1. The point is then turned by alpha + 90 and scaled by s about (cx, cy).
std::vector<QPointF> CourbePolaire(double cx, double cy, double s, double A1, double B1, double alpha) {
  std::vector<QPointF> pts;
  pts.reserve(182);
  for (int k = 0; k < 182; ++k) {
    const double th = 2.0 * k;
    const double c = std::cos(rad(th)) / A1, n = std::sin(rad(th)) / B1;
    const double r = 1 / std::sqrt(c * c + n * n);
    const double phi = rad(th + alpha + 90);
    pts.emplace_back(cx + s * r * std::cos(phi), cy + s * r * std::sin(phi));
  }
  return pts;
}

// The X axis crosses the centre both ways along Xo - 90 and gets a circle at its positive end,
// while the Y axis runs only from the centre towards Yd. A non-negative ecranX replaces the X
// axis's screen colour, and colourY colours only the recorded Y axis.
void AxesReference(Surface& s, double cx, double cy, double rho, double Xo, double Yd, int32_t colour,
                   int32_t colourY, int32_t ecranX) {
  const double ux = std::cos(rad(Xo - 90)), uy = std::sin(rad(Xo - 90));
  s.Line(cx - rho * ux, cy - rho * uy, cx + rho * ux, cy + rho * uy, ecranX >= 0 ? ecranX : colour);
  MetaDeplacement(float(cx - rho * ux), float(cy - rho * uy), colour, -1, -1);
  MetaLigne(float(cx + rho * ux), float(cy + rho * uy));
  DessineSymbole(kSymboleCercle, s, cx + rho * ux, cy + rho * uy, 2, colour, RGB(255, 255, 255), 1);
  const double yx = cx + rho * std::cos(rad(Yd - 90)), yy = cy + rho * std::sin(rad(Yd - 90));
  s.Line(cx, cy, yx, yy, colour);
  MetaDeplacement(float(cx), float(cy), colourY, -1, -1);
  MetaLigne(float(yx), float(yy));
}

double LongueurBarreEchelle(const QString& TextEchGr) {
  if (!IsNumeric(TextEchGr)) return 0;
  const double v = Val(TextEchGr);
  return v > 0 ? v : 0;
}

void BarreEchelle(Surface& s, double xl, double yt, double xr, double yb, double xText, const QString& label) {
  BarreEchelle(s, xl, yt, xr, yb, xText, label, xText);
}

// The frame is recorded as a closed five-point outline matching the count 5, and the label's
// recorded x may differ from its screen x.
void BarreEchelle(Surface& s, double xl, double yt, double xr, double yb, double xText, const QString& label,
                  double xTextMeta) {
  s.Line(xl, yt, xr, yb, RGB(0, 0, 0), true);
  MetaDeplacement(float(xl), float(yt), RGB(0, 0, 0), RGB(255, 255, 255), 5);
  MetaLigne(float(xl), float(yb));
  MetaLigne(float(xr), float(yb));
  MetaLigne(float(xr), float(yt));
  MetaLigne(float(xl), float(yt));
  ImprimeTexte(s, xText, yt, label);
  MetaTexte(float(xTextMeta), float(yt), label);
}

// Row 0 of profil holds a radius per degree, row 1 receives its slope over 0..179 and row 2 the
// radius of each kept peak; the degrees are returned in increasing order. With simple, each slope
// is rounded to single precision. A largest radius of 0 gives no peak.
std::vector<int> DirectionsSecondaires(Arr2<double>& profil, bool quatreTermes, bool simple, int limite,
                                       bool penteForte, bool seuilObjets) {
  auto garde = [simple](double v) { return simple ? double(float(v)) : v; };
  // These copies wrap the ends of the turn, so th - 2 and th - 1 at the start read degrees 358 and
  // 359.
  profil(0, -2) = profil(0, 358);
  profil(0, -1) = profil(0, 359);
  profil(0, 360) = profil(0, 0);
  profil(0, 361) = profil(0, 1);
  double dmax = 0;
  for (int th = 0; th <= 179; ++th) {
    const double d = quatreTermes
                         ? -profil(0, th - 2) - profil(0, th - 1) + profil(0, th + 1) + profil(0, th + 2)
                         : profil(0, th + 2) - profil(0, th - 2);
    profil(1, th) = garde(d);
    if (profil(0, th) > dmax) dmax = profil(0, th);
  }
  profil(1, -1) = profil(1, 179);
  profil(1, 180) = profil(1, 0);
  // A slope below a billionth of the largest radius is rounding noise of a
  // flat stretch: taken as 0, it makes no peak.
  const double plat = 1e-9 * dmax;
  auto pente = [plat](double d) { return std::abs(d) < plat ? 0.0 : d; };
  std::vector<int> liste;
  for (int th = 0; th <= 179 && dmax > 0; ++th) {
    const double dm = pente(profil(1, th - 1)), d0 = pente(profil(1, th)), dp = pente(profil(1, th + 1));
    // A peak is where the slope turns from positive to zero or negative between th - 1 and th, or
    // between th and th + 1. penteForte keeps th when its slope is the steeper of the pair;
    // otherwise it keeps th when that slope is the flatter.
    const bool pic = penteForte ? (dm > 0 && d0 <= 0 && std::abs(dm) < std::abs(d0)) ||
                                      (d0 > 0 && dp <= 0 && std::abs(dp) < std::abs(d0))
                                : (dm > 0 && d0 <= 0 && std::abs(dm) > std::abs(d0)) ||
                                      (d0 > 0 && dp <= 0 && std::abs(dp) > std::abs(d0));
    if (pic) {
      const double r = profil(0, th);
      // A peak is kept only above 25 percent of the largest radius and, with seuilObjets, above
      // 0.15 × niobj: with a largest radius of 10, a peak of 2 is dropped.
      if (r * 100 / dmax > 25 && (!seuilObjets || r > 0.15 * niobj)) {
        profil(2, th) = r;
        liste.push_back(th);
      }
    }
    // With limite above 0, the search stops once that many peaks are kept.
    if (limite > 0 && int(liste.size()) >= limite) break;
  }
  return liste;
}

// The bar moves only on multiples of max / 1000, at least 1: max 50000 gives a step of 50, about
// 1000 updates.
AvanceProgres::AvanceProgres(Progress& p, int max) : p_(p), pas_(std::max(1, max / 1000)) { p.setMax(max); }

void AvanceProgres::operator()(int value) const {
  if (value % pas_ == 0) p_.setValue(value);
}

// The pen factor is 1 while the guard lives, and the destructor puts the saved one back.
GardePlume::GardePlume(Surface& s) : s_(s), facteur_(s.PenFactor) { s.PenFactor = 1; }
GardePlume::~GardePlume() { s_.PenFactor = facteur_; }

}  // namespace zel
