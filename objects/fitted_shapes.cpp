#include "objects/fitted_shapes.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "imaging/helpers.h"
#include "imaging/vectors.h"
#include "preprocessing/hand_edits.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/state.h"
#include "shared/types.h"

namespace zel {

namespace {

constexpr int32_t kFormesNoir = RGB(0, 0, 0), kFormesBlanc = RGB(255, 255, 255);

// Whole pixel of a stamped point. A point that is not a number or lies far
// beyond any image (a degenerate shape) gives no segment.
bool pixelFormes(double v, int32_t& p) {
  if (!std::isfinite(v) || std::fabs(v) > 1e6) return false;
  p = arrondi(v);
  return true;
}

bool pointFini(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// The curves take a point every 4 degrees from 0 to 364 (circle) or every 2
// from 0 to 362 (ellipses); with the box and the two axes, a centre draws
// at most kPointsCentre points.
constexpr int kPointsCercle = 92, kPointsEllipse = 182;
constexpr int kPointsCentre = 6 + kPointsCercle + 2 * kPointsEllipse + 2 + 2;

// t = 0, 2, ..., 364 degrees in radians with its cosine and sine: the same
// for every centre, so taken once per drawing.
struct AnglesCourbes {
  double t[183], cos[183], sin[183];
  AnglesCourbes() {
    for (int k = 0; k <= 182; ++k) {
      t[k] = rad(2 * k);
      cos[k] = std::cos(t[k]);
      sin[k] = std::sin(t[k]);
    }
  }
};

// A centre to draw: an object or an export row, with what its shapes read.
struct CentreFormes {
  int32_t numero;  // object or row
  // The centre in single precision. Held as floats: GCC 12 at -O2 drops the
  // float round trip of a pair of doubles built into a point, which would
  // leave the centre in double precision in release builds.
  float cx, cy;
  double s, d, r;  // area, diameter and ratio of the equal-area shapes
  double A0, B0;   // semi-axes of the tensor ellipse and of the axes
  double theta;    // long-axis angle, degrees
  double p18, p19, p20, p21;  // projections giving the box
};

// The choices and colours of one drawing.
struct DessinFormesCentres {
  const ChoixFormes& choix;
  bool boite;  // the box is drawn (objects only)
  float g;     // recorded points are g times the image points
  int32_t tenseur, plumeTenseur, axeB, axeA;
  AnglesCourbes angles;
};

// One figure of a centre: n points from `debut`, recorded as a start with
// count `compte` (n, or -1 for a path) and n - 1 line points, and stamped
// along `segments` segments k → k + 1 from the first point, after the first
// point stamped onto itself when `surSoi`.
struct FigureCentre {
  int16_t debut, n, compte, segments;
  bool surSoi;
  int32_t plume;
  Pixel24 tampon;
};

// The figures of a centre, computed: the recorded points (g times the image
// point, single precision) and the whole pixels the stamps join.
struct FormesCentre {
  int nFigures = 0, nPoints = 0;
  FigureCentre figures[6];
  float xy[2 * kPointsCentre];
  int32_t px[kPointsCentre], py[kPointsCentre];
  bool pixel[kPointsCentre];  // false: the point gives no segment
};

// Computes the figures of centres, in the order they are drawn: box, circle,
// equal-area ellipse, tensor ellipse, b axis, a axis, each as ticked.
class CalculFormes {
 public:
  explicit CalculFormes(const DessinFormesCentres& d) : d_(d) {}

  void calcule(const CentreFormes& ce, FormesCentre& f) {
    f_ = &f;
    f.nFigures = f.nPoints = 0;
    const ChoixFormes& c = d_.choix;
    const QPointF C(ce.cx, ce.cy);
    const double alpha1 = (ce.theta + 90) * kPi / 180;
    const double alpha2 = (ce.theta + 180) * kPi / 180;
    const QPointF u1(std::cos(alpha1), std::sin(alpha1)), u2(std::cos(alpha2), std::sin(alpha2));
    if (d_.boite && c.boite) {
      auto P = [&](double p, double q) { return C + p * u1 + q * u2; };
      const QPointF coins[6] = {P(ce.p19, ce.p21), P(ce.p19, ce.p20), P(ce.p18, ce.p20),
                                P(ce.p18, ce.p21), P(ce.p19, ce.p21), P(ce.p19, ce.p20)};
      if (std::all_of(std::begin(coins), std::end(coins), pointFini)) {
        const int32_t vert = RGB(100, 200, 150);
        for (int k = 0; k < 6; ++k) {
          x_[k] = coins[k].x();
          y_[k] = coins[k].y();
        }
        figure(6, 6, 4, false, vert, vert);
      }
    }
    tourne_ = false;
    if (c.cercle) cercle(C, ce.d);
    if (c.ellipse) {
      const int32_t bleu = RGB(0, 150, 200);
      ellipse(C, std::sqrt(ce.s * ce.r / kPi), std::sqrt(ce.s / (ce.r * kPi)), alpha1, bleu, bleu);
    }
    if (c.tenseur) ellipse(C, ce.A0, ce.B0, alpha1, d_.tenseur, d_.plumeTenseur);
    if (c.axeB) axe(C - ce.B0 * u2, C + ce.B0 * u2, d_.axeB);
    if (c.axeA) {
      const double aa = c.facteurA * ce.A0;
      axe(C - aa * u1, C + aa * u1, d_.axeA);
    }
  }

 private:
  // The n points of x_, y_ as the next figure of the centre.
  void figure(int n, int compte, int segments, bool surSoi, int32_t plume, int32_t tampon) {
    FormesCentre& f = *f_;
    const int debut = f.nPoints;
    const float g = d_.g;
    for (int k = 0; k < n; ++k) {
      const int j = debut + k;
      f.xy[2 * j] = float(g * x_[k]);
      f.xy[2 * j + 1] = float(g * y_[k]);
      f.pixel[j] = pixelFormes(x_[k], f.px[j]) && pixelFormes(y_[k], f.py[j]);
    }
    f.figures[f.nFigures++] = {int16_t(debut), int16_t(n), int16_t(compte), int16_t(segments), surSoi, plume,
                               PixelOf(tampon)};
    f.nPoints += n;
  }
  // A curve of n points: drawn only when every point is a number.
  void courbe(int n, int32_t tampon, int32_t plume) {
    for (int k = 0; k < n; ++k)
      if (!std::isfinite(x_[k]) || !std::isfinite(y_[k])) return;
    figure(n, n, n - 1, true, plume, tampon);
  }
  // Equal-area circle.
  void cercle(QPointF C, double d) {
    const double r = d / 2;
    for (int k = 0; k < kPointsCercle; ++k) {
      x_[k] = C.x() + r * d_.angles.cos[2 * k];
      y_[k] = C.y() + r * d_.angles.sin[2 * k];
    }
    courbe(kPointsCercle, RGB(0, 200, 0), RGB(0, 200, 0));
  }
  // Ellipse of semi-axes A, B whose A axis points along alpha1 (radians).
  // Both ellipses of a centre turn by the same angle: cos and sin of
  // t + alpha1 are taken once.
  void ellipse(QPointF C, double A, double B, double alpha1, int32_t tampon, int32_t plume) {
    if (!(A > 0) || !(B > 0) || !std::isfinite(A) || !std::isfinite(B)) return;
    if (!tourne_) {
      for (int k = 0; k < kPointsEllipse; ++k) {
        cosTourne_[k] = std::cos(d_.angles.t[k] + alpha1);
        sinTourne_[k] = std::sin(d_.angles.t[k] + alpha1);
      }
      tourne_ = true;
    }
#ifdef __SSE2__
    // Two points at a time, each through the very operations of the loop below.
    const __m128d vA = _mm_set1_pd(A), vB = _mm_set1_pd(B), un = _mm_set1_pd(1), cx = _mm_set1_pd(C.x()),
                  cy = _mm_set1_pd(C.y());
    for (int k = 0; k < kPointsEllipse; k += 2) {
      const __m128d u = _mm_div_pd(_mm_loadu_pd(d_.angles.cos + k), vA);
      const __m128d v = _mm_div_pd(_mm_loadu_pd(d_.angles.sin + k), vB);
      const __m128d rho = _mm_div_pd(un, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(u, u), _mm_mul_pd(v, v))));
      _mm_storeu_pd(x_ + k, _mm_add_pd(cx, _mm_mul_pd(rho, _mm_loadu_pd(cosTourne_ + k))));
      _mm_storeu_pd(y_ + k, _mm_add_pd(cy, _mm_mul_pd(rho, _mm_loadu_pd(sinTourne_ + k))));
    }
#else
    for (int k = 0; k < kPointsEllipse; ++k) {
      const double u = d_.angles.cos[k] / A, v = d_.angles.sin[k] / B;
      const double rho = 1 / std::sqrt(u * u + v * v);
      x_[k] = C.x() + rho * cosTourne_[k];
      y_[k] = C.y() + rho * sinTourne_[k];
    }
#endif
    courbe(kPointsEllipse, tampon, plume);
  }
  // Open polyline of two points.
  void axe(QPointF P, QPointF Q, int32_t couleur) {
    if (!pointFini(P) || !pointFini(Q)) return;
    x_[0] = P.x();
    y_[0] = P.y();
    x_[1] = Q.x();
    y_[1] = Q.y();
    figure(2, -1, 1, false, couleur, couleur);
  }

