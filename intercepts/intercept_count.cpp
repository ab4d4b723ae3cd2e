#include "intercepts/intercept_count.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cmath>
#include <memory>
#include <thread>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "imaging/helpers.h"
#include "intercepts/counting_frame.h"
#include "intercepts/count_state.h"
#include "intercepts/settings_view.h"
#include "objects/parallel.h"
#include "platform/dialogs.h"
#include "shared/lang.h"
#include "shared/numbers.h"
#include "imaging/progress.h"
#include "shared/state.h"

namespace zel {

CosinusDirecteurs Directions(int angle) {
  const double pi = 4 * std::atan(1.0);
  const double a = angle * pi / 180;
  return {CRound(1000 * std::cos(a) + 0.5) / 1000, CRound(1000 * std::sin(a) + 0.5) / 1000};
}

FiltreComptage FiltreCourant() {
  FiltreComptage f;
  f.h = DemiFiltre;
  f.T = SeuilFiltre;
  for (int k = 0; k < 2 * f.h && k < 10; ++k) f.w[k] = PoidsFiltre(k);
  return f;
}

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

void PrepareClassesCSD() {
  bool faites = true;
  for (int n = 1; n <= 128; ++n)
    if (ClassesCSD(n, 0) == 0) faites = false;
  if (faites) return;
  for (int n = 1; n <= 128; ++n) ClassesCSD(n, 0) = CRoundN(3.3177 * std::exp(0.187037 * n), 3);
}

namespace {

// Threads used: at most `fils` of the worker pool (0 = all of them).
int FilsUtilises(int fils) {
  const int n = NombreFils();
  return fils > 0 ? std::min(fils, n) : n;
}

// Runs the worker loop on `fils` threads of the pool, the calling one among
// them; each loop takes its parts from a shared counter.
template <class Boucle>
void SurLesFils(int fils, Boucle&& boucle) {
  if (fils <= 1)
    boucle();
  else
    EnParallele(fils, [&](int) { boucle(); });
}

#if defined(__x86_64__)
// The 16 x 16 bytes from src (rows of `pas`) into dst (rows of `pasDst`),
// rows becoming columns: four rounds of interleaving.
inline void Transpose16(const uint8_t* src, size_t pas, uint8_t* dst, size_t pasDst) {
  __m128i r[16], t[16];
  for (int i = 0; i < 16; ++i) r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * pas));
  for (int i = 0; i < 8; ++i) {
    t[2 * i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
    t[2 * i + 1] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
  }
  // Rows 4g..4g+3, columns 4c..4c+3 in r[4g + c].
  for (int g = 0; g < 4; ++g) {
    const __m128i* a = t + 4 * g;
    r[4 * g] = _mm_unpacklo_epi16(a[0], a[2]);
    r[4 * g + 1] = _mm_unpackhi_epi16(a[0], a[2]);
    r[4 * g + 2] = _mm_unpacklo_epi16(a[1], a[3]);
    r[4 * g + 3] = _mm_unpackhi_epi16(a[1], a[3]);
  }
  // Rows 8g..8g+7, columns 2c, 2c + 1 in t[8g + c].
  for (int g = 0; g < 2; ++g)
    for (int c = 0; c < 4; ++c) {
      t[8 * g + 2 * c] = _mm_unpacklo_epi32(r[8 * g + c], r[8 * g + 4 + c]);
      t[8 * g + 2 * c + 1] = _mm_unpackhi_epi32(r[8 * g + c], r[8 * g + 4 + c]);
    }
  for (int c = 0; c < 8; ++c) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(2 * c) * pasDst), _mm_unpacklo_epi64(t[c], t[8 + c]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(2 * c + 1) * pasDst), _mm_unpackhi_epi64(t[c], t[8 + c]));
  }
}
#endif

// Column-major copy of a row-major w x h map (rows of `pas` elements) into
// dst, bands of 64 columns on the threads.
template <class T>
void Transpose(const T* src, size_t pas, int w, int h, T* dst, int fils) {
  constexpr int kBloc = 64;
  const int bandes = (w + kBloc - 1) / kBloc;
  std::atomic<int> suivante{0};
  SurLesFils(fils, [&] {
    for (int b; (b = suivante.fetch_add(1, std::memory_order_relaxed)) < bandes;) {
      const int x0 = b * kBloc, x1 = std::min(w, x0 + kBloc);
      int y0 = 0;
#if defined(__x86_64__)
      if constexpr (sizeof(T) == 1)
        if (x1 - x0 == kBloc)
          for (; y0 + 16 <= h; y0 += 16)
            for (int x = x0; x < x1; x += 16)
              Transpose16(reinterpret_cast<const uint8_t*>(src) + size_t(y0) * pas + size_t(x), pas,
                          reinterpret_cast<uint8_t*>(dst) + size_t(x) * size_t(h) + size_t(y0), size_t(h));
#endif
      for (; y0 < h; y0 += kBloc)
        for (int y = y0; y < std::min(h, y0 + kBloc); ++y)
          for (int x = x0; x < x1; ++x) dst[size_t(x) * size_t(h) + size_t(y)] = src[size_t(y) * pas + size_t(x)];
    }
  });
}

// The end of the run of r[x] in r[x..largeur-1].
inline int FinSuite(const int32_t* r, int x, int largeur) {
  const int32_t v = r[x];
  int e = x + 1;
#if defined(__x86_64__)
  // Four codes at a time: runs are a few pixels long.
  for (const __m128i vv = _mm_set1_epi32(v); e + 4 <= largeur; e += 4) {
    const __m128i egaux = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r + e)), vv);
    const unsigned m = unsigned(_mm_movemask_ps(_mm_castsi128_ps(egaux)));
    if (m != 0xF) return e + std::countr_one(m);
  }
#endif
  while (e < largeur && r[e] == v) ++e;
  return e;
}

// Box of an object's phase pixels (empty while x0 > x1) and the phase codes
// among them, one bit each.
struct Boite {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  uint32_t phases = 0;
};

