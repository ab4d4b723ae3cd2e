#include "preprocessing/erosion_dilation.h"

#include "preprocessing/whole_image_pass.h"

namespace zel {

int16_t TypeMorpho = 0;

namespace {
ZEL_ON_RESET([] { TypeMorpho = 0; });
}

void ErosionDilatationPasses(int16_t op, int n) {
  if (Xmax == 0 || Ymax == 0) return;
  Progress p;
  ObjetsOK = false;
  p.caption("Lecture (seuillage) de l'image", "Read (threshold) image");
  p.setMax(Ymax);

  const Pixel24 P = PalettePhases(0);
  const Pixel24 W = kWhite;
  const bool erosion = op % 2 == 0;
  // The set being eroded is phase A for an erosion and the rest for a
  // dilation; its members keep `membre`, the others hold `dehors`.
  const int32_t membre = erosion ? -1 : -255, dehors = erosion ? -255 : -1;
  const int32_t reste = erosion ? -2 : -254, bord = erosion ? -254 : -2;
  const Pixel24 couleurReste = erosion ? P : W, couleurBord = erosion ? W : P;

  for (int y = 0; y < Ymax; ++y) {
    p.setValue(y);
    Pixel24* img = Image.row(y);
    int32_t* c = Carte.row(y);
    const bool anneau = y == 0 || y == Ymax - 1;
    for (int x = 0; x < Xmax; ++x) {
      if (anneau || x == 0 || x == Xmax - 1) {
        img[x] = W;
        c[x] = -255;
      } else {
        const Pixel24 q = img[x];
        c[x] = (q.r == P.r && q.g == P.g && q.b == P.b) ? -1 : -255;
      }
    }
  }

  for (int i = 1; i <= n; ++i) {
    const bool huit = i % 2 == 1;
    p.caption(QString(erosion ? "Erosion (" : "Dilatation (") + QString::number(i) + ") connexité " +
              (huit ? "8" : "4"));
    // A member flips exactly when a neighbour lies outside the set, whatever
    // the order of the visit, so one scan decides every interior pixel. The
    // ring is never visited: in a dilation it stays a white member (it would
    // otherwise turn to phase A along the whole border).
    for (int y = 1; y <= Ymax - 2; ++y) {
      p.setValue(y);
      const int32_t* h = Carte.row(y - 1);
      int32_t* c = Carte.row(y);
      const int32_t* b = Carte.row(y + 1);
      for (int x = 1; x <= Xmax - 2; ++x) {
        if (c[x] == dehors) continue;
        bool flip = c[x + 1] == dehors || h[x] == dehors || c[x - 1] == dehors || b[x] == dehors;
        if (huit && !flip)
          flip = h[x + 1] == dehors || h[x - 1] == dehors || b[x - 1] == dehors || b[x + 1] == dehors;
        c[x] = flip ? bord : reste;
      }
    }
    p.caption("Mise à jour de l'image", "Update image");
    for (int y = 0; y < Ymax; ++y) {
      p.setValue(y);
      Pixel24* img = Image.row(y);
      int32_t* c = Carte.row(y);
      for (int x = 0; x < Xmax; ++x) {
        if (c[x] == reste) {
          img[x] = couleurReste;
          c[x] = membre;
        } else if (c[x] == bord) {
          img[x] = couleurBord;
          c[x] = dehors;
        }
      }
    }
    p.caption("Affiche image", "Display image");
    CopieImageAffichee();
    RedessineVue();
  }
  p.setValue(0);
}

}  // namespace zel
