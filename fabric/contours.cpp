#include "fabric/contours.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "imaging/vectors.h"
#include "platform/surface.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"

namespace zel {

namespace {

// Neighbours 1..8 clockwise on the screen from the west, 9 and 10 repeating
// 1 and 2, then the four sides clockwise from the north, north repeated.
constexpr int kVoisinX[16] = {0, -1, -1, 0, 1, 1, 1, 0, -1, -1, -1, 0, 1, 0, -1, 0};
constexpr int kVoisinY[16] = {0, 0, -1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 0, 1, 0, -1};

// The percentage grid as a flat array over its own index ranges; cells off
// the grid read 0.
class GrilleContours {
 public:
  explicit GrilleContours(Arr2<int32_t>& P)
      : d_(P.data()), x0_(P.lo1()), y0_(P.lo2()), w_(P.hi1() - P.lo1() + 1), h_(P.hi2() - P.lo2() + 1) {}
  int32_t lit(int x, int y) const {
    x -= x0_;
    y -= y0_;
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return d_[size_t(y) * size_t(w_) + size_t(x)];
  }
  int32_t& operator()(int x, int y) { return d_[index(x, y)]; }
  size_t index(int x, int y) const { return size_t(y - y0_) * size_t(w_) + size_t(x - x0_); }
  int xmin() const { return x0_; }
  int ymin() const { return y0_; }
  int xmax() const { return x0_ + w_ - 1; }
  int ymax() const { return y0_ + h_ - 1; }
  int largeur() const { return w_; }

 private:
  int32_t* d_;
  int x0_, y0_, w_, h_;
};

struct Cellule {
  int x, y;
};

// One level's tracer over the grid rectangle.
class Traceur {
 public:
  Traceur(GrilleContours& g, double xmin, double xmax, double ymin, double ymax, const CouleursDensite& col,
          double s)
      : g_(g), xmin_(xmin), xmax_(xmax), ymin_(ymin), ymax_(ymax), col_(col), s_(s) {}

  // Follows the outline from c0 at level L; a long enough chain goes to the
  // list. Cells left behind are negated (and noted for the end of the level).
  void trace(Cellule c0, int32_t L, std::vector<ChaineContour>& liste) {
    chaine_.assign(1, c0);
    Cellule c = c0;
    bool bouge = qualifieUne(c, L);
    while (bouge) {
      bouge = false;
      for (int k = 8; k >= 1;) {
        if (qualifie(c, k, L)) {
          const Cellule in{c.x + kVoisinX[k + 1], c.y + kVoisinY[k + 1]};
          if (in.x >= xmin_ && in.x <= xmax_ && in.y >= ymin_ && in.y <= ymax_) {
            chaine_.push_back(c);
            int32_t& v = g_(c.x, c.y);
            v = -v;
            touches_.push_back(c);
            c = in;
            bouge = true;
            k = 13;
            continue;
          }
        }
        --k;
      }
    }
    if (chaine_.size() < 10) {
      for (const Cellule& p : chaine_) g_(p.x, p.y) = std::abs(g_(p.x, p.y));
      return;
    }
    const double frac = 1 - double(std::abs(g_(c.x, c.y))) / 100;
    const int m = std::clamp(arrondi(frac * 250), 0, 255);
    const Cellule premier = chaine_.front(), dernier = chaine_.back();
    const double dx = double(premier.x) - dernier.x, dy = double(premier.y) - dernier.y;
    if (std::sqrt(dx * dx + dy * dy) < 4) chaine_.push_back(premier);
    if (!(premier.x > 0 && premier.y > 0)) return;
    ChaineContour ch;
    ch.niveau = L;
    ch.couleur = col_[size_t(m)];
    for (const Cellule& p : chaine_) ch.points.push_back({float(p.x * s_), float(p.y * s_)});
    liste.push_back(std::move(ch));
  }

  // Cells negated during the level get their values back.
  void restaure() {
    for (const Cellule& p : touches_) g_(p.x, p.y) = std::abs(g_(p.x, p.y));
    touches_.clear();
  }