// The objects of a profile are only ever compared for equality, between
// positions of one phase code that share a window. So one byte per pixel
// does for both codes: a number for each (phase code, colour) pair in use, 0
// where the phase code is 0 or the object code -1, the colours telling apart
// the objects of one phase whose boxes come within `ecart` pixels of each
// other in x and in y. Made from Carte (rows of `pas` from element (0, 0))
// and the phase codes of a `largeur` x `hauteur` image, laid out as those with
// `marge` zeros before and after; `codeDe` turns a number back into its code.
// Codes 0..nObjets+1 are tabulated, a few others listed. Empty when more than
// 255 pairs or colours, or more unlisted codes, would be needed.
GrandTampon<uint8_t> PairesObjets(const int32_t* carte, size_t pas, const uint8_t* codes, int largeur, int hauteur,
                                  size_t marge, int32_t nObjets, int ecart, int fils, uint8_t codeDe[256]) {
  constexpr int kAutres = 64;  // codes beyond the table, at most
  constexpr int kBande = 16;   // rows taken at a time
  const int32_t D = std::clamp<int32_t>(nObjets, 0, 1 << 24) + 2;
  const int bandes = (hauteur + kBande - 1) / kBande;
  // Boxes per part, each part on one thread; parts kept to a few hundred MB.
  const int parts =
      std::clamp(int(std::min<size_t>(size_t(fils), (size_t(512) << 20) / (size_t(D) * sizeof(Boite)))), 1, 64);
  struct Part {
    std::vector<Boite> boites;
    std::vector<int32_t> autres;
    std::vector<Boite> boitesAutres;
    bool trop = false;
  };
  std::vector<Part> p(static_cast<size_t>(parts));
  // Runs of one object code in the image, -1 left out.
  auto runs = [&](int y, auto&& fait) {
    const int32_t* r = carte + size_t(y) * pas;
    for (int x = 0; x < largeur;) {
      const int e = FinSuite(r, x, largeur);
      if (r[x] != -1) fait(r[x], x, e);
      x = e;
    }
  };
  {
    std::atomic<int> suivante{0};
    auto boucle = [&](int i) {
      Part& q = p[size_t(i)];
      q.boites.assign(size_t(D), Boite{});
      for (int b; (b = suivante.fetch_add(1, std::memory_order_relaxed)) < bandes;)
        for (int y = b * kBande; y < std::min(hauteur, (b + 1) * kBande); ++y) {
          const uint8_t* code = codes + size_t(y) * size_t(largeur);
          runs(y, [&](int32_t v, int x, int e) {
            int a = INT_MAX, z = INT_MIN;
            uint32_t phases = 0;
            for (int u = x; u < e; ++u)
              if (code[u] != 0) {
                a = std::min(a, u);
                z = u;
                phases |= code[u] < 32 ? uint32_t(1) << code[u] : 0;
                q.trop = q.trop || code[u] >= 32;
              }
            if (phases == 0) return;
            Boite* bo;
            if (uint32_t(v) < uint32_t(D)) {
              bo = &q.boites[size_t(v)];
            } else {
              const auto it = std::find(q.autres.begin(), q.autres.end(), v);
              if (it != q.autres.end()) {
                bo = &q.boitesAutres[size_t(it - q.autres.begin())];
              } else if (int(q.autres.size()) < kAutres) {
                q.autres.push_back(v);
                q.boitesAutres.emplace_back();
                bo = &q.boitesAutres.back();
              } else {
                q.trop = true;
                return;
              }
            }
            bo->x0 = std::min(bo->x0, a);
            bo->x1 = std::max(bo->x1, z);
            bo->y0 = std::min(bo->y0, y);
            bo->y1 = std::max(bo->y1, y);
            bo->phases |= phases;
          });
        }
    };
    if (parts <= 1)
      boucle(0);
    else
      EnParallele(parts, boucle);
  }
  std::vector<int32_t> autres;
  for (const Part& q : p) {
    if (q.trop) return {};
    autres.insert(autres.end(), q.autres.begin(), q.autres.end());
  }
  std::sort(autres.begin(), autres.end());
  autres.erase(std::unique(autres.begin(), autres.end()), autres.end());
  if (int(autres.size()) > kAutres) return {};
  // Key of an object: its code below D, D + its rank among the others.
  const size_t K = size_t(D) + autres.size();
  std::vector<Boite> boites(std::move(p[0].boites));
  boites.resize(K);
  auto ajoute = [](Boite& a, const Boite& b) {
    a.x0 = std::min(a.x0, b.x0);
    a.x1 = std::max(a.x1, b.x1);
    a.y0 = std::min(a.y0, b.y0);
    a.y1 = std::max(a.y1, b.y1);
    a.phases |= b.phases;
  };
  for (size_t i = 0; i < p.size(); ++i) {
    const Part& q = p[i];
    if (i > 0)
      for (size_t k = 0; k < size_t(D); ++k) ajoute(boites[k], q.boites[k]);
    for (size_t j = 0; j < q.autres.size(); ++j) {
      const size_t r = size_t(std::lower_bound(autres.begin(), autres.end(), q.autres[j]) - autres.begin());
      ajoute(boites[size_t(D) + r], q.boitesAutres[j]);
    }
  }
  p.clear();

  // Objects that may meet are found through a grid: each is entered in the
  // cells of its box grown by `ecart` to the right and below, so two
  // objects within reach share a cell.
  constexpr int kCellule = 32;
  const int gx = (largeur + ecart) / kCellule + 1, gy = (hauteur + ecart) / kCellule + 1;
  auto cellules = [&](const Boite& b, auto&& fait) {
    for (int cy = b.y0 / kCellule; cy <= (b.y1 + ecart) / kCellule; ++cy)
      for (int cx = b.x0 / kCellule; cx <= (b.x1 + ecart) / kCellule; ++cx) fait(size_t(cy) * size_t(gx) + size_t(cx));
  };
  std::vector<uint32_t> debut(size_t(gx) * size_t(gy) + 1, 0);
  size_t entrees = 0;
  for (size_t k = 0; k < K; ++k)
    if (boites[k].phases != 0) {
      const Boite& b = boites[k];
      entrees += size_t((b.y1 + ecart) / kCellule - b.y0 / kCellule + 1) *
                 size_t((b.x1 + ecart) / kCellule - b.x0 / kCellule + 1);
      if (entrees > (size_t(1) << 26)) return {};
      cellules(b, [&](size_t c) { ++debut[c + 1]; });
    }
  for (size_t c = 1; c < debut.size(); ++c) debut[c] += debut[c - 1];
  std::vector<uint32_t> membres(entrees), place(debut.begin(), debut.end() - 1);
  for (size_t k = 0; k < K; ++k)
    if (boites[k].phases != 0) cellules(boites[k], [&](size_t c) { membres[place[c]++] = uint32_t(k); });

  // Greedy: each object takes the least colour that none of its coloured
  // neighbours sharing a phase with it has.
  std::vector<uint8_t> couleur(K, 0);
  uint64_t paires[32][4] = {};  // colours in use per phase code
  for (size_t k = 0; k < K; ++k) {
    const Boite& a = boites[k];
    if (a.phases == 0) continue;
    uint64_t pris[4] = {1, 0, 0, 0};
    cellules(a, [&](size_t c) {
      // A cell lists its objects in order: those from k on have no colour yet.
      for (uint32_t u = debut[c]; u < debut[c + 1]; ++u) {
        const uint32_t o = membres[u];
        if (o >= k) break;
        const uint8_t t = couleur[o];
        const Boite& b = boites[o];
        if ((a.phases & b.phases) != 0 && a.x0 <= b.x1 + ecart && b.x0 <= a.x1 + ecart && a.y0 <= b.y1 + ecart &&
            b.y0 <= a.y1 + ecart)
          pris[t >> 6] |= uint64_t(1) << (t & 63);
      }
    });
    int t = 0;
    while (t < 4 && pris[t] == ~uint64_t(0)) ++t;
    if (t == 4) return {};
    const int col = 64 * t + std::countr_one(pris[t]);
    couleur[k] = uint8_t(col);
    for (uint32_t m = a.phases; m; m &= m - 1) paires[std::countr_zero(m)][col >> 6] |= uint64_t(1) << (col & 63);
  }
  // The pairs in use, numbered from 1.
  std::vector<uint8_t> numero(32 * 256, 0);
  int n = 0;
  std::fill_n(codeDe, 256, uint8_t(0));
  for (int code = 1; code < 32; ++code)
    for (int col = 1; col < 256; ++col)
      if (paires[code][col >> 6] >> (col & 63) & 1) {
        if (++n > 255) return {};
        numero[size_t(code) * 256 + size_t(col)] = uint8_t(n);
        codeDe[n] = uint8_t(code);
      }

  const size_t pixels = size_t(largeur) * size_t(hauteur);
  GrandTampon<uint8_t> sortie(pixels + 2 * marge);
  std::fill_n(sortie.data(), marge, uint8_t(0));
  std::fill_n(sortie.data() + marge + pixels, marge, uint8_t(0));
  // Pixel by pixel: the colour of code v is teinte[v + 1] for the codes
  // below D (-1 finds 0), and code 0 and colour 0 number 0.
  std::vector<uint8_t> teinte(size_t(D) + 1, 0);
  std::copy_n(couleur.begin(), size_t(D), teinte.begin() + 1);
  std::atomic<int> suivante{0};
  SurLesFils(fils, [&] {
    for (int b; (b = suivante.fetch_add(1, std::memory_order_relaxed)) < bandes;)
      for (int y = b * kBande; y < std::min(hauteur, (b + 1) * kBande); ++y) {
        uint8_t* r = sortie.data() + marge + size_t(y) * size_t(largeur);
        const uint8_t* code = codes + size_t(y) * size_t(largeur);
        const int32_t* objet = carte + size_t(y) * pas;
        for (int x = 0; x < largeur; ++x) {
          const uint32_t cle = uint32_t(objet[x]) + 1u;
          uint8_t t;
          if (cle <= uint32_t(D)) {
            t = teinte[cle];
          } else {
            // Codes without a phase pixel were not listed.
            const auto it = std::lower_bound(autres.begin(), autres.end(), objet[x]);
            t = it != autres.end() && *it == objet[x] ? couleur[size_t(D) + size_t(it - autres.begin())] : 0;
          }
          r[x] = numero[size_t(code[x]) * 256 + t];
        }
      }
  });
  return sortie;
}

}  // namespace

