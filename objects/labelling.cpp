#include "objects/labelling.h"

#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "objects/couleurs.h"
#include "platform/dialogs.h"
#include "shared/flood.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/progress.h"
#include "shared/rnd.h"
#include "shared/state.h"

namespace zel {

namespace {

std::vector<void (*)()>& hidersAtStart() {
  static std::vector<void (*)()> h;
  return h;
}

inline uint32_t packed(const Pixel24& p) { return uint32_t(p.b) | uint32_t(p.g) << 8 | uint32_t(p.r) << 16; }

constexpr int kColonnes = 26;
using Ligne = std::array<double, kColonnes>;

// The caption names the object being counted; the label is repainted at most
// every few hundredths of a second so that a count of many small objects is
// not slowed by the display.
class LegendeComptage {
 public:
  explicit LegendeComptage(Progress& p) : p_(p) {}
  void objet(int32_t n, bool force = false) {
    auto now = std::chrono::steady_clock::now();
    if (!force && now - last_ < std::chrono::milliseconds(40)) return;
    last_ = now;
    p_.caption(Lang(QStringLiteral("Comptage des objets: "), QStringLiteral("Counting objects:")) + QString::number(n));
  }

 private:
  Progress& p_;
  std::chrono::steady_clock::time_point last_{};
};

struct Sommes {
  double Mxx = 0, Mxy = 0, Myy = 0, MxxS = 0, MxyS = 0, MyyS = 0, s = 0;
};

// Per-object sums gathered by the region growth.
struct Germe {
  int32_t x0, y0, k;
  double s;
  int32_t xmin, xmax, ymin, ymax;
  double sdx, sdy, sdx2, sdxdy, sdy2;
};


class Comptage {
 public:
  Comptage(const OptionsComptage& opt) : opt_(opt) {}
  void run();

 private:
  void carteModale(Progress& p);
  void etiquetage(Progress& p);
  void croissance(Germe& g, int32_t n, int32_t code);
  void mesure(const Germe& g, int32_t n);
  void ecritTable();
  void bordures(Progress& p);
  void lignesMoyennes();
  void ligneMoyenne(int32_t i, double sMoy, double dMoy, double xx, double xy, double yy, double aIso, bool ecart);

