#include "intercepts/crossings.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define ZEL_CROISEMENTS_X86 1
#endif

namespace zel {

namespace {

// Threshold bits of positions first..first+n-1 for phase code k: bit j of the
// words is set when the weighted window sum at first + j reaches T. Blocks of
// 16 or 32 positions are computed whole; the bits past n are left as they come.
template <int H>
void SeuilsSimples(const uint8_t* codes, int first, int n, uint8_t k, const NoyauComptage& noyau, uint64_t* bits) {
  const FiltreComptage& f = noyau.filtre();
  std::memset(bits, 0, size_t((n + 63) / 64) * 8);
  const uint8_t* base = codes + first - H + 1;
  for (int j = 0; j < n; ++j) {
    int s = 0;
    for (int q = 0; q < 2 * H; ++q)
      if (base[j + q] == k) s += f.w[q];
    if (s >= f.T) bits[j / 64] |= uint64_t(1) << (j % 64);
  }
}

#ifdef ZEL_CROISEMENTS_X86
// The sums stay below 128 (weights of at most 12), so the signed byte
// comparison with T - 1 decides.
template <int H>
void SeuilsSSE2(const uint8_t* codes, int first, int n, uint8_t k, const NoyauComptage& noyau, uint64_t* bits) {
  const FiltreComptage& f = noyau.filtre();
  const __m128i vk = _mm_set1_epi8(char(k));
  __m128i w[2 * H];
  for (int q = 0; q < 2 * H; ++q) w[q] = _mm_set1_epi8(char(f.w[q]));
  const __m128i seuil = _mm_set1_epi8(char(f.T - 1));
  const uint8_t* base = codes + first - H + 1;
  uint8_t* out = reinterpret_cast<uint8_t*>(bits);
  for (int j = 0; j < n; j += 16) {
    __m128i s = _mm_setzero_si128();
    for (int q = 0; q < 2 * H; ++q) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + j + q));
      s = _mm_add_epi8(s, _mm_and_si128(_mm_cmpeq_epi8(v, vk), w[q]));
    }
    const uint16_t m = uint16_t(_mm_movemask_epi8(_mm_cmpgt_epi8(s, seuil)));
    std::memcpy(out + j / 8, &m, 2);
  }
}

// Codes below 16: a byte shuffle turns each code into its weight at once.
template <int H>
__attribute__((target("avx2"))) void SeuilsAVX2(const uint8_t* codes, int first, int n, uint8_t k,
                                                const NoyauComptage& noyau, uint64_t* bits) {
  const FiltreComptage& f = noyau.filtre();
  __m256i poids[2 * H];
  for (int q = 0; q < 2 * H; ++q) poids[q] = _mm256_load_si256(reinterpret_cast<const __m256i*>(noyau.table(k, q)));
  const __m256i seuil = _mm256_set1_epi8(char(f.T - 1));
  const uint8_t* base = codes + first - H + 1;
  uint8_t* out = reinterpret_cast<uint8_t*>(bits);
  for (int j = 0; j < n; j += 32) {
    __m256i s = _mm256_setzero_si256();
    for (int q = 0; q < 2 * H; ++q) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + j + q));
      s = _mm256_add_epi8(s, _mm256_shuffle_epi8(poids[q], v));
    }
    const uint32_t m = uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi8(s, seuil)));
    std::memcpy(out + j / 8, &m, 4);
  }
}

#endif

std::atomic<int> plafond{int(JeuVecteurs::avx512)};

int JeuProcesseur() {
#ifdef ZEL_CROISEMENTS_X86
  static const int jeu = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                 __builtin_cpu_supports("avx512vbmi2")
                             ? int(JeuVecteurs::avx512)
                         : __builtin_cpu_supports("avx2") ? int(JeuVecteurs::avx2)
                                                          : int(JeuVecteurs::base);
  return jeu;
#else
  return int(JeuVecteurs::base);
#endif
}