CartePhases PrepareCartePhases(const std::function<void(int)>& ligne, int fils) {
  CartePhases carte;
  carte.largeur = std::max(Xmax, 0);
  carte.hauteur = std::max(Ymax, 0);
  carte.marge = 2 * (size_t(carte.largeur) + size_t(carte.hauteur)) + 300;
  const size_t pixels = size_t(carte.largeur) * size_t(carte.hauteur);
  carte.codes = GrandTampon<uint8_t>(pixels + 2 * carte.marge);
  std::fill_n(carte.codes.data(), carte.marge, uint8_t(0));
  std::fill_n(carte.codes.data() + carte.marge + pixels, carte.marge, uint8_t(0));
  const int nPhases = std::min(NomaxPhase, 8) + 1;
  int32_t couleur[9];
  for (int k = 0; k < nPhases; ++k) couleur[k] = ColourValue(PalettePhases(k));
  constexpr int kBande = 64;
  const int bandes = (carte.hauteur + kBande - 1) / kBande;
  std::atomic<int> suivante{0};
  const std::thread::id appelant = std::this_thread::get_id();
  SurLesFils(FilsUtilises(fils), [&] {
    for (int b; (b = suivante.fetch_add(1, std::memory_order_relaxed)) < bandes;) {
      const int y1 = std::min(carte.hauteur, (b + 1) * kBande);
      for (int y = b * kBande; y < y1; ++y) {
        const Pixel24* r = Image.row(y);
        uint8_t* out = carte.codes.data() + carte.marge + size_t(y) * size_t(carte.largeur);
        auto codeDe = [&](int32_t v) {
          for (int k = nPhases - 1; k >= 0; --k)
            if (v == couleur[k]) return uint8_t(k + 1);
          return uint8_t(0);
        };
        // Neighbours mostly share their colour: the last one's code is kept.
        int32_t avant = carte.largeur > 0 ? ColourValue(r[0]) : 0;
        uint8_t codeAvant = codeDe(avant);
        for (int x = 0; x < carte.largeur; ++x) {
          const int32_t v = ColourValue(r[x]);
          if (v != avant) {
            avant = v;
            codeAvant = codeDe(v);
          }
          out[x] = codeAvant;
        }
      }
      // The progress window belongs to the calling thread.
      if (ligne && std::this_thread::get_id() == appelant) ligne(y1 - 1);
    }
  });
  return carte;
}