  const DessinFormesCentres& d_;
  FormesCentre* f_ = nullptr;
  double x_[kPointsEllipse], y_[kPointsEllipse];
  double cosTourne_[kPointsEllipse], sinTourne_[kPointsEllipse];
  bool tourne_ = false;
};

// Records the figures of a centre into the live list.
void enregistreCentre(const FormesCentre& f) {
  for (int i = 0; i < f.nFigures; ++i) {
    const FigureCentre& fig = f.figures[i];
    const float* p = f.xy + 2 * fig.debut;
    MetaDeplacement(p[0], p[1], fig.plume, -1, fig.compte);
    MetaLignes(p + 2, size_t(fig.n - 1));
  }
}

// Stamps the figures of a centre.
void tamponCentre(const FormesCentre& f, const PinceauFigures& pinceau) {
  for (int i = 0; i < f.nFigures; ++i) {
    const FigureCentre& fig = f.figures[i];
    TraitFigures trait(pinceau, fig.tampon);
    const int a0 = fig.debut;
    if (fig.surSoi && f.pixel[a0]) trait.ligne(f.px[a0], f.py[a0], f.px[a0], f.py[a0]);
    for (int k = 0; k < fig.segments; ++k) {
      const int a = a0 + k, b = a + 1;
      if (f.pixel[a] && f.pixel[b]) trait.ligne(f.px[a], f.py[a], f.px[b], f.py[b]);
    }
  }
}

// Stamps and records the shapes of n centres in order, centre k given by
// centre(k); `avance` is told every number up to `dernier`, each before its
// centre is drawn.
template <class Centre>
void traceCentres(size_t n, const Centre& centre, const DessinFormesCentres& d, int32_t dernier,
                  const std::function<void(int32_t)>& avance) {
  const PinceauFigures pinceau;
  CalculFormes calcul(d);
  FormesCentre f;
  int32_t annonce = 0;
  for (size_t k = 0; k < n; ++k) {
    const CentreFormes ce = centre(k);
    if (avance)
      while (annonce < ce.numero) avance(++annonce);
    calcul.calcule(ce, f);
    enregistreCentre(f);
    tamponCentre(f, pinceau);
  }
  if (avance)
    while (annonce < dernier) avance(++annonce);
}

// The image outline, recorded only.
void cadreFormes(float g) {
  MetaDeplacement(0, 0, kFormesNoir, kFormesBlanc, 5);
  MetaLigne(float(g * (Xmax - 1)), 0);
  MetaLigne(float(g * (Xmax - 1)), float(g * (Ymax - 1)));
  MetaLigne(0, float(g * (Ymax - 1)));
  MetaLigne(0, 0);
}

// The scale bar and its legend, recorded only; a length that is not a
// positive number, or an image without scale, gives no bar.
void barreFormes(const ChoixFormes& c, float g, const QString& suite) {
  if (c.echelle.isEmpty()) return;
  const QString t = ConvertitDecimale(c.echelle);
  if (!IsNumeric(t) || !(Val(t) > 0) || !(Echelle > 0)) return;
  const double l = Val(t) / Echelle + 8;
  MetaDeplacement(float(8 * g), float(8 * g), kFormesNoir, kFormesBlanc, 5);
  MetaLigne(float(8 * g), float(16 * g));
  MetaLigne(float(g * l), float(16 * g));
  MetaLigne(float(g * l), float(8 * g));
  MetaLigne(float(8 * g), float(8 * g));
  MetaTexte(float(g * (l + 16)), float(8 * g), c.echelle + QLatin1Char(' ') + c.unite + suite);
}

// Room in the live list for n centres: the entries and the starts of each
// at most, and the frame and the scale bar.
void PrevoitFormes(const ChoixFormes& c, bool boite, size_t n) {
  const bool b = boite && c.boite;
  const size_t entrees = (b ? 6 : 0) + (c.cercle ? kPointsCercle : 0) + (c.ellipse ? kPointsEllipse : 0) +
                         (c.tenseur ? kPointsEllipse : 0) + (c.axeA ? 2 : 0) + (c.axeB ? 2 : 0);
  const size_t debuts = size_t(b) + size_t(c.cercle) + size_t(c.ellipse) + size_t(c.tenseur) + size_t(c.axeA) +
                        size_t(c.axeB);
  MetaPrevoit(n * entrees + 11, n * debuts + 3, kListeFormesImage);
}

}  // namespace

