#include "objects/labelling.h"

#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "objects/colour_codes.h"
#include "objects/parallel.h"
#include "platform/dialogs.h"
#include "shared/flood.h"
#include "shared/lang.h"
#include "shared/large_blocks.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/rnd.h"
#include "shared/state.h"

// The count labels the runs of each row (pixels of one phase side by side)
// and joins the runs that touch from row to row with a union-find, band by
// band on several threads. Each object is still numbered by its first pixel
// in row order, its moment sums are those the breadth-first growth from that
// pixel adds up (exact integers, so their order does not matter while they
// stay below 2^53; above, the growth itself is replayed), and every sum whose
// order shows in the bits (perimeter, mean rows) or that draws a random
// number is taken in the written order.

namespace zel {

namespace {

std::vector<void (*)()>& hidersAtStart() {
  static std::vector<void (*)()> h;
  return h;
}

// A colour as one number: blue, green and red in the low three bytes.
inline uint32_t couleurPackee(const Pixel24& p) { return uint32_t(p.b) | uint32_t(p.g) << 8 | uint32_t(p.r) << 16; }
// The same from a pixel that has another pixel after it in its row.
inline uint32_t couleurSuivie(const Pixel24* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 0xFFFFFFu;
  } else {
    return couleurPackee(*p);
  }
}
constexpr uint32_t kAucuneCouleur = 0xFFFFFFFFu;  // no pixel has it

// First pixel after x in a row of w pixels whose colour differs from that
// of x (w when there is none): the first byte that differs from the one
// three further on belongs to the last pixel of x's colour.
inline int32_t finEtendue(const Pixel24* ligne, int32_t x, int32_t w) {
  const unsigned char* o = reinterpret_cast<const unsigned char*>(ligne);
  const int32_t fin = 3 * w;
  int32_t j = 3 * x;
#if defined(__SSE2__)
  for (; j + 19 <= fin; j += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + j + 3));
    const unsigned egaux = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
    if (egaux != 0xFFFFu) return (j + std::countr_zero(~egaux)) / 3 + 1;
  }
#endif
  for (; j + 3 < fin; ++j)
    if (o[j] != o[j + 3]) return j / 3 + 1;
  return w;
}

constexpr int kColonnesObjet = 26;
constexpr int kObjetIsotrope = 1;

// The pixels xa..xb of one row, of the colour of phase row k.
struct SegmentPhase {
  int32_t xa, xb, k;
};

// Sums of one component, relative to its first pixel (x0, y0): those that
// the growth from that pixel adds up, here exact modulo 2^64 (they are used
// only while they stay far below that).
struct ComposantSegments {
  int32_t x0, y0, k;
  int32_t xmin, xmax, ymax;
  int32_t segments;  // its runs
  int32_t objet;     // its object number, 0 when rejected
  int64_t s;
  uint64_t sdx, sdy, sdx2, sdxdy, sdy2;
};

// Sums over t = 0..n-1 of t and of t^2, for every run length n.
struct SommesEntiers {
  std::vector<uint64_t> t1, t2;
  void prepare(int32_t nMax) {
    if (int32_t(t1.size()) > nMax) return;
    t1.resize(size_t(nMax) + 1);
    t2.resize(size_t(nMax) + 1);
    for (uint64_t n = 0; n <= uint64_t(nMax); ++n) {
      t1[n] = n % 2 ? (n - 1) / 2 * n : n / 2 * (n - 1);
      // (n - 1) n (2n - 1) / 6, each factor divided first.
      uint64_t f1 = n - 1, f2 = n, f3 = 2 * n - 1;
      (f1 % 2 ? f2 : f1) /= 2;
      (f1 % 3 == 0 ? f1 : f2 % 3 == 0 ? f2 : f3) /= 3;
      t2[n] = n ? f1 * f2 * f3 : 0;
    }
  }
};

// A row's contribution to the sums of its component: dx runs over
// u..u+n-1 and dy is fixed.
inline void ajouteSegment(ComposantSegments& c, const SegmentPhase& r, int32_t y, const SommesEntiers& e) {
  const int32_t n = r.xb - r.xa + 1;
  c.s += n;
  if (r.xa < c.xmin) c.xmin = r.xa;
  if (r.xb > c.xmax) c.xmax = r.xb;
  if (y > c.ymax) c.ymax = y;
  const uint64_t u = uint64_t(int64_t(r.xa) - c.x0), dy = uint64_t(int64_t(y) - c.y0), nn = uint64_t(n);
  const uint64_t t1 = e.t1[size_t(n)];
  const uint64_t sx = nn * u + t1;
  c.sdx += sx;
  c.sdy += nn * dy;
  c.sdx2 += nn * u * u + 2 * u * t1 + e.t2[size_t(n)];
  c.sdxdy += sx * dy;
  c.sdy2 += nn * dy * dy;
}

// An accepted object: its sums as the growth gives them, in doubles.
struct ObjetMesure {
  int32_t x0, y0, k, xmin, xmax, ymin, ymax;
  int32_t debut, fin;  // its runs in the objects' run list
  double s, sdx, sdy, sdx2, sdxdy, sdy2;
  double alpha;  // drawn at random when the object has no elongation
  int drapeaux;
};