namespace {

// Scanned area and counting region of one count, from the outer frame.
struct Geometrie {
  int xa, xb, ya, yb;      // scanned area
  int cx0, cx1, cy0, cy1;  // counting region
  int len;                 // last profile position
};

// One angle of the count: its lines, numbered family 1 first, are counted in
// bands on any thread; the thread that ends the last band sums them.
struct AngleCompte {
  int theta = 0;
  double c = 0, s = 0;
  int B = 0;                    // start offset of family 1
  int lignes1 = 0, lignes = 0;  // lines of family 1, of both families
  std::atomic<int> restantes{0};
  struct Bande {
    // Per counted line: its positions + 1, then the crossings of each phase row.
    std::vector<int32_t> lignes;
    std::vector<int32_t> histo;  // 129 classes per phase row
    int csdMax = 0, ignorees = 0;
  };
  std::vector<Bande> bandes;
  int csdMax = 0, ignorees = 0;
};

// First t in lo..hi where a predicate that turns from false to true holds
// (hi + 1 when it never does).
template <class P>
int Premier(int lo, int hi, P&& vrai) {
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

// Lines traced together: at every t the lines of a group lie on one row
// (family 1) or one column (family 2) a pixel or a few apart, so they read
// one short stretch of the map that keeps that row, or that column, in order.
constexpr int kGroupe = 32;

// ArrondiPair's constant: the bits of x + kRond, less those of kRond, are the
// rounded x, so a line's own coordinate becomes a map index with one add.
constexpr double kRond = kConstanteArrondi;
constexpr int64_t kBitsRond = std::bit_cast<int64_t>(kRond);

// Reads the codes of a group of lines at t = t0..t1 into their profiles. The
// index of lane k at t is the bits of (depart[k] + ajout[t]) + kRond plus
// base[t]; with objects the object codes + 1 come from the object map with
// baseObjets[t], the index kept inside the map, and both codes are 0 where
// either is. With byte colours in place of the object codes, a map of
// (phase code, colour) numbers laid out as the phase map gives both: the
// number serves as the object code, and the phase codes are made from the
// numbers line by line (DecodePaires).
struct Collecte {
  const double* ajout;
  const int64_t* base;
  const uint8_t* carte;
  const int64_t* baseObjets = nullptr;
  const int32_t* objets = nullptr;
  const uint8_t* paires = nullptr;
  int64_t dernierObjet = 0;
  int t0 = 0, t1 = -1;
  alignas(32) double depart[kGroupe];
  uint8_t* codes[kGroupe];
  int32_t* etiquettes[kGroupe];
  uint8_t* teintes[kGroupe];
};

enum class Objets { aucun, codes, couleurs };

// Lines the lanes read kAvance steps ahead are asked for early: each step
// moves the group onto another row or column, out of the caches.
constexpr int kAvance = 12;

template <Objets mode>
[[gnu::always_inline]] inline void CorpsCollecte(const Collecte& c) {
  constexpr bool objets = mode != Objets::aucun;
  // Kept in locals: the byte stores below could otherwise write over any of them.
  const uint8_t* carte = c.carte;
  const uint8_t* paires = c.paires;
  uint8_t* codes[kGroupe];
  uint8_t* teintes[kGroupe];
  int32_t* etiquettes[kGroupe];
  for (int k = 0; k < kGroupe; ++k) {
    codes[k] = c.codes[k];
    teintes[k] = c.teintes[k];
    etiquettes[k] = c.etiquettes[k];
  }
  for (int t = c.t0; t <= c.t1; ++t) {
    if (t + kAvance <= c.t1) {
      const double a = c.ajout[t + kAvance];
      const int64_t b = c.base[t + kAvance];
      for (int k : {0, kGroupe / 2, kGroupe - 1}) {
        const int64_t i = std::bit_cast<int64_t>((c.depart[k] + a) + kRond) + b;
        if constexpr (mode == Objets::couleurs) {
          __builtin_prefetch(paires + i);
        } else {
          __builtin_prefetch(carte + i);
          if constexpr (objets) {
            const int64_t d = c.baseObjets[t + kAvance] - b;
            __builtin_prefetch(c.objets + std::clamp<int64_t>(i + d, 0, c.dernierObjet));
          }
        }
      }
    }
    const double a = c.ajout[t];
    const int64_t b = c.base[t];
    alignas(32) int64_t idx[kGroupe];
    for (int k = 0; k < kGroupe; ++k) idx[k] = std::bit_cast<int64_t>((c.depart[k] + a) + kRond) + b;
    if constexpr (mode == Objets::couleurs) {
      for (int k = 0; k < kGroupe; ++k) {
        teintes[k][t] = paires[idx[k]];
      }
    } else if constexpr (objets) {
      // A phase pixel of object code -1 is no phase pixel for the profile.
      const int64_t d = c.baseObjets[t] - b;
      alignas(32) int64_t io[kGroupe];
      for (int k = 0; k < kGroupe; ++k) io[k] = std::clamp<int64_t>(idx[k] + d, 0, c.dernierObjet);
      for (int k = 0; k < kGroupe; ++k) {
        // Masks rather than tests: which pixels are phase pixels is anyone's guess.
        const uint32_t code = carte[idx[k]];
        const uint32_t objet = uint32_t(c.objets[io[k]]) + 1u;
        const uint32_t garde = (0u - uint32_t(code != 0)) & (0u - uint32_t(objet != 0));
        codes[k][t] = uint8_t(code & garde);
        etiquettes[k][t] = int32_t(objet & garde);
      }
    } else {
      for (int k = 0; k < kGroupe; ++k) codes[k][t] = carte[idx[k]];
    }
  }
}

void CollecteSimple(const Collecte& c) { CorpsCollecte<Objets::aucun>(c); }
void CollecteObjets(const Collecte& c) { CorpsCollecte<Objets::codes>(c); }
void CollecteCouleurs(const Collecte& c) { CorpsCollecte<Objets::couleurs>(c); }
#if defined(__x86_64__)
[[gnu::target("avx2")]] void CollecteSimpleAVX2(const Collecte& c) { CorpsCollecte<Objets::aucun>(c); }
[[gnu::target("avx2")]] void CollecteObjetsAVX2(const Collecte& c) { CorpsCollecte<Objets::codes>(c); }
[[gnu::target("avx2")]] void CollecteCouleursAVX2(const Collecte& c) { CorpsCollecte<Objets::couleurs>(c); }
#endif

void LitGroupe(const Collecte& c, Objets mode) {
#if defined(__x86_64__)
  if (VecteursAVX2()) {
    switch (mode) {
      case Objets::aucun: CollecteSimpleAVX2(c); break;
      case Objets::codes: CollecteObjetsAVX2(c); break;
      case Objets::couleurs: CollecteCouleursAVX2(c); break;
    }
    return;
  }
#endif
  switch (mode) {
    case Objets::aucun: CollecteSimple(c); break;
    case Objets::codes: CollecteObjets(c); break;
    case Objets::couleurs: CollecteCouleurs(c); break;
  }
}

// The phase code of each (phase code, colour) number. The numbers run
// through the codes in increasing order, so a code is the sum of the steps
// of the codes whose first number a number reaches.
struct TablePaires {
  uint8_t codeDe[256] = {};
  int n = 0;
  uint8_t premier[32] = {}, saut[32] = {};
  void prepare() {
    n = 0;
    for (int v = 1, avant = 0; v < 256 && codeDe[v] != 0; avant = codeDe[v++])
      if (codeDe[v] != avant) {
        premier[n] = uint8_t(v);
        saut[n++] = uint8_t(codeDe[v] - avant);
      }
  }
};

#if defined(__x86_64__)
// Positions up to 31 past fin are written too.
[[gnu::target("avx2")]] void DecodePairesAVX2(const TablePaires& p, const uint8_t* v, uint8_t* c, int debut, int fin) {
  __m256i premier[32], saut[32];
  for (int i = 0; i < p.n; ++i) {
    premier[i] = _mm256_set1_epi8(char(p.premier[i]));
    saut[i] = _mm256_set1_epi8(char(p.saut[i]));
  }
  for (int j = debut; j <= fin; j += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + j));
    __m256i code = _mm256_setzero_si256();
    for (int i = 0; i < p.n; ++i) {
      const __m256i atteint = _mm256_cmpeq_epi8(_mm256_max_epu8(x, premier[i]), x);
      code = _mm256_add_epi8(code, _mm256_and_si256(atteint, saut[i]));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + j), code);
  }
}
#endif