int JeuUtilise() { return std::min(JeuProcesseur(), plafond.load(std::memory_order_relaxed)); }

#ifdef ZEL_CROISEMENTS_X86
#define ZEL_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi2")))

// The zero-masked forms with every lane kept: the plain broadcast, widening
// and extraction start from an undefined vector, which GCC 12 reports as
// used uninitialised once they are inlined.
constexpr __mmask16 kTout16 = 0xFFFF;
constexpr __mmask8 kTout4 = 0xF;

// The bytes 16 K to 16 K + 15 of v widened to 32 bits.
template <int K>
ZEL_AVX512 inline __m512i QuartElargi(__m512i v) {
  return _mm512_maskz_cvtepu8_epi32(kTout16, _mm512_maskz_extracti32x4_epi32(kTout4, v, K));
}

// 64 positions at once; the threshold comparison gives the bits themselves.
template <int H>
ZEL_AVX512 void SeuilsAVX512(const uint8_t* codes, int first, int n, uint8_t k, const NoyauComptage& noyau,
                             uint64_t* bits) {
  const FiltreComptage& f = noyau.filtre();
  __m512i poids[2 * H];
  for (int q = 0; q < 2 * H; ++q)
    poids[q] =
        _mm512_maskz_broadcast_i32x4(kTout16, _mm_load_si128(reinterpret_cast<const __m128i*>(noyau.table(k, q))));
  const __m512i seuil = _mm512_set1_epi8(char(f.T - 1));
  const uint8_t* base = codes + first - H + 1;
  for (int j = 0; j < n; j += 64) {
    __m512i s = _mm512_setzero_si512();
    for (int q = 0; q < 2 * H; ++q)
      s = _mm512_add_epi8(s, _mm512_shuffle_epi8(poids[q], _mm512_loadu_si512(base + j + q)));
    bits[j / 64] = _mm512_cmpgt_epi8_mask(s, seuil);
  }
}
#endif

template <int H>
void SeuilsH(const uint8_t* codes, int first, int n, uint8_t k, const NoyauComptage& f, uint64_t* bits) {
#ifdef ZEL_CROISEMENTS_X86
  if (VecteursAVX512())
    SeuilsAVX512<H>(codes, first, n, k, f, bits);
  else if (VecteursAVX2())
    SeuilsAVX2<H>(codes, first, n, k, f, bits);
  else
    SeuilsSSE2<H>(codes, first, n, k, f, bits);
#else
  SeuilsSimples<H>(codes, first, n, k, f, bits);
#endif
}

void Seuils(const uint8_t* codes, int first, int n, uint8_t k, const NoyauComptage& f, uint64_t* bits) {
  switch (f.filtre().h) {
    case 1: SeuilsH<1>(codes, first, n, k, f, bits); break;
    case 2: SeuilsH<2>(codes, first, n, k, f, bits); break;
    case 3: SeuilsH<3>(codes, first, n, k, f, bits); break;
    case 4: SeuilsH<4>(codes, first, n, k, f, bits); break;
    default: SeuilsH<5>(codes, first, n, k, f, bits); break;
  }
}

// Bit j set where position j holds a phase code and differs from position
// j - 1 in its phase code or its object code, j = 0..n-1: where a run of one
// code and one object other than code 0 starts (positions -1 up to n + 31
// are read).
template <class O>
void DebutsSimples(const uint8_t* c, const O* o, int n, int, uint64_t* bits) {
  std::memset(bits, 0, size_t((n + 63) / 64) * 8);
  for (int j = 0; j < n; ++j)
    if (c[j] != 0 && (c[j] != c[j - 1] || o[j] != o[j - 1])) bits[j / 64] |= uint64_t(1) << (j % 64);
}

