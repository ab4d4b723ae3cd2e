#include "objects/fitted_shapes.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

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

// Stamps the segment a → b into the display copy, both ends rounded.
void tamponFormes(QPointF a, QPointF b, int32_t couleur) {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!pixelFormes(a.x(), x1) || !pixelFormes(a.y(), y1) || !pixelFormes(b.x(), x2) || !pixelFormes(b.y(), y2))
    return;
  DessineLigne(x1, y1, x2, y2, RedOf(couleur), GreenOf(couleur), BlueOf(couleur));
}

// Stamps and records the shapes of one centre; recorded points are g times
// the image points.
struct TraceurFormes {
  float g = 1;
  std::vector<QPointF> pts;

  void enregistre(QPointF p) { MetaLigne(float(g * p.x()), float(g * p.y())); }

  // The first point starts a figure of all the points and is stamped onto
  // itself; every later point is stamped from the one before.
  void courbe(int32_t tampon, int32_t plume) {
    for (const QPointF& p : pts)
      if (!pointFini(p)) return;
    MetaDeplacement(float(g * pts[0].x()), float(g * pts[0].y()), plume, -1, int32_t(pts.size()));
    tamponFormes(pts[0], pts[0], tampon);
    for (size_t k = 1; k < pts.size(); ++k) {
      tamponFormes(pts[k - 1], pts[k], tampon);
      enregistre(pts[k]);
    }
  }
  // Equal-area circle: a point every 4 degrees from 0 to 364.
  void cercle(QPointF C, double d, int32_t couleur) {
    pts.clear();
    for (int t = 0; t <= 364; t += 4)
      pts.emplace_back(C.x() + d / 2 * std::cos(rad(t)), C.y() + d / 2 * std::sin(rad(t)));
    courbe(couleur, couleur);
  }
  // Ellipse of semi-axes A, B whose A axis points along alpha1 (radians): a
  // point every 2 degrees from 0 to 362.
  void ellipse(QPointF C, double A, double B, double alpha1, int32_t tampon, int32_t plume) {
    if (!(A > 0) || !(B > 0) || !std::isfinite(A) || !std::isfinite(B)) return;
    pts.clear();
    for (int deg = 0; deg <= 362; deg += 2) {
      const double t = rad(deg);
      const double u = std::cos(t) / A, v = std::sin(t) / B;
      const double rho = 1 / std::sqrt(u * u + v * v);
      pts.emplace_back(C.x() + rho * std::cos(t + alpha1), C.y() + rho * std::sin(t + alpha1));
    }
    courbe(tampon, plume);
  }
  // Open polyline of two points.
  void axe(QPointF P, QPointF Q, int32_t couleur) {
    if (!pointFini(P) || !pointFini(Q)) return;
    MetaDeplacement(float(g * P.x()), float(g * P.y()), couleur, -1, -1);
    enregistre(Q);
    tamponFormes(P, Q, couleur);
  }

  struct Teintes {
    int32_t tenseur, plumeTenseur, axeB, axeA;
  };
  // The ticked shapes after the box, in their order: equal-area circle and
  // ellipse (area s, diameter d, ratio r), the ellipse of semi-axes A0, B0,
  // the b axis and the a axis lengthened by the factor.
  void courbesEtAxes(const ChoixFormes& c, QPointF C, double s, double d, double r, double A0, double B0,
                     double alpha1, QPointF u1, QPointF u2, const Teintes& t) {
    if (c.cercle) cercle(C, d, RGB(0, 200, 0));
    if (c.ellipse) {
      const int32_t bleu = RGB(0, 150, 200);
      ellipse(C, std::sqrt(s * r / kPi), std::sqrt(s / (r * kPi)), alpha1, bleu, bleu);
    }
    if (c.tenseur) ellipse(C, A0, B0, alpha1, t.tenseur, t.plumeTenseur);
    if (c.axeB) axe(C - B0 * u2, C + B0 * u2, t.axeB);
    if (c.axeA) {
      const double aa = c.facteurA * A0;
      axe(C - aa * u1, C + aa * u1, t.axeA);
    }
  }
};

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

// Entries recorded for one centre at most.
int EntreesParCentre(const ChoixFormes& c, bool boite) {
  return (boite && c.boite ? 6 : 0) + (c.cercle ? 92 : 0) + (c.ellipse ? 182 : 0) + (c.tenseur ? 182 : 0) +
         (c.axeA ? 2 : 0) + (c.axeB ? 2 : 0);
}

