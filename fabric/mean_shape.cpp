/*
 * Draws the mean-shape figure: every selected object is cut out of the object map Carte, shifted
 * so its centre lands on one point of a count grid, and the grid is painted as a density image
 * with a colour bar, the mean tensor's texts and shapes, and a scale bar. PlusGrandeBoite must run
 * first, because its largest box sizes both the grid and the drawing scale. EmpileFormes fills the
 * grid through empileSimple or empileNormalise, and ajoute keeps the densest count.
 * GrillePourcentage turns that grid into surface pixels for the contours. Strokes go both to the
 * surface and to the recorded list kListeFormeMoyenne, which is saved at the end of the drawing.
 */
#include "fabric/mean_shape.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "fabric/figure_frame.h"
#include "fabric/contours.h"
#include "fabric/result_windows.h"
#include "fabric/figures.h"
#include "imaging/helpers.h"
#include "imaging/lut.h"
#include "imaging/vectors.h"
#include "objects/tensor.h"
#include "platform/dialogs.h"
#include "platform/surface.h"
#include "shared/array.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {

// Colours of the shapes: tensor curve, short axis, long axis, equivalent
// ellipse, circle of mean size, reference axes; in colour or in greys.
struct CouleursForme {
  // One colour per drawn element; DessinFormeMoyenne takes kGrisForme when o.mnuNB is set and
  // kCouleursForme otherwise.
  int32_t tenseur, petitAxe, grandAxe, ellipse, cercle, axes;
};
constexpr CouleursForme kCouleursForme{RGB(0, 0, 255),   RGB(255, 0, 255), RGB(255, 0, 0),
                                       RGB(0, 150, 200), RGB(0, 200, 0),   RGB(100, 100, 100)};
constexpr CouleursForme kGrisForme{RGB(100, 100, 100), RGB(150, 150, 150), RGB(150, 150, 150),
                                   RGB(180, 180, 180), RGB(150, 150, 150), RGB(100, 100, 100)};

// Adds v to grid square (x, y) and raises cmax to the new count. Squares outside G's index ranges
// are dropped silently, so an object larger than the grid loses only its overflowing pixels.
void ajoute(EmpilementFormes& e, int x, int y, int32_t v) {
  if (x < e.G.lo1() || x > e.G.hi1() || y < e.G.lo2() || y > e.G.hi2()) return;
  int32_t& g = e.G(x, y);
  g += v;
  e.cmax = std::max(e.cmax, g);
}

// Rounded columns 10..13 of the object's row in TabObjets; the scans use bl, bt as the box origin
// and bw, bh as its extent.
struct Boite {
  int bl, bt, bw, bh;
};
Boite boiteObjet(int i) {
  return {arrondi(TabObjets(i, 10)), arrondi(TabObjets(i, 11)), arrondi(TabObjets(i, 12)), arrondi(TabObjets(i, 13))};
}

// Object i at its offset from its rounded centre plus (maxW / 2, maxH / 2).
void empileSimple(EmpilementFormes& e, int i, int maxW, int maxH) {
  // Each pixel lands at its offset from the rounded centre plus maxW / 2. For example, with maxW
  // 20, bl 100 and xc 105, dx = round(10 − 5) = 5, so map pixel 105 goes to 105 + 5 − 100 = 10.
  // The scan starts one pixel before the box, so offsets of −1 can occur; the grid's negative
  // range holds them.
  const Boite b = boiteObjet(i);
  const int xc = arrondi(TabObjets(i, 1)), yc = arrondi(TabObjets(i, 2));
  const int dx = arrondi(maxW / 2.0 - (xc - b.bl)), dy = arrondi(maxH / 2.0 - (yc - b.bt));
  for (int y = std::max(b.bt - 1, 0); y <= b.bt + b.bh - 1 && y < Ymax; ++y) {
    const int32_t* ligne = Carte.row(y);
    for (int x = std::max(b.bl - 1, 0); x <= b.bl + b.bw - 1 && x < Xmax; ++x)
      if (ligne[x] == i) ajoute(e, x + dx - b.bl, y + dy - b.bt, 1);
  }
}