#ifdef ZEL_CROISEMENTS_X86
__attribute__((target("avx2"))) void DebutsAVX2(const uint8_t* c, const int32_t* o, int n, int,
                                                uint64_t* bits) {
  uint8_t* out = reinterpret_cast<uint8_t*>(bits);
  for (int j = 0; j < n; j += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j - 1));
    uint32_t egaux = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)));
    for (int q = 0; q < 4; ++q) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j + 8 * q));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j + 8 * q - 1));
      const uint32_t m = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(x, y))));
      egaux &= ~(uint32_t(0xFF & ~m) << (8 * q));
    }
    const uint32_t vides = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, _mm256_setzero_si256())));
    const uint32_t debuts = ~(egaux | vides);
    std::memcpy(out + j / 8, &debuts, 4);
  }
}

// Byte colours: only the starts that have a position of their phase code and
// another colour at most `portee` before them, as far as the positions read
// tell; the others cannot mix windows.
__attribute__((target("avx2"))) void DebutsAVX2(const uint8_t* c, const uint8_t* o, int n, int portee,
                                                uint64_t* bits) {
  uint8_t* out = reinterpret_cast<uint8_t*>(bits);
  for (int j = 0; j < n; j += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j));
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j));
    __m256i egaux = _mm256_setzero_si256(), autre = _mm256_setzero_si256();
    for (int q = 1; q <= portee; ++q) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j - q));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j - q));
      const __m256i memeCode = _mm256_cmpeq_epi8(a, b), memeTeinte = _mm256_cmpeq_epi8(x, y);
      if (q == 1) egaux = _mm256_and_si256(memeCode, memeTeinte);
      autre = _mm256_or_si256(autre, _mm256_andnot_si256(memeTeinte, memeCode));
    }
    const __m256i garde = _mm256_andnot_si256(egaux, autre);
    const uint32_t debuts = uint32_t(_mm256_movemask_epi8(garde));
    std::memcpy(out + j / 8, &debuts, 4);
  }
}
#endif

}  // namespace

bool VecteursAVX2() { return JeuUtilise() >= int(JeuVecteurs::avx2); }
bool VecteursAVX512() { return JeuUtilise() >= int(JeuVecteurs::avx512); }
void LimiteVecteurs(JeuVecteurs jeu) { plafond.store(int(jeu), std::memory_order_relaxed); }
void VecteursDeBase(bool oui) { LimiteVecteurs(oui ? JeuVecteurs::base : JeuVecteurs::avx512); }

