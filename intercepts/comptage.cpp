/*
 * Counts intercepts of every phase along families of parallel scan lines over the outer frame, one
 * angle at a time. PrepareCartePhases turns the image into a byte map of phase codes.
 * CompteIntercepts checks the frame, derives the scanned area and counting region, transposes the
 * maps when some angle is steep, and hands angles to worker threads, each with its own
 * Compteur::Travail scratch space. Per angle, Compteur::angle builds both line families,
 * Compteur::ligne reads one line into a guarded profile and CroisementsLigne counts its crossings
 * and chords. Each angle's row of the shared result arrays is written by the single worker that
 * took it; the totals are halved and the deviations derived after all workers finish.
 */
#include "intercepts/comptage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "imaging/helpers.h"
#include "intercepts/cadre.h"
#include "intercepts/etat.h"
#include "intercepts/vue.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "shared/progress.h"
#include "shared/state.h"

namespace zel {

// Adds half a thousandth before rounding to thousandths: at 45 degrees cos is 0.70710678, so
// 707.107 + 0.5 = 707.607 rounds to 708 and c = 0.708.
CosinusDirecteurs Directions(int angle) {
  const double pi = 4 * std::atan(1.0);
  const double a = angle * pi / 180;
  return {CRound(1000 * std::cos(a) + 0.5) / 1000, CRound(1000 * std::sin(a) + 0.5) / 1000};
}

// Copies only the first 2h weights and never more than 10, so the fixed weight array cannot
// overflow even for a half width above 5.
FiltreComptage FiltreCourant() {
  FiltreComptage f;
  f.h = DemiFiltre;
  f.T = SeuilFiltre;
  for (int k = 0; k < 2 * f.h && k < 10; ++k) f.w[k] = PoidsFiltre(k);
  return f;
}

// Regular classes: round((corde - pasCSD/2) / pasCSD) clamped to 0..128; with pasCSD 4, a chord of
// 10 gives (10 - 2) / 4 = 2 and a chord of 1 gives -0.25, class 0. A step below 1 puts everything
// in class 0 instead of dividing by it. Geometric classes: the first bound not below the chord, or
// 128 for longer chords.
int ClasseCorde(int corde, bool alt, int pasCSD) {
  if (alt) {
    for (int n = 1; n <= 128; ++n)
      if (corde <= ClassesCSD(n, 0)) return n;
    return 128;
  }
  if (pasCSD < 1) return 0;
  const double j = CRound((corde - pasCSD / 2.0) / pasCSD);
  return j < 0 ? 0 : j > 128 ? 128 : int(j);
}

// Any zero bound recomputes all 128; bound n is 3.3177 * exp(0.187037 n) to three decimals, so n =
// 1 gives about 4.000 and the bounds grow by about 20 % per class.
void PrepareClassesCSD() {
  bool faites = true;
  for (int n = 1; n <= 128; ++n)
    if (ClassesCSD(n, 0) == 0) faites = false;
  if (faites) return;
  for (int n = 1; n <= 128; ++n) ClassesCSD(n, 0) = CRoundN(3.3177 * std::exp(0.187037 * n), 3);
}

// A pixel gets k + 1 for the phase slot whose colour it has; slots are tried from the highest
// down, so the highest matching slot wins. A negative Xmax or Ymax gives an empty map. At most 9
// slots are compared, which fits couleur[9].
CartePhases PrepareCartePhases(const std::function<void(int)>& ligne) {
  CartePhases carte;
  carte.largeur = std::max(Xmax, 0);
  carte.hauteur = std::max(Ymax, 0);
  carte.code.assign(size_t(carte.largeur) * size_t(carte.hauteur), 0);
  const int nPhases = std::min(NomaxPhase, 8) + 1;
  int32_t couleur[9];
  for (int k = 0; k < nPhases; ++k) couleur[k] = ColourValue(PalettePhases(k));
  for (int y = 0; y < carte.hauteur; ++y) {
    if (ligne) ligne(y);
    const Pixel24* r = Image.row(y);
    uint8_t* out = carte.code.data() + size_t(y) * size_t(carte.largeur);
    for (int x = 0; x < carte.largeur; ++x) {
      const int32_t v = ColourValue(r[x]);
      uint8_t code = 0;
      for (int k = nPhases - 1; k >= 0; --k)
        if (v == couleur[k]) {
          code = uint8_t(k + 1);
          break;
        }
      out[x] = code;
    }
  }
  return carte;
}

namespace {

// Scanned area and counting region of one count, from the outer frame.
struct Geometrie {
  int xa, xb, ya, yb;      // scanned area
  int cx0, cx1, cy0, cy1;  // counting region
  int len;                 // last profile position
};

// Must be at least h + 1 (h is at most 5): windows and nextChange read a few positions before the
// first read point, which can be 0.
constexpr int kGarde = 16;  // zeros before position 0 of a profile

// The profile of one phase along the traced line: the phase codes and, with
// objects, the object codes, plus the positions where either changes.
struct ProfilLigne {
  // value(t) is 0 off this phase, else the object code (stored + 1) or 1 without objects. changes
  // holds every position where the phase or object code of any phase changes; nextChange skips
  // those where this phase's value stays the same.
  const uint8_t* code;
  const int32_t* val;  // nullptr without objects
  const int* ch;
  int nch;
  int idx = 0;
  uint8_t c;
  int32_t value(int t) const { return code[t] == c ? (val ? val[t] : 1) : 0; }
  // idx only moves forward, so calls must come with growing x, as CroisementsLigne makes them.
  long nextChange(int x) {
    while (idx < nch && ch[idx] < x) ++idx;
    while (idx < nch && value(ch[idx]) == value(ch[idx] + 1)) ++idx;
    return idx < nch ? ch[idx] : INT_MAX;
  }
};

// Transposed copy of a row-major w x h map, so that steep lines read memory
// in order.
template <class T>
std::vector<T> Transpose(const T* src, size_t pas, int w, int h) {
  // Copies in 64 by 64 blocks to keep both reads and writes within cache; pas is the source row
  // stride, which for the object map can differ from w.
  std::vector<T> dst(size_t(w) * size_t(h));
  constexpr int kBloc = 64;
  for (int y0 = 0; y0 < h; y0 += kBloc)
    for (int x0 = 0; x0 < w; x0 += kBloc)
      for (int y = y0; y < std::min(h, y0 + kBloc); ++y)
        for (int x = x0; x < std::min(w, x0 + kBloc); ++x) dst[size_t(x) * size_t(h) + size_t(y)] = src[size_t(y) * pas + size_t(x)];
  return dst;
}

// First t in lo..hi where a predicate that turns from false to true holds
// (hi + 1 when it never does).
template <class P>
int Premier(int lo, int hi, P&& vrai) {
  // The predicate must be monotone over lo..hi. For lo 0, hi 9 and t >= 4 the search returns 4;
  // for a predicate never true it returns 10.
  int a = lo, b = hi + 1;
  while (a < b) {
    const int m = a + (b - a) / 2;
    if (vrai(m))
      b = m;
    else
      a = m + 1;
  }
  return a;
}

// Shared read-only by all workers: every method is const, and all mutable state lives in the
// Travail the caller passes.
struct Compteur {
  const ParametresComptage& par;
  Geometrie g;
  int lignesPhases;  // phase rows counted: 0..lignesPhases-1
  int largeur, hauteur;
  // Phase codes and, with objects, object codes by rows and by columns.
  const uint8_t* code = nullptr;
  const uint8_t* codeT = nullptr;
  const int32_t* objets = nullptr;
  size_t pasObjets = 0;
  const int32_t* objetsT = nullptr;