void DecodePaires(const TablePaires& p, const uint8_t* v, uint8_t* c, int debut, int fin) {
#if defined(__x86_64__)
  if (VecteursAVX2()) {
    DecodePairesAVX2(p, v, c, debut, fin);
    return;
  }
#endif
  for (int t = debut; t <= fin; ++t) c[t] = p.codeDe[v[t]];
}

// The maps read by family 2, by columns, with margins like the phase map's:
// the lanes of a group may read past the end of their line.
struct Cartes {
  size_t marge = 0;
  GrandTampon<uint8_t> colonnes;
  GrandTampon<int32_t> objetsColonnes;
  GrandTampon<uint8_t> paires, pairesColonnes;
};

struct Compteur {
  Compteur(const ParametresComptage& p, const Geometrie& geo, int phases, int w, int h)
      : par(p), noyau(p.filtre), g(geo), nPhases(phases), largeur(w), hauteur(h) {}
  const ParametresComptage& par;
  NoyauComptage noyau;
  Geometrie g;
  int nPhases;  // phase rows counted: 0..nPhases-1
  int largeur, hauteur;
  const uint8_t* parLignes = nullptr;    // element (0, 0) of the row-major codes
  const uint8_t* parColonnes = nullptr;  // of the column-major codes
  const int32_t* objets = nullptr;       // Carte, rows of pasObjets
  size_t pasObjets = 0;
  int64_t dernierObjet = 0;
  const int32_t* objetsColonnes = nullptr;
  // With colours: the (phase code, colour) numbers, laid out as the phase
  // codes, and the code of each number.
  const uint8_t* pairesLignes = nullptr;
  const uint8_t* pairesColonnes = nullptr;
  TablePaires paires;

  std::vector<int> classes;  // class of every chord length 0..len

  Objets mode() const { return !objets ? Objets::aucun : pairesLignes ? Objets::couleurs : Objets::codes; }

  // A counted line: where it starts and the positions it reads.
  struct Ligne {
    double depart;
    int rs, re, first, last;
  };

  // Per thread: the angle whose tables are made, and the lines being counted.
  struct Travail {
    int theta = -1;
    std::vector<double> ts, mtc;  // t·s and -t·c
    std::vector<int> tab1, tab2;  // row of family 1, column of family 2, by t
    int tLim1 = 0, tLim2 = 0;     // where those leave the scanned area
    std::vector<int64_t> base1, base2, base1Objets;
    std::vector<Ligne> groupe;
    std::vector<ProfilLigne> profils;
    std::vector<uint8_t> videCodes;   // lanes without a line write here
    std::vector<int32_t> videObjets;
    std::vector<uint8_t> videCouleurs;
    std::vector<int> cordes;
  };

