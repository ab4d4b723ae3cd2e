#pragma once
// Intercept counting along parallel scan lines: for every angular step a
// family of lines Interligne pixels apart crosses the outer frame; along each
// line the membership of every counted phase is smoothed by the counting
// filter and every passage through the threshold inside the counting region
// is a crossing; an entry followed by an exit is a chord, put into a class.
#include <QString>
#include <algorithm>
#include <QStringList>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace zel {

// Nearest integer, halves to even, for |x| < 2^51: the sum lands in the binade
// whose spacing is 1, where the default rounding mode does the rest. The same
// result as CRound, without a library call in the innermost loops.
inline double ArrondiPair(double x) {
  // Strict IEEE arithmetic (no fast-math) keeps (x + m) - m as written.
  const double m = 6755399441055744.0;  // 1.5 * 2^52
  return (x + m) - m;
}

// Direction of the scan lines at an angle in degrees, rounded up to the
// thousandth as the count uses it: a step moves s columns right and c rows up.
struct CosinusDirecteurs {
  double c = 0, s = 0;
};
CosinusDirecteurs Directions(int angle);

struct FiltreComptage {
  int h = 3;       // half width
  int T = 8;       // threshold: half the total weight
  int w[10] = {};  // weights of the window positions p-h+1 .. p+h
};
// The filter set by the last InitialiseFiltre.
FiltreComptage FiltreCourant();

// Class of a chord: regular classes of width pasCSD, or the geometric bounds
// ClassesCSD(n, 0) with alt.
int ClasseCorde(int corde, bool alt, int pasCSD);
// Computes the geometric bounds when they are still 0.
void PrepareClassesCSD();

// Crossings of one phase along one line, positions first..last. The profile
// gives value(t) (0 = not this phase, else the phase or object code; it must
// answer for t in first-h-1 .. last+h) and nextChange(x), the smallest q >= x
// with value(q) != value(q+1) (INT_MAX when none), asked with growing x.
// Every chord (exit position - entry position) goes to onChord.
// The events are those of scoring every position against its reference, but
// a position whose window holds no change scores 0 or the total weight, and
// in the window of a lone change between the phase and the outside the score
// is a partial sum of the weights whatever the reference; only windows with
// several changes, or a contact of two objects, are scored in full.
template <class Profil, class OnChord>
int CroisementsLigne(Profil& v, int first, int last, const FiltreComptage& f, OnChord&& onChord) {
  const int h = f.h, T = f.T, total = 2 * f.T;
  int cumul[11] = {0};  // cumul[j] = w1 + ... + wj
  for (int k = 1; k <= 2 * h; ++k) cumul[k] = cumul[k - 1] + f.w[k - 1];
  auto score = [&](int p, int32_t r) {
    int s = 0;
    if (r != 0) {
      for (int k = 1; k <= 2 * h; ++k)
        if (v.value(p + k - h) == r) s += f.w[k - 1];
    } else {
      for (int k = 1; k <= 2 * h; ++k)
        if (v.value(p + k - h) != 0) s += f.w[k - 1];
    }
    return s;
  };
  int crossings = 0, start = 0;
  bool inside = false;
  auto event = [&](int p, int P, int S) {
    if (P < T && S >= T) {
      ++crossings;
      inside = true;
      start = p;
    } else if (P >= T && S < T) {
      ++crossings;
      if (inside) {
        onChord(p - start);
        inside = false;
      }
    }
  };
  constexpr long kAucun = INT_MAX;
  // The change q whose zone (positions q-h+1 .. q+h-1, whose windows hold
  // it) is current or next, with its neighbours.
  long qPrec = -kAucun, q = v.nextChange(first - h + 1);
  long qSuiv = q == kAucun ? kAucun : v.nextChange(int(q) + 1);
  auto seul = [&] {
    if (q - qPrec <= 2 * h - 2 || qSuiv - q <= 2 * h - 2) return false;
    return v.value(int(q)) == 0 || v.value(int(q) + 1) == 0;
  };
  bool simple = q != kAucun && seul();
  int S = score(first, v.value(int(ArrondiPair(first - (h + 1) / 2.0))));
  int p = first;
  while (p <= last) {
    const int P = S;
    if (q <= p + h - 1) {
      if (simple) {
        // The score runs monotonically through the zone: it reaches T at q
        // on the way in (T - w(h+1) just before) and drops below it at q + 1
        // on the way out; the zone ends one weight from its far side.
        const int qi = int(q), fin = std::min(qi + h - 1, last);
        const bool sortie = v.value(qi) != 0;
        const int pc = sortie ? qi + 1 : qi;
        if (pc >= p && pc >= first + 1 && pc <= fin) {
          if (sortie)
            event(pc, T, cumul[h - 1]);
          else
            event(pc, total - cumul[h + 1], T);
        }
        const int j = qi - fin + h;
        S = sortie ? cumul[j] : total - cumul[j];
        p = fin + 1;
      } else {
        S = score(p, v.value(int(ArrondiPair(p + h / 2.0))));
        event(p, P, S);
        ++p;
      }
      if (q < p - h + 1) {
        qPrec = q;
        q = qSuiv;
        qSuiv = q == kAucun ? kAucun : v.nextChange(int(q) + 1);
        simple = q != kAucun && seul();
      }
    } else {
      S = v.value(p) != 0 ? total : 0;
      event(p, P, S);
      p = int(std::min<long>(q - h + 1, long(last) + 1));
    }
  }
  return crossings;
}

