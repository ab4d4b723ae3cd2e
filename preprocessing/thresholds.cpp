#include <array>

#include "preprocessing/whole_image_pass.h"
#include "preprocessing/whole_image_steps.h"

namespace zel {

using namespace passe;

namespace {

template <class Keep>
void Seuille(Keep keep) {
  // Indexed by the decision so that the loop has no branch on random data.
  const Pixel24 choix[2] = {kWhite, PalettePhases(0)};
  Progress p;
  ObjetsOK = false;
  p.setMax(Ymax);
  p.caption("Lecture et seuillage de l'image", "Read and threshold image");
  PourChaqueLigne(p, [&](Pixel24* row) {
    for (int x = 0; x < Xmax; ++x) row[x] = choix[keep(row[x])];
  });
  Termine(p, true);
}

}  // namespace

void SeuillageCouleur(int32_t mode) {
  if (Xmax == 0 || Ymax == 0) return;
  // Strong (> 200) or weak (< 100) wanted of each channel by the mode.
  static const bool kFort[7][3] = {{}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  if (mode < 1 || mode > 6) return;  // no such colour: the image is left alone
  std::array<std::array<uint8_t, 256>, 3> ok;  // per channel and value: as wanted
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v <= 255; ++v) ok[size_t(c)][size_t(v)] = kFort[mode][c] ? v > 200 : v < 100;
  Seuille([&ok](Pixel24 q) { return ok[0][q.r] & ok[1][q.g] & ok[2][q.b]; });
}

void SeuillageNB(int32_t t) {
  if (Xmax == 0 || Ymax == 0) return;
  // The decision depends on the channel sum only: one table of 766 entries.
  std::array<bool, 766> garde{};
  for (int s = 0; s <= 765; ++s) {
    const int v = NiveauGrisSomme(s);
    garde[size_t(s)] = t >= 0 ? v < t : v >= -int64_t(t);
  }
  Seuille([&garde](Pixel24 q) { return int(garde[size_t(SommeCanaux(q))]); });
}

}  // namespace zel