float EchelleEllipses(int32_t W, int32_t H) {
  if (W <= 1200 && H <= 1200) return 1;
  return W > H ? 1200.0f / float(W) : 1200.0f / float(H);
}

int MethodeEllipses(double chx) { return chx >= 0 && chx <= 7 && chx == std::floor(chx) ? int(chx) : -1; }

QString LibelleMethodeEllipses(double chx, bool pluriel, bool anglais) {
  const QString p = pluriel ? QStringLiteral("s") : QString();
  switch (MethodeEllipses(chx)) {
    case 0:
      return anglais ? QStringLiteral("Inertia tensor") + p : QStringLiteral("Moment") + p + QStringLiteral(" d'inertie");
    case 1:
      return anglais ? QStringLiteral("Inertia tensor / A") + p
                     : QStringLiteral("Moment") + p + QStringLiteral(" d'inertie / A");
    case 2: return QStringLiteral("Ellipse") + p;
    case 3: return anglais ? QStringLiteral("Cosine directions") : QStringLiteral("Cosinus directeurs");
    case 4: return QStringLiteral("Rf ellipse") + p;
    case 5: return QStringLiteral("L a ellipse") + p;
    case 6:
      return anglais ? QStringLiteral("L a box") + p : QString::fromUtf8("L a Boîte") + p + QStringLiteral(" Rf");
    case 7: return anglais ? QStringLiteral("Rf box") + p : QString::fromUtf8("Rf Boîte") + p;
    default: return QString();
  }
}