  // Per worker.
  struct Travail {
    // Profiles with kGarde zeros on each side, change positions, the products t*s and t*c, the
    // shared and own coordinate of every point, per-phase sums and 9 histograms of 129 chord
    // classes.
    std::vector<uint8_t> code;
    std::vector<int32_t> val;
    std::vector<int> changes;
    std::vector<double> ts, tc;
    std::vector<int> tab, coord;
    double c = 0;
    double n[9], s[9], s2[9];
    std::vector<int32_t> histo;
    int32_t lignes = 0;
    int csdMax = 0;
    int ignorees = 0;
  };

  void prepare(Travail& w) const {
    // Positions -kGarde .. len + kGarde; since lines ending after len - h are skipped, the zeros
    // written up to tFin + h + 2 stay inside.
    const size_t taille = size_t(g.len) + 1 + 2 * kGarde;
    w.code.assign(taille, 0);
    if (objets) w.val.assign(taille, 0);
    w.ts.resize(size_t(g.len) + 1);
    w.tc.resize(size_t(g.len) + 1);
    w.tab.resize(size_t(g.len) + 1);
    w.coord.resize(size_t(g.len) + 1);
    w.histo.assign(9 * 129, 0);
  }

  // One line: family 1 shares the rows of its points (w.tab), family 2 their
  // columns; the other coordinate is the line's own. Both coordinates move
  // monotonically, so the end of the line and the counting positions are
  // found by bisection and only the counted stretch is read.
  template <bool famille1, bool raide>
  void ligne(Travail& w, double depart, int tLimite) const {
    auto px = [&](int t) {
      if constexpr (famille1)
        return g.xa + int(ArrondiPair(depart + w.ts[size_t(t)]));
      else
        return w.tab[size_t(t)];
    };
    auto py = [&](int t) {
      if constexpr (famille1)
        return w.tab[size_t(t)];
      else
        return g.ya + int(ArrondiPair(depart - w.tc[size_t(t)]));
    };
    // The line ends before its first point outside the scanned area.
    int tFin;
    // Rows in w.tab already stop at tLimite; x grows with t, so the first column beyond xb bounds
    // the line.
    if constexpr (famille1) {
      tFin = Premier(0, tLimite - 1, [&](int t) { return px(t) > g.xb; }) - 1;
    } else {
      // A family 2 line whose starting row lies outside the area is dropped; its rows then fall
      // when c > 0 (depart - t*c) and rise otherwise, hence the two searches.
      const int y = py(0);
      if (tLimite <= 0 || y < g.ya || y > g.yb) return;
      tFin = w.c > 0 ? Premier(0, tLimite - 1, [&](int t) { return py(t) < g.ya; }) - 1
                     : Premier(0, tLimite - 1, [&](int t) { return py(t) > g.yb; }) - 1;
    }
    if (tFin < 0) return;
    // Both ends are intersected with the counting region in x and in y; because y falls with t
    // when c > 0, the y tests swap direction there.
    int first = std::max(Premier(0, tFin, [&](int t) { return px(t) >= g.cx0; }), 0);
    int last = Premier(0, tFin, [&](int t) { return px(t) > g.cx1; }) - 1;
    if (w.c > 0) {
      first = std::max(first, Premier(0, tFin, [&](int t) { return py(t) <= g.cy1; }));
      last = std::min(last, Premier(0, tFin, [&](int t) { return py(t) < g.cy0; }) - 1);
    } else {
      first = std::max(first, Premier(0, tFin, [&](int t) { return py(t) >= g.cy0; }));
      last = std::min(last, Premier(0, tFin, [&](int t) { return py(t) > g.cy1; }) - 1);
    }
    // Stretches of at most three counted positions are not counted.
    if (first > last || last - first <= 2) return;
    const int h = par.filtre.h;
    // A line ending too close to either end of the profile buffer is skipped and reported through
    // lignesIgnorees.
    if (tFin < h || tFin > g.len - h) {
      ++w.ignorees;
      return;
    }

    // The stretch that the windows of the counted positions read.
    uint8_t* pc = w.code.data() + kGarde;
    int32_t* pv = objets ? w.val.data() + kGarde : nullptr;
    // Only the points the filter windows of first..last can reach, h + 1 either side, are read.
    const int rs = std::max(0, first - h - 1), re = std::min(tFin, last + h + 1);
    w.changes.clear();
    // A change at q means value(q) differs from value(q + 1), so a change entering point t is
    // stored as t - 1; the seed rs - 1 and precCode 255 make the first point read count as one.
    w.changes.push_back(rs - 1);
    uint8_t precCode = 255;
    int32_t precVal = 0;
    // The line's own coordinate first, in a loop the compiler vectorises.
    const int* xs;
    const int* ys;
    int* propre = w.coord.data();
    if constexpr (famille1) {
      const double* ts = w.ts.data();
      for (int t = rs; t <= re; ++t) propre[t] = g.xa + int(ArrondiPair(depart + ts[t]));
      xs = propre;
      ys = w.tab.data();
    } else {
      const double* tc = w.tc.data();
      for (int t = rs; t <= re; ++t) propre[t] = g.ya + int(ArrondiPair(depart - tc[t]));
      xs = w.tab.data();
      ys = propre;
    }
    for (int t = rs; t <= re; ++t) {
      const int x = xs[t], y = ys[t];
      // Steep lines read the transposed maps, column-major with hauteur as stride; the plain
      // object map uses its own row stride pasObjets.
      const size_t i = raide ? size_t(x) * size_t(hauteur) + size_t(y) : size_t(y) * size_t(largeur) + size_t(x);
      const uint8_t k = raide ? codeT[i] : code[i];
      pc[t] = k;
      int32_t v = 0;
      if (pv) {
        // Object codes are shifted by one so that object 0 stays distinct from value 0, which
        // means not this phase.
        if (k) v = (raide ? objetsT[i] : objets[size_t(y) * pasObjets + size_t(x)]) + 1;
        pv[t] = v;
      }
      if (k != precCode || v != precVal) {
        w.changes.push_back(t - 1);
        precCode = k;
        precVal = v;
      }
    }
    // When the read stretch reaches the line's end, positions past it become 0 so the windows see
    // the line leave, and a final change is added if the last point had a phase.
    if (re == tFin) {
      for (int u = tFin + 1; u <= tFin + h + 2; ++u) {
        pc[u] = 0;
        if (pv) pv[u] = 0;
      }
      if (precCode != 0) w.changes.push_back(tFin);
    }

    // Per-line crossing rate denominator: first 10 and last 20 give n = 12.
    const int n = last - first + 2;
    const int inter = par.interligne;
    for (int i = 0; i < lignesPhases; ++i) {
      ProfilLigne prof{pc, pv, w.changes.data(), int(w.changes.size()), 0, uint8_t(i + 1)};
      int32_t* histo = w.histo.data() + size_t(i) * 129;
      // Each chord lands in its class weighted by interligne, and csdMax records the highest class
      // seen by this worker.
      const int croisements = CroisementsLigne(prof, first, last, par.filtre, [&](int corde) {
        const int j = ClasseCorde(corde, par.alt, par.pasCSD);
        histo[j] += inter;
        if (j > w.csdMax) w.csdMax = j;
      });
      // n sums weighted crossings; s and s2 sum the per-line rate and its square for the deviation
      // computed after all angles.
      const double poids = double(croisements) * inter;
      w.n[i] += poids;
      const double x = poids / n;
      w.s[i] += x;
      w.s2[i] += x * x;
    }
    // A line counts towards NbLignes only when some phase was counted on it.
    if (lignesPhases > 0) w.lignes += inter;
  }

