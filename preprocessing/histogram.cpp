#include "preprocessing/histogram.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "preprocessing/whole_image_pass.h"

namespace zel {

using namespace passe;

Arr1<int32_t> HistoGris(0, 256, 0);

namespace {
ZEL_ON_RESET([] { HistoGris.redim(0, 256, 0); });
}

StatistiquesGris ComptesNiveauxGris() {
  HistoGris.redim(0, 256, 0);
  if (Xmax == 0 || Ymax == 0) return {};
  Progress p;
  p.setMax(Ymax);
  p.caption("Calcul de l'histogramme", "Histogram calculation");
  int32_t* h = HistoGris.data();
  PourChaqueLigne(p, [&](const Pixel24* row) {
    for (int x = 0; x < Xmax; ++x) ++h[NiveauGris(row[x])];
  });
  // Every partial sum of v and v² is a whole number far below 2^53, so the
  // sums taken from the counts equal the pixel-by-pixel double sums exactly.
  double S = 0, Q = 0;
  for (int v = 0; v <= 255; ++v) {
    S += double(v) * HistoGris(v);
    Q += double(v) * v * HistoGris(v);
  }
  const double N = double(Xmax) * double(Ymax);
  StatistiquesGris st;
  st.moyenne = S / N;
  // Rounding may leave a tiny negative variance for a uniform image.
  st.ecartType = std::sqrt(std::max(0.0, Q / N - st.moyenne * st.moyenne));
  p.end();
  HistoGris(256) = *std::max_element(h, h + 256);
  return st;
}

float PartEntreBornes(int b1, int b2) {
  if (Xmax == 0 || Ymax == 0) return 0.0f;
  const int lo = std::clamp(std::min(b1, b2), 0, 255), hi = std::clamp(std::max(b1, b2), 0, 255);
  double n = 0;
  if (std::min(b1, b2) <= 255 && std::max(b1, b2) >= 0)
    for (int v = lo; v <= hi; ++v) n += HistoGris(v);
  return float(n / (double(Xmax) * double(Ymax)));
}

void SeuillageBande(int32_t s, int b1, int b2) {
  if (Xmax == 0 || Ymax == 0) return;
  const Pixel24 P = PalettePhases(0), W = kWhite;
  const Pixel24 dedans = s >= 0 ? P : W, dehors = s >= 0 ? W : P;
  const int lo = std::min(b1, b2), hi = std::max(b1, b2);
  Progress p;
  ObjetsOK = false;
  p.setMax(Ymax);
  p.caption("Lecture et seuillage de l'image", "Read and threshold image");
  std::array<Pixel24, 766> couleur;  // by channel sum
  for (int s = 0; s <= 765; ++s) {
    const int v = NiveauGrisSomme(s);
    couleur[size_t(s)] = (v >= lo && v <= hi) ? dedans : dehors;
  }
  PourChaqueLigne(p, [&](Pixel24* row) {
    for (int x = 0; x < Xmax; ++x) row[x] = couleur[size_t(SommeCanaux(row[x]))];
  });
  Termine(p, true);
}

}  // namespace zel