namespace {

// The starts of runs that may mix windows: at least those whose start has a
// position of its phase code and another object at most `portee` before it.
template <class O>
void Debuts(const uint8_t* c, const O* o, int n, int portee, uint64_t* bits) {
#ifdef ZEL_CROISEMENTS_X86
  if (VecteursAVX2()) {
    DebutsAVX2(c, o, n, portee, bits);
    return;
  }
#endif
  DebutsSimples(c, o, n, portee, bits);
}

// Writes the positions p0 + (bits of e), in order, at out; returns their
// number. Eight are written whatever their number, which spares the branches
// that a dense word would mispredict: out needs room for eight more.
inline int Positions(uint64_t e, int p0, int* out) {
  int compte = 0;
  for (int i = 0; i < 8; ++i) {
#if defined(__GNUC__)
    // Keeps the compiler from telling e = 0 apart, which brings the branches back.
    __asm__("" : "+r"(e));
#endif
    out[i] = p0 + std::countr_zero(e);
    compte += e != 0;
    e &= e - 1;
  }
  for (; e; e &= e - 1) out[compte++] = p0 + std::countr_zero(e);
  return compte;
}

#ifdef ZEL_CROISEMENTS_X86
// The set bits' numbers packed by the byte compression, then widened.
ZEL_AVX512 int ToutesPositionsAVX512(const uint64_t* mots, int n, int p0, int* out) {
  alignas(64) static constexpr uint8_t kRangs[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  const __m512i rangs = _mm512_load_si512(kRangs);
  int nombre = 0;
  for (int m = 0; m < n; ++m) {
    const uint64_t e = mots[m];
    const __m512i c = _mm512_maskz_compress_epi8(e, rangs);
    const __m512i base = _mm512_set1_epi32(p0 + 64 * m);
    int* o = out + nombre;
    const int compte = std::popcount(e);
    _mm512_storeu_si512(o, _mm512_add_epi32(QuartElargi<0>(c), base));
    if (compte > 16) {
      _mm512_storeu_si512(o + 16, _mm512_add_epi32(QuartElargi<1>(c), base));
      if (compte > 32) {
        _mm512_storeu_si512(o + 32, _mm512_add_epi32(QuartElargi<2>(c), base));
        if (compte > 48) _mm512_storeu_si512(o + 48, _mm512_add_epi32(QuartElargi<3>(c), base));
      }
    }
    nombre += compte;
  }
  return nombre;
}
#endif

// The positions p0 + i of the set bits i of n words, in order, at out;
// returns their number. out needs room for 16 more.
int ToutesPositions(const uint64_t* mots, int n, int p0, int* out) {
#ifdef ZEL_CROISEMENTS_X86
  if (VecteursAVX512()) return ToutesPositionsAVX512(mots, n, p0, out);
#endif
  int nombre = 0;
  for (int m = 0; m < n; ++m) nombre += Positions(mots[m], p0 + 64 * m, out + nombre);
  return nombre;
}

constexpr int kAucune = INT_MIN / 2;

// How far before a run's start another object of its phase can still change
// a crossing. Two positions d apart with only other phases between them
// leave d - 1 consecutive window positions off the phase, so the plain score
// of a window holding both is at most the total weight less the lightest
// such stretch; below the threshold the score against one object, which is
// never more, cannot cross it either. At most 2h - 1, the farthest two
// positions of one window lie apart.
int PorteeMelanges(const FiltreComptage& f) {
  int total = 0;
  for (int q = 0; q < 2 * f.h; ++q) total += f.w[q];
  for (int d = 2 * f.h - 1; d > 1; --d)
    for (int a = 1; a + d - 2 <= 2 * f.h - 2; ++a) {
      int trou = 0;
      for (int q = a; q <= a + d - 2; ++q) trou += f.w[q];
      if (total - trou >= f.T) return d;
    }
  return 1;
}

// The last position j of debut..s-1, at most `portee` (below 16) before s,
// holding the phase code of s and another object; kAucune when there is none.
template <class O>
int DernierAutre(const uint8_t* c, const O* o, int s, int debut, int portee) {
#ifdef ZEL_CROISEMENTS_X86
  if constexpr (sizeof(O) == 1) {
    // The 16 positions before s at once, kept to the nearest from debut on.
    const __m128i cs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + s - 16));
    const __m128i os = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + s - 16));
    const __m128i autre = _mm_andnot_si128(_mm_cmpeq_epi8(os, _mm_set1_epi8(char(o[s]))),
                                           _mm_cmpeq_epi8(cs, _mm_set1_epi8(char(c[s]))));
    const int bas = std::max(16 - portee, debut - (s - 16));
    const uint32_t m = uint32_t(_mm_movemask_epi8(autre)) & (0xFFFFu << std::clamp(bas, 0, 16));
    return m != 0 ? s - 16 + 31 - std::countl_zero(m) : kAucune;
  }
#endif
  for (int j = s - 1; j >= std::max(debut, s - portee); --j)
    if (c[j] == c[s] && o[j] != o[s]) return j;
  return kAucune;
}

}  // namespace

NoyauComptage::NoyauComptage(const FiltreComptage& f) : f_(f) {
  for (int k = 0; k < 16; ++k)
    for (int q = 0; q < 2 * f.h && q < 10; ++q) tables_[k][q][k] = tables_[k][q][16 + k] = int8_t(f.w[q]);
}

