/*
 * Removes phase-A objects touching the image border in three passes over Image that share one
 * progress bar. The first pass turns phase A, mask and the one-pixel border into black candidates
 * and everything else white. The second floods from the border through the candidates and marks
 * them with red byte 1. The third repaints by that mark, and then the view is refreshed.
 */
#include "preprocessing/cut_objects.h"

#include "shared/flood.h"
#include "preprocessing/whole_image_pass.h"

namespace zel {

void RechercheObjetsCoupes(int32_t masque) {
  if (Xmax == 0 || Ymax == 0) return;
  const bool avecMasque = masque >= 1 && masque <= 8;
  Pixel24 M = kWhite;
  if (avecMasque) {
    NomaxPhase = int16_t(masque - 1);
    M = PalettePhases(masque - 1);
  }
  const Pixel24 P = PalettePhases(0);

  Progress p;
  ObjetsOK = false;
  p.setMax(3 * Ymax);
  p.caption("Lecture (seuillage) de l'image", "Read (threshold) image");

  // Candidates are black; the green byte keeps their kind (0 phase A, 1 mask)
  // so that a mask area the fill does not reach keeps the mask colour.
  // The fill marks a reached candidate with red byte 1.
  const Pixel24 candidatA{0, 0, 0}, candidatM{0, 1, 0};
  auto egal = [](const Pixel24& a, const Pixel24& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (int y = 0; y < Ymax; ++y) {
    p.setValue(y);
    Pixel24* img = Image.row(y);
    const bool bordY = y == 0 || y == Ymax - 1;
    for (int x = 0; x < Xmax; ++x) {
      Pixel24& q = img[x];
      if (bordY || x == 0 || x == Xmax - 1) q = candidatA;
      else if (egal(q, P)) q = candidatA;
      else if (avecMasque && egal(q, M)) q = candidatM;
      else q = kWhite;
    }
  }

  p.caption("Recherche des objets coupés", "Looking for cut objects");
  Inondation inonde;
  // White pixels have a non-zero red byte, so the fill stops at them and at pixels already marked.
  auto libre = [](int x, int y) { return Image(x, y).r == 0; };
  auto marque = [](int x, int y) { Image(x, y).r = 1; };
  for (int y = 0; y < Ymax; ++y) {
    p.setValue(Ymax + y + 1);
    const bool bordY = y == 0 || y == Ymax - 1;
    // Top and bottom rows are walked pixel by pixel; on other rows x jumps from 0 to Xmax - 1 and
    // then leaves, e.g. Xmax = 5 visits x = 0 and 4 only.
    for (int x = 0; x < Xmax; x += (bordY || x == Xmax - 1) ? 1 : Xmax - 1) {
      if (Image(x, y).r != 0) continue;
      marque(x, y);
      inonde.Remplit(x, y, Xmax, Ymax, libre, marque);
    }
  }

  p.caption("Efface les objets sélectionnés", "Delete selection of object");
  for (int y = 0; y < Ymax; ++y) {
    p.setValue(2 * Ymax + y);
    Pixel24* img = Image.row(y);
    for (int x = 0; x < Xmax; ++x) {
      Pixel24& q = img[x];
      if (q.r == 1) q = M;
      else if (q.r == 0) q = q.g == 1 ? M : P;
    }
  }
  p.caption("Affiche image", "Display image");
  CopieImageAffichee();
  RedessineVue();
  p.setValue(0);
}

}  // namespace zel