 private:
  // Pair k at c: its first cell outside the level and not visited, its
  // second inside and not visited.
  bool qualifie(Cellule c, int k, int32_t L) const {
    const int32_t a = g_.lit(c.x + kVoisinX[k], c.y + kVoisinY[k]);
    if (a < 0 || a >= L) return false;
    return g_.lit(c.x + kVoisinX[k + 1], c.y + kVoisinY[k + 1]) >= L;
  }
  bool qualifieUne(Cellule c, int32_t L) const {
    for (int k = 8; k >= 1; --k)
      if (qualifie(c, k, L)) return true;
    return false;
  }

  GrilleContours& g_;
  double xmin_, xmax_, ymin_, ymax_;
  const CouleursDensite& col_;
  double s_;
  std::vector<Cellule> chaine_, touches_;
};

// Near within t on both axes, in single precision.
bool proches(const PointContour& p, const PointContour& q, float t) {
  return std::fabs(p.x - q.x) <= t && std::fabs(p.y - q.y) <= t;
}

PointContour arrondiPoint(const PointContour& p) { return {float(int32_t(CRound(p.x))), float(int32_t(CRound(p.y)))}; }

// Bound of a scanned coordinate: first and last whole cell of from, from + 1, ... <= to.
void bornes(double from, double to, int& lo, int& hi) {
  lo = arrondi(from);
  hi = lo - 1;
  if (to < from) return;
  hi = arrondi(from + std::floor(to - from));
}

}  // namespace

std::vector<ChaineContour> TraceContours(Arr2<int32_t>& P, double x1, double y1, double x2, double y2,
                                         const CouleursDensite& Col, double s,
                                         const std::function<void(int)>& niveau) {
  std::vector<ChaineContour> liste;
  if (P.empty() || !(s > 0)) return liste;
  GrilleContours g(P);
  const double X1 = x1 / s, Y1 = y1 / s, X2 = x2 / s, Y2 = y2 / s;
  int xa, xb, ya, yb;
  bornes(X1, X2, xa, xb);
  bornes(Y1, Y2, ya, yb);
  // Cells read outside the grid are 0: the scanned part is what the grid holds.
  const int sxa = std::max(xa, g.xmin()), sxb = std::min(xb, g.xmax());
  const int sya = std::max(ya, g.ymin()), syb = std::min(yb, g.ymax());

  // The cells of each level 1..100 in scan order, gathered once: a level
  // visits only its own cells, in the order a full scan would meet them. A
  // cell none of whose eight neighbours is lower never starts an outline
  // (no pair of neighbours can qualify at its level) and is left out.
  auto depart = [&g](int x, int y, int32_t v) {
    for (int k = 1; k <= 8; ++k)
      if (g.lit(x + kVoisinX[k], y + kVoisinY[k]) < v) return true;
    return false;
  };
  std::vector<uint32_t> debut(102, 0);
  for (int y = sya; y <= syb; ++y)
    for (int x = sxa; x <= sxb; ++x) {
      const int32_t v = g(x, y);
      if (v >= 1 && v <= 100 && depart(x, y, v)) ++debut[size_t(v) + 1];
    }
  for (size_t L = 1; L < debut.size(); ++L) debut[L] += debut[L - 1];
  std::vector<uint32_t> cellules(debut[101]);
  {
    std::vector<uint32_t> pos(debut.begin(), debut.end() - 1);
    for (int y = sya; y <= syb; ++y)
      for (int x = sxa; x <= sxb; ++x) {
        const int32_t v = g(x, y);
        if (v >= 1 && v <= 100 && depart(x, y, v)) cellules[pos[size_t(v)]++] = uint32_t(g.index(x, y));
      }
  }

  Traceur t(g, X1, X2, Y1, Y2, Col, s);
  const uint32_t w = uint32_t(g.largeur());
  for (int32_t L = 1; L <= 100; ++L) {
    if (niveau) niveau(L);
    for (uint32_t k = debut[size_t(L)]; k < debut[size_t(L) + 1]; ++k) {
      const uint32_t i = cellules[k];
      const Cellule c{g.xmin() + int(i % w), g.ymin() + int(i / w)};
      if (g(c.x, c.y) == L) t.trace(c, L, liste);
    }
    t.restaure();
  }
  return liste;
}

void JointContours(std::vector<ChaineContour>& chaines, double s) {
  const float T = float(4 * s);
  // Pieces are created level by level: those of one level follow each other.
  std::vector<int32_t> origine(chaines.size());
  for (size_t i = 0; i < chaines.size(); ++i) origine[i] = chaines[i].niveau;
  for (size_t i = 0; i < chaines.size(); ++i) {
    ChaineContour& a = chaines[i];
    for (size_t j = i + 1; j < chaines.size() && origine[j] == origine[i]; ++j) {
      ChaineContour& b = chaines[j];
      if (b.niveau <= 0 || b.niveau != a.niveau || b.couleur != a.couleur) continue;
      auto& pa = a.points;
      auto& pb = b.points;
      if (proches(pa.front(), pb.front(), T)) {
        std::reverse(pa.begin(), pa.end());
        for (PointContour& p : pa) p = arrondiPoint(p);
        pa.insert(pa.end(), pb.begin(), pb.end());
      } else if (proches(pa.front(), pb.back(), T)) {
        for (PointContour& p : pa) p = arrondiPoint(p);
        for (auto it = pb.rbegin(); it != pb.rend(); ++it) pa.push_front(arrondiPoint(*it));
      } else if (proches(pa.back(), pb.front(), T)) {
        pa.insert(pa.end(), pb.begin(), pb.end());
      } else if (proches(pa.back(), pb.back(), T)) {
        pa.insert(pa.end(), pb.rbegin(), pb.rend());
      } else {
        continue;
      }
      b.niveau = 0;
      std::deque<PointContour>().swap(pb);
    }
  }
}

void ContoursDensite(Surface& cible, double x1, double y1, double x2, double y2, Arr2<int32_t>& P,
                     const CouleursDensite& Col, float /*f*/, double s) {
  const int fillStyle = cible.FillStyle, drawWidth = cible.DrawWidth;
  const int32_t fillColor = cible.FillColor, foreColor = cible.ForeColor;
  Progress progres(ProgressPlace::AsItStands, false, 1);
  progres.caption("Dessin des 100 contours de densité", "Drawing 100 density edges");
  progres.setMax(100);

  std::vector<ChaineContour> chaines = TraceContours(P, x1, y1, x2, y2, Col, s, [&progres](int L) {
    progres.setValue(L);
  });
  JointContours(chaines, s);

  cible.Cls();
  for (const ChaineContour& c : chaines) {
    if (c.niveau <= 0 || c.points.empty()) continue;
    cible.FillStyle = kFillSolid;
    cible.FillColor = c.couleur;
    cible.DrawWidth = 1;
    cible.ForeColor = c.couleur;
    QPolygonF poly;
    poly.reserve(qsizetype(c.points.size()));
    for (const PointContour& p : c.points)
      poly << QPointF(cible.ToPixelX(CRound(p.x)), cible.ToPixelY(CRound(p.y)));
    cible.Polygon(poly, c.couleur, c.couleur, 1, true);
    // A vertex count holds 16 bits: a longer outline is recorded thinned out.
    const size_t n = c.points.size(), pas = (n + 32766) / 32767;
    const size_t gardes = (n + pas - 1) / pas;
    MetaDeplacement(c.points[0].x, c.points[0].y, c.couleur, c.couleur, int32_t(gardes));
    for (size_t k = pas; k < n; k += pas) MetaLigne(c.points[k].x, c.points[k].y);
  }

  progres.end();
  cible.FillStyle = fillStyle;
  cible.FillColor = fillColor;
  cible.ForeColor = foreColor;
  cible.DrawWidth = drawWidth;
}

}  // namespace zel