// A profile held as plain values; positions outside the vector are 0.
struct ProfilDense {
  const std::vector<int32_t>* v = nullptr;
  explicit ProfilDense(const std::vector<int32_t>& values) : v(&values) {}
  int32_t value(int t) const { return t >= 0 && t < int(v->size()) ? (*v)[size_t(t)] : 0; }
  long nextChange(int x) const {
    for (int q = std::max(x, -1); q < int(v->size()); ++q)
      if (value(q) != value(q + 1)) return q;
    return INT_MAX;
  }
};

// The byte phase map of the image: 0 = no phase, k + 1 = colour of slot k
// (the highest slot wins when several share a colour). `ligne` follows the rows.
struct CartePhases {
  int largeur = 0, hauteur = 0;
  std::vector<uint8_t> code;  // row-major, largeur * hauteur
};
CartePhases PrepareCartePhases(const std::function<void(int y)>& ligne = {});

struct ParametresComptage {
  int pasAngle = 9;    // a divisor of 180
  int interligne = 1;  // 1..10
  bool alt = false;    // geometric chord classes
  int pasCSD = 4;
  FiltreComptage filtre;
  int threads = 0;     // angles counted at once; 0 = one per processor core
};

struct ResultatComptage {
  bool fait = false;       // false: the outer frame does not lie in the image
  int lignesIgnorees = 0;  // lines whose last point lies too near a profile end
};

// Counts over every angle 0, pasAngle, ... < 180 with the scanned area of
// Cadres row 1, the phase rows 0..NbmaxPhases, Carte when objects exist, and
// NpixCadre for the deviation. Writes NInter, SInter, S2Inter, EcartInter,
// HistoInter, NbLignes, CSDLmax (and PasAngle, Interligne). `angle` follows
// the angles done, on the calling thread.
ResultatComptage CompteIntercepts(const CartePhases& carte, const ParametresComptage& par,
                                  const std::function<void(int angle)>& angle = {});

// The angular step typed in the main window, asked again while it is not a
// whole number from 1 to 32767, lowered to a divisor of 180 with a message.
int LitPasAngulaire();

// The whole intercept count of the "Comptage" command, with its progress.
// False when the scanned area does not lie in the image.
bool ComptageIntercepts();

// Entries of the grain-size window's direction list: "mean" then the counted
// angles; empty before any count.
QStringList EntreesDirectionsCSD();
void RemplitDirectionsCSD();

}  // namespace zel