  void prepare(Travail& w) const {
    const size_t n = size_t(g.len) + 1;
    w.ts.resize(n);
    w.mtc.resize(n);
    w.tab1.resize(n);
    w.tab2.resize(n);
    w.base1.resize(n);
    w.base2.resize(n);
    if (objets) w.base1Objets.resize(n);
    w.profils.resize(kGroupe);
    for (ProfilLigne& p : w.profils) p.dimensionne(g.len + 1, objets != nullptr, pairesLignes != nullptr);
    w.videCodes.resize(n);
    if (mode() == Objets::codes) w.videObjets.resize(n);
    if (mode() == Objets::couleurs) w.videCouleurs.resize(n);
    w.groupe.reserve(kGroupe);
  }

  // Family 1 shares the rows of its points, family 2 their columns.
  void tables(Travail& w, const AngleCompte& a) const {
    if (w.theta == a.theta) return;
    w.theta = a.theta;
    for (int t = 0; t <= g.len; ++t) {
      w.ts[size_t(t)] = t * a.s;
      w.mtc[size_t(t)] = -(t * a.c);
    }
    int t = 0;
    for (; t <= g.len; ++t) {
      // B - t·c and B + (-t·c) are the same sum.
      const int py = g.ya + int(ArrondiPair(a.B + w.mtc[size_t(t)]));
      if (py < g.ya || py > g.yb) break;
      w.tab1[size_t(t)] = py;
      w.base1[size_t(t)] = g.xa + int64_t(py) * largeur - kBitsRond;
      if (objets) w.base1Objets[size_t(t)] = g.xa + int64_t(py) * int64_t(pasObjets) - kBitsRond;
    }
    w.tLim1 = t;
    for (t = 0; t <= g.len; ++t) {
      const int px = g.xa + int(ArrondiPair(1 + w.ts[size_t(t)]));
      if (px > g.xb) break;
      w.tab2[size_t(t)] = px;
      w.base2[size_t(t)] = g.ya + int64_t(px) * hauteur - kBitsRond;
    }
    w.tLim2 = t;
  }

  // Where a line ends and which of its positions count. Both coordinates
  // move monotonically, so the end of the line and the counting positions
  // are found by bisection. False when the line is not counted.
  template <bool famille1>
  bool trace(Travail& w, const AngleCompte& a, double depart, AngleCompte::Bande& bande, Ligne& l) const {
    const int tLimite = famille1 ? w.tLim1 : w.tLim2;
    const int* tab = famille1 ? w.tab1.data() : w.tab2.data();
    const double* ts = w.ts.data();
    const double* mtc = w.mtc.data();
    auto px = [&](int t) {
      if constexpr (famille1)
        return g.xa + int(ArrondiPair(depart + ts[t]));
      else
        return tab[t];
    };
    auto py = [&](int t) {
      if constexpr (famille1)
        return tab[t];
      else
        return g.ya + int(ArrondiPair(depart + mtc[t]));
    };
    // The line ends before its first point outside the scanned area.
    int tFin;
    if constexpr (famille1) {
      tFin = Premier(0, tLimite - 1, [&](int t) { return px(t) > g.xb; }) - 1;
    } else {
      if (tLimite <= 0) return false;
      const int y = py(0);
      if (y < g.ya || y > g.yb) return false;
      tFin = a.c > 0 ? Premier(0, tLimite - 1, [&](int t) { return py(t) < g.ya; }) - 1
                     : Premier(0, tLimite - 1, [&](int t) { return py(t) > g.yb; }) - 1;
    }
    if (tFin < 0) return false;
    int first = std::max(Premier(0, tFin, [&](int t) { return px(t) >= g.cx0; }), 0);
    int last = Premier(0, tFin, [&](int t) { return px(t) > g.cx1; }) - 1;
    if (a.c > 0) {
      first = std::max(first, Premier(0, tFin, [&](int t) { return py(t) <= g.cy1; }));
      last = std::min(last, Premier(0, tFin, [&](int t) { return py(t) < g.cy0; }) - 1);
    } else {
      first = std::max(first, Premier(0, tFin, [&](int t) { return py(t) >= g.cy0; }));
      last = std::min(last, Premier(0, tFin, [&](int t) { return py(t) > g.cy1; }) - 1);
    }
    if (first > last || last - first <= 2) return false;
    const int h = par.filtre.h;
    if (tFin < h || tFin > g.len - h) {
      ++bande.ignorees;
      return false;
    }
    // The stretch that the windows and references of the counted positions read.
    l = {depart, std::max(0, first - h - 1), std::min(tFin, last + h + 1), first, last};
    return true;
  }

  // Reads the lines of the group, then counts each in turn.
  template <bool famille1>
  void groupe(Travail& w, AngleCompte::Bande& bande) const {
    const int n = int(w.groupe.size());
    if (n == 0) return;
    Collecte c;
    c.ajout = famille1 ? w.ts.data() : w.mtc.data();
    c.base = famille1 ? w.base1.data() : w.base2.data();
    c.carte = famille1 ? parLignes : parColonnes;
    if (objets) {
      if (famille1) {
        c.baseObjets = w.base1Objets.data();
        c.objets = objets;
        c.paires = pairesLignes;
        c.dernierObjet = dernierObjet;
      } else {
        c.baseObjets = c.base;
        c.objets = objetsColonnes;
        c.paires = pairesColonnes;
        c.dernierObjet = INT64_MAX;
      }
    }
    c.t0 = INT_MAX;
    c.t1 = -1;
    for (int k = 0; k < kGroupe; ++k) {
      if (k < n) {
        const Ligne& l = w.groupe[size_t(k)];
        c.depart[k] = l.depart;
        c.codes[k] = w.profils[size_t(k)].codes();
        c.etiquettes[k] = w.profils[size_t(k)].objets();
        c.teintes[k] = w.profils[size_t(k)].couleurs();
        c.t0 = std::min(c.t0, l.rs);
        c.t1 = std::max(c.t1, l.re);
      } else {
        c.depart[k] = w.groupe[0].depart;
        c.codes[k] = w.videCodes.data();
        c.etiquettes[k] = w.videObjets.empty() ? nullptr : w.videObjets.data();
        c.teintes[k] = w.videCouleurs.empty() ? nullptr : w.videCouleurs.data();
      }
    }
    LitGroupe(c, mode());

    const int inter = par.interligne, h = par.filtre.h;
    for (int k = 0; k < n; ++k) {
      const Ligne& l = w.groupe[size_t(k)];
      ProfilLigne& profil = w.profils[size_t(k)];
      uint8_t* pc = profil.codes();
      int32_t* po = profil.objets();
      uint8_t* pt = profil.couleurs();
      // Past the end of the line the profile is empty.
      const int fin = l.last + h + 1;
      for (int t = l.re + 1; t <= fin; ++t) {
        pc[t] = 0;
        if (po) po[t] = 0;
        if (pt) pt[t] = 0;
      }
      if (pt) DecodePaires(paires, pt, pc, l.rs, fin);
      if (objets) profil.prepareObjets(l.rs, fin, nPhases, par.filtre);
      bande.lignes.push_back(l.last - l.first + 2);
      for (int i = 0; i < nPhases; ++i) {
        w.cordes.clear();
        bande.lignes.push_back(profil.croisements(uint8_t(i + 1), l.first, l.last, noyau, w.cordes));
        int32_t* histo = bande.histo.data() + size_t(i) * 129;
        for (const int corde : w.cordes) {
          const int j = classes[size_t(corde)];
          histo[j] += inter;
          bande.csdMax = std::max(bande.csdMax, j);
        }
      }
    }
    w.groupe.clear();
  }

