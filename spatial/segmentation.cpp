/*
 * Computes statistics and classes over the objects table, then paints those classes and turns them
 * into phases. CalculStatistiquesSegmentation and ClasseObjets go through objects 1..niobj, skip
 * those objetCompte rejects, and read columns of TabObjets. ClasseObjets gives one colour per
 * object, and PeintClasses spreads those colours over the pixels of Carte into Bitmap_image.
 * ClassesEnPhases rewrites the phase list and PalettePhases from the same ClassesSegmentation.
 */
#include "spatial/segmentation.h"

#include <cmath>

#include "objects/staining.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

namespace {

// Only the phase predicate is set, so an object counts exactly when ObjetSelectionne accepts it
// under otherwise default colouring options.
bool objetCompte(int32_t k, const std::function<bool(int slot)>& phaseCompte) {
  OptionsColoriage o;
  o.phaseCochee = phaseCompte;
  return ObjetSelectionne(k, o);
}

// Mean of squares minus squared mean can come out slightly negative through rounding when all
// values are equal, so it is clamped to 0.
double ecartType(double moyenne, double moyenneCarres) {
  const double v = moyenneCarres - moyenne * moyenne;
  return v > 0 ? std::sqrt(v) : 0;
}

}  // namespace

StatistiquesSegmentation CalculStatistiquesSegmentation(const std::function<bool(int slot)>& phaseCompte) {
  StatistiquesSegmentation st;
  double sd = 0, sr = 0, sd2 = 0, sr2 = 0, c11 = 0, c12 = 0, c22 = 0;
  for (int32_t k = 1; k <= niobj; ++k) {
    if (!objetCompte(k, phaseCompte)) continue;
    // Column 14 goes through cos and sin, so it is taken in radians, unlike column 5, which
    // ValeurCritere returns as the angle.
    const double d = TabObjets(k, 4), r = TabObjets(k, 6), t = TabObjets(k, 14);
    const double c = std::cos(t), s = std::sin(t);
    sd += d;
    sr += r;
    sd2 += d * d;
    sr2 += r * r;
    // Sums the outer product of the unit axis (cos t, sin t); t and t + 180° add the same terms,
    // so the direction is axial.
    c11 += c * c;
    c12 += s * c;
    c22 += s * s;
    // The first counted object seeds the extremes, so the starting zeros never act as a minimum or
    // maximum.
    if (st.n == 0) {
      st.dMin = st.dMax = d;
      st.rMin = st.rMax = r;
    } else {
      st.dMin = std::min(st.dMin, d);
      st.dMax = std::max(st.dMax, d);
      st.rMin = std::min(st.rMin, r);
      st.rMax = std::max(st.rMax, r);
    }
    ++st.n;
  }
  // With no counted object every field stays 0 and no division by n happens.
  if (st.n == 0) return st;
  const double n = st.n;
  st.dMoy = sd / n;
  st.rMoy = sr / n;
  st.dSigma = ecartType(st.dMoy, sd2 / n);
  st.rSigma = ecartType(st.rMoy, sr2 / n);
  c11 /= n;
  c12 /= n;
  c22 /= n;

  // Axial mean direction: eigenvectors of the mean tensor of the unit axes.
  double denominateur = c11 - c22;
  // Equal diagonal terms would divide by zero; with 1e-8 the atan saturates and alpha comes out
  // near ±45° according to the sign of c12.
  if (denominateur == 0) denominateur = 1e-8;
  double alpha = std::atan(2 * c12 / denominateur) / 2;
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  // These are the tensor's values along alpha and across it. For all axes at 0°: c11 = 1 and c12 =
  // c22 = 0, so alpha = 0, l1 = 1 and l2 = 0.
  double l1 = c11 * ca * ca + 2 * c12 * sa * ca + c22 * sa * sa;
  double l2 = c11 * sa * sa - 2 * c12 * sa * ca + c22 * ca * ca;
  // Alpha may be the minor axis; turning it by 90° makes the angle name the direction with the
  // larger value.
  if (l1 < l2) {
    std::swap(l1, l2);
    alpha += kPi / 2;
  }
  st.angle = alpha * 180 / kPi;
  // The clamp keeps sqrt and asin defined when l2 is zero or slightly negative; aligned axes then
  // give about 0.0018°.
  st.dispersion = std::asin(std::sqrt(l2 > 0 ? l2 : 1e-9)) * 180 / kPi;
  return st;
}

