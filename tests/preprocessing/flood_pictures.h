#pragma once
// Small pictures drawn as rows of characters for the flood-fill edits:
// 'a' phase A, 'b' phase B, 'm' the mask phase, '.' white.
#include <string>
#include <vector>

#include "fixture.h"
#include "shared/state.h"

namespace zel::test {

inline const Pixel24 kFloodA = Rvb(200, 30, 40);
inline const Pixel24 kFloodB = Rvb(0, 150, 0);
inline const Pixel24 kFloodM = Rvb(20, 20, 220);

// Loads a w x h picture given row by row; phases A, B and the mask take slots 0, 1, 2.
inline void ChargeFlood(int w, int h, const std::vector<Pixel24>& v) {
  ChargeImage(w, h, [&](int x, int y) { return v[size_t(y) * w + x]; });
  PalettePhases(0) = kFloodA;
  PalettePhases(1) = kFloodB;
  PalettePhases(2) = kFloodM;
}

inline void DessinFlood(const std::vector<std::string>& lignes) {
  const int h = int(lignes.size()), w = int(lignes[0].size());
  std::vector<Pixel24> v;
  for (const std::string& l : lignes)
    for (char c : l) v.push_back(c == 'a' ? kFloodA : c == 'm' ? kFloodM : c == 'b' ? kFloodB : kWhite);
  ChargeFlood(w, h, v);
}

// The working picture back as rows: phase B and any other colour read '?'.
inline std::vector<std::string> ResultatFlood() {
  std::vector<std::string> r;
  for (int y = 0; y < Ymax; ++y) {
    std::string s;
    for (int x = 0; x < Xmax; ++x) {
      const Pixel24 q = Image(x, y);
      s += q == kFloodA ? 'a' : q == kFloodM ? 'm' : q == kWhite ? '.' : '?';
    }
    r.push_back(s);
  }
  return r;
}

}  // namespace zel::test
