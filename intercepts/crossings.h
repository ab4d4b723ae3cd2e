#pragma once
// Threshold crossings of the counting filter along one scan line. The score
// of a position is the filter weight of its window that belongs to the same
// object as its reference position, or to any object when the reference is
// outside the phase. Without objects that is the weighted window sum of the
// phase's presence whatever the reference, so every position of a line is
// scored at once with byte vectors; with objects it only differs where the
// window holds two different objects of the phase, and those positions alone
// are scored one by one.
#include <cstdint>
#include <vector>

namespace zel {

// Nearest integer, halves to even, for |x| < 2^51: the sum lands in the binade
// whose spacing is 1, where the default rounding mode does the rest. The same
// result as CRound, without a library call in the innermost loops.
inline constexpr double kConstanteArrondi = 6755399441055744.0;  // 1.5 * 2^52
inline double ArrondiPair(double x) {
  // Strict IEEE arithmetic (no fast-math) keeps (x + m) - m as written.
  const double m = kConstanteArrondi;
  return (x + m) - m;
}

struct FiltreComptage {
  int h = 3;       // half width, 1..5
  int T = 8;       // threshold: half the total weight
  int w[10] = {};  // weights of the window positions p-h+1 .. p+h, each 0..12
};

// The vector loops use AVX-512 (with byte compression) or AVX2 where the
// processor has it, SSE2 otherwise; tests and timings may hold them to a
// smaller set.
enum class JeuVecteurs { base, avx2, avx512 };
bool VecteursAVX2();
bool VecteursAVX512();
void LimiteVecteurs(JeuVecteurs plafond);
void VecteursDeBase(bool oui);  // the baseline set, or back to the largest

// The counting filter made ready for scoring: for every phase code below 16
// and window position, the byte table that turns a code into its weight.
class NoyauComptage {
 public:
  explicit NoyauComptage(const FiltreComptage& f);
  const FiltreComptage& filtre() const { return f_; }
  const int8_t* table(uint8_t k, int q) const { return tables_[k & 15][q]; }

 private:
  FiltreComptage f_;
  alignas(32) int8_t tables_[16][10][32] = {};
};

// The profile of one line and the crossings along it. The caller fills the
// phase codes (0 = none, k = phase row k - 1) and, with objects, the object
// code + 1 of every position, both 0 where either is (an object code + 1 of
// 0 makes no phase pixel), for the positions first - h - 1 .. last + h + 1,
// then asks each phase row in turn. Object codes are only ever compared for
// equality within one window, so byte colours that tell apart the objects
// that can share a window serve as well as the codes.
class ProfilLigne {
 public:
  // Room for positions 0..positions-1; objects or not, as int32 codes or
  // as byte colours.
  void dimensionne(int positions, bool objets, bool couleurs = false);
  // Position 0 of each array; a margin of kMarge positions before and after
  // may be read and written.
  uint8_t* codes() { return codes_.data() + kMarge; }
  int32_t* objets() { return objets_.empty() ? nullptr : objets_.data() + kMarge; }
  uint8_t* couleurs() { return couleurs_.empty() ? nullptr : couleurs_.data() + kMarge; }
  static constexpr int kMarge = 64;

  // With objects, once per line before the phase rows, the phase codes being
  // 0 exactly where the object codes are: finds the stretches whose windows
  // hold two different objects of one phase (positions debut..fin read).
  void prepareObjets(int debut, int fin, int nPhases, const FiltreComptage& f);

  // Crossings of phase code k (1..15) at positions first..last;
  // the chord lengths, in order, are appended to cordes.
  int croisements(uint8_t k, int first, int last, const NoyauComptage& noyau, std::vector<int>& cordes);

 private:
  std::vector<uint8_t> codes_;
  std::vector<int32_t> objets_;
  std::vector<uint8_t> couleurs_;
  std::vector<uint64_t> bits_;
  std::vector<int> evenements_;
  std::vector<uint64_t> motsEvenements_;
  std::vector<uint64_t> debutsBits_;
  std::vector<int> debutsSuites_;
  bool avecObjets_ = false;
  template <class O>
  void melanges(const O* o, int debut, int fin, int nPhases, const FiltreComptage& f);
  template <class O>
  bool corrige(const O* o, uint8_t k, int first, int last, const FiltreComptage& f);
  // With objects: the stretches [a, b] of mixed windows of phase code k.
  struct Melange {
    int a, b, k;
  };
  std::vector<Melange> melanges_;
  int nMelanges_ = 0;
};

// The crossings of one phase row along a profile of values (0 = not the
// phase, else the phase or object code), positions first..last; positions
// outside the vector are 0. The chord lengths are appended to cordes.
int CroisementsLigne(const std::vector<int32_t>& profil, int first, int last, const FiltreComptage& f,
                     std::vector<int>& cordes);

}  // namespace zel
