/*
 * Computes the mean tensor of a chosen population of objects. Each object adds a symmetric 2×2
 * tensor, built by one of eight methods from its table columns. The sums are averaged and
 * diagonalised into an orientation, two axes and their ratio, and shape factors compare that ratio
 * with the mean object ratios. The population filters (odd or even numbers, phase slot, optional
 * window) are applied inside calculTenseur, whose traversal is passed in, so a full loop and a
 * candidate list add the same terms in the same order. The main window's population boxes are read
 * through a file-level ControlesPopulation installed by SetControlesPopulation.
 */
#include "objects/tensor.h"

#include <cmath>

#include "imaging/helpers.h"
#include "objects/labelling.h"
#include "shared/numbers.h"
#include "shared/rnd.h"
#include "shared/state.h"

namespace zel {

namespace {

// With no readers installed, PopulationFenetrePrincipale counts both boxes as ticked; the reset
// hook below brings this state back.
ControlesPopulation controles;
ZEL_ON_RESET([] { controles = ControlesPopulation(); });

// The three distinct components of a symmetric tensor; yx equals xy.
struct Somme {
  double xx = 0, xy = 0, yy = 0;
};

// The tensor of object row i by method, added to t.
void ajouteTenseur(int i, int16_t methode, Somme& t) {
  // Columns read: 3 area, 6 ratio, 7 and 8 ellipse axes, 14 direction in radians (it goes to
  // std::cos), and 22 box ratio.
  const double s = TabObjets(i, 3), R = TabObjets(i, 6), a = TabObjets(i, 7), b = TabObjets(i, 8);
  const double theta = TabObjets(i, 14), h = TabObjets(i, 22);
  const double c = std::cos(theta), n = std::sin(theta);
  double w = 0;  // weight of the direction tensor (c², cn, n²)
  switch (methode) {
    case kTenseur:
      t.xx += TabObjets(i, 15);
      t.xy += TabObjets(i, 16);
      t.yy += TabObjets(i, 17);
      return;
    case kTenseurSurA:
      // An object with no positive area adds nothing here, but the caller has already counted it
      // in n.
      if (s > 0) {
        t.xx += TabObjets(i, 15) / s;
        t.xy += TabObjets(i, 16) / s;
        t.yy += TabObjets(i, 17) / s;
      }
      return;
    case kTenseurEllipse:
      // This is the rotation of diag(1/a², 1/b²). For a = 2, b = 1 and theta = 0, it adds (0.25,
      // 0, 1), and the long axis has the smaller eigenvalue.
      if (a > 0 && b > 0) {
        t.xx += c * c / (a * a) + n * n / (b * b);
        t.xy += (1 / (a * a) - 1 / (b * b)) * c * n;
        t.yy += n * n / (a * a) + c * c / (b * b);
      }
      return;
    case kCosinusDirecteurs: w = 1; break;
    case kRfEllipse: w = R; break;
    case kAEllipse: w = a * a; break;
    case kABoite: {
      // The difference of columns 18 and 19, squared, is the weight.
      const double ab = TabObjets(i, 18) - TabObjets(i, 19);
      w = ab * ab;
      break;
    }
    case kRfBoite: w = h; break;
    // The object is still counted in n and in the means.
    default: return;  // an unknown method: a zero tensor
  }
  // For theta = 0 and w = 1, this adds (1, 0, 0): all weight on x.
  t.xx += w * (c * c);
  t.xy += w * (c * n);
  t.yy += w * (n * n);
}

// Unlike ObjetSelectionne, the phase is checked against TabPhases' own rows, and an empty
// phaseCochee rejects every object.
bool phaseRetenue(const PopulationTenseur& pop, int i) {
  const double p = CRound(TabObjets(i, 23));
  if (!(p >= TabPhases.lo1() && p <= TabPhases.hi1())) return false;
  const int slot = TabPhases(int(p), 1);
  return slot >= 0 && slot <= 7 && pop.phaseCochee && pop.phaseCochee(slot);
}

}  // namespace

// F(1) = 0, F(2) = 0.6, F(3) = 0.8.
double FacteurForme(double x) { return (x * x - 1) / (x * x + 1); }
// The inverse of F on (-1, 1): G(0.6) = 1 / (0.4 / 1.6)^0.5 = 2.
double RapportDeFacteur(double x) { return 1 / std::pow((1 - x) / (1 + x), 0.5); }

namespace {

// The sums over the objects that `candidats` visits (ascending numbers), then
// the eigen-decomposition and the factors. Every caller sums in ascending
// object order, so a candidate list gives the plain loop's bits.
template <class Parcours>
void calculTenseur(const PopulationTenseur& pop, int16_t methode, const FenetreTenseur* fenetre,
                   Parcours&& candidats, ResultatsTenseur& r) {
  // Both flags set, or both clear, means both populations. Even only gives premier 2 and pas 2, so
  // objects 2, 4, 6 and so on are visited.
  const bool impair = pop.impair || !pop.pair, pair = pop.pair || !pop.impair;
  const int premier = impair ? 1 : 2, pas = impair && pair ? 1 : 2;
  // Never beyond the table's last row, even if niobj is larger.
  const int dernier = std::min(niobj, TabObjets.hi1());

  int32_t n = 0;
  double ss = 0, sd = 0, sR = 0, sh = 0;
  Somme t;
  candidats(premier, pas, dernier, [&](int i) {
    if (!phaseRetenue(pop, i)) return;
    if (fenetre) {
      const double xc = TabObjets(i, 1), yc = TabObjets(i, 2);
      // The window is half-open, so an object on x1 or y1 belongs to the next window.
      if (!(fenetre->x0 <= xc && xc < fenetre->x1 && fenetre->y0 <= yc && yc < fenetre->y1)) return;
    }
    // Counted before its method is applied, so objects whose tensor term is skipped still lower
    // the mean.
    ++n;
    ss += TabObjets(i, 3);
    sd += TabObjets(i, 4);
    sR += TabObjets(i, 6);
    sh += TabObjets(i, 22);
    ajouteTenseur(i, methode, t);
  });

  // The means below would divide by zero.
  if (n == 0) {
    r.angle = r.rapport = r.a = r.b = 0;
    return;
  }
  const double sm = ss / n, dm = sd / n, Rm = sR / n, hm = sh / n;
  const double mxx = t.xx / n, mxy = t.xy / n, myy = t.yy / n;
  // Rm and hm are the mean ratio (column 6) and the mean box ratio (column 22).
  r.fRapport = FacteurForme(Rm);
  r.fBoite = FacteurForme(hm);

  double angle, a, b, Rt;
  // A mean tensor that is a multiple of the identity has no direction.
  if (mxx - myy != 0 || mxy != 0) {
    const double pi = 4 * std::atan(1.0);
    auto [phi, l1, l2] = DiagonaliseTenseur(mxx, mxy, myy);
    // Raised to 1e-7 so that the square roots below are real and 1 / √l2 is finite.
    if (!(l2 > 0)) l2 = 1e-7;
    angle = phi * 180 / pi;
    // The stored-tensor methods get 90° added, and the result is then folded into 0..180. For
    // example, 120° becomes 210°, then 30°.
    if (methode == kTenseur || methode == kTenseurSurA || methode == kTenseurEllipse) angle = angle + 90;
    if (angle > 180) angle = angle - 180;
    if (angle < 0) angle = angle + 180;
    // The ellipse method inverts the roots. The cosine and ratio weightings take the roots
    // directly, and the axis-squared weightings take twice the roots.
    switch (methode) {
      case kTenseurEllipse:
        a = 1 / std::sqrt(l2);
        b = 1 / std::sqrt(l1);
        break;
      case kCosinusDirecteurs:
      case kRfEllipse:
      case kRfBoite:
        a = std::sqrt(l1);
        b = std::sqrt(l2);
        break;
      default:
        a = 2 * std::sqrt(l1);
        b = 2 * std::sqrt(l2);
        break;
    }
    // Keeps Rt = a / b finite.
    if (b == 0) b = 1e-6;
    Rt = a / b;
  } else {
    // An isotropic mean has no direction: a drawn one, as for a round object.
    a = b = dm / 2;
    Rt = 1;
    angle = 91 + 180 * double(RndNext());
  }

  r.n = n;
  r.surface = sm;
  r.diametre = dm;
  r.angle = angle;
  r.rapport = Rt;
  r.a = a;
  r.b = b;
  r.fTenseur = FacteurForme(Rt);
  // The s values are computed only when the mean factor is positive, and G only on its domain (-1,
  // 1). For example, Rt = 2 and Rm = 3 give 0.6 / 0.8 = 0.75, and G(0.75) = √7 ≈ 2.646.
  r.sRapport = r.fRapport > 0 ? r.fTenseur / r.fRapport : 0;
  r.gRapport = r.fRapport > 0 && r.sRapport > -1 && r.sRapport < 1 ? RapportDeFacteur(r.sRapport) : 0;
  r.sBoite = r.fBoite > 0 ? r.fTenseur / r.fBoite : 0;
  r.gBoite = r.fBoite > 0 && r.sBoite > -1 && r.sBoite < 1 ? RapportDeFacteur(r.sBoite) : 0;
}

}  // namespace

void CalculTenseurMoyen(const PopulationTenseur& pop, int16_t methode, const FenetreTenseur* fenetre,
                        ResultatsTenseur& r) {
  calculTenseur(pop, methode, fenetre,
                [](int premier, int pas, int dernier, auto&& visite) {
                  for (int i = premier; i <= dernier; i += pas) visite(i);
                },
                r);
}

// A candidate outside premier..dernier, or of the wrong parity, is skipped. With premier 1 and pas
// 2, object 4 fails (4 - 1) % 2 == 0. The list must be ascending so the floating sums match the
// plain loop.
void CalculTenseurMoyenCandidats(const PopulationTenseur& pop, int16_t methode, const FenetreTenseur& fenetre,
                                 const int32_t* objets, size_t nombre, ResultatsTenseur& r) {
  calculTenseur(pop, methode, &fenetre,
                [objets, nombre](int premier, int pas, int dernier, auto&& visite) {
                  for (size_t k = 0; k < nombre; ++k) {
                    const int i = objets[k];
                    if (i >= premier && i <= dernier && (i - premier) % pas == 0) visite(i);
                  }
                },
                r);
}

void SetControlesPopulation(ControlesPopulation c) { controles = std::move(c); }

// A missing reader counts as a ticked box (value 1). When both boxes are unticked, cocheLesDeux
// runs first, then both populations are used.
PopulationTenseur PopulationFenetrePrincipale() {
  PopulationTenseur pop;
  pop.impair = (controles.valeurPop1 ? controles.valeurPop1() : 1) == 1;
  pop.pair = (controles.valeurPop2 ? controles.valeurPop2() : 1) == 1;
  if (!pop.impair && !pop.pair) {
    if (controles.cocheLesDeux) controles.cocheLesDeux();
    pop.impair = pop.pair = true;
  }
  // PhaseCochee is read at each call, so box changes after this point still take effect.
  pop.phaseCochee = [](int slot) { return PhaseCochee(slot); };
  return pop;
}

namespace {

// The arguments' values are copied in first, so the fields that an empty population leaves
// untouched come back unchanged.
void tenseurParArguments(const FenetreTenseur* fenetre, int32_t& n, double& surface, double& diametre, double& angle,
                         double& rapport, double& a, double& b, int16_t methode, double& fTenseur, double& fRapport,
                         double& sRapport, double& gRapport, double& fBoite, double& sBoite, double& gBoite) {
  ResultatsTenseur r{n, surface, diametre, angle, rapport, a, b, fTenseur, fRapport, sRapport, gRapport, fBoite,
                     sBoite, gBoite};
  CalculTenseurMoyen(PopulationFenetrePrincipale(), methode, fenetre, r);
  n = r.n;
  surface = r.surface;
  diametre = r.diametre;
  angle = r.angle;
  rapport = r.rapport;
  a = r.a;
  b = r.b;
  fTenseur = r.fTenseur;
  fRapport = r.fRapport;
  sRapport = r.sRapport;
  gRapport = r.gRapport;
  fBoite = r.fBoite;
  sBoite = r.sBoite;
  gBoite = r.gBoite;
}

}  // namespace

void TenseurMoyen(int32_t& n, double& surface, double& diametre, double& angle, double& rapport, double& a,
                  double& b, int16_t methode, double& fTenseur, double& fRapport, double& sRapport, double& gRapport,
                  double& fBoite, double& sBoite, double& gBoite) {
  tenseurParArguments(nullptr, n, surface, diametre, angle, rapport, a, b, methode, fTenseur, fRapport, sRapport,
                      gRapport, fBoite, sBoite, gBoite);
}

void TenseurMoyenFenetre(int32_t& n, double& surface, double& diametre, double& angle, double& rapport, double& a,
                         double& b, int16_t methode, double& fTenseur, double& fRapport, double& sRapport,
                         double& gRapport, double& fBoite, double& sBoite, double& gBoite, const double& x0,
                         const double& x1, const double& y0, const double& y1) {
  const FenetreTenseur f{x0, x1, y0, y1};
  tenseurParArguments(&f, n, surface, diametre, angle, rapport, a, b, methode, fTenseur, fRapport, sRapport,
                      gRapport, fBoite, sBoite, gBoite);
}

}  // namespace zel