  // Lines l0..l1-1 of an angle, in order.
  void bande(Travail& w, AngleCompte& a, int k) const {
    tables(w, a);
    AngleCompte::Bande& b = a.bandes[size_t(k)];
    b.histo.assign(size_t(nPhases) * 129, 0);
    const int nb = int(a.bandes.size());
    const int l0 = int(int64_t(a.lignes) * k / nb), l1 = int(int64_t(a.lignes) * (k + 1) / nb);
    const int inter = par.interligne;
    const double ac = std::fabs(a.c);
    w.groupe.clear();
    Ligne l;
    for (int n = l0; n < std::min(l1, a.lignes1); ++n) {
      const int off = n * inter;
      if (trace<true>(w, a, a.c == 0 ? 10000.0 : 1 + off / ac, b, l)) {
        w.groupe.push_back(l);
        if (int(w.groupe.size()) == kGroupe) groupe<true>(w, b);
      }
    }
    groupe<true>(w, b);
    for (int n = std::max(l0, a.lignes1); n < l1; ++n) {
      const int off = (n - a.lignes1 + 1) * inter;
      double y0;
      if (a.s == 0)
        y0 = a.theta < 90 ? -10000.0 : 10000.0;
      else
        y0 = a.theta < 90 ? a.B - off / a.s : a.B + off / a.s;
      if (trace<false>(w, a, y0, b, l)) {
        w.groupe.push_back(l);
        if (int(w.groupe.size()) == kGroupe) groupe<false>(w, b);
      }
    }
    groupe<false>(w, b);
  }

  // The sums of an angle, line after line in the order of the lines, as one
  // thread counting them all would make them.
  void somme(AngleCompte& a) const {
    const int inter = par.interligne;
    double N[9] = {}, S[9] = {}, S2[9] = {};
    int32_t lignes = 0;
    std::vector<int32_t> histo(size_t(nPhases) * 129, 0);
    const size_t pas = size_t(nPhases) + 1;
    for (AngleCompte::Bande& b : a.bandes) {
      for (size_t u = 0; u + pas <= b.lignes.size(); u += pas) {
        const int n = b.lignes[u];
        if (nPhases > 0) lignes += inter;
        for (int i = 0; i < nPhases; ++i) {
          const double poids = double(b.lignes[u + 1 + size_t(i)]) * inter;
          N[i] += poids;
          const double x = poids / n;
          S[i] += x;
          S2[i] += x * x;
        }
      }
      for (size_t j = 0; j < histo.size(); ++j) histo[j] += b.histo[j];
      a.csdMax = std::max(a.csdMax, b.csdMax);
      a.ignorees += b.ignorees;
      b = AngleCompte::Bande{};
    }
    for (int i = 0; i < nPhases; ++i) {
      NInter(i, a.theta) = N[i];
      SInter(i, a.theta) = S[i];
      S2Inter(i, a.theta) = S2[i];
      for (int j = 0; j <= 128; ++j) HistoInter(i, a.theta, j) = histo[size_t(i) * 129 + size_t(j)];
    }
    NbLignes(a.theta) = lignes;
  }
};

}  // namespace

