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

std::atomic<bool> deBase{false};

template <int H>
void SeuilsH(const uint8_t* codes, int first, int n, uint8_t k, const NoyauComptage& f, uint64_t* bits) {
#ifdef ZEL_CROISEMENTS_X86
  if (VecteursAVX2())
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

// Bit j set where position j differs from position j + 1 in its phase code
// or its object code, j = 0..n-1 (positions up to n + 32 are read).
template <class O>
void ChangementsSimples(const uint8_t* c, const O* o, int n, uint64_t* bits) {
  std::memset(bits, 0, size_t(n / 64 + 1) * 8);
  for (int j = 0; j < n; ++j)
    if (c[j] != c[j + 1] || o[j] != o[j + 1]) bits[j / 64] |= uint64_t(1) << (j % 64);
}

#ifdef ZEL_CROISEMENTS_X86
__attribute__((target("avx2"))) void ChangementsAVX2(const uint8_t* c, const int32_t* o, int n, uint64_t* bits) {
  uint8_t* out = reinterpret_cast<uint8_t*>(bits);
  for (int j = 0; j < n; j += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j + 1));
    uint32_t egaux = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)));
    for (int q = 0; q < 4; ++q) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j + 8 * q));
      const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j + 8 * q + 1));
      const uint32_t m = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(x, y))));
      egaux &= ~(uint32_t(0xFF & ~m) << (8 * q));
    }
    const uint32_t differents = ~egaux;
    std::memcpy(out + j / 8, &differents, 4);
  }
}

__attribute__((target("avx2"))) void ChangementsAVX2(const uint8_t* c, const uint8_t* o, int n, uint64_t* bits) {
  uint8_t* out = reinterpret_cast<uint8_t*>(bits);
  for (int j = 0; j < n; j += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + j + 1));
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + j + 1));
    const __m256i egaux = _mm256_and_si256(_mm256_cmpeq_epi8(a, b), _mm256_cmpeq_epi8(x, y));
    const uint32_t differents = ~uint32_t(_mm256_movemask_epi8(egaux));
    std::memcpy(out + j / 8, &differents, 4);
  }
}
#endif

}  // namespace

bool VecteursAVX2() {
#ifdef ZEL_CROISEMENTS_X86
  static const bool processeur = __builtin_cpu_supports("avx2");
  return processeur && !deBase.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

void VecteursDeBase(bool oui) { deBase.store(oui, std::memory_order_relaxed); }

namespace {

template <class O>
void Changements(const uint8_t* c, const O* o, int n, uint64_t* bits) {
#ifdef ZEL_CROISEMENTS_X86
  if (VecteursAVX2()) {
    ChangementsAVX2(c, o, n, bits);
    return;
  }
#endif
  ChangementsSimples(c, o, n, bits);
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
  if (int(melanges_.size()) < nPhases + 1) melanges_.resize(size_t(nPhases) + 1);
  for (auto& m : melanges_) m.clear();
  if (fin < debut) return;
  int derFin[16];
  O derObjet[16];
  std::fill(derFin, derFin + 16, INT_MIN / 2);
  std::fill(derObjet, derObjet + 16, 0);
  // Runs of one code and one object; two runs of different objects of one
  // phase mix the windows that hold the end of the first and the start of
  // the second.
  const int h = f.h;
  auto suite = [&](int s, int e) {
    const uint8_t k = c[s];
    if (k == 0 || k > nPhases) return;
    const O objet = o[s];
    if (derObjet[k] != 0 && derObjet[k] != objet && s - derFin[k] <= 2 * h - 1) {
      const int a = s - h, b = derFin[k] + h - 1;
      std::vector<int>& m = melanges_[k];
      if (!m.empty() && a <= m.back() + 1) {
        m.back() = std::max(m.back(), b);
      } else {
        m.push_back(a);
        m.push_back(b);
      }
    }
    derObjet[k] = objet;
    derFin[k] = e;
  };
  const int n = fin - debut;  // positions compared with the next one
  if (changements_.size() < size_t(n) / 64 + 2) changements_.resize(size_t(n) / 64 + 2);
  uint64_t* bits = changements_.data();
  Changements(c + debut, o + debut, n, bits);
  int s = debut;
  for (int m = 0; m * 64 < n; ++m) {
    uint64_t d = bits[m];
    if (n - m * 64 < 64) d &= (uint64_t(1) << (n - m * 64)) - 1;
    for (; d; d &= d - 1) {
      const int q = debut + m * 64 + std::countr_zero(d);
      suite(s, q);
      s = q + 1;
    }
  }
  suite(s, fin);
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
  if (size_t(k) < melanges_.size()) {
    const std::vector<int>& m = melanges_[k];
    for (size_t u = 0; u < m.size(); u += 2)
      for (int p = std::max(m[u], first); p <= std::min(m[u + 1], last); ++p) {
        const int j = p - first;
        const uint64_t bit = uint64_t(1) << (j % 64);
        if (score(p, reference(p + h / 2.0)) >= f.T)
          bits[j / 64] |= bit;
        else
          bits[j / 64] &= ~bit;
      }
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

  // Entries and exits are where the bits change. Their positions are
  // written eight at a time whatever their number, which spares the
  // branches that a dense profile would mispredict.
  const int mots = (n + 63) / 64;
  if (evenements_.size() < size_t(n) + 72) evenements_.resize(size_t(n) + 72);
  int* ev = evenements_.data();
  int nombre = 0;
  uint64_t precedent = avant ? 1 : 0;
  for (int m = 0; m < mots; ++m) {
    const uint64_t a = bits[m];
    uint64_t e = a ^ ((a << 1) | precedent);
    precedent = a >> 63;
    if (m == mots - 1 && (n & 63)) e &= (uint64_t(1) << (n & 63)) - 1;
    const int p0 = first + m * 64;
    int* out = ev + nombre;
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
    nombre += compte;
  }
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