// Direction of the long axis (u1) and of the short axis (u2) of angle θ.
void directionsFormes(double theta, double& alpha1, QPointF& u1, QPointF& u2) {
  alpha1 = (theta + 90) * kPi / 180;
  const double alpha2 = (theta + 180) * kPi / 180;
  u1 = QPointF(std::cos(alpha1), std::sin(alpha1));
  u2 = QPointF(std::cos(alpha2), std::sin(alpha2));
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
  const int32_t dernier = std::min(niobj, TabObjets.hi1());
  MetaPrevoit(size_t(std::max(dernier, 0)) * size_t(EntreesParCentre(c, true)) + 16);
  cadreFormes(1);
  TraceurFormes tr;
  for (int32_t i = 1; i <= niobj; ++i) {
    if (avance) avance(i);
    if (i > dernier) continue;
    const double rang = TabObjets(i, 23);
    if (!(rang >= TabPhases.lo1() && rang <= TabPhases.hi1())) continue;
    if (!retenu(int(TabPhases(int(rang), 1)))) continue;
    const QPointF C(float(TabObjets(i, 1)), float(TabObjets(i, 2)));
    const double s = TabObjets(i, 3), d = TabObjets(i, 4), r = TabObjets(i, 6);
    const double a = TabObjets(i, 7), b = TabObjets(i, 8);
    double alpha1 = 0;
    QPointF u1, u2;
    directionsFormes(TabObjets(i, 5), alpha1, u1, u2);
    if (c.boite) {
      const double p18 = TabObjets(i, 18), p19 = TabObjets(i, 19), p20 = TabObjets(i, 20), p21 = TabObjets(i, 21);
      auto P = [&](double p, double q) { return C + p * u1 + q * u2; };
      const QPointF coins[6] = {P(p19, p21), P(p19, p20), P(p18, p20), P(p18, p21), P(p19, p21), P(p19, p20)};
      if (std::all_of(std::begin(coins), std::end(coins), pointFini)) {
        const int32_t vert = RGB(100, 200, 150);
        MetaDeplacement(float(coins[0].x()), float(coins[0].y()), vert, -1, 6);
        for (int k = 1; k < 6; ++k) tr.enregistre(coins[k]);
        for (int k = 0; k < 4; ++k) tamponFormes(coins[k], coins[k + 1], vert);
      }
    }
    tr.courbesEtAxes(c, C, s, d, r, a, b, alpha1, u1, u2,
                     {RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 255), RGB(255, 0, 0)});
  }
  barreFormes(c, 1, QString());
  MetaTransfereListe(kListeFormesImage);
}

void TraceEllipsesExport(const ChoixFormes& c, const Arr2<double>& faces, int32_t n,
                         const std::function<void(int32_t)>& avance) {
  const float g = EchelleEllipses(Xmax, Ymax);
  const int32_t lignes = std::min(n, faces.hi1());
  const QString libelle = lignes >= 1 ? LibelleMethodeEllipses(faces(1, 7), n > 1, Anglais()) : QString();
  MetaCommence(kListeFormesImage, float(g * Xmax), float(g * Ymax), true);
  MetaPrevoit(size_t(std::max(lignes, 0)) * size_t(EntreesParCentre(c, false)) + 16);
  cadreFormes(g);
  TraceurFormes tr;
  tr.g = g;
  QString suffixe;
  for (int32_t j = 1; j <= n; ++j) {
    if (avance) avance(j);
    if (j > lignes || !(faces(j, 0) > 0)) continue;
    const QPointF C(float(faces(j, 19)), float(faces(j, 20)));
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
    double alpha1 = 0;
    QPointF u1, u2;
    directionsFormes(faces(j, 3), alpha1, u1, u2);
    tr.courbesEtAxes(c, C, s, d, sr, A0, B0, alpha1, u1, u2,
                     {RGB(0, 0, 255), RGB(0, 200, 255), RGB(100, 100, 255), RGB(255, 150, 0)});
  }
  barreFormes(c, g, suffixe + QLatin1Char(' ') + libelle);
  MetaTransfereListe(kListeFormesImage);
}

}  // namespace zel