// Object i rescaled to the reference diameter into the mask M, then stacked
// with the mask's centre on (maxW / 2, maxH / 2). False when no pixel of the
// object is found in the map.
bool empileNormalise(EmpilementFormes& e, Arr2<int32_t>& M, int i, double dRef, int maxW, int maxH) {
  const Boite b = boiteObjet(i);
  // A zero in column 4 is read as 1, so no division by zero occurs; f is the factor that brings
  // this object to dRef.
  const double di = TabObjets(i, 4) != 0 ? TabObjets(i, 4) : 1;
  const float f = float(dRef / di);
  // M is reused for every object, so each call clears the marks left by the previous one.
  M.fill(0);
  int64_t sx = 0, sy = 0;
  int32_t cnt = 0;
  int umin = maxW, umax = 0, vmin = maxH, vmax = 0;
  for (int y = std::max(b.bt - 1, 0); y <= b.bt + b.bh - 1 && y < Ymax; ++y) {
    const int32_t* ligne = Carte.row(y);
    // Map pixel x covers mask squares round((x − bl − 1)·f) to round((x − bl)·f). With f = 2, x −
    // bl = 3 gives squares 4..6 and x − bl = 2 gives 2..4; square 4 is then reached twice.
    const float ya = float(y - b.bt - 1) * f, yb = float(y - b.bt) * f;
    for (int x = std::max(b.bl - 1, 0); x <= b.bl + b.bw - 1 && x < Xmax; ++x) {
      if (ligne[x] != i) continue;
      const float xa = float(x - b.bl - 1) * f, xb = float(x - b.bl) * f;
      // Squares beyond 0..maxW or 0..maxH are cut off, so an object enlarged past the mask loses
      // its outer part.
      for (int v = std::max(arrondi(ya), 0); v <= std::min(arrondi(yb), maxH); ++v)
        for (int u = std::max(arrondi(xa), 0); u <= std::min(arrondi(xb), maxW); ++u) {
          int32_t& m = M(u, v);
          // A square reached by two map pixels counts once in the centroid sums and in the stack.
          if (m == 1) continue;
          m = 1;
          sx += u;
          sy += v;
          ++cnt;
          umin = std::min(umin, u);
          umax = std::max(umax, u);
          vmin = std::min(vmin, v);
          vmax = std::max(vmax, v);
        }
    }
  }
  if (cnt == 0) return false;
  // The centroid of the marked squares, not the table's centre, is put on (maxW / 2, maxH / 2).
  const int dx = arrondi(maxW / 2.0 - CRound(double(sx) / cnt)), dy = arrondi(maxH / 2.0 - CRound(double(sy) / cnt));
  // Squares outside the touched range hold 0 and change nothing.
  for (int v = vmin; v <= vmax; ++v)
    for (int u = umin; u <= umax; ++u)
      if (M(u, v)) ajoute(e, u + dx, v + dy, 1);
  return true;
}

}  // namespace

// The densest square gives index 0, and the index rises as the count falls. For example, count 1
// of cmax 5 gives pct 80 and index 200. The shown callers pass only counts above 0, so cmax is at
// least 1.
int IndiceDensite(int32_t count, int32_t cmax) {
  const double pct = CRound((1 - double(count) / cmax) * 100);
  return std::clamp(arrondi(pct * 2.5), 0, 250);
}

// Both maxima start at 0 and stay 0 when no object is retained; avance is called for every number,
// skipped objects included.
void PlusGrandeBoite(const OptionsFigures& o, int& maxW, int& maxH, const std::function<void(int)>& avance) {
  maxW = maxH = 0;
  const int dernier = std::min(niobj, TabObjets.hi1());
  for (int i = 1; i <= dernier; ++i) {
    if (avance) avance(i);
    if (!PhaseObjetRetenue(o, i)) continue;
    maxW = std::max(maxW, arrondi(TabObjets(i, 12)));
    maxH = std::max(maxH, arrondi(TabObjets(i, 13)));
  }
}