// The pixels xa..xb of row y of an object.
struct LigneObjet {
  int32_t xa, xb, y;
};

// Rows y0..y1-1, labelled by one thread at a time.
struct BandeLignes {
  int32_t y0 = 0, y1 = 0;
  std::vector<SegmentPhase> segments;
  std::vector<int32_t> debut;  // first run of each row, then the end (indexes into segments)
  int32_t base = 0;            // index of segments[0] among the runs of the image
  int32_t premier = 0;         // number of the first component that starts here
  int32_t nouveaux = 0;        // components that start here
  int64_t masque = 0;          // its interior pixels of the mask colour
  // Its runs (index, row) of components that start in an earlier band.
  std::vector<std::pair<int32_t, int32_t>> reportes;
  std::array<int32_t, 8> bordures{};
  std::vector<uint8_t> phases;  // phases of the pixels of three rows as bits, for the boundaries
  std::vector<int32_t> etiquettes;  // object numbers of the runs of the current row
};

// Vectors whose new elements are left as they come: each is written before
// it is read, by the thread that then reads it, so the first count of a
// process touches its fresh memory on the working threads (large ones in
// huge pages).
template <class T>
using Tampon = std::vector<T, AllocateurGrandsBlocs<T>>;

// Buffers kept from one count to the next.
struct AtelierComptage {
  std::vector<BandeLignes> bandes;
  std::vector<int32_t> bandeDeLigne;
  Tampon<int32_t> parent;     // per run: an earlier run of its component, at the end the first one
  Tampon<int32_t> composant;  // per run: its component, numbered by first pixel in row order
  Tampon<ComposantSegments> composants;
  std::vector<int32_t> composantDObjet;
  Tampon<ObjetMesure> objets;
  Tampon<LigneObjet> lignes;  // the runs of each object in row order, object after object
  std::vector<int32_t> curseur;  // per object: next free place in `lignes`
  std::vector<int32_t> isotropes;
  SommesEntiers sommes;
};

AtelierComptage& atelierComptage() {
  static AtelierComptage a;
  return a;
}

// The first run of a component is the smallest index in its tree.
inline int32_t racineSegment(int32_t* parent, int32_t i) {
  while (parent[i] != i) {
    const int32_t p = parent[i];
    parent[i] = parent[p];
    i = p;
  }
  return i;
}

// Joins the runs of row `haut` with those of row `bas` just below it that
// touch them (share a column) and have the same phase: the larger root goes
// under the smaller, so a run's parent is always an earlier run.
void joindreLignes(int32_t* parent, const SegmentPhase* haut, int32_t iHaut, int32_t nHaut,
                   const SegmentPhase* bas, int32_t iBas, int32_t nBas) {
  int32_t j = 0;
  for (int32_t i = 0; i < nBas; ++i) {
    const SegmentPhase& r = bas[i];
    while (j < nHaut && haut[j].xb < r.xa) ++j;
    for (int32_t jj = j; jj < nHaut && haut[jj].xa <= r.xb; ++jj) {
      if (haut[jj].k != r.k) continue;
      const int32_t a = racineSegment(parent, iHaut + jj), b = racineSegment(parent, iBas + i);
      if (a != b) parent[std::max(a, b)] = std::min(a, b);
    }
  }
}

const double kRacine2Perimetre = std::sqrt(2.0);

// Adds the perimeter weights of the pixels xa..xb of a run, in row order:
// with m the number of a pixel's four neighbours outside the object, 1 for
// m = 1 or 3 and the square root of 2 for m = 2. `haut` and `bas` walk along
// the object's runs of the rows above and below (up to hautFin and basFin).
void perimetreSegment(int32_t xa, int32_t xb, const LigneObjet*& haut, const LigneObjet* hautFin,
                      const LigneObjet*& bas, const LigneObjet* basFin, double& perimetre) {
  auto ajoute = [&](int m) {
    if (m == 1 || m == 3) perimetre += 1;
    else if (m == 2) perimetre += kRacine2Perimetre;
  };
  for (int32_t t = xa; t <= xb;) {
    while (haut < hautFin && haut->xb < t) ++haut;
    while (bas < basFin && bas->xb < t) ++bas;
    // Pixels t..e have the same neighbours above and below, in or out.
    const bool dessus = haut < hautFin && haut->xa <= t;
    const bool dessous = bas < basFin && bas->xa <= t;
    int32_t e = xb;
    if (haut < hautFin) e = std::min(e, dessus ? haut->xb : haut->xa - 1);
    if (bas < basFin) e = std::min(e, dessous ? bas->xb : bas->xa - 1);
    const int dehors = !dessus + !dessous;
    if (dehors == 0) {
      // Inside pixels weigh nothing: only the ends of the run can count.
      if (t == xa) ajoute(1 + (xa == xb));
      if (e == xb && xb != xa) ajoute(1);
    } else {
      for (int32_t u = t; u <= e; ++u) ajoute(dehors + (u == xa) + (u == xb));
    }
    t = e + 1;
  }
}

