#pragma once
// The figure frame shared by the population figures: the target and cell,
// pen and font, the cell's size, centre and text origin, the X-axis
// reference, the selection of the objects, the text lines, the table row and
// the recording of every stroke into the live vector list.
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "fabric/options.h"
#include "shared/array.h"

namespace zel {

class Surface;
class Progress;

// Cell 1..6 of a page of sw × sh pixels in whole pixels, as the figures
// place it (two columns, three rows); neighbouring cells share no pixel.
QRect RectangleCellule(int cell, int sw, int sh);
// Keeps what is drawn on the surface inside page cell 1..6 while it lives.
class GardeCellule {
 public:
  GardeCellule(Surface& s, int cell);
  ~GardeCellule();
  GardeCellule(const GardeCellule&) = delete;
  GardeCellule& operator=(const GardeCellule&) = delete;

 private:
  Surface& s_;
  QRect avant_;
};

// Values of one call; nothing is kept after it.
struct CadreFigure {
  int16_t cellule = 0;      // 0 own window, 1..6 a cell of the page
  bool imprimante = false;  // the call came with a cell of 10 or more
  bool gris = false;        // black-and-white option on a page or printer cell
  int32_t tw = 0;           // width of "0000", pixels
  int32_t h = 0;            // line step, pixels
  float cw = 0, ch = 0;     // cell size
  float cx = 0, cy = 0;     // centre of the figure
  float x0 = 0, y0 = 0;     // top left of text line 1
  double R = 0;             // reference radius
  double Xo = 0, Yd = 90;   // X-axis angle and Y direction, degrees
  // In a page cell the surface is clipped to it until the call ends.
  std::optional<GardeCellule> decoupe;
};

// The message shown when no object has been measured (figures refuse to
// draw): true when objects exist.
bool PorteObjets(const QString& texteFrancais);
extern const char* const kMessageMomentsFr;

// The number in the line-width list (1 when it holds none).
int LargeurTrait(const OptionsFigures& o);
// Pen and font for the cell (printer cells: three times the line width,
// font 8, cell less 10), grey mode, pixel scale, tw and h; in a page cell
// the drawing is kept inside it for the rest of the call.
void PlumeFigure(Surface& cible, int16_t& cell, const OptionsFigures& o, CadreFigure& f);
// Cell size, centre and text origin on a surface of sw × sh pixels.
void GeometrieCellule(int16_t cell, double sw, double sh, CadreFigure& f);
// R = factor × the larger half-size (own window) or the smaller half-cell.
void RayonReference(CadreFigure& f, double facteurFenetre, double facteurCellule);
// Normalises the X-angle box and reads Xo and Yd.
void ReferenceAxeX(OptionsFigures& o, CadreFigure& f);

// The X angle of a direction alpha (degrees): referred to the X axis and
// folded by half turns into [0, 180] when the axis is on, alpha itself
// otherwise.
double AngleX(double alpha, double Xo, bool chkXY, const QString& cmbYo);
// " , angle X : " and the angle, when the axis is on; "" otherwise.
QString ClauseAngleX(double angX, bool chkXY);

// The text for the window's hidden box: the header row when asked, then the
// data row; each row is TAB-separated and ends with CR LF.
QString TexteTableau(const OptionsFigures& o, const QString& caption, const QString& phases,
                     const QStringList& entetes, const QStringList& valeurs);

// Drawing mirrored into the live list, in surface pixels.
// A two-point line.
void TraitFigure(Surface& s, double x1, double y1, double x2, double y2, int32_t colour);
// Successive lines through the points (the first joined to itself), drawn in
// penEcran; recorded as a figure of `count` vertices with penMeta and fill.
void CourbeFigure(Surface& s, const std::vector<QPointF>& pts, int32_t penEcran, int32_t penMeta, int32_t fill,
                  int32_t count);
// Successive lines through the points (the first joined to itself) in
// `colour` at the surface's pen width, not recorded.
void TraceCourbe(Surface& s, const std::vector<QPointF>& pts, int32_t colour);
// A text printed with its top left at (x, y) in `colour` (-1 = fore colour),
// not recorded.
void ImprimeTexte(Surface& s, double x, double y, const QString& text, int32_t colour = -1);
// The same, recorded.
void TexteFigure(Surface& s, double x, double y, const QString& text, int32_t colour = -1);

// Curves of 182 points every 2° from 0° to 362°, centred on (cx, cy): a
// circle of radius r pixels, and the polar curve of semi-axes A1, B1 (in
// units of s pixels) whose long axis lies along direction alpha (degrees).
std::vector<QPointF> CourbeCercle(double cx, double cy, double r);
std::vector<QPointF> CourbePolaire(double cx, double cy, double s, double A1, double B1, double alpha);

// X axis through the centre with a circle marker at its end and Y axis from
// the centre, rho pixels long, in `colour`; the Y axis is recorded in
// `colourY`; the X axis is drawn in `ecranX` when it is given.
void AxesReference(Surface& s, double cx, double cy, double rho, double Xo, double Yd, int32_t colour,
                   int32_t colourY, int32_t ecranX = -1);

// Length of the figures' scale bar: the number typed when it is positive, 0
// (no bar) otherwise.
double LongueurBarreEchelle(const QString& TextEchGr);
// The bar's outline from (xl, yt) to (xr, yb), recorded as a white-filled
// polygon, and its label at (xText, yt).
void BarreEchelle(Surface& s, double xl, double yt, double xr, double yb, double xText, const QString& label);
// The same with the label recorded at (xTextMeta, yt).
void BarreEchelle(Surface& s, double xl, double yt, double xr, double yb, double xText, const QString& label,
                  double xTextMeta);

// Secondary directions of a smoothed rose whose radii stand in column 0 of
// `profil` (0..2, -2..361) for 0..359°: the whole degrees of 0..179 where the
// derivative (column 1: four terms, or two terms d(θ+2) − d(θ−2)) turns from
// positive to not positive, whose radius exceeds a quarter of the largest one
// and 0.15 × niobj pixels. Their radii go to column 2. `simple`: the profile
// is held in single precision. At most `limite` directions (0 = no limit).
// Of the two degrees around the turn, the one of smaller slope is taken, or
// of larger slope with `penteForte`; `seuilObjets` false drops the niobj test.
// A slope smaller than 1e-9 of the largest radius counts as 0.
std::vector<int> DirectionsSecondaires(Arr2<double>& profil, bool quatreTermes, bool simple, int limite,
                                       bool penteForte = false, bool seuilObjets = true);

// Moves a progress bar of `max` steps by thousandths: with tens of thousands
// of objects, moving it at each one costs more than the work itself.
class AvanceProgres {
 public:
  AvanceProgres(Progress& p, int max);
  void operator()(int value) const;

 private:
  Progress& p_;
  int pas_;
};

// Keeps a surface's pen factor at 1 while a figure sets its own widths, and
// restores it after.
class GardePlume {
 public:
  explicit GardePlume(Surface& s);
  ~GardePlume();
  GardePlume(const GardePlume&) = delete;
  GardePlume& operator=(const GardePlume&) = delete;

 private:
  Surface& s_;
  int facteur_;
};

}  // namespace zel