  template <bool raide>
  void familles(int theta, int B, Travail& w) const {
    const double c = w.c;
    const double s = Directions(theta).s;
    const int inter = par.interligne;

    // Family 1: lines starting along a row.
    int tLimite = 0;
    // Family 1 shares its rows: tab is filled until the row leaves the scanned area, and that
    // first t out becomes tLimite.
    for (; tLimite <= g.len; ++tLimite) {
      const int py = g.ya + int(ArrondiPair(B - w.tc[size_t(tLimite)]));
      if (py < g.ya || py > g.yb) break;
      w.tab[size_t(tLimite)] = py;
    }
    const double ac = std::fabs(c);
    for (int off = 0;; off += inter) {
      // With c = 0 the start 10000 ends the loop at once unless the image is over 10000 columns
      // wide.
      const double x0 = c == 0 ? 10000.0 : 1 + off / ac;
      const double r = ArrondiPair(x0);
      if (!(r >= 0 && r <= Xmax - 1)) break;
      ligne<true, raide>(w, x0, tLimite);
    }

    // Family 2: lines starting along the left column.
    tLimite = 0;
    for (; tLimite <= g.len; ++tLimite) {
      const int px = g.xa + int(ArrondiPair(1 + w.ts[size_t(tLimite)]));
      if (px > g.xb) break;
      w.tab[size_t(tLimite)] = px;
    }
    // Offsets start at inter because offset 0 would start at column 1 and row B, the same points
    // as the first family 1 line.
    for (int off = inter;; off += inter) {
      double y0;
      if (s == 0)
        y0 = theta < 90 ? -10000.0 : 10000.0;
      else
        y0 = theta < 90 ? B - off / s : B + off / s;
      const double r = ArrondiPair(y0);
      if (!(r >= 0 && r <= Ymax - 1)) break;
      ligne<false, raide>(w, y0, tLimite);
    }
  }