  const OptionsComptage& opt_;
  double pi_ = 4 * std::atan(1.0);
  int32_t W_ = 0;  // row stride of the pixel arrays
  int32_t* C_ = nullptr;
  int32_t H_ = 0;
  Inondation inondation_;  // its taken pixels are those of the growing object
  std::vector<Ligne> lignes_;
  std::vector<Pixel24> couleurs_;
  Sommes sommes_;
  int32_t capacite_ = 0;
};

void Comptage::run() {
  // Stage 1: fresh object arrays at the current capacity.
  TabCouleurs.redim(1, niobjmax + 2);
  TabObjets.redim(1, niobjmax + 2, 0, 25, 0.0);
  Progress p(ProgressPlace::UnderMain, true);
  p.setMax(3 * Ymax);
  p.caption(QStringLiteral("-"));
  ObjetsOK = false;
  for (auto hide : hidersAtStart()) hide();
  if (opt_.preparePhases) opt_.preparePhases();
  if (NomaxPhase < 0) {
    MsgBox(Lang("commencez par choisir une couleur", "please select a valid color"), vbCritical);
    niobj = 0;
    return;
  }
  if (Carte.lo1() != 0 || Carte.hi1() != Xpad - 1 || Carte.lo2() != 0 || Carte.hi2() != Ymax - 1)
    Carte.redim(0, Xpad - 1, 0, Ymax - 1, kCarteFond);
  W_ = Xpad;
  C_ = Carte.data();
  H_ = Ymax;

  // Stage 2.
  carteModale(p);
  // Stage 3.
  etiquetage(p);
  ecritTable();
  // Stage 4.
  if (niobj == 0) {
    ObjetsOK = false;
    return;
  }
  bordures(p);
  lignesMoyennes();
  ObjetsOK = true;
  AffichageFraction aff = FractionModale(opt_.fraction);
  if (opt_.afficheFraction) opt_.afficheFraction(aff);
  p.end();
  objsurvol = 1;
}

void Comptage::carteModale(Progress& p) {
  p.caption("Calcul du mode", "Modal fraction");
  for (int k = 0; k <= 8; ++k)
    for (int c = 3; c <= 5; ++c) TabPhases(k, c) = 0;

  const int nPhases = std::clamp(NbmaxPhases + 1, 0, 8);
  uint32_t pal[8];
  for (int k = 0; k < nPhases; ++k) pal[k] = packed(PalettePhases(k));
  const int masque = (opt_.masque && NomaxPhase >= 0 && NomaxPhase <= 8) ? NomaxPhase : -1;
  const uint32_t couleurMasque = masque >= 0 ? packed(PalettePhases(masque)) : 0;
  int64_t nMasque = 0;

  for (int32_t y = 0; y < Ymax; ++y) {
    p.setValue(y);
    Pixel24* img = Image.row(y);
    int32_t* c = C_ + size_t(y) * W_;
    if (y < 1 || y > Ymax - 2) {
      for (int32_t x = 0; x < Xmax; ++x) {
        img[x] = kWhite;
        c[x] = kCarteFond;
      }
      continue;
    }
    if (Xmax > 0) {
      img[0] = kWhite;
      c[0] = kCarteFond;
    }
    // Neighbouring pixels mostly share their colour: the last match is kept.
    uint32_t vPrec = packed(kWhite) + 1;
    int32_t codePrec = kCarteFond;
    for (int32_t x = 1; x <= Xmax - 2; ++x) {
      const uint32_t v = packed(img[x]);
      if (v != vPrec) {
        vPrec = v;
        codePrec = kCarteFond;
        for (int k = 0; k < nPhases; ++k) {
          if (v == pal[k]) {
            codePrec = -k;
            break;
          }
        }
      }
      c[x] = codePrec;
      if (masque >= 0 && v == couleurMasque) ++nMasque;
    }
    if (Xmax > 1) {
      img[Xmax - 1] = kWhite;
      c[Xmax - 1] = kCarteFond;
    }
  }
  if (masque >= 0) TabPhases(masque, 3) = int32_t(std::min<int64_t>(nMasque, INT32_MAX));
}

void Comptage::etiquetage(Progress& p) {
  sommes_ = Sommes{};
  niobj = 0;
  nobjsel = 0;
  capacite_ = niobjmax;
  lignes_.clear();
  couleurs_.clear();
  LegendeComptage legende(p);
  legende.objet(niobj, true);

  for (int32_t y = 1; y <= Ymax - 2; ++y) {
    p.setValue(y + Ymax + 1);
    int32_t* row = C_ + size_t(y) * W_;
    for (int32_t x = 1; x <= Xmax - 2; ++x) {
      const int32_t code = row[x];
      if (code > 0) continue;
      if (niobj >= capacite_) capacite_ += kNiobjmaxStep;
      ++niobj;
      row[x] = niobj;
      Germe g{x, y, -code, 1.0, x, x, y, y, 0, 0, 0, 0, 0};
      croissance(g, niobj, code);
      if (g.s <= 16) {
        for (const PointFlood& q : inondation_.Pris()) C_[size_t(q.y) * W_ + q.x] = kCarteRejete;
        --niobj;
        continue;
      }
      legende.objet(niobj);
      mesure(g, niobj);
    }
  }
}

// Breadth-first growth by generations from the seed; the list grows as the
// front does, so a branching object stays whole. Neighbours right, up, left,
// down; a pixel is marked as it is taken.
void Comptage::croissance(Germe& g, int32_t n, int32_t code) {
  const int32_t W = W_;
  int32_t* C = C_;
  inondation_.Remplit(
      g.x0, g.y0, W, H_, [&](int x, int y) { return C[size_t(y) * W + x] == code; },
      [&](int x, int y) {
        g.s += 1;
        if (x < g.xmin) g.xmin = x;
        else if (x > g.xmax) g.xmax = x;
        if (y < g.ymin) g.ymin = y;
        else if (y > g.ymax) g.ymax = y;
        const double dx = x - g.x0, dy = y - g.y0;
        g.sdx += dx;
        g.sdy += dy;
        g.sdx2 += dx * dx;
        g.sdxdy += dx * dy;
        g.sdy2 += dy * dy;
        C[size_t(y) * W + x] = n;
      });
}

}  // namespace

DiagonaleTenseur DiagonaliseTenseur(double xx, double xy, double yy) {
  const double pi = 4 * std::atan(1.0);
  double diff = xx - yy;
  if (diff == 0) diff = 1e-8;
  const double t = 2 * xy / diff;
  double theta = std::atan(t) / 2;
  const double c = std::cos(theta), s = std::sin(theta), s2 = std::sin(2 * theta);
  double l1 = c * c * xx + s * s * yy + s2 * xy;
  double l2 = s * s * xx + c * c * yy - s2 * xy;
  if (l1 < l2) {
    std::swap(l1, l2);
    theta = theta + pi / 2;
  }
  return {theta, l1, l2};
}

AxesEllipse AxesTenseur(double xx, double xy, double yy) {
  const double pi = 4 * std::atan(1.0);
  const auto [theta, l1, l2] = DiagonaliseTenseur(xx, xy, yy);
  double alpha = theta * 180 / pi + 90;
  if (alpha > 180) alpha = alpha - 180;
  AxesEllipse e;
  e.theta = theta;
  e.alpha = alpha;
  e.a = 2 * std::sqrt(l1);
  e.b = l2 > 0 ? 2 * std::sqrt(l2) : 2 * std::sqrt(0.001);
  return e;
}

namespace {

void Comptage::mesure(const Germe& g, int32_t n) {
  const double pi = pi_;
  const double s = g.s;
  const double mx = g.sdx / s, my = g.sdy / s;
  const double cx = g.x0 + mx, cy = g.y0 + my;
  const double d = 2 * std::sqrt(s / pi);
  const double Mxx = g.sdx2 / s - mx * mx;
  const double Mxy = g.sdxdy / s - mx * my;
  const double Myy = g.sdy2 / s - my * my;

  double alpha, a, b, r, e;
  Pixel24 couleur;
  if (Mxx - Myy == 0 && Mxy == 0) {
    a = b = std::sqrt(s / pi);
    r = 1;
    e = 0;
    alpha = 90 + 1 + 180 * double(RndNext());
    couleur = Pixel24{128, 128, 128};
  } else {
    const AxesEllipse ax = AxesTenseur(Mxx, Mxy, Myy);
    alpha = ax.alpha;
    a = ax.a;
    b = ax.b;
    r = a / b;
    e = (pi * a * b / s - 1) * 100;
    couleur = CouleurAngle(int16_t(CRound(alpha + 0.5)), opt_.grisOrientation);
  }

  // Oriented box and perimeter: one pass over the object's pixels in row
  // order. A compact object is read through its box; a sparse one (a long
  // diagonal, a ring) through its own pixels, sorted into the same order.
  const double beta = (alpha + 90) * pi / 180;
  const double cb = std::cos(beta), sb = std::sin(beta);
  double pmax = 0, pmin = 0, qmax = 0, qmin = 0, perimetre = 0;
  const double racine2 = std::sqrt(2.0);
  const int32_t W = W_;
  const int32_t* C = C_;
  auto pixel = [&](int32_t x, int32_t y) {
    const double p = (x - cx) * cb + (y - cy) * sb;
    const double q = -(x - cx) * sb + (y - cy) * cb;
    if (p > pmax) pmax = p;
    else if (p < pmin) pmin = p;
    if (q > qmax) qmax = q;
    else if (q < qmin) qmin = q;
    const int32_t* c = C + size_t(y) * W + x;
    const int m = (c[-W] != n) + (c[-1] != n) + (c[1] != n) + (c[W] != n);
    if (m == 1 || m == 3) perimetre += 1;
    else if (m == 2) perimetre += racine2;
  };
  const int64_t aireBoite = int64_t(g.xmax - g.xmin + 1) * (g.ymax - g.ymin + 1);
  if (aireBoite <= 8 * int64_t(s)) {
    for (int32_t y = g.ymin; y <= g.ymax; ++y) {
      const int32_t* row = C + size_t(y) * W;
      for (int32_t x = g.xmin; x <= g.xmax; ++x)
        if (row[x] == n) pixel(x, y);
    }
  } else {
    std::vector<PointFlood>& pris = inondation_.Pris();
    std::sort(pris.begin(), pris.end(),
              [](const PointFlood& u, const PointFlood& v) { return u.y != v.y ? u.y < v.y : u.x < v.x; });
    for (const PointFlood& q : pris) pixel(q.x, q.y);
  }
  const double c18 = pmax + 0.5, c19 = pmin - 0.5, c20 = qmax + 0.5, c21 = qmin - 0.5;
  const double ap = c18 - c19, bp = c20 - c21;

  Ligne L{};
  L[0] = n;
  L[1] = cx;
  L[2] = cy;
  L[3] = s;
  L[4] = d;
  L[5] = alpha;
  L[6] = r;
  L[7] = a;
  L[8] = b;
  L[9] = e;
  L[10] = g.xmin - 1;
  L[11] = g.ymin - 1;
  L[12] = g.xmax - g.xmin + 2;
  L[13] = g.ymax - g.ymin + 2;
  L[14] = alpha * pi / 180;
  L[15] = Mxx;
  L[16] = Mxy;
  L[17] = Myy;
  L[18] = c18;
  L[19] = c19;
  L[20] = c20;
  L[21] = c21;
  L[22] = bp > 0 ? ap / bp : 1;
  L[23] = g.k;
  L[24] = (ap * bp / s - 1) * 100;
  L[25] = CRoundN(perimetre, 1);

  TabPhases(g.k, 3) += int32_t(s);
  TabPhases(g.k, 4) += 1;
  sommes_.Mxx += Mxx;
  sommes_.Mxy += Mxy;
  sommes_.Myy += Myy;
  sommes_.MxxS += Mxx / s;
  sommes_.MxyS += Mxy / s;
  sommes_.MyyS += Myy / s;
  sommes_.s += s;

  // Rows are gathered here and stored once the count is over: the capacity
  // still grows by 512 rows at a time, without copying the table each time.
  if (size_t(n) > lignes_.size()) {
    lignes_.resize(size_t(n));
    couleurs_.resize(size_t(n));
  }
  lignes_[size_t(n) - 1] = L;
  couleurs_[size_t(n) - 1] = couleur;
}

void Comptage::ecritTable() {
  if (capacite_ != niobjmax) {
    niobjmax = capacite_;
    TabCouleurs.redim(1, niobjmax + 2);
    TabObjets.redim(1, niobjmax + 2, 0, 25, 0.0);
    TabPalette.redim(1, niobjmax + 2, 0);
  }
  double* t = TabObjets.data();
  const size_t n1 = size_t(niobjmax + 2);
  for (int32_t i = 1; i <= niobj; ++i) {
    const Ligne& L = lignes_[size_t(i) - 1];
    for (int c = 0; c < kColonnes; ++c) t[size_t(c) * n1 + size_t(i - 1)] = L[size_t(c)];
    TabCouleurs(i) = couleurs_[size_t(i) - 1];
  }
  lignes_.clear();
  lignes_.shrink_to_fit();
  couleurs_.clear();
  couleurs_.shrink_to_fit();
}

// Background pixels touching phase pixels go to the phase most represented
// among their eight neighbours (by colour in the working image), ties to the
// lowest row.
void Comptage::bordures(Progress& p) {
  p.caption(Lang(QStringLiteral("Analyse des bordures de grains: "), QStringLiteral("Grain boundary analysis:")) +
            QString::number(niobj));
  p.setMax(Ymax);
  p.setValue(0);
  const int nPhases = std::clamp(NbmaxPhases + 1, 0, 8);
  if (nPhases == 0) return;
  uint32_t pal[8];
  for (int k = 0; k < nPhases; ++k) pal[k] = packed(PalettePhases(k));

  // Phase row of each pixel of three consecutive rows (-1 = none).
  std::vector<int8_t> buf(size_t(3) * size_t(Xmax));
  auto phases = [&](int32_t y, int8_t* out) {
    const Pixel24* img = Image.row(y);
    uint32_t vPrec = packed(kWhite) + 1;
    int8_t r = -1;
    for (int32_t x = 0; x < Xmax; ++x) {
      const uint32_t v = packed(img[x]);
      if (v != vPrec) {
        vPrec = v;
        r = -1;
        for (int k = 0; k < nPhases; ++k)
          if (v == pal[k]) {
            r = int8_t(k);
            break;
          }
      }
      out[x] = r;
    }
  };
  int8_t* rows[3] = {buf.data(), buf.data() + Xmax, buf.data() + 2 * size_t(Xmax)};
  phases(0, rows[0]);
  phases(1, rows[1]);
  int32_t compte5[8] = {0};
  for (int32_t y = 1; y <= Ymax - 2; ++y) {
    p.setValue(y);
    phases(y + 1, rows[2]);
    int32_t* c = C_ + size_t(y) * W_;
    const int8_t *up = rows[0], *mid = rows[1], *dn = rows[2];
    for (int32_t x = 1; x <= Xmax - 2; ++x) {
      if (c[x] != kCarteFond) continue;
      const int8_t v[8] = {up[x - 1], up[x], up[x + 1], mid[x - 1], mid[x + 1], dn[x - 1], dn[x], dn[x + 1]};
      int counts[8] = {0};
      bool any = false;
      for (int8_t r : v)
        if (r >= 0) {
          ++counts[r];
          any = true;
        }
      if (!any) continue;
      int win = 0;
      for (int k = 1; k < nPhases; ++k)
        if (counts[k] > counts[win]) win = k;
      c[x] = -(win + 1);
      ++compte5[win];
    }
    std::swap(rows[0], rows[1]);
    std::swap(rows[1], rows[2]);
  }
  for (int k = 0; k < nPhases; ++k) TabPhases(k, 5) += compte5[k];
}

void Comptage::lignesMoyennes() {
  const double pi = pi_;
  const int32_t n = niobj;
  const double sMoy = sommes_.s / n;
  const double dMoy = 2 * std::sqrt(sMoy / pi);

  // "mean/A" (the sum of the area-normalised tensors) first, then "mean" (the
  // mean of the objects' tensors): the random draws come in this order.
  ligneMoyenne(n + 2, sMoy, dMoy, sommes_.MxxS, sommes_.MxyS, sommes_.MyyS, 1, false);
  ligneMoyenne(n + 1, sMoy, dMoy, sommes_.Mxx / n, sommes_.Mxy / n, sommes_.Myy / n, dMoy / 2, true);
}

// One mean row; a tensor without elongation gets axes aIso and a random angle.
void Comptage::ligneMoyenne(int32_t i, double sMoy, double dMoy, double xx, double xy, double yy, double aIso,
                            bool ecart) {
  const double pi = pi_;
  double alpha, a, b, e = 0;
  if (xx - yy == 0 && xy == 0) {
    a = b = aIso;
    alpha = 90 + 1 + 180 * double(RndNext());
  } else {
    const AxesEllipse ax = AxesTenseur(xx, xy, yy);
    alpha = ax.alpha;
    a = ax.a;
    b = ax.b;
    e = (pi * a * b / sMoy - 1) * 100;
  }
  TabObjets(i, 3) = sMoy;
  TabObjets(i, 4) = dMoy;
  TabObjets(i, 5) = alpha;
  TabObjets(i, 6) = a / b;
  TabObjets(i, 7) = a;
  TabObjets(i, 8) = b;
  if (ecart) TabObjets(i, 9) = e;
  TabObjets(i, 14) = alpha * pi / 180;
  TabObjets(i, 15) = xx;
  TabObjets(i, 16) = xy;
  TabObjets(i, 17) = yy;
}

}  // namespace

void ComptageObjets(const OptionsComptage& opt) {
  Comptage c(opt);
  c.run();
}

void SurDebutComptage(void (*hide)()) {
  auto& h = hidersAtStart();
  if (std::find(h.begin(), h.end(), hide) == h.end()) h.push_back(hide);
}

}  // namespace zel