class EtiquetageObjets {
 public:
  explicit EtiquetageObjets(const OptionsComptage& opt) : opt_(opt), a_(atelierComptage()) {}
  void run();

 private:
  void decoupe();
  void segmente(BandeLignes& b);
  void unit();
  void numerote();
  void ecritCarte(BandeLignes& b);
  void bordure(BandeLignes& b, int32_t y, uint8_t* rangs[3], int32_t* c);
  void phasesDeLigne(int32_t y, uint8_t* out) const;
  void sommesExactes();
  void mesures();
  bool mesure(int32_t n, ObjetMesure& o, bool premierPassage);
  void lignesMoyennes();
  void ligneMoyenne(int32_t i, double sMoy, double dMoy, double xx, double xy, double yy, double aIso, bool ecart);

  const OptionsComptage& opt_;
  AtelierComptage& a_;
  double pi_ = 4 * std::atan(1.0);
  int32_t W_ = 0, H_ = 0, pas_ = 0;  // image size, row stride of the pixel arrays
  int nPhases_ = 0;
  uint32_t pal_[8] = {};
  int8_t phaseBord_ = -1;  // phase of the white frame (none unless white is a phase colour)
  int masque_ = -1;
  uint32_t couleurMasque_ = kAucuneCouleur;
  int32_t nComposants_ = 0, capacite_ = 0;
  Pixel24 couleursAngle_[182];
};

void EtiquetageObjets::run() {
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
  W_ = Xmax;
  H_ = Ymax;
  pas_ = Xpad;

  // Stage 2: the phase of every pixel, as runs.
  p.caption("Calcul du mode", "Modal fraction");
  for (int k = 0; k <= 8; ++k)
    for (int c = 3; c <= 5; ++c) TabPhases(k, c) = 0;
  nPhases_ = std::clamp(NbmaxPhases + 1, 0, 8);
  for (int k = 0; k < nPhases_; ++k) pal_[k] = couleurPackee(PalettePhases(k));
  phaseBord_ = -1;
  for (int k = 0; k < nPhases_ && phaseBord_ < 0; ++k)
    if (pal_[k] == couleurPackee(kWhite)) phaseBord_ = int8_t(k);
  masque_ = (opt_.masque && NomaxPhase >= 0 && NomaxPhase <= 8) ? NomaxPhase : -1;
  couleurMasque_ = masque_ >= 0 ? couleurPackee(PalettePhases(masque_)) : kAucuneCouleur;
  decoupe();
  EnParallele(int(a_.bandes.size()), [&](int i) { segmente(a_.bandes[size_t(i)]); });
  int64_t nMasque = 0;
  for (const BandeLignes& b : a_.bandes) nMasque += b.masque;
  if (masque_ >= 0) TabPhases(masque_, 3) = int32_t(std::min<int64_t>(nMasque, INT32_MAX));
  p.setValue(Ymax);

  // Stage 3: objects and their measures.
  niobj = 0;
  nobjsel = 0;
  auto afficheNombre = [&](int32_t n) {
    p.caption(Lang(QStringLiteral("Comptage des objets: "), QStringLiteral("Counting objects:")) + QString::number(n));
  };
  afficheNombre(0);
  unit();
  numerote();
  afficheNombre(niobj);
  // The object map, and the grain boundaries when there are objects; the
  // object arrays grow meanwhile on one thread (their fresh memory is slow
  // to fill on the first count of a process).
  const bool agrandit = capacite_ != niobjmax;
  const int32_t capacite = capacite_;
  EnParallele(int(a_.bandes.size()) + agrandit, [&](int i) {
    if (agrandit && i == 0) {
      TabCouleurs.redim(1, capacite + 2);
      TabObjets.redim(1, capacite + 2, 0, 25, 0.0);
      TabPalette.redim(1, capacite + 2, 0);
      return;
    }
    ecritCarte(a_.bandes[size_t(i - agrandit)]);
  });
  niobjmax = capacite;
  for (const BandeLignes& b : a_.bandes)
    for (const auto& [j, y] : b.reportes) {
      const SegmentPhase& r = b.segments[size_t(j)];
      const int32_t n = a_.composants[size_t(a_.composant[size_t(b.base + j)])].objet;
      if (n > 0) a_.lignes[size_t(a_.curseur[size_t(n - 1)]++)] = LigneObjet{r.xa, r.xb, y};
    }
  for (const BandeLignes& b : a_.bandes)
    for (int k = 0; k < nPhases_; ++k) TabPhases(k, 5) += b.bordures[size_t(k)];
  p.setValue(2 * Ymax);
  if (niobj == 0) {
    ObjetsOK = false;
    return;
  }
  sommesExactes();
  mesures();

  // Stage 4.
  p.caption(Lang(QStringLiteral("Analyse des bordures de grains: "), QStringLiteral("Grain boundary analysis:")) +
            QString::number(niobj));
  p.setMax(Ymax);
  p.setValue(Ymax);
  lignesMoyennes();
  ObjetsOK = true;
  AffichageFraction aff = FractionModale(opt_.fraction);
  if (opt_.afficheFraction) opt_.afficheFraction(aff);
  p.end();
  objsurvol = 1;
}