  // Steep lines read the maps by columns.
  static bool Raide(int theta) {
    // A line is steep when one step moves more rows than columns.
    const CosinusDirecteurs d = Directions(theta);
    return std::fabs(d.c) > d.s;
  }

  // Resets this worker's sums, precomputes t*s and t*c once per angle, then stores this angle's
  // results into the shared arrays.
  void angle(int theta, Travail& w) const {
    for (int i = 0; i < 9; ++i) w.n[i] = w.s[i] = w.s2[i] = 0;
    std::fill(w.histo.begin(), w.histo.end(), 0);
    w.lignes = 0;
    const CosinusDirecteurs d = Directions(theta);
    w.c = d.c;
    for (int t = 0; t <= g.len; ++t) {
      w.ts[size_t(t)] = t * d.s;
      w.tc[size_t(t)] = t * d.c;
    }
    // Family 1 starts on the last row of the scanned area below 90 degrees,
    // on its second row from 90 degrees on.
    const int B = theta >= 90 ? 1 : g.yb - g.ya;
    // codeT is null when no angle is steep, so the row-major path is used then.
    if (codeT && Raide(theta))
      familles<true>(theta, B, w);
    else
      familles<false>(theta, B, w);

    for (int i = 0; i < lignesPhases; ++i) {
      NInter(i, theta) = w.n[i];
      SInter(i, theta) = w.s[i];
      S2Inter(i, theta) = w.s2[i];
      for (int j = 0; j <= 128; ++j) HistoInter(i, theta, j) = w.histo[size_t(i) * 129 + size_t(j)];
    }
    NbLignes(theta) = w.lignes;
  }
};

}  // namespace

ResultatComptage CompteIntercepts(const CartePhases& carte, const ParametresComptage& par,
                                  const std::function<void(int)>& suivi) {
  ResultatComptage res;
  const int h = par.filtre.h;
  // Row 1 of Cadres holds left, top, width and height of the outer frame.
  const int L = int(Cadres(1, 0)), T = int(Cadres(1, 1)), W = int(Cadres(1, 2)), H = int(Cadres(1, 3));
  // The scanned area must lie in the image and the map must be the image's.
  if (L < 0 || T < 0 || W < 2 || H < 2 || L + W > Xmax || T + H > Ymax || carte.largeur != Xmax ||
      carte.hauteur != Ymax || par.pasAngle < 1 || h < 1 || h > 5)
    return res;
  // The object map is read from (0, 0) with its row stride, so it must cover the whole image.
  if (niobj > 0 && (Carte.lo1() > 0 || Carte.hi1() < Xmax - 1 || Carte.lo2() > 0 || Carte.hi2() < Ymax - 1))
    return res;

  PasAngle = par.pasAngle;
  Interligne = int16_t(par.interligne);
  NInter.fill(0);
  SInter.fill(0);
  S2Inter.fill(0);
  EcartInter.fill(0);
  HistoInter.fill(0);
  NbLignes.fill(0);
  CSDLmax = 0;

  // The scanned area excludes the frame's border pixels; the counting region lies h + 1 further
  // in, so every window stays inside. len is the diagonal plus 200: a 102 by 102 frame gives
  // 141.42 + 200, 341.
  Geometrie g;
  g.xa = L + 1;
  g.xb = L + W - 1;
  g.ya = T + 1;
  g.yb = T + H - 1;
  g.cx0 = g.xa + h + 1;
  g.cx1 = g.xb - h - 1;
  g.cy0 = g.ya + h + 1;
  g.cy1 = g.yb - h - 1;
  g.len = int(CRound(std::sqrt(double(W - 2) * (W - 2) + double(H - 2) * (H - 2)) + 200));

  // Clamped to 0..9 to fit the 9-slot sums and histograms of Travail.
  Compteur cpt{par, g, std::clamp(NbmaxPhases + 1, 0, 9), Xmax, Ymax};
  cpt.code = carte.code.data();
  if (niobj > 0) {
    cpt.objets = &Carte(0, 0);
    cpt.pasObjets = size_t(Carte.hi1() - Carte.lo1() + 1);
  }
  // Angles 0, pasAngle, ... up to 179: a step of 9 gives 20 angles, 0 to 171.
  const int nAngles = 179 / par.pasAngle + 1;
  std::vector<uint8_t> codeT;
  std::vector<int32_t> objetsT;
  bool raides = false;
  for (int a = 0; a < nAngles; ++a) raides = raides || Compteur::Raide(a * par.pasAngle);
  if (raides) {
    codeT = Transpose(cpt.code, size_t(Xmax), Xmax, Ymax);
    cpt.codeT = codeT.data();
    if (cpt.objets) {
      objetsT = Transpose(cpt.objets, cpt.pasObjets, Xmax, Ymax);
      cpt.objetsT = objetsT.data();
    }
  }

  int nThreads = par.threads > 0 ? par.threads : int(std::thread::hardware_concurrency());
  nThreads = std::clamp(nThreads, 1, nAngles);

  // suivant hands out angle indices, faits counts finished angles, ignorees and csdMax merge
  // per-worker results.
  std::atomic<int> suivant{0}, faits{0}, ignorees{0}, csdMax{0};
  std::mutex mutex;
  std::condition_variable cv;
  auto travailleur = [&](bool principal) {
    Compteur::Travail w;
    cpt.prepare(w);
    for (;;) {
      // fetch_add gives each angle index to exactly one worker.
      const int a = suivant.fetch_add(1);
      if (a >= nAngles) break;
      cpt.angle(a * par.pasAngle, w);
      {
        // Incrementing under the mutex keeps the waiting thread from missing the notification
        // between its test and its wait.
        std::lock_guard<std::mutex> lock(mutex);
        ++faits;
      }
      cv.notify_one();
      if (principal && suivi) suivi(a * par.pasAngle);
    }
    ignorees += w.ignorees;
    int m = csdMax.load();
    // Raises csdMax to this worker's maximum even when another worker updates it concurrently.
    while (w.csdMax > m && !csdMax.compare_exchange_weak(m, w.csdMax)) {
    }
  };
  // A single thread runs inline and reports progress after each of its angles.
  if (nThreads == 1) {
    travailleur(true);
  } else {
    std::vector<std::thread> pool;
    for (int k = 0; k < nThreads; ++k) pool.emplace_back(travailleur, false);
    // The progress is shown from this thread only.
    std::unique_lock<std::mutex> lock(mutex);
    while (faits < nAngles) {
      // The timeout refreshes progress even without a notification and bounds any missed wakeup.
      cv.wait_for(lock, std::chrono::milliseconds(100));
      if (suivi) {
        const int f = faits;
        // The mutex is released during the callback so workers can keep recording finished angles.
        lock.unlock();
        suivi(std::min(f * par.pasAngle, 179));
        lock.lock();
      }
    }
    lock.unlock();
    for (auto& th : pool) th.join();
  }
  CSDLmax = csdMax;
  res.lignesIgnorees = ignorees;

  const double A = NpixCadre;
  for (int i = 0; i <= std::min(NomaxPhase, 8); ++i) {
    for (int theta = 0; theta <= 179; theta += par.pasAngle) {
      // Every chord contributes an entry and an exit crossing, so the crossing total is halved.
      NInter(i, theta) = NInter(i, theta) / 2;
      const double N = NInter(i, theta);
      const double lignes = NbLignes(theta);
      // Zero A would divide by zero; V is a sum of squares that rounding may
      // take just below 0.
      if (A == 0 || lignes == 0) {
        EcartInter(i, theta) = 0;
        continue;
      }
      double V = S2Inter(i, theta) / 4 - N * SInter(i, theta) / A + (N / A) * lignes * (N / A);
      if (V < 0) V = 0;
      EcartInter(i, theta) = A * std::sqrt(V) / lignes;
    }
  }
  res.fait = true;
  return res;
}

int LitPasAngulaire() {
  VueIntercepts& vue = Vue();
  QString texte = ConvertitDecimale(vue.textePasAngulaire());
  vue.ecritPasAngulaire(texte);
  int p = 0;
  // A step below 1 or beyond 16 bits is asked again like a non-number.
  auto valide = [&p](const QString& t) {
    if (!IsNumeric(t)) return false;
    const double v = CRound(Val(t));
    if (!(v >= 1 && v <= 32767)) return false;
    p = int(v);
    return true;
  };
  while (!valide(texte)) {
    texte = InputBox(Lang("Pas de comptage :", "Counting steps :"), QStringLiteral("Intercepts"));
    vue.ecritPasAngulaire(texte);
  }
  // Lowers the step to the largest divisor of 180 not above it: 7 becomes 6, 50 becomes 45; 1
  // always ends the loop.
  if (180 % p != 0) {
    while (180 % p != 0) --p;
    const QString n = QString::number(p);
    MsgBox(Lang(QStringLiteral("Le pas angulaire passe de ") + texte + QStringLiteral(" à ") + n,
                QStringLiteral("The angulare step changes from ") + texte + QStringLiteral(" to ") + n));
    vue.ecritPasAngulaire(n);
  }
  PasAngle = p;
  return p;
}

bool ComptageIntercepts() {
  VueIntercepts& vue = Vue();
  // The same frame test as CompteIntercepts, checked here to show a message before any work.
  const int L = int(Cadres(1, 0)), T = int(Cadres(1, 1)), W = int(Cadres(1, 2)), H = int(Cadres(1, 3));
  if (Xmax <= 0 || Ymax <= 0 || L < 0 || T < 0 || W < 2 || H < 2 || L + W > Xmax || T + H > Ymax) {
    MsgBox(Lang("Image trop petite pour le filtre de comptage", "Image too small for the counting filter"), vbCritical);
    return false;
  }
  Progress progres;
  progres.caption("Prép. mem. comptage des intercepts", "Prep. mem. Intercepts");
  progres.setMax(179);
  progres.caption("Prép. comptage des intercepts", "Prep. Intercepts");
  progres.setMax(Ymax);
  // The map must be prepared before the count: CompteIntercepts rejects a map whose size is not
  // the image's.
  const CartePhases carte = PrepareCartePhases([&](int y) { progres.setValue(y); });
  // Sets the filter globals that FiltreCourant copies further down.
  InitialiseFiltre();
  CSDLmax = 0;
  progres.caption("Comptage des intercepts", "Counting Intercepts");
  progres.setMax(179);

  ParametresComptage par;
  par.pasAngle = LitPasAngulaire();
  // Interligne choices 0..9 map to 1..10 pixels between lines.
  par.interligne = std::clamp(vue.indexInterligne() + 1, 1, 10);
  par.alt = vue.echantillonnageAlt();
  // Geometric bounds must exist before ClasseCorde compares chords with them.
  if (par.alt) PrepareClassesCSD();
  par.pasCSD = PasCSD;
  par.filtre = FiltreCourant();
  const ResultatComptage res = CompteIntercepts(carte, par, [&](int a) { progres.setValue(a); });
  progres.end();
  // Skipped lines do not stop the count; they are only reported.
  if (res.lignesIgnorees > 0)
    MsgBox(QStringLiteral(" Erreur la position d'analyse est supérieure à la taille de la ligne"), vbExclamation);
  return res.fait;
}

QStringList EntreesDirectionsCSD() {
  QStringList e;
  // A PasAngle of 0 or below means no count has set the step yet.
  if (PasAngle <= 0) return e;
  e << QStringLiteral("mean");
  for (int a = 0; a <= 179; a += PasAngle) e << QString::number(a);
  return e;
}

void RemplitDirectionsCSD() {
  if (PasAngle <= 0) return;
  Vue().remplitDirections(EntreesDirectionsCSD());
}

}  // namespace zel
