/*
 * Removes objects, or fills holes, of at most t pixels. Image is first sorted into Carte as object
 * (phase A colour), masked phase or background, with the image border forced to background. Each
 * requested pass floods the regions of one class, relabels the small ones to the other class and
 * restores the rest. Image is then rebuilt from Carte and displayed.
 */
#include "preprocessing/small_objects.h"

#include "shared/flood.h"
#include "preprocessing/whole_image_pass.h"
#include "shared/lang.h"

namespace zel {

namespace {
constexpr int32_t kObjet = 0, kFond = 255, kMasque = 32;
}

void EffaceTrousObjetsTaille(int16_t mode, int32_t t, int32_t masque) {
  if (Xmax == 0 || Ymax == 0) return;
  // masque 1..8 names a phase whose pixels stay apart as kMasque; that choice also sets NomaxPhase
  // to the phase.
  const bool avecMasque = masque >= 1 && masque <= 8;
  Pixel24 M = kWhite;
  if (avecMasque) {
    NomaxPhase = int16_t(masque - 1);
    M = PalettePhases(masque - 1);
  }
  const Pixel24 P = PalettePhases(0);
  if (t < 0) t = 0;

  Progress p;
  ObjetsOK = false;
  p.caption("Lecture (seuillage) de l'image", "Read (threshold) image");
  p.setMax(Ymax);
  auto egal = [](const Pixel24& a, const Pixel24& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (int y = 0; y < Ymax; ++y) {
    p.setValue(y);
    const Pixel24* img = Image.row(y);
    int32_t* c = Carte.row(y);
    const bool bordY = y == 0 || y == Ymax - 1;
    for (int x = 0; x < Xmax; ++x) {
      // With the border as background, a hole pass floods the outer background through the border
      // as one large region.
      if (bordY || x == 0 || x == Xmax - 1) c[x] = kFond;
      else if (avecMasque && egal(img[x], M)) c[x] = kMasque;
      else if (egal(img[x], P)) c[x] = kObjet;
      else c[x] = kFond;
    }
  }

  struct Passe {
    int32_t cible, autre, visite, petit;
  };
  // Temporary labels kept apart from 0, 255 and 32: small objects become background, and small
  // holes become object.
  const Passe objets{kObjet, kFond, 1, 250};
  const Passe trous{kFond, kObjet, 254, 5};
  std::vector<const Passe*> passes;
  // Mode 0 runs objects only, mode 1 holes only, mode 2 both, objects first.
  if (mode == 0 || mode == 2) passes.push_back(&objets);
  if (mode == 1 || mode == 2) passes.push_back(&trous);

  Inondation inonde;
  for (const Passe* s : passes) {
    p.caption((s == &objets ? Lang("Recherche les objets de surface inférieure à ", "Looking for objects smaller than ")
                            : Lang("Recherche les trous de surface inférieure à ", "Looking for holes smaller than ")) +
              QString::number(t) + " pixels");
    p.setMax(Ymax);
    const int32_t cible = s->cible, autre = s->autre, visite = s->visite, petit = s->petit;
    for (int y = 1; y <= Ymax - 2; ++y) {
      p.setValue(y);
      int32_t* c = Carte.row(y);
      for (int x = 1; x <= Xmax - 2; ++x) {
        // Seeds only target pixels that have the other class beside them horizontally. Pixels
        // already flooded carry the visited label, so each region is measured once.
        if (c[x] != cible || (c[x - 1] != autre && c[x + 1] != autre)) continue;
        c[x] = visite;
        const int64_t n = inonde.Remplit(
            x, y, Xmax, Ymax, [&](int u, int v) { return Carte(u, v) == cible; },
            [&](int u, int v) { Carte(u, v) = visite; });
        // For t = 10, an object of 8 pixels is relabelled as small; with t = 0, no region is
        // removed.
        if (n <= t) {
          c[x] = petit;
          inonde.Remplit(
              x, y, Xmax, Ymax, [&](int u, int v) { return Carte(u, v) == visite; },
              [&](int u, int v) { Carte(u, v) = petit; });
        }
      }
    }
    p.caption("Efface les formes sélectionnées", "Delete selected objects");
    for (int y = 0; y < Ymax; ++y) {
      p.setValue(y);
      int32_t* c = Carte.row(y);
      for (int x = 0; x < Xmax; ++x) {
        if (c[x] == visite) c[x] = cible;
        else if (c[x] == petit) c[x] = autre;
      }
    }
  }

  for (int y = 0; y < Ymax; ++y) {
    p.setValue(y);
    Pixel24* img = Image.row(y);
    const int32_t* c = Carte.row(y);
    // Any code other than object or mask becomes white.
    for (int x = 0; x < Xmax; ++x) img[x] = c[x] == kObjet ? P : c[x] == kMasque ? M : kWhite;
  }
  p.caption("Affiche image", "Display image");
  CopieImageAffichee();
  RedessineVue();
  p.setValue(0);
}

}  // namespace zel