// Bands of whole rows, the same for a given height whatever the threads.
void EtiquetageObjets::decoupe() {
  const int32_t n = std::clamp(H_ / 24, 1, 64);
  a_.bandes.resize(size_t(n));
  a_.bandeDeLigne.resize(size_t(H_));
  for (int32_t i = 0; i < n; ++i) {
    BandeLignes& b = a_.bandes[size_t(i)];
    b.y0 = int32_t(int64_t(H_) * i / n);
    b.y1 = int32_t(int64_t(H_) * (i + 1) / n);
    for (int32_t y = b.y0; y < b.y1; ++y) a_.bandeDeLigne[size_t(y)] = i;
  }
}

// Whitens the frame of the working image and cuts the interior rows into
// runs of one phase; counts the interior pixels of the mask colour.
void EtiquetageObjets::segmente(BandeLignes& b) {
  const int32_t W = W_;
  b.segments.clear();
  b.debut.clear();
  // Room for a run every four pixels, without touching it: fewer copies as
  // the runs come in.
  b.segments.reserve(size_t(b.y1 - b.y0) * size_t(W / 4 + 1));
  b.masque = 0;
  for (int32_t y = b.y0; y < b.y1; ++y) {
    b.debut.push_back(int32_t(b.segments.size()));
    Pixel24* img = Image.row(y);
    if (y < 1 || y > H_ - 2) {
      std::fill(img, img + W, kWhite);
      continue;
    }
    // Stretches of one colour, each a phase or none; the runs are the
    // longest chains of stretches of one phase.
    int32_t k = -1, debut = 0;
    int64_t masque = 0;
    for (int32_t x = 1; x <= W - 2;) {
      const uint32_t v = couleurSuivie(img + x);
      const int32_t e = std::min(finEtendue(img, x, W), W - 1);
      int32_t kv = -1;
      for (int i = 0; i < nPhases_; ++i)
        if (v == pal_[i]) {
          kv = i;
          break;
        }
      if (kv != k) {
        if (k >= 0) b.segments.push_back({debut, x - 1, k});
        k = kv;
        debut = x;
      }
      if (v == couleurMasque_) masque += e - x;
      x = e;
    }
    if (k >= 0) b.segments.push_back({debut, W - 2, k});
    b.masque += masque;
    if (W > 0) img[0] = kWhite;
    if (W > 1) img[W - 1] = kWhite;
  }
  b.debut.push_back(int32_t(b.segments.size()));
}

// Components: runs joined band by band, then across the bands; each
// component numbered by its first run, and its sums gathered.
void EtiquetageObjets::unit() {
  auto& bandes = a_.bandes;
  int32_t total = 0;
  for (BandeLignes& b : bandes) {
    b.base = total;
    total += int32_t(b.segments.size());
  }
  a_.sommes.prepare(W_);
  a_.parent.resize(size_t(total));
  a_.composant.resize(size_t(total));
  auto& parent = a_.parent;

  EnParallele(int(bandes.size()), [&](int ib) {
    BandeLignes& b = bandes[size_t(ib)];
    for (int32_t i = 0; i < int32_t(b.segments.size()); ++i) parent[size_t(b.base + i)] = b.base + i;
    for (int32_t y = b.y0 + 1; y < b.y1; ++y) {
      const int32_t l = y - b.y0;
      const int32_t h0 = b.debut[size_t(l - 1)], h1 = b.debut[size_t(l)], b1 = b.debut[size_t(l + 1)];
      joindreLignes(parent.data(), b.segments.data() + h0, b.base + h0, h1 - h0, b.segments.data() + h1, b.base + h1,
                    b1 - h1);
    }
  });

  // Across the bands.
  for (size_t ib = 1; ib < bandes.size(); ++ib) {
    const BandeLignes& h = bandes[ib - 1];
    const BandeLignes& b = bandes[ib];
    const int32_t lh = h.y1 - 1 - h.y0;
    const int32_t h0 = h.debut[size_t(lh)], h1 = h.debut[size_t(lh + 1)];
    const int32_t b0 = b.debut[0], b1 = b.debut[1];
    joindreLignes(parent.data(), h.segments.data() + h0, h.base + h0, h1 - h0, b.segments.data() + b0, b.base + b0,
                  b1 - b0);
  }

  // Within a band, in increasing order, a run whose parent lies in the band
  // takes its parent's parent: it ends pointing at its own first run (a root,
  // when that lies in the band) or at a run of an earlier band.
  EnParallele(int(bandes.size()), [&](int ib) {
    BandeLignes& b = bandes[size_t(ib)];
    int32_t nouveaux = 0;
    const int32_t fin = b.base + int32_t(b.segments.size());
    for (int32_t i = b.base; i < fin; ++i) {
      const int32_t q = parent[size_t(i)];
      if (q == i) ++nouveaux;
      else if (q >= b.base) parent[size_t(i)] = parent[size_t(q)];
    }
    b.nouveaux = nouveaux;
  });
  nComposants_ = 0;
  for (BandeLignes& b : bandes) {
    b.premier = nComposants_;
    nComposants_ += b.nouveaux;
  }
  a_.composants.resize(size_t(nComposants_));

  // Numbers and sums: each band numbers the components that start in it and
  // adds its runs to them; its runs whose parent lies in an earlier band take
  // their parent's number afterwards, band after band.
  auto& composant = a_.composant;
  auto& composants = a_.composants;
  EnParallele(int(bandes.size()), [&](int ib) {
    BandeLignes& b = bandes[size_t(ib)];
    b.reportes.clear();
    int32_t numero = b.premier;
    for (int32_t l = 0; l < b.y1 - b.y0; ++l) {
      const int32_t y = b.y0 + l;
      for (int32_t j = b.debut[size_t(l)]; j < b.debut[size_t(l + 1)]; ++j) {
        const SegmentPhase& r = b.segments[size_t(j)];
        const int32_t i = b.base + j;
        const int32_t q = parent[size_t(i)];
        if (q == i) {
          composant[size_t(i)] = numero;
          composants[size_t(numero)] = ComposantSegments{r.xa, y, r.k, r.xa, r.xb, y, 0, 0, 0, 0, 0, 0, 0, 0};
          ajouteSegment(composants[size_t(numero)], r, y, a_.sommes);
          composants[size_t(numero)].segments = 1;
          ++numero;
        } else if (q >= b.base) {
          const int32_t c = composant[size_t(q)];
          composant[size_t(i)] = c;
          ajouteSegment(composants[size_t(c)], r, y, a_.sommes);
          ++composants[size_t(c)].segments;
        } else {
          b.reportes.push_back({j, y});
        }
      }
    }
  });
  for (BandeLignes& b : bandes)
    for (const auto& [j, y] : b.reportes) {
      const int32_t i = b.base + j;
      const int32_t c = composant[size_t(parent[size_t(i)])];
      composant[size_t(i)] = c;
      ajouteSegment(composants[size_t(c)], b.segments[size_t(j)], y, a_.sommes);
      ++composants[size_t(c)].segments;
    }
}

