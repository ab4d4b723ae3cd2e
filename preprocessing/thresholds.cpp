#include "preprocessing/passe.h"
#include "preprocessing/traitements.h"

namespace zel {

using namespace passe;

namespace {

template <class Keep>
void Seuille(Keep keep) {
  const Pixel24 P = PalettePhases(0), W = kWhite;
  Progress p;
  ObjetsOK = false;
  p.setMax(Ymax);
  p.caption("Lecture et seuillage de l'image", "Read and threshold image");
  PourChaqueLigne(p, [&](Pixel24* row) {
    for (int x = 0; x < Xmax; ++x) row[x] = keep(row[x]) ? P : W;
  });
  Termine(p, true);
}

inline bool Fort(int v) { return v > 200; }
inline bool Faible(int v) { return v < 100; }

}  // namespace

void SeuillageCouleur(int32_t mode) {
  if (Xmax == 0 || Ymax == 0) return;
  switch (mode) {
    case 1: Seuille([](Pixel24 q) { return Fort(q.r) && Faible(q.g) && Faible(q.b); }); break;
    case 2: Seuille([](Pixel24 q) { return Faible(q.r) && Fort(q.g) && Faible(q.b); }); break;
    case 3: Seuille([](Pixel24 q) { return Faible(q.r) && Faible(q.g) && Fort(q.b); }); break;
    case 4: Seuille([](Pixel24 q) { return Fort(q.r) && Fort(q.g) && Faible(q.b); }); break;
    case 5: Seuille([](Pixel24 q) { return Faible(q.r) && Fort(q.g) && Fort(q.b); }); break;
    case 6: Seuille([](Pixel24 q) { return Fort(q.r) && Faible(q.g) && Fort(q.b); }); break;
    default: break;  // no such colour: the image is left alone
  }
}

void SeuillageNB(int32_t t) {
  if (Xmax == 0 || Ymax == 0) return;
  if (t >= 0)
    Seuille([t](Pixel24 q) { return NiveauGris(q) < t; });
  else
    Seuille([t](Pixel24 q) { return NiveauGris(q) >= -int64_t(t); });
}

}  // namespace zel