double ValeurCritere(int critere, int32_t k) {
  switch (critere) {
    case kCritereRapport: return TabObjets(k, 6);
    case kCritereAngle: return TabObjets(k, 5);
    default: return TabObjets(k, 4);
  }
}

// Scans upwards and the first matching class wins. Thresholds 0, 10, 20 with n = 2: v = 10 gives
// 2, and v = 20 gives 0 (or 2 for the angle).
int ClasseSegmentation(const ClassesSegmentation& c, double v) {
  for (int i = 1; i <= c.n; ++i)
    if (c.seuils[size_t(i - 1)] <= v && v < c.seuils[size_t(i)]) return i;
  // The last angle class wraps from 180° back to 0°. An object counts once,
  // even when thresholds out of order also put it in a class above.
  if (c.critere == kCritereAngle && c.n >= 1 && (v < c.seuils[0] || v >= c.seuils[size_t(c.n)])) return c.n;
  return 0;
}

ClassementObjets ClasseObjets(const ClassesSegmentation& c, const std::function<bool(int slot)>& phaseCompte) {
  ClassementObjets r;
  // Objects not counted or in no class keep white; object k sits at k − 1.
  r.couleurs.assign(size_t(std::max(niobj, 0)), kWhite);
  for (int32_t k = 1; k <= niobj; ++k) {
    if (!objetCompte(k, phaseCompte)) continue;
    const int i = ClasseSegmentation(c, ValeurCritere(c.critere, k));
    if (i == 0) continue;
    r.couleurs[size_t(k - 1)] = c.couleurs[size_t(i - 1)];
    r.comptes[size_t(i - 1)] += 1;
  }
  return r;
}

void PeintClasses(const std::vector<Pixel24>& couleurs, const int32_t* couleurMasque, Progress& progres) {
  const int32_t n = int32_t(couleurs.size());
  for (int32_t y = 0; y < Ymax; ++y) {
    progres.setValue(y);
    const int32_t* carte = Carte.row(y);
    Pixel24* p = Bitmap_image.row(y);
    for (int32_t x = 0; x < Xmax; ++x) {
      const int32_t v = carte[x];
      // Carte holds the object number of each pixel; 0 and numbers past the colour list fall to
      // the white or mask branch.
      if (v >= 1 && v <= n) p[x] = couleurs[size_t(v - 1)];
      else if (!couleurMasque || ColourValue(p[x]) != *couleurMasque) p[x] = kWhite;
    }
  }
}

bool MasqueDefini(const PhaseList& list) {
  return list.mask >= 1 && list.mask <= kNbPhases && list.slot[size_t(list.mask - 1)].enabled;
}

void ClassesEnPhases(PhaseList& list, const ClassesSegmentation& c, const std::array<QString, 8>& noms) {
  const int n = c.n;
  int s = 0;
  // The mask needs a free slot right after the n classes.
  if (MasqueDefini(list) && n < kNbPhases) {
    const int m = list.mask;
    const Pixel24 couleur = PalettePhases(m - 1);
    TabPhases(n, 2) = ColourValue(couleur);
    PalettePhases(n) = couleur;
    // The mask slot is copied before slot m − 1 is reset; when m − 1 equals n, the copy is written
    // straight back.
    PhaseSlot deplace = list.slot[size_t(m - 1)];
    deplace.enabled = true;
    list.slot[size_t(m - 1)].enabled = true;
    list.slot[size_t(m - 1)].value = 0;
    list.slot[size_t(m - 1)].visible = true;
    list.slot[size_t(n)] = deplace;
    // The mask ends hidden and unticked on its new slot, even when it was
    // already there (the selector then keeps its index and would not react).
    ChoisitMasque(list, n + 1);
    list.mask = n + 1;
    // s = 1 keeps the freeing loop below off the moved mask slot.
    s = 1;
  } else if (list.mask != 0) {
    // A selector naming no phase (or no slot left) masks nothing.
    ChoisitMasque(list, 0);
    list.mask = 0;
  }
  for (int i = 1; i <= n; ++i) {
    PhaseSlot& slot = list.slot[size_t(i - 1)];
    slot.name = noms[size_t(i - 1)];
    slot.enabled = true;
    slot.value = 1;
    PalettePhases(i - 1) = c.couleurs[size_t(i - 1)];
  }
  for (int k = n + s; k < kNbPhases; ++k) {
    list.slot[size_t(k)].enabled = false;
    list.slot[size_t(k)].value = 0;
    PalettePhases(k) = kWhite;
  }
  // Set to n − 1 whether or not the mask moved, for example 3 for four classes.
  NbmaxPhases = n - 1;
}

}  // namespace zel