// Object numbers in the order of the components' first pixels; components
// of 16 pixels or fewer are rejected and their number goes to the next one.
// The capacity grows by 512 whenever a component starts with it full.
void EtiquetageObjets::numerote() {
  auto& composants = a_.composants;
  a_.composantDObjet.clear();
  a_.curseur.clear();
  capacite_ = niobjmax;
  int32_t n = 0, lignes = 0;
  for (int32_t c = 0; c < nComposants_; ++c) {
    if (n >= capacite_) capacite_ += kNiobjmaxStep;
    ComposantSegments& k = composants[size_t(c)];
    if (k.s <= 16) {
      k.objet = 0;
      continue;
    }
    k.objet = ++n;
    a_.composantDObjet.push_back(c);
    a_.curseur.push_back(lignes);
    lignes += k.segments;
    TabPhases(k.k, 3) += int32_t(k.s);
    TabPhases(k.k, 4) += 1;
  }
  a_.lignes.resize(size_t(lignes));
  niobj = n;
  // Each object's sums in doubles, by the threads.
  a_.objets.resize(size_t(n));
  constexpr int32_t kBloc = 1024;
  EnParallele(int((n + kBloc - 1) / kBloc), [&](int i) {
    const int32_t fin = std::min(n, (i + 1) * kBloc);
    for (int32_t j = i * kBloc; j < fin; ++j) {
      const ComposantSegments& k = composants[size_t(a_.composantDObjet[size_t(j)])];
      ObjetMesure& o = a_.objets[size_t(j)];
      o = ObjetMesure{};
      o.x0 = k.x0;
      o.y0 = k.y0;
      o.k = k.k;
      o.xmin = k.xmin;
      o.xmax = k.xmax;
      o.ymin = k.y0;
      o.ymax = k.ymax;
      o.debut = a_.curseur[size_t(j)];
      o.fin = o.debut + k.segments;
      o.s = double(k.s);
      o.sdx = double(int64_t(k.sdx));
      o.sdy = double(int64_t(k.sdy));
      o.sdx2 = double(int64_t(k.sdx2));
      o.sdxdy = double(int64_t(k.sdxdy));
      o.sdy2 = double(int64_t(k.sdy2));
    }
  });
}

// Phase of every pixel of row y as a bit (1 << phase row, 0 for none); the
// frame has the phase of white.
void EtiquetageObjets::phasesDeLigne(int32_t y, uint8_t* out) const {
  const int32_t W = W_;
  const uint8_t bord = phaseBord_ >= 0 ? uint8_t(1u << phaseBord_) : 0;
  if (y < 1 || y > H_ - 2) {
    std::memset(out, bord, size_t(W));
    return;
  }
  std::memset(out, 0, size_t(W));
  if (W > 0) out[0] = bord;
  if (W > 1) out[W - 1] = bord;
  const BandeLignes& b = a_.bandes[size_t(a_.bandeDeLigne[size_t(y)])];
  const int32_t l = y - b.y0;
  for (int32_t j = b.debut[size_t(l)]; j < b.debut[size_t(l + 1)]; ++j) {
    const SegmentPhase& r = b.segments[size_t(j)];
    std::memset(out + r.xa, 1 << r.k, size_t(r.xb - r.xa + 1));
  }
}