EmpilementFormes EmpileFormes(OptionsFigures& o, int16_t kind, int maxW, int maxH,
                              const std::function<void(int)>& avance) {
  EmpilementFormes e;
  // A grid three boxes wide and three high, with the box itself at 0..maxW and 0..maxH; the
  // margins hold any offset up to a whole box in each direction.
  e.G.redim(-maxW, 2 * maxW, -maxH, 2 * maxH, 0);
  const PopulationTenseur pop = PopulationDesOptions(o);
  // With impair alone the loop visits 1, 3, 5…; with pair alone it visits 2, 4, 6…; with both it
  // visits every object.
  const int premier = pop.impair ? 1 : 2, pas = pop.impair && pop.pair ? 1 : 2;
  const int dernier = std::min(niobj, TabObjets.hi1());
  Arr2<int32_t> M;
  double dRef = 1;
  if (kind == 1) {
    M.redim(0, maxW, 0, maxH, 0);
    // The reference diameter is read from column 4 of row niobj + 2 when that row exists and is
    // non-zero; otherwise it stays 1.
    if (niobj + 2 <= TabObjets.hi1() && TabObjets(niobj + 2, 4) != 0) dRef = TabObjets(niobj + 2, 4);
  }
  for (int i = premier; i <= dernier; i += pas) {
    if (avance) avance(i);
    if (!PhaseObjetRetenue(o, i)) continue;
    // n is counted before stacking, so after an error it includes the failing object.
    ++e.n;
    if (kind != 1) {
      empileSimple(e, i, maxW, maxH);
    } else if (!empileNormalise(e, M, i, dRef, maxW, maxH)) {
      e.erreur = true;
      break;
    }
  }
  return e;
}

Arr2<int32_t> GrillePourcentage(const EmpilementFormes& e, float s, float ox, float oy, float cw, float ch) {
  // pw and ph are the rounded surface size, which bound every square's pixel range.
  const int pw = arrondi(cw), ph = arrondi(ch);
  // The pixels of one square, within the surface.
  struct Plage {
    int xa, xb, ya, yb;
  };
  auto plage = [&](int gx, int gy) {
    const float gauche = (float(gx) - 0.5f) * s + ox, droite = (float(gx) + 0.5f) * s + ox;
    const float haut = (float(gy) - 0.5f) * s + oy, bas = (float(gy) + 0.5f) * s + oy;
    // The right and bottom edges get one extra pixel so that rounding leaves no uncovered pixel
    // between neighbouring squares. Any edge past cw or ch is then pulled back, because round(cw)
    // can exceed cw.
    Plage p{std::max(arrondi(gauche), 0), std::min(arrondi(droite + 1), pw), std::max(arrondi(haut), 0),
            std::min(arrondi(bas + 1), ph)};
    while (p.xb >= p.xa && p.xb > cw) --p.xb;
    while (p.yb >= p.ya && p.yb > ch) --p.yb;
    return p;
  };
  // Only the part that squares cover is held: the rest of the surface reads 0.
  int x0 = pw + 1, x1 = -1, y0 = ph + 1, y1 = -1;
  if (e.cmax > 0)
    for (int gy = e.G.lo2(); gy <= e.G.hi2(); ++gy)
      for (int gx = e.G.lo1(); gx <= e.G.hi1(); ++gx) {
        if (e.G(gx, gy) <= 0) continue;
        const Plage p = plage(gx, gy);
        if (p.xb < p.xa || p.yb < p.ya) continue;
        x0 = std::min(x0, p.xa);
        x1 = std::max(x1, p.xb);
        y0 = std::min(y0, p.ya);
        y1 = std::max(y1, p.yb);
      }
  // When nothing is covered, the result is a single 0 at pixel (0, 0).
  if (x1 < x0) return Arr2<int32_t>(0, 0, 0, 0, 0);
  Arr2<int32_t> P(x0, x1, y0, y1, 0);
  for (int gy = e.G.lo2(); gy <= e.G.hi2(); ++gy)
    for (int gx = e.G.lo1(); gx <= e.G.hi1(); ++gx) {
      const int32_t g = e.G(gx, gy);
      if (g <= 0) continue;
      const double q = double(g) * 100 / e.cmax;
      // Any covered square reads at least 1, so it stays apart from empty surface. For example,
      // with cmax 300, a count of 2 gives 0.67 and becomes 1, while 150 gives 50.
      const int32_t v = q >= 1 ? arrondi(q) : 1;
      const Plage p = plage(gx, gy);
      for (int py = p.ya; py <= p.yb; ++py) {
        // Offsetting the row pointer by x0 lets px, a surface column, index it directly. Where
        // squares overlap, the later one overwrites.
        int32_t* ligne = P.row(py) - x0;
        for (int px = p.xa; px <= p.xb; ++px) ligne[px] = v;
      }
    }
  return P;
}