ResultatComptage CompteIntercepts(const CartePhases& carte, const ParametresComptage& par,
                                  const std::function<void(int)>& suivi) {
  ResultatComptage res;
  const int h = par.filtre.h;
  const int L = int(Cadres(1, 0)), T = int(Cadres(1, 1)), W = int(Cadres(1, 2)), H = int(Cadres(1, 3));
  // The scanned area must lie in the image and the map must be the image's.
  if (L < 0 || T < 0 || W < 2 || H < 2 || L + W > Xmax || T + H > Ymax || carte.largeur != Xmax ||
      carte.hauteur != Ymax || carte.marge < 2 * (size_t(Xmax) + size_t(Ymax)) + 264 || par.pasAngle < 1 || h < 1 || h > 5 || par.interligne < 1)
    return res;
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

  const int fils = FilsUtilises(par.threads);
  Compteur cpt(par, g, std::clamp(NbmaxPhases + 1, 0, 9), Xmax, Ymax);
  cpt.classes.resize(size_t(g.len) + 1);
  for (int k = 0; k <= g.len; ++k) cpt.classes[size_t(k)] = ClasseCorde(k, par.alt, par.pasCSD);

  // A lane of a group reads at most a profile length past its line, on the
  // row or column of the others: the phase map's margin holds that.
  Cartes cartes;
  cartes.marge = carte.marge;
  const size_t pixels = size_t(Xmax) * size_t(Ymax);
  // A map by columns, with the margins of the phase map.
  auto colonnes = [&](auto* lignes, size_t pas, auto& tampon) {
    using T = std::remove_const_t<std::remove_pointer_t<decltype(lignes)>>;
    tampon = GrandTampon<T>(pixels + 2 * cartes.marge);
    std::fill_n(tampon.data(), cartes.marge, T(0));
    std::fill_n(tampon.data() + cartes.marge + pixels, cartes.marge, T(0));
    Transpose(lignes, pas, Xmax, Ymax, tampon.data() + cartes.marge, fils);
    return tampon.data() + cartes.marge;
  };
  cpt.parLignes = carte.code();
  if (niobj > 0) {
    cpt.objets = &Carte(0, 0);
    cpt.pasObjets = size_t(Carte.hi1() - Carte.lo1() + 1);
    cpt.dernierObjet = int64_t(cpt.pasObjets) * (Carte.hi2() - Carte.lo2() + 1) - 1;
    // Positions of one window lie at most 2h - 1 apart along a line, so at
    // most 2h pixels apart across and down: the gap of 2h + 2 leaves room.
    if (Carte.lo1() == 0 && Carte.lo2() == 0)
      cartes.paires = PairesObjets(cpt.objets, cpt.pasObjets, carte.code(), Xmax, Ymax, cartes.marge, niobj, 2 * h + 2,
                                   fils, cpt.paires.codeDe);
    if (cartes.paires.size() > 0) {
      // The numbers give the phase codes too: the phase map is not read.
      cpt.paires.prepare();
      cpt.pairesLignes = cartes.paires.data() + cartes.marge;
      cpt.pairesColonnes = colonnes(cpt.pairesLignes, size_t(Xmax), cartes.pairesColonnes);
      res.objetsEnCouleurs = true;
    } else {
      cpt.objetsColonnes = colonnes(cpt.objets, cpt.pasObjets, cartes.objetsColonnes);
    }
  }
  if (!cpt.pairesLignes) cpt.parColonnes = colonnes(carte.code(), size_t(Xmax), cartes.colonnes);
  const int nAngles = 179 / par.pasAngle + 1;
  std::unique_ptr<AngleCompte[]> angles(new AngleCompte[size_t(nAngles)]);
  for (int k = 0; k < nAngles; ++k) {
    AngleCompte& a = angles[size_t(k)];
    a.theta = k * par.pasAngle;
    const CosinusDirecteurs d = Directions(a.theta);
    a.c = d.c;
    a.s = d.s;
    // Family 1 starts on the last row of the scanned area below 90 degrees,
    // on its second row from 90 degrees on.
    a.B = a.theta >= 90 ? 1 : g.yb - g.ya;
    const double ac = std::fabs(a.c);
    for (int off = 0;; off += par.interligne) {
      const double r = ArrondiPair(a.c == 0 ? 10000.0 : 1 + off / ac);
      if (!(r >= 0 && r <= Xmax - 1)) break;
      ++a.lignes1;
      if (a.c == 0) break;
    }
    a.lignes = a.lignes1;
    for (int off = par.interligne;; off += par.interligne) {
      double y0;
      if (a.s == 0)
        y0 = a.theta < 90 ? -10000.0 : 10000.0;
      else
        y0 = a.theta < 90 ? a.B - off / a.s : a.B + off / a.s;
      const double r = ArrondiPair(y0);
      if (!(r >= 0 && r <= Ymax - 1)) break;
      ++a.lignes;
      if (a.s == 0) break;
    }
  }

  // Bands of lines, enough of them to keep every thread busy to the end.
  const int parAngle = fils <= 1 ? 1 : std::clamp((16 * fils + nAngles - 1) / nAngles, 1, 64);
  std::vector<std::pair<int, int>> taches;
  for (int k = 0; k < nAngles; ++k) {
    AngleCompte& a = angles[size_t(k)];
    const int nb = std::clamp(a.lignes / (2 * kGroupe), 1, parAngle);
    a.bandes.resize(size_t(nb));
    a.restantes.store(nb, std::memory_order_relaxed);
    for (int b = 0; b < nb; ++b) taches.emplace_back(k, b);
  }

  std::atomic<int> suivante{0}, faits{0};
  const std::thread::id appelant = std::this_thread::get_id();
  SurLesFils(fils, [&] {
    Compteur::Travail w;
    cpt.prepare(w);
    for (int k; (k = suivante.fetch_add(1, std::memory_order_relaxed)) < int(taches.size());) {
      AngleCompte& a = angles[size_t(taches[size_t(k)].first)];
      cpt.bande(w, a, taches[size_t(k)].second);
      if (a.restantes.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        cpt.somme(a);
        faits.fetch_add(1, std::memory_order_relaxed);
      }
      // The progress window belongs to the calling thread.
      if (suivi && std::this_thread::get_id() == appelant)
        suivi(std::min(faits.load(std::memory_order_relaxed) * par.pasAngle, 179));
    }
  });
  for (int k = 0; k < nAngles; ++k) {
    CSDLmax = std::max(CSDLmax, angles[size_t(k)].csdMax);
    res.lignesIgnorees += angles[size_t(k)].ignorees;
  }

  const double A = NpixCadre;
  for (int i = 0; i <= std::min(NomaxPhase, 8); ++i) {
    for (int theta = 0; theta <= 179; theta += par.pasAngle) {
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
  const CartePhases carte = PrepareCartePhases([&](int y) { progres.setValue(y); });
  InitialiseFiltre();
  CSDLmax = 0;
  progres.caption("Comptage des intercepts", "Counting Intercepts");
  progres.setMax(179);

  ParametresComptage par;
  par.pasAngle = LitPasAngulaire();
  par.interligne = std::clamp(vue.indexInterligne() + 1, 1, 10);
  par.alt = vue.echantillonnageAlt();
  if (par.alt) PrepareClassesCSD();
  par.pasCSD = PasCSD;
  par.filtre = FiltreCourant();
  const ResultatComptage res = CompteIntercepts(carte, par, [&](int a) { progres.setValue(a); });
  progres.end();
  if (res.lignesIgnorees > 0)
    MsgBox(QStringLiteral(" Erreur la position d'analyse est supérieure à la taille de la ligne"), vbExclamation);
  return res.fait;
}

QStringList EntreesDirectionsCSD() {
  QStringList e;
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