// Rows of the object map: background, object numbers and rejected objects;
// then, when there are objects, the background pixels next to phase pixels
// go to the phase most represented among their eight neighbours (by colour
// in the working image), ties to the lowest row. The runs of each object are
// listed for its measures, those of objects that start in an earlier band
// afterwards.
void EtiquetageObjets::ecritCarte(BandeLignes& b) {
  const int32_t W = W_;
  b.bordures.fill(0);
  const bool bordures = niobj > 0 && nPhases_ > 0 && W >= 3;
  uint8_t* rangs[3] = {nullptr, nullptr, nullptr};
  if (bordures) {
    b.phases.resize(size_t(3) * size_t(W));
    for (int i = 0; i < 3; ++i) rangs[i] = b.phases.data() + size_t(i) * size_t(W);
    // Interior rows of the band follow each other from its first one.
    const int32_t y = std::max(b.y0, 1);
    if (y < b.y1 && y <= H_ - 2) {
      phasesDeLigne(y - 1, rangs[0]);
      phasesDeLigne(y, rangs[1]);
    }
  }
  const auto& parent = a_.parent;
  const auto& composant = a_.composant;
  const auto& composants = a_.composants;
  std::vector<int32_t>& etiquettes = b.etiquettes;
  for (int32_t y = b.y0; y < b.y1; ++y) {
    int32_t* c = Carte.row(y);
    if (y < 1 || y > H_ - 2) {
      std::fill(c, c + W, kCarteFond);
      continue;
    }
    const int32_t l = y - b.y0;
    etiquettes.clear();
    for (int32_t j = b.debut[size_t(l)]; j < b.debut[size_t(l + 1)]; ++j) {
      const SegmentPhase& r = b.segments[size_t(j)];
      const int32_t i = b.base + j;
      const int32_t n = composants[size_t(composant[size_t(i)])].objet;
      etiquettes.push_back(n > 0 ? n : kCarteRejete);
      if (n > 0 && parent[size_t(i)] >= b.base)
        a_.lignes[size_t(a_.curseur[size_t(n - 1)]++)] = LigneObjet{r.xa, r.xb, y};
    }
    std::fill(c, c + W, kCarteFond);
    if (bordures) bordure(b, y, rangs, c);
    for (int32_t j = b.debut[size_t(l)]; j < b.debut[size_t(l + 1)]; ++j) {
      const SegmentPhase& r = b.segments[size_t(j)];
      std::fill(c + r.xa, c + r.xb + 1, etiquettes[size_t(j - b.debut[size_t(l)])]);
    }
  }
}

// Boundary codes of the interior of row y, whose other pixels hold the
// background code: rangs holds the phases of rows y - 1 and y and receives
// those of y + 1, then moves down by one row.
void EtiquetageObjets::bordure(BandeLignes& b, int32_t y, uint8_t* rangs[3], int32_t* c) {
  const int32_t W = W_;
  phasesDeLigne(y + 1, rangs[2]);
  const uint8_t *haut = rangs[0], *milieu = rangs[1], *bas = rangs[2];
  // A background pixel with phases among its eight neighbours goes to the
  // only one, or to the most represented, ties to the lowest row.
  auto attribue = [&](int32_t x, unsigned presentes) {
    int gagnant;
    if ((presentes & (presentes - 1)) == 0) {
      gagnant = std::countr_zero(presentes);
    } else {
      int comptes[8] = {0};
      for (const uint8_t* r : {haut, milieu, bas})
        for (int32_t i = x - 1; i <= x + 1; ++i)
          if (r[i] && (r != milieu || i != x)) ++comptes[std::countr_zero(r[i])];
      gagnant = 0;
      for (int k = 1; k < nPhases_; ++k)
        if (comptes[k] > comptes[gagnant]) gagnant = k;
    }
    c[x] = -(gagnant + 1);
    ++b.bordures[size_t(gagnant)];
  };
  int32_t x = 1;
#if defined(__SSE2__)
  auto charge = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  alignas(16) uint8_t presentes[16];
  for (; x + 16 <= W - 1; x += 16) {
    const __m128i autour =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(charge(haut + x - 1), charge(haut + x)),
                                  _mm_or_si128(charge(haut + x + 1), charge(milieu + x - 1))),
                     _mm_or_si128(_mm_or_si128(charge(milieu + x + 1), charge(bas + x - 1)),
                                  _mm_or_si128(charge(bas + x), charge(bas + x + 1))));
    const __m128i zero = _mm_setzero_si128();
    const __m128i p = _mm_and_si128(_mm_cmpeq_epi8(charge(milieu + x), zero), autour);
    unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(p, zero))) ^ 0xFFFFu;
    if (!m) continue;
    _mm_store_si128(reinterpret_cast<__m128i*>(presentes), p);
    for (; m; m &= m - 1) {
      const int i = std::countr_zero(m);
      attribue(x + i, presentes[i]);
    }
  }
