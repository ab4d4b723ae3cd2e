#pragma once
// Vector drawing lists: every stroke, filled outline and text a figure draws
// is mirrored here so that the figure can later be written as a metafile.
#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "shared/array.h"
#include "shared/large_blocks.h"

namespace zel {

// One recorded entry. x and y are the drawing point times EchelleMeta.
// couleur: pen colour (>= 0) of a start entry, -1 for a line point,
// -(k + 1) for text k. remplissage: fill colour or -1. style: the count of
// a start entry (-1 = path start), -1 for the other kinds.
struct EntreeMeta {
  float MetaX = 0, MetaY = 0;
  int32_t MetaCouleur = -1;
  int32_t MetaRemplissage = -1;
  int16_t MetaStyle = -1;
  bool operator==(const EntreeMeta&) const = default;
};

// The entries of a list, read by value. A long record is nearly all line
// points, so an entry is held as its point (8 bytes) and one bit that marks
// the others (starts and texts), whose kind, fill and count follow in order
// in a table of their own; a count of the marks before every 64 entries
// finds an entry's row there at once.
class EntreesMeta {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = EntreeMeta;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = EntreeMeta;
    const_iterator() = default;
    const_iterator(const EntreesMeta* l, size_t k) : l_(l), k_(k) {}
    EntreeMeta operator*() const { return (*l_)[k_]; }
    EntreeMeta operator[](difference_type d) const { return (*l_)[size_t(difference_type(k_) + d)]; }
    const_iterator& operator++() {
      ++k_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++k_;
      return t;
    }
    const_iterator& operator--() {
      --k_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator t = *this;
      --k_;
      return t;
    }
    const_iterator& operator+=(difference_type d) {
      k_ = size_t(difference_type(k_) + d);
      return *this;
    }
    const_iterator& operator-=(difference_type d) { return *this += -d; }
    friend const_iterator operator+(const_iterator i, difference_type d) { return i += d; }
    friend const_iterator operator+(difference_type d, const_iterator i) { return i += d; }
    friend const_iterator operator-(const_iterator i, difference_type d) { return i -= d; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return difference_type(a.k_) - difference_type(b.k_);
    }
    bool operator==(const const_iterator& o) const { return k_ == o.k_; }
    auto operator<=>(const const_iterator& o) const { return k_ <=> o.k_; }

   private:
    const EntreesMeta* l_ = nullptr;
    size_t k_ = 0;
  };

  EntreesMeta() = default;
  EntreesMeta(std::initializer_list<EntreeMeta> l) { assign(l.begin(), l.end()); }
  EntreesMeta& operator=(std::initializer_list<EntreeMeta> l) {
    assign(l.begin(), l.end());
    return *this;
  }
  EntreesMeta& operator=(const std::vector<EntreeMeta>& v) {
    assign(v.begin(), v.end());
    return *this;
  }
  template <class It>
  void assign(It first, It last) {
    clear();
    for (; first != last; ++first) push_back(*first);
  }
  void assign(size_t n, const EntreeMeta& e) {
    clear();
    for (size_t k = 0; k < n; ++k) push_back(e);
  }

  size_t size() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  EntreeMeta operator[](size_t k) const {
    const Point& p = points_[k];
    const uint64_t m = marques_[k / 64], bit = uint64_t(1) << (k % 64);
    if (!(m & bit)) return {p.X, p.Y, -1, -1, -1};
    const Autre& a = autres_[rangs_[k / 64] + uint32_t(std::popcount(m & (bit - 1)))];
    return {p.X, p.Y, a.couleur, a.remplissage, a.style};
  }
  EntreeMeta back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(const EntreeMeta& e) {
    const size_t k = points_.size();
    points_.push_back({e.MetaX, e.MetaY});
    if (k % 64 == 0) {
      marques_.push_back(0);
      rangs_.push_back(uint32_t(autres_.size()));
    }
    if (e.MetaCouleur != -1 || e.MetaRemplissage != -1 || e.MetaStyle != -1) {
      marques_.back() |= uint64_t(1) << (k % 64);
      autres_.push_back({e.MetaCouleur, e.MetaRemplissage, e.MetaStyle});
    }
  }
  // n line points (kind, fill and count -1), the bulk of every record: the
  // points of xy, (x, y) pairs, each times `echelle` in single precision.
  void push_lignes(const float* xy, size_t n, float echelle);
  // Cuts to the first n entries, or adds line points at (0, 0) up to n.
  void resize(size_t n);
  // Room for n entries of which `autres` are not line points.
  void reserve(size_t n, size_t autres = 0);
  void clear() {
    points_.clear();
    marques_.clear();
    rangs_.clear();
    autres_.clear();
  }
  // Entries the room holds.
  size_t capacity() const { return points_.capacity(); }
  bool operator==(const EntreesMeta&) const = default;

