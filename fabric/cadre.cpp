/*
 * Sets up and draws figure frames shown either in a whole window (cell 0) or in one of six page
 * cells, laid out as two columns by three rows; a cell of 10 or more marks printed output.
 * RayonReference reads f.cellule, which PlumeFigure sets, and the cell size, which
 * GeometrieCellule sets, so it comes after both. Each drawing helper paints on the Surface and
 * records the same stroke or text in surface units through MetaDeplacement, MetaLigne and
 * MetaTexte.
 */
#include "fabric/cadre.h"

#include <algorithm>
#include <cmath>

#include "imaging/helpers.h"
#include "imaging/vectors.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"

namespace zel {

const char* const kMessageMomentsFr = "Les moments d'inertie doivent être calculés em premier";

bool PorteObjets(const QString& texteFrancais) {
  if (niobj != 0) return true;
  MsgBox(Anglais() ? QStringLiteral("Inertia tensor has to be calculated first") : texteFrancais, vbCritical);
  return false;
}

int LargeurTraitFigure(const OptionsFigures& o) {
  if (!IsNumeric(o.cmbLigne)) return 1;
  return std::clamp(int(CRound(Val(o.cmbLigne))), 1, 100);
}

// cell is changed in place: 13 comes back as 3 with f.imprimante set, a pen three times wider and
// font size 8, so the caller carries on with the page cell.
void PlumeFigure(Surface& cible, int16_t& cell, const OptionsFigures& o, CadreFigure& f) {
  const int w = LargeurTraitFigure(o);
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
  cible.SetScaleMode(kScalePixels);
  const QString z = QStringLiteral("0000");
  f.tw = int32_t(CRound(cible.TextWidth(z)));
  f.h = int32_t(CRound(cible.TextHeight(z) * 12 / 9));
}

// With sw 800, sh 900 and cell 4, the cell is 400 by 300 at column 1, row 1, centred at (600, 450)
// with its text origin at (404, 304); a cell above 6 stays in the bottom row.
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
  const int col = (cell - 1) % 2, row = std::min((cell - 1) / 2, 2);
  f.cx = f.cw / 2 + float(col) * f.cw;
  f.cy = f.ch / 2 + float(row) * f.ch;
  f.x0 = float(col) * f.cw + 4;
  f.y0 = float(row) * f.ch + 4;
}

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

// Unless cmbYo is "+90" the angle is mirrored as Xo + 180 - alpha, and then at most two half turns
// fold it towards 0..180: Xo 10 and alpha 250 give -60, then 120.
double AngleX(double alpha, double Xo, bool chkXY, const QString& cmbYo) {
  if (!chkXY) return alpha;
  double v = cmbYo != QLatin1String("+90") ? Xo + 180 - alpha : alpha - Xo;
  for (int k = 0; k < 2; ++k) {
    if (v < 0) v = v + 180;
    else if (v > 180) v = v - 180;
  }
  return v;
}

QString ClauseAngleX(double angX, bool chkXY) {
  if (!chkXY) return QString();
  return QStringLiteral(" , angle X : ") + Format(angX, QStringLiteral("0.00°"));
}

// The text is tab-separated with CRLF line ends; the header row, written only with
// mnuTexteLegende, puts File, Title, a blank and phase over the file name, title, caption and
// phases.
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
// Each factor counts as at least 1, so a width of 0 with factor 3 gives 3.
int largeurPlume(const Surface& s) { return std::max(1, s.DrawWidth) * std::max(1, s.PenFactor); }
}  // namespace

void TraitFigure(Surface& s, double x1, double y1, double x2, double y2, int32_t colour) {
  s.Line(x1, y1, x2, y2, colour);
  MetaDeplacement(float(x1), float(y1), colour, -1, -1);
  MetaLigne(float(x2), float(y2));
}

// The screen gets the points converted to pixels while the record keeps surface units; a lone
// point is doubled so the polyline has two vertices.
void CourbeFigure(Surface& s, const std::vector<QPointF>& pts, int32_t penEcran, int32_t penMeta, int32_t fill,
                  int32_t count) {
  if (pts.empty()) return;
  QPolygonF poly;
  poly.reserve(qsizetype(pts.size()));
  for (const QPointF& p : pts) poly << QPointF(s.ToPixelX(p.x()), s.ToPixelY(p.y()));
  if (poly.size() == 1) poly << poly.front();
  s.Polyline(poly, penEcran, largeurPlume(s));
  MetaDeplacement(float(pts[0].x()), float(pts[0].y()), penMeta, fill, count);
  for (size_t k = 1; k < pts.size(); ++k) MetaLigne(float(pts[k].x()), float(pts[k].y()));
}

// The frame is recorded as a closed outline of five points ending at its start, which the count 5
// announces.
void CadreEchelleFigure(Surface& s, double xl, double yt, double xr, double yb) {
  s.Line(xl, yt, xr, yb, RGB(0, 0, 0), true);
  MetaDeplacement(float(xl), float(yt), RGB(0, 0, 0), RGB(255, 255, 255), 5);
  MetaLigne(float(xl), float(yb));
  MetaLigne(float(xr), float(yb));
  MetaLigne(float(xr), float(yt));
  MetaLigne(float(xl), float(yt));
}

void TexteFigure(Surface& s, double x, double y, const QString& text, int32_t colour) {
  TexteFigure(s, x, y, x, y, text, colour);
}

// A negative colour keeps the current one, and ForeColor is restored afterwards; the recorded text
// may sit apart from the screen text.
void TexteFigure(Surface& s, double x, double y, double xMeta, double yMeta, const QString& text, int32_t colour) {
  const int32_t avant = s.ForeColor;
  if (colour >= 0) s.ForeColor = colour;
  s.CurrentX = x;
  s.CurrentY = y;
  s.Print(text);
  s.ForeColor = avant;
  MetaTexte(float(xMeta), float(yMeta), text);
}

GardePlume::GardePlume(Surface& s) : s_(s), facteur_(s.PenFactor) { s.PenFactor = 1; }
GardePlume::~GardePlume() { s_.PenFactor = facteur_; }

}  // namespace zel