#endif
  for (; x <= W - 2; ++x) {
    if (milieu[x]) continue;
    const unsigned p = haut[x - 1] | haut[x] | haut[x + 1] | milieu[x - 1] | milieu[x + 1] | bas[x - 1] | bas[x] |
                       bas[x + 1];
    if (p) attribue(x, p);
  }
  std::swap(rangs[0], rangs[1]);
  std::swap(rangs[1], rangs[2]);
}

// Objects whose sums could pass 2^53 get them from a replay of the growth,
// in its order: right, up, left, down, generation by generation.
void EtiquetageObjets::sommesExactes() {
  constexpr double kExact = 4503599627370496.0;  // 2^52: below 2^53 with room for rounding
  Inondation inondation;
  std::vector<uint8_t> pris;
  const int32_t* C = Carte.data();
  const size_t pas = size_t(pas_);
  for (int32_t n = 1; n <= niobj; ++n) {
    ObjetMesure& o = a_.objets[size_t(n - 1)];
    const double etendue = std::max(o.xmax - o.xmin, o.ymax - o.ymin);
    if (o.s * etendue * etendue < kExact) continue;
    const int32_t l = o.xmax - o.xmin + 1;
    pris.assign(size_t(l) * size_t(o.ymax - o.ymin + 1), 0);
    auto vu = [&](int x, int y) -> uint8_t& { return pris[size_t(y - o.ymin) * size_t(l) + size_t(x - o.xmin)]; };
    vu(o.x0, o.y0) = 1;
    o.s = 1;
    o.sdx = o.sdy = o.sdx2 = o.sdxdy = o.sdy2 = 0;
    inondation.Remplit(
        o.x0, o.y0, W_, H_, [&](int x, int y) { return C[size_t(y) * pas + size_t(x)] == n && !vu(x, y); },
        [&](int x, int y) {
          vu(x, y) = 1;
          o.s += 1;
          const double dx = x - o.x0, dy = y - o.y0;
          o.sdx += dx;
          o.sdy += dy;
          o.sdx2 += dx * dx;
          o.sdxdy += dx * dy;
          o.sdy2 += dy * dy;
        });
  }
}

// Every object is measured by one thread; the objects without elongation
// wait for their random angle, drawn in object order.
void EtiquetageObjets::mesures() {
  for (int a = 0; a <= 181; ++a) couleursAngle_[a] = CouleurAngle(int16_t(a), opt_.grisOrientation);
  constexpr int32_t kBloc = 128;
  const int32_t n = niobj;
  EnParallele(int((n + kBloc - 1) / kBloc), [&](int i) {
    const int32_t fin = std::min(n, (i + 1) * kBloc);
    for (int32_t j = i * kBloc + 1; j <= fin; ++j) mesure(j, a_.objets[size_t(j - 1)], true);
  });
  a_.isotropes.clear();
  for (int32_t j = 1; j <= n; ++j) {
    ObjetMesure& o = a_.objets[size_t(j - 1)];
    if (!(o.drapeaux & kObjetIsotrope)) continue;
    o.alpha = 90 + 1 + 180 * double(RndNext());
    a_.isotropes.push_back(j);
  }
  const int32_t ni = int32_t(a_.isotropes.size());
  EnParallele(int((ni + kBloc - 1) / kBloc), [&](int i) {
    const int32_t fin = std::min(ni, (i + 1) * kBloc);
    for (int32_t j = i * kBloc; j < fin; ++j) {
      const int32_t k = a_.isotropes[size_t(j)];
      mesure(k, a_.objets[size_t(k - 1)], false);
    }
  });
}

