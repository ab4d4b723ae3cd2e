#pragma once
// Region growing shared by the labelling and the flood-fill edits: waves of 4-neighbours taken
// in the order right, up, left, down, each taken pixel marked at once. One
// growable queue read from its head gives the same taking order as two lists
// used wave by wave, without their capacity limit.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

struct PointFlood {
  int32_t x, y;
};

class Inondation {
 public:
  // From a seed that already passed the test and is marked: takes every
  // neighbour in 0..w-1 x 0..h-1 for which test(x, y) holds, calls
  // mark(x, y) on it at once. Returns the number of pixels taken, seed included.
  template <class Test, class Mark>
  int64_t Remplit(int x0, int y0, int w, int h, Test&& test, Mark&& mark) {
    file_.clear();
    file_.push_back({x0, y0});
    for (std::size_t tete = 0; tete < file_.size(); ++tete) {
      const PointFlood p = file_[tete];
      const PointFlood v[4] = {{p.x + 1, p.y}, {p.x, p.y - 1}, {p.x - 1, p.y}, {p.x, p.y + 1}};
      for (const PointFlood& q : v) {
        if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h || !test(q.x, q.y)) continue;
        mark(q.x, q.y);
        file_.push_back(q);
      }
    }
    return int64_t(file_.size());
  }
  // The pixels the last fill took, in taking order (the caller may reorder them).
  std::vector<PointFlood>& Pris() { return file_; }

 private:
  std::vector<PointFlood> file_;  // kept between fills: no allocation per region
};

}  // namespace zel