void ProfilLigne::dimensionne(int positions, bool objets, bool couleurs) {
  const size_t taille = size_t(std::max(positions, 0)) + 2 * kMarge;
  if (codes_.size() < taille) codes_.resize(taille, 0);
  const bool entiers = objets && !couleurs, octets = objets && couleurs;
  if (entiers && objets_.size() < taille) objets_.resize(taille, 0);
  if (!entiers) objets_.clear();
  if (octets && couleurs_.size() < taille) couleurs_.resize(taille, 0);
  if (!octets) couleurs_.clear();
  // One word per 64 positions, and the last block may run 32 past them.
  bits_.resize(size_t(positions) / 64 + 3);
  avecObjets_ = objets;
}

void ProfilLigne::prepareObjets(int debut, int fin, int nPhases, const FiltreComptage& f) {
  if (!couleurs_.empty())
    melanges(couleurs(), debut, fin, nPhases, f);
  else
    melanges(objets(), debut, fin, nPhases, f);
}

template <class O>
void ProfilLigne::melanges(const O* o, int debut, int fin, int nPhases, const FiltreComptage& f) {
  const uint8_t* c = codes();
  nMelanges_ = 0;
  if (fin < debut) return;
  // The runs of one code and one object, code 0 left out.
  const int n = fin - debut + 1;
  const size_t mots = size_t(n + 63) / 64;
  if (debutsBits_.size() < mots + 1) debutsBits_.resize(mots + 1);
  uint64_t* bits = debutsBits_.data();
  const int portee = PorteeMelanges(f);
  Debuts(c + debut, o + debut, n, portee, bits);
  if (n % 64) bits[mots - 1] &= (uint64_t(1) << (n % 64)) - 1;
  if (debutsSuites_.size() < size_t(n) + 72) debutsSuites_.resize(size_t(n) + 72);
  int* debuts = debutsSuites_.data();
  const int suites = ToutesPositions(bits, int(mots), debut, debuts);
  // A run mixes the windows that hold its start and a position of its phase
  // and of another object before it: those from its start - h to the last
  // such position + h - 1. Written for every run, kept for those that have
  // one within reach.
  if (melanges_.size() < size_t(suites) + 1) melanges_.resize(size_t(suites) + 1);
  Melange* m = melanges_.data();
  const int h = f.h;
  int nombre = 0;
  for (int i = 0; i < suites; ++i) {
    const int s = debuts[i];
    const int j = DernierAutre(c, o, s, debut, portee);
    m[nombre] = {s - h, j + h - 1, c[s]};
    nombre += (j != kAucune) & (c[s] <= nPhases);
  }
  nMelanges_ = nombre;
}

// With objects, the positions whose windows mix objects are scored one by
// one against their reference object; returns the state before first.
template <class O>
bool ProfilLigne::corrige(const O* o, uint8_t k, int first, int last, const FiltreComptage& f) {
  uint64_t* bits = bits_.data();
  const uint8_t* c = codes();
  const int h = f.h;
#ifdef ZEL_CROISEMENTS_X86
  // Byte colours: the window at once, its weights summed by SAD.
  alignas(16) uint8_t poids[16] = {};
  for (int q = 0; q < 2 * h; ++q) poids[q] = uint8_t(f.w[q]);
  const __m128i vPoids = _mm_load_si128(reinterpret_cast<const __m128i*>(poids));
  const __m128i vk = _mm_set1_epi8(char(k));
#endif
  // The score against the reference object, when the window mixes objects.
  auto score = [&](int p, O r) {
#ifdef ZEL_CROISEMENTS_X86
    if constexpr (sizeof(O) == 1) {
      const int debut = p - h + 1;
      __m128i m = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c + debut)), vk);
      if (r != 0)
        m = _mm_and_si128(m, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(o + debut)),
                                            _mm_set1_epi8(char(r))));
      const __m128i somme = _mm_sad_epu8(_mm_and_si128(m, vPoids), _mm_setzero_si128());
      return _mm_cvtsi128_si32(somme) + _mm_extract_epi16(somme, 4);
    }