void DessinFormeMoyenne(Surface& cible, int16_t kind, int16_t& cell, OptionsFigures& o) {
  if (!PorteObjets(QString::fromUtf8(kMessageMomentsFr))) return;
  if (kind < 0 || kind > 2) return;

  // The bar runs over 2 × niobj steps: the first niobj for PlusGrandeBoite and the rest for the
  // stacking, which adds niobj to each object number.
  Progress progres(ProgressPlace::UnderMain, false);
  progres.caption(Lang(QStringLiteral("Moyenne des %1 objets").arg(niobj),
                       QStringLiteral("Averaging %1 objects").arg(niobj)));
  const AvanceProgres avance(progres, 2 * niobj);

  // Restores the pen factor when the call ends, including every early return below.
  GardePlume garde(cible);
  CadreFigure f;
  PlumeFigure(cible, cell, o, f);
  const int lw = LargeurTrait(o);
  // The density image and the colour bar take six times the pen on paper.
  if (f.imprimante) cible.DrawWidth = 6 * lw;
  const CouleursForme& coul = o.mnuNB ? kGrisForme : kCouleursForme;
  const float tw = float(cible.TextWidth(QStringLiteral("0000")));
  // tw and h are measured here from the surface font, with h at 12/9 of the text height. They are
  // not taken from f.
  const float h = float(cible.TextHeight(QStringLiteral("0000")) * 12 / 9);
  MetaCommence(kListeFormeMoyenne, float(cible.ScaleWidth()), float(cible.ScaleHeight()));

  frmInertiaTAVa* fen = FenetreFigure<frmInertiaTAVa>(f.cellule, cible);
  if (fen) fen->setCaption(Lang("Forme moyenne", "Mean object"));
  GeometrieCellule(f.cellule, cible.ScaleWidth(), cible.ScaleHeight(), f);
  ReferenceAxeX(o, f);

  CalculLUT(o.chkPal ? kLUTCinqCouleurs : kLUTGrisCarre);
  CouleursDensite Col{};
  // The 256 colours of the chosen table, indexed by IndiceDensite and by the colour bar.
  for (int i = 0; i <= 255; ++i) Col[size_t(i)] = RGB(TabLUT(i, 0), TabLUT(i, 1), TabLUT(i, 2));

  // Largest box over the objects of the selected phases, both populations.
  int maxW = 0, maxH = 0;
  PlusGrandeBoite(o, maxW, maxH, avance);
  if (maxW < 1 || maxH < 1) return;

  const float cw = f.cw, ch = f.ch;
  // The limiting side of the cell takes 75 % of the largest box. For example, with cw 400, ch 300,
  // maxW 50 and maxH 20, 300 / 20 = 15 exceeds 400 / 50 = 8, so s = 0.75 × 400 / 50 = 6.
  const float s = double(ch) / maxH > double(cw) / maxW ? float(0.75 * cw / maxW) : float(0.75 * ch / maxH);
  const bool contours = fen && form<frmInertiaTAVa>().chkMeta.Value() == 1;
  {
    // The block's scope releases the count grid, and P, before the rest is drawn.
    const EmpilementFormes e = EmpileFormes(o, kind, maxW, maxH, [&avance](int i) { avance(niobj + i); });
    nobjsel = e.n;
    if (e.erreur) {
      // The map no longer matches the table.
      MsgBox(QStringLiteral("ERR. PROG."), vbCritical);
      return;
    }

    progres.setValue(0);
    progres.setMax(maxH);
    if (f.cellule == 0) progres.caption("Dessin", "Drawing");
    else progres.caption(Lang(QStringLiteral("Dessin n°%1").arg(f.cellule), QStringLiteral("Drawing #%1").arg(f.cellule)));

    // Density image: one filled square per grid square that objects cover.
    const float ox = f.cx - float(maxW) * s / 2, oy = f.cy - float(maxH) * s / 2;
    for (int gy = -maxH; gy <= 2 * maxH; ++gy) {
      // Only rows 0..maxH move the bar, which was set to maxH steps; rows in the margins draw
      // without moving it.
      if (gy >= 0 && gy <= maxH) progres.setValue(gy);
      for (int gx = -maxW; gx <= 2 * maxW; ++gx) {
        const int32_t g = e.G(gx, gy);
        if (g <= 0) continue;
        cible.Line((float(gx) - 0.5f) * s + ox, (float(gy) - 0.5f) * s + oy, (float(gx) + 0.5f) * s + ox,
                   (float(gy) + 0.5f) * s + oy, Col[size_t(IndiceDensite(g, e.cmax))], true, true);
      }
    }
    // Contours only on the own window: a page or a printer cannot be cleared
    // without losing the other figures.
    if (contours) {
      Arr2<int32_t> P = GrillePourcentage(e, s, ox, oy, cw, ch);
      ContoursDensite(cible, 0, 0, double(cw) - 1, double(ch) - 1, P, Col, 4, 1);
    }
  }

  // Colour bar at the left edge of the surface, densest at the top.
  const float xl = tw / 4, xr = tw / 4 + tw / 2;
  // ybDernier keeps the bottom of the last strip, where the final label and the outline box go.
  double t = 0, ybDernier = 2.5 * h;
  auto boiteBarre = [&](double yt, double yb, int32_t c, bool plein) {
    // The strip is drawn on the surface and recorded as a closed five-point outline in the same
    // colour.
    if (plein) cible.Line(xl, yt, xr, yb, c, true, true);
    else cible.Line(xl, yt, xr, yb, c, true);
    MetaDeplacement(xl, float(yt), c, c, 5);
    MetaLigne(xl, float(yb));
    MetaLigne(xr, float(yb));
    MetaLigne(xr, float(yt));
    MetaLigne(xl, float(yt));
  };
  for (; t <= 1; t = t + 0.01) {
    const int c0 = arrondi(250 * t), c1 = arrondi(250 * (t + 0.01));
    // The bar spans 12 h downward from 2.5 h. Strip c0..c1 of 0..250 uses colour c1, so the top
    // strip is densest. Labels at 0, 25, 50, 75 and 100 print 1 − t, which puts 100 % at the top.
    const double yt = h * 12 * c0 / 250 + 2.5 * h, yb = h * 12 * c1 / 250 + 2.5 * h;
    boiteBarre(yt, yb, Col[size_t(std::clamp(c1, 0, 255))], true);
    ybDernier = yb;
    const int pct = arrondi(100 * t);
    if (pct == 0 || pct == 25 || pct == 50 || pct == 75 || pct == 100)
      TexteFigure(cible, xr, yb - h / 3, QStringLiteral(" ") + Format(1 - t, QStringLiteral("0%")));
  }
  TexteFigure(cible, xr, ybDernier - h / 3, QStringLiteral(" 0%"));
  {
    // After the loop, t is past 1, so this closing outline box sits just under the last strip.
    const int c1 = std::clamp(arrondi(250 * (t + 0.01)), 0, 255);
    boiteBarre(ybDernier, h * 12 * c1 / 250 + 2.5 * h, Col[size_t(c1)], false);
  }

  // Mean tensor and texts.
  const QString L = PhasesCochees([&o](int slot) { return o.phaseRetenue(slot); });
  if (fen) {
    if (kind == 0) fen->setCaption(Lang("TAV", "ZEL"));
    else if (kind == 1) fen->setCaption(Lang("TAV / A", "ZEL / A"));
    else fen->setCaption(Lang("TAV ellipses", "ZEL ellipses"));
  }
  ResultatsTenseur r;
  CalculTenseurMoyen(PopulationDesOptions(o), kind, nullptr, r);
  // For kind 1 the objects were rescaled, so the axes are printed without a unit and with a scale
  // of 1.
  const QString U = kind == 1 ? QString() : o.unite;
  const double E = kind == 1 ? 1 : Echelle;
  const double angX = AngleX(r.angle, f.Xo, o.chkXY, o.cmbYo);
  const TextesTenseur tx = TextesDuTenseur(r, L, 2 * r.a * E, 2 * r.b * E, U, angX, o.chkXY);
  TexteFigure(cible, f.x0, f.y0, tx.ligne1);
  double a = r.a, b = r.b, A = r.surface;
  const double D = r.diametre, R = r.rapport;
  if (kind == 1) {
    // These axes keep a·b = (D / 2)² and a / b = R. For example, D 10 and R 4 give a 10, b 2.5 and
    // A = π·25.
    a = (D / 2) * std::sqrt(R);
    b = (D / 2) / std::sqrt(R);
    A = kPi * a * b;
  }
  if (fen)
    fen->Text1.setText_(TexteTableau(o, fen->Caption(), L, EntetesTenseur(o.unite, QStringLiteral("kp")), tx.valeurs));
  TexteFigure(cible, f.x0, f.y0 + f.h, tx.ligne2);
  // No object stacked: the shapes have no size.
  if (r.n == 0 || !(R > 0)) return;

  // Shapes at the scale of the density image.
  cible.DrawWidth = lw;
  cible.FontSize = 6 * lw;
  const double cx = f.cx, cy = f.cy, phiA = r.angle + 90, phiB = r.angle;
  if (o.chkXY) AxesReference(cible, cx, cy, 1.1 * a * s, f.Xo, f.Yd, coul.axes, RGB(100, 100, 150));
  if (o.chkCircle) CourbeFigure(cible, CourbeCercle(cx, cy, (D / 2) * s), coul.cercle, coul.cercle, -1, 182);
  if (o.chkEllipse) {
    // The equivalent ellipse keeps area A and ratio R, since π·A1·B1 = A and A1 / B1 = R. For
    // example, A = 100π and R 4 give A1 20 and B1 5.
    const double A1 = std::sqrt(A * R / kPi), B1 = std::sqrt(A / (R * kPi));
    CourbeFigure(cible, CourbePolaire(cx, cy, s, A1, B1, r.angle), coul.ellipse, coul.ellipse, -1, 182);
  }
  if (o.chkTensor && kind != 1 && a > 0 && b > 0)
    CourbeFigure(cible, CourbePolaire(cx, cy, s, a, b, r.angle), coul.tenseur, coul.tenseur, -1, 182);
  if (o.chkTensorDir[1]) {
    // The short-axis stroke has half-length b·s and runs along r.angle; the long axis below has
    // half-length a·s and runs at r.angle + 90°.
    const double vx = b * s * std::cos(rad(phiB)), vy = b * s * std::sin(rad(phiB));
    TraitFigure(cible, cx - vx, cy - vy, cx + vx, cy + vy, coul.petitAxe);
  }
  if (o.chkTensorDir[0]) {
    const double wx = a * s * std::cos(rad(phiA)), wy = a * s * std::sin(rad(phiA));
    TraitFigure(cible, cx - wx, cy - wy, cx + wx, cy + wy, coul.grandAxe);
  }
  const double longueur = LongueurBarreEchelle(o.TextEchGr);
  if (fen && kind != 1 && longueur > 0 && Echelle > 0) {
    // The bar spans longueur / Echelle image pixels, times s. For example, longueur 10 with
    // Echelle 0.5 gives 20 pixels, or 120 at s = 6.
    const double yt = f.y0 + ch - 1.5 * h, xr2 = f.x0 + longueur * s / Echelle;
    BarreEchelle(cible, f.x0, yt, xr2, yt + cible.TextHeight(L), xr2 + tw / 4, o.TextEchGr + QStringLiteral(" ") + U);
  }

  cible.DrawWidth = 1;
  MetaEnregistreListe(kListeFormeMoyenne);
  if (fen) fen->Refresh();
}

// Any option that the drawing normalises, such as the X-angle box in ReferenceAxeX, is written
// back to the main window's settings.
void DessinFormeMoyenne(Surface& cible, int16_t kind, int16_t& cell) {
  OptionsFigures o = LitOptionsFigures();
  DessinFormeMoyenne(cible, kind, cell, o);
  EcritOptionsFigures(o);
}

}  // namespace zel