// Row n of the object table and the object's colour. On the first pass an
// object without elongation is only flagged (returns false).
bool EtiquetageObjets::mesure(int32_t n, ObjetMesure& o, bool premierPassage) {
  const double pi = pi_;
  const double s = o.s;
  const double mx = o.sdx / s, my = o.sdy / s;
  const double cx = o.x0 + mx, cy = o.y0 + my;
  const double d = 2 * std::sqrt(s / pi);
  const double Mxx = o.sdx2 / s - mx * mx;
  const double Mxy = o.sdxdy / s - mx * my;
  const double Myy = o.sdy2 / s - my * my;

  double alpha, a, b, r, e;
  Pixel24 couleur;
  if (Mxx - Myy == 0 && Mxy == 0) {
    if (premierPassage) {
      o.drapeaux |= kObjetIsotrope;
      return false;
    }
    a = b = std::sqrt(s / pi);
    r = 1;
    e = 0;
    alpha = o.alpha;
    couleur = Pixel24{128, 128, 128};
  } else {
    const AxesEllipse ax = AxesTenseur(Mxx, Mxy, Myy);
    alpha = ax.alpha;
    a = ax.a;
    b = ax.b;
    r = a / b;
    e = (pi * a * b / s - 1) * 100;
    couleur = couleursAngle_[std::clamp(int(CRound(alpha + 0.5)), 0, 181)];
  }

  // Oriented box and perimeter, from the object's runs in row order. Along a
  // row the projections are monotonic, so the ends of each run hold its
  // extremes.
  const double beta = (alpha + 90) * pi / 180;
  const double cb = std::cos(beta), sb = std::sin(beta);
  double pmax = 0, pmin = 0, qmax = 0, qmin = 0, perimetre = 0;
  auto extremes = [&](int32_t x, int32_t y) {
    const double p = (x - cx) * cb + (y - cy) * sb;
    const double q = -(x - cx) * sb + (y - cy) * cb;
    if (p > pmax) pmax = p;
    else if (p < pmin) pmin = p;
    if (q > qmax) qmax = q;
    else if (q < qmin) qmin = q;
  };
  const LigneObjet* const fin = a_.lignes.data() + o.fin;
  const LigneObjet *precedente = nullptr, *precedenteFin = nullptr;  // runs of the row above
  for (const LigneObjet* l = a_.lignes.data() + o.debut; l < fin;) {
    const int32_t y = l->y;
    const LigneObjet* ligneFin = l;
    while (ligneFin < fin && ligneFin->y == y) ++ligneFin;
    const LigneObjet* suivanteFin = ligneFin;
    while (suivanteFin < fin && suivanteFin->y == y + 1) ++suivanteFin;
    const LigneObjet* haut = precedente;
    const LigneObjet* bas = ligneFin;
    for (const LigneObjet* r = l; r < ligneFin; ++r) {
      extremes(r->xa, y);
      if (r->xb != r->xa) extremes(r->xb, y);
      perimetreSegment(r->xa, r->xb, haut, precedenteFin, bas, suivanteFin, perimetre);
    }
    precedente = l;
    precedenteFin = ligneFin;
    l = ligneFin;
  }
  const double c18 = pmax + 0.5, c19 = pmin - 0.5, c20 = qmax + 0.5, c21 = qmin - 0.5;
  const double ap = c18 - c19, bp = c20 - c21;

  const double L[kColonnesObjet] = {double(n),
                               cx,
                               cy,
                               s,
                               d,
                               alpha,
                               r,
                               a,
                               b,
                               e,
                               double(o.xmin - 1),
                               double(o.ymin - 1),
                               double(o.xmax - o.xmin + 2),
                               double(o.ymax - o.ymin + 2),
                               alpha * pi / 180,
                               Mxx,
                               Mxy,
                               Myy,
                               c18,
                               c19,
                               c20,
                               c21,
                               bp > 0 ? ap / bp : 1,
                               double(o.k),
                               (ap * bp / s - 1) * 100,
                               ArrondiDixieme(perimetre)};
  // Column-major table: column c of row n.
  const size_t n1 = size_t(TabObjets.hi1() - TabObjets.lo1() + 1);
  double* t = TabObjets.data() + size_t(n - 1);
  for (int c = 0; c < kColonnesObjet; ++c, t += n1) *t = L[c];
  TabCouleurs.data()[n - 1] = couleur;
  return true;
}

}  // namespace

// Ten times x rounds like its double product unless that product lies within
// a few units in the last place of a half; there the decimal text decides.
double ArrondiDixieme(double x) {
  const double t = x * 10;
  const double ecart = std::abs(t - std::floor(t) - 0.5);
  if (!(ecart > std::abs(t) * 0x1p-48)) return CRoundN(x, 1);
  return std::nearbyint(t) / 10;
}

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

void EtiquetageObjets::lignesMoyennes() {
  const double pi = pi_;
  const int32_t n = niobj;
  // The sums in object order, as each object was measured.
  double Mxx = 0, Mxy = 0, Myy = 0, MxxS = 0, MxyS = 0, MyyS = 0, S = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double s = TabObjets(i, 3), xx = TabObjets(i, 15), xy = TabObjets(i, 16), yy = TabObjets(i, 17);
    Mxx += xx;
    Mxy += xy;
    Myy += yy;
    MxxS += xx / s;
    MxyS += xy / s;
    MyyS += yy / s;
    S += s;
  }
  const double sMoy = S / n;
  const double dMoy = 2 * std::sqrt(sMoy / pi);

  // "mean/A" (the sum of the area-normalised tensors) first, then "mean" (the
  // mean of the objects' tensors): the random draws come in this order.
  ligneMoyenne(n + 2, sMoy, dMoy, MxxS, MxyS, MyyS, 1, false);
  ligneMoyenne(n + 1, sMoy, dMoy, Mxx / n, Mxy / n, Myy / n, dMoy / 2, true);
}

// One mean row; a tensor without elongation gets axes aIso and a random angle.
void EtiquetageObjets::ligneMoyenne(int32_t i, double sMoy, double dMoy, double xx, double xy, double yy, double aIso,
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
  EtiquetageObjets c(opt);
  c.run();
}

void SurDebutComptage(void (*hide)()) {
  auto& h = hidersAtStart();
  if (std::find(h.begin(), h.end(), hide) == h.end()) h.push_back(hide);
}

}  // namespace zel