#endif
    int s = 0;
    const int debut = p - h + 1;
    for (int q = 0; q < 2 * h; ++q) {
      const int t = debut + q;
      if (c[t] == k && (r == 0 || o[t] == r)) s += f.w[q];
    }
    return s;
  };
  auto reference = [&](double position) {
    const int t = int(ArrondiPair(position));
    return c[t] == k ? o[t] : O(0);
  };
  // The stretches of one phase come in order of their starts and of their
  // ends, and may overlap: each position is scored once.
  int suivant = first;
  for (int u = 0; u < nMelanges_; ++u) {
    const Melange& m = melanges_[size_t(u)];
    if (m.k != k) continue;
    const int fin = std::min(m.b, last);
    // The score against one object is at most the plain one: only the
    // positions that reach the threshold may change.
    for (int p = std::max(m.a, suivant); p <= fin; ++p) {
      const int j = p - first;
      const uint64_t bit = uint64_t(1) << (j % 64);
      if ((bits[j / 64] & bit) && score(p, reference(p + h / 2.0)) < f.T) bits[j / 64] &= ~bit;
    }
    suivant = std::max(suivant, fin + 1);
  }
  return score(first, reference(first - (h + 1) / 2.0)) >= f.T;
}

int ProfilLigne::croisements(uint8_t k, int first, int last, const NoyauComptage& noyau, std::vector<int>& cordes) {
  const int n = last - first + 1;
  if (n <= 0) return 0;
  const FiltreComptage& f = noyau.filtre();
  uint64_t* bits = bits_.data();
  Seuils(codes(), first, n, k, noyau, bits);
  bool avant;  // the state that position first is compared with
  if (avecObjets_)
    avant = !couleurs_.empty() ? corrige(couleurs(), k, first, last, f) : corrige(objets(), k, first, last, f);
  else
    avant = bits[0] & 1;

  // Entries and exits are where the bits change.
  const int mots = (n + 63) / 64;
  if (evenements_.size() < size_t(n) + 72) evenements_.resize(size_t(n) + 72);
  if (motsEvenements_.size() < size_t(mots)) motsEvenements_.resize(size_t(mots));
  uint64_t* e = motsEvenements_.data();
  uint64_t precedent = avant ? 1 : 0;
  for (int m = 0; m < mots; ++m) {
    const uint64_t a = bits[m];
    e[m] = a ^ ((a << 1) | precedent);
    precedent = a >> 63;
  }
  if (n & 63) e[mots - 1] &= (uint64_t(1) << (n & 63)) - 1;
  int* ev = evenements_.data();
  const int nombre = ToutesPositions(e, mots, first, ev);
  // The state alternates from one event to the next: a chord runs from each
  // entry to the exit after it.
  if (nombre > 0) {
    const int j0 = (bits[(ev[0] - first) / 64] >> ((ev[0] - first) % 64)) & 1 ? 0 : 1;
    for (int j = j0; j + 1 < nombre; j += 2) cordes.push_back(ev[j + 1] - ev[j]);
  }
  return nombre;
}

int CroisementsLigne(const std::vector<int32_t>& profil, int first, int last, const FiltreComptage& f,
                     std::vector<int>& cordes) {
  bool objets = false;
  for (int32_t v : profil) objets = objets || (v != 0 && v != 1);
  const int debut = std::max(first - f.h - 1, -ProfilLigne::kMarge), fin = last + f.h + 1;
  ProfilLigne ligne;
  ligne.dimensionne(fin + 1, objets);
  uint8_t* c = ligne.codes();
  int32_t* o = ligne.objets();
  for (int t = debut; t <= fin; ++t) {
    const int32_t v = t >= 0 && t < int(profil.size()) ? profil[size_t(t)] : 0;
    c[t] = v != 0;
    if (o) o[t] = v;
  }
  if (objets) ligne.prepareObjets(debut, fin, 1, f);
  return ligne.croisements(1, first, last, NoyauComptage(f), cordes);
}

}  // namespace zel