void TraceFormesObjets(const ChoixFormes& c, const std::function<bool(int slot)>& retenu,
                       const std::function<void(int32_t)>& avance) {
  MetaCommence(kListeFormesImage, float(Xmax), float(Ymax), true);
  // The objects of the ticked phases, gathered first so that the record gets
  // its room once.
  const int32_t dernier = std::min(niobj, TabObjets.hi1());
  std::vector<int32_t> objets;
  for (int32_t i = 1; i <= dernier; ++i) {
    const double rang = TabObjets(i, 23);
    if (!(rang >= TabPhases.lo1() && rang <= TabPhases.hi1())) continue;
    if (retenu(int(TabPhases(int(rang), 1)))) objets.push_back(i);
  }
  PrevoitFormes(c, true, objets.size());
  cadreFormes(1);
  auto centre = [&objets](size_t k) {
    const int32_t i = objets[k];
    return CentreFormes{i,
                        float(TabObjets(i, 1)),
                        float(TabObjets(i, 2)),
                        TabObjets(i, 3),
                        TabObjets(i, 4),
                        TabObjets(i, 6),
                        TabObjets(i, 7),
                        TabObjets(i, 8),
                        TabObjets(i, 5),
                        TabObjets(i, 18),
                        TabObjets(i, 19),
                        TabObjets(i, 20),
                        TabObjets(i, 21)};
  };
  traceCentres(objets.size(), centre,
               {c, true, 1, RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 0, 0), {}},
               std::max(niobj, 0), avance);
  barreFormes(c, 1, QString());
  MetaTransfereListe(kListeFormesImage);
}

void TraceEllipsesExport(const ChoixFormes& c, const Arr2<double>& faces, int32_t n,
                         const std::function<void(int32_t)>& avance) {
  const float g = EchelleEllipses(Xmax, Ymax);
  const int32_t lignes = std::min(n, faces.hi1());
  const QString libelle = lignes >= 1 ? LibelleMethodeEllipses(faces(1, 7), n > 1, Anglais()) : QString();
  MetaCommence(kListeFormesImage, float(g * Xmax), float(g * Ymax), true);
  std::vector<CentreFormes> centres;
  QString suffixe;
  for (int32_t j = 1; j <= lignes; ++j) {
    if (!(faces(j, 0) > 0)) continue;
    const double s = faces(j, 1), d = faces(j, 2), sr = faces(j, 4), a = faces(j, 5), b = faces(j, 6);
    double A0 = a, B0 = b;
    suffixe.clear();
    switch (MethodeEllipses(faces(j, 7))) {
      case 1:
        A0 = d * std::sqrt(sr) / 2;
        B0 = d / (2 * std::sqrt(sr));
        suffixe = QStringLiteral(" [ d*sqr(sr) ; d/sqr(sr) ]");
        break;
      case 3:
      case 4:
      case 7:
        A0 = a * d;
        B0 = b * d;
        suffixe = QStringLiteral(" [ a*d ; b*d ]");
        break;
      default: break;
    }
    centres.push_back({j, float(faces(j, 19)), float(faces(j, 20)), s, d, sr, A0, B0, faces(j, 3), 0, 0, 0, 0});
  }
  PrevoitFormes(c, false, centres.size());
  cadreFormes(g);
  traceCentres(centres.size(), [&centres](size_t k) { return centres[k]; },
               {c, false, g, RGB(0, 0, 255), RGB(0, 200, 255), RGB(100, 100, 255), RGB(255, 150, 0), {}},
               std::max(n, 0), avance);
  barreFormes(c, g, suffixe + QLatin1Char(' ') + libelle);
  MetaTransfereListe(kListeFormesImage);
}

}  // namespace zel
