#pragma once
// Arrays with the declared index ranges of the shared tables: lower and upper
// bounds are inclusive and the first index varies fastest in memory. Outside
// release builds every access is range-checked. Where huge pages can be had,
// the values of a large array (a picture's) lie in a block of their own
// (shared/large_blocks.h).
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "shared/large_blocks.h"

namespace zel {

[[noreturn]] inline void boundsFailure(const char* what, long i, long lo, long hi) {
  std::fprintf(stderr, "index %ld outside %ld..%ld (%s)\n", i, lo, hi, what);
  std::abort();
}

#ifdef ZEL_BOUNDS_CHECKS
#define ZEL_CHECK_INDEX(i, lo, hi, what) \
  do { if ((i) < (lo) || (i) > (hi)) ::zel::boundsFailure(what, (long)(i), (long)(lo), (long)(hi)); } while (0)
#else
#define ZEL_CHECK_INDEX(i, lo, hi, what) do { } while (0)
#endif

template <class T>
using Valeurs = std::vector<T, AllocateurTableaux<T>>;

// Makes d n copies of v. A block too small is given back before the larger
// one is asked, so that the two are never held together; one large enough
// is written over.
template <class T>
void Redimensionne(Valeurs<T>& d, size_t n, const T& v) {
  const T valeur = v;  // v may lie in d
  if (n > d.capacity()) Valeurs<T>().swap(d);
  d.assign(n, valeur);
}

template <class T>
class Arr1 {
 public:
  Arr1() = default;
  Arr1(int lo, int hi, const T& v = T()) { redim(lo, hi, v); }
  // An empty range (hi < lo) leaves the array empty.
  void redim(int lo, int hi, const T& v = T()) {
    lo_ = lo; hi_ = hi;
    Redimensionne(d_, hi >= lo ? size_t(hi - lo + 1) : 0, v);
  }
  // Keeps the values whose index exists in both ranges.
  void redimPreserve(int lo, int hi, const T& v = T()) {
    Valeurs<T> n(hi >= lo ? size_t(hi - lo + 1) : 0, v);
    for (int i = std::max(lo, lo_); i <= std::min(hi, hi_); ++i) n[size_t(i - lo)] = d_[size_t(i - lo_)];
    d_.swap(n); lo_ = lo; hi_ = hi;
  }
  void fill(const T& v) { std::fill(d_.begin(), d_.end(), v); }
  void clear() { d_.clear(); lo_ = 0; hi_ = -1; }
  T& operator()(int i) { ZEL_CHECK_INDEX(i, lo_, hi_, "Arr1"); return d_[size_t(i - lo_)]; }
  const T& operator()(int i) const { ZEL_CHECK_INDEX(i, lo_, hi_, "Arr1"); return d_[size_t(i - lo_)]; }
  int lo() const { return lo_; }
  int hi() const { return hi_; }
  bool empty() const { return d_.empty(); }
  size_t size() const { return d_.size(); }
  T* data() { return d_.data(); }
  const T* data() const { return d_.data(); }
  bool operator==(const Arr1& o) const = default;