 private:
  struct Point {
    float X, Y;
    bool operator==(const Point&) const = default;
  };
  struct Autre {
    int32_t couleur, remplissage;
    int16_t style;
    bool operator==(const Autre&) const = default;
  };
  std::vector<Point, AllocateurGrandsBlocs<Point>> points_;
  std::vector<uint64_t> marques_;  // bit k % 64 of word k / 64: entry k is in autres_
  std::vector<uint32_t> rangs_;    // marks before word w
  std::vector<Autre> autres_;
};

// A list of entries (entry i = entrees[i - 1]) and its texts
// (text k = MetaTextes[k - 1]).
struct ListeMeta {
  EntreesMeta entrees;
  std::vector<QString> MetaTextes;
  int32_t Longueur() const { return int32_t(entrees.size()); }
  // 1-based access; range-checked outside release builds.
  EntreeMeta operator()(int i) const {
    ZEL_CHECK_INDEX(i, 1, int(entrees.size()), "ListeMeta");
    return entrees[size_t(i - 1)];
  }
  bool operator==(const ListeMeta&) const = default;
};

extern float EchelleMeta;        // 48, applied to every recorded point
extern ListeMeta ListeMetaVive;  // the live list the figures record into
extern int32_t nMeta;            // entries of the live list
extern int32_t nMetaTextes;      // texts appended since it was last set to 0
extern int16_t MetaDebut;        // true (-1): the next append restarts the list
extern Arr1<ListeMeta> ListesMeta;  // (1..6) saved lists; 4 is unused
extern Arr2<float> TailleFenetres;  // (0..1, 0..6) width, height of each list's surface

// Saved list numbers.
enum : int16_t {
  kListeFormeMoyenne = 1,
  kListeTenseurMoyen = 2,
  kListeRoseDirections = 3,
  kListeFormesImage = 5,
  kListeRosesIntercepts = 6,
};

// Appends a figure start (count >= 1: the figure is this entry and the
// count - 1 that follow; drawn through its first count - 1 points, filled
// unless fill is -1) or a path start (count -1). A count that does not fit
// in 16 bits throws RuntimeError 6 and appends nothing.
void MetaDeplacement(float x, float y, int32_t colour, int32_t fill, int32_t count);
// Appends a line point: a line from the previous point to this one.
void MetaLigne(float x, float y);
// Appends n line points, (x, y) pairs in xy, as n MetaLigne calls do.
void MetaLignes(const float* xy, size_t n);
// Appends a text anchored at its top left, and the text.
void MetaTexte(float x, float y, const QString& text);

// Recorder protocol. Start: sets MetaDebut, cuts the live list to its first
// entry and text, stores the surface size of list k; zeroCounts also sets
// nMeta and nMetaTextes to 0 (the shapes drawn on the image do).
void MetaCommence(int k, float width, float height, bool zeroCounts = false);
// End: copies the live list into saved list k when something was appended
// since the start; the texts too when nMetaTextes > 0. Otherwise list k keeps
// its previous content.
void MetaEnregistreListe(int k);
// The same, moving the live list's entries into saved list k instead of
// copying them; the entries list k held are freed and the live list is left
// empty, without room: for the long records of the shapes drawn on the image.
void MetaTransfereListe(int k);
// Room for n entries, `debuts` of them starts, in the live list, so that a
// long record is not copied as it grows. A recording that always appends and
// ends with MetaTransfereListe(k) passes k: when saved list k holds about
// that much room, the live list takes it over (its pages are already
// mapped) and list k stays empty until the transfer replaces it.
void MetaPrevoit(size_t n, size_t debuts, int reprise = 0);

}  // namespace zel
