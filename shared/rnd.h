#pragma once
// The one pseudo-random sequence of the program, uniform in [0, 1), never
// reseeded: x = (x * 1140671485 + 12820163) mod 2^24 from x = 327680.
#include <cstdint>

namespace zel {

class Rnd {
 public:
  float next() {
    x_ = (x_ * 1140671485u + 12820163u) & 0xFFFFFFu;
    return float(x_) / 16777216.0f;
  }
  void reset() { x_ = 327680u; }

 private:
  uint32_t x_ = 327680u;
};

// The shared generator; ResetAllState restarts it.
Rnd& Random();
inline float RndNext() { return Random().next(); }

}  // namespace zel