 private:
  int lo_ = 0, hi_ = -1;
  Valeurs<T> d_;
};

template <class T>
class Arr2 {
 public:
  Arr2() = default;
  Arr2(int lo1, int hi1, int lo2, int hi2, const T& v = T()) { redim(lo1, hi1, lo2, hi2, v); }
  void redim(int lo1, int hi1, int lo2, int hi2, const T& v = T()) {
    lo1_ = lo1; hi1_ = hi1; lo2_ = lo2; hi2_ = hi2;
    n1_ = hi1 >= lo1 ? size_t(hi1 - lo1 + 1) : 0;
    size_t n2 = hi2 >= lo2 ? size_t(hi2 - lo2 + 1) : 0;
    Redimensionne(d_, n1_ * n2, v);
  }
  // Keeps the values whose indexes exist in both shapes.
  void redimPreserve(int lo1, int hi1, int lo2, int hi2, const T& v = T()) {
    Arr2 n(lo1, hi1, lo2, hi2, v);
    for (int j = std::max(lo2, lo2_); j <= std::min(hi2, hi2_); ++j)
      for (int i = std::max(lo1, lo1_); i <= std::min(hi1, hi1_); ++i) n(i, j) = (*this)(i, j);
    *this = std::move(n);
  }
  void fill(const T& v) { std::fill(d_.begin(), d_.end(), v); }
  void clear() { d_.clear(); lo1_ = lo2_ = 0; hi1_ = hi2_ = -1; n1_ = 0; }
  T& operator()(int i, int j) {
    ZEL_CHECK_INDEX(i, lo1_, hi1_, "Arr2 first");
    ZEL_CHECK_INDEX(j, lo2_, hi2_, "Arr2 second");
    return d_[size_t(j - lo2_) * n1_ + size_t(i - lo1_)];
  }
  const T& operator()(int i, int j) const {
    ZEL_CHECK_INDEX(i, lo1_, hi1_, "Arr2 first");
    ZEL_CHECK_INDEX(j, lo2_, hi2_, "Arr2 second");
    return d_[size_t(j - lo2_) * n1_ + size_t(i - lo1_)];
  }
  // Start of the run of first indexes lo1..hi1 at second index j (a row of a pixel array).
  T* row(int j) { ZEL_CHECK_INDEX(j, lo2_, hi2_, "Arr2 row"); return d_.data() + size_t(j - lo2_) * n1_; }
  const T* row(int j) const { ZEL_CHECK_INDEX(j, lo2_, hi2_, "Arr2 row"); return d_.data() + size_t(j - lo2_) * n1_; }
  int lo1() const { return lo1_; }
  int hi1() const { return hi1_; }
  int lo2() const { return lo2_; }
  int hi2() const { return hi2_; }
  bool empty() const { return d_.empty(); }
  size_t size() const { return d_.size(); }
  T* data() { return d_.data(); }
  const T* data() const { return d_.data(); }
  bool operator==(const Arr2& o) const = default;

 private:
  int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
  size_t n1_ = 0;
  Valeurs<T> d_;
};

template <class T>
class Arr3 {
 public:
  Arr3() = default;
  Arr3(int lo1, int hi1, int lo2, int hi2, int lo3, int hi3, const T& v = T()) { redim(lo1, hi1, lo2, hi2, lo3, hi3, v); }
  void redim(int lo1, int hi1, int lo2, int hi2, int lo3, int hi3, const T& v = T()) {
    lo1_ = lo1; hi1_ = hi1; lo2_ = lo2; hi2_ = hi2; lo3_ = lo3; hi3_ = hi3;
    n1_ = hi1 >= lo1 ? size_t(hi1 - lo1 + 1) : 0;
    n2_ = hi2 >= lo2 ? size_t(hi2 - lo2 + 1) : 0;
    size_t n3 = hi3 >= lo3 ? size_t(hi3 - lo3 + 1) : 0;
    Redimensionne(d_, n1_ * n2_ * n3, v);
  }
  void fill(const T& v) { std::fill(d_.begin(), d_.end(), v); }
  T& operator()(int i, int j, int k) {
    ZEL_CHECK_INDEX(i, lo1_, hi1_, "Arr3 first");
    ZEL_CHECK_INDEX(j, lo2_, hi2_, "Arr3 second");
    ZEL_CHECK_INDEX(k, lo3_, hi3_, "Arr3 third");
    return d_[(size_t(k - lo3_) * n2_ + size_t(j - lo2_)) * n1_ + size_t(i - lo1_)];
  }
  const T& operator()(int i, int j, int k) const {
    return const_cast<Arr3*>(this)->operator()(i, j, k);
  }
  int lo1() const { return lo1_; }
  int hi1() const { return hi1_; }
  int lo2() const { return lo2_; }
  int hi2() const { return hi2_; }
  int lo3() const { return lo3_; }
  int hi3() const { return hi3_; }
  size_t size() const { return d_.size(); }
  T* data() { return d_.data(); }
  const T* data() const { return d_.data(); }
  bool operator==(const Arr3& o) const = default;

 private:
  int lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1, lo3_ = 0, hi3_ = -1;
  size_t n1_ = 0, n2_ = 0;
  Valeurs<T> d_;
};

}  // namespace zel
