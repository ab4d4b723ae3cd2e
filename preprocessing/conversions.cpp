/*
 * Whole-image routines on Bitmap_image, sized Xmax × Ymax with Pixel24 rows. Each one returns at
 * once on an empty image and otherwise sets up a Progress for Ymax rows. The work is done row by
 * row, mostly through PourChaqueLigne, and ends with Termine. Inversion and every grey conversion
 * clear ObjetsOK before they start.
 */
#include "platform/dialogs.h"
#include "preprocessing/whole_image_pass.h"
#include "preprocessing/phases.h"
#include "preprocessing/whole_image_steps.h"

namespace zel {

using namespace passe;

// Rows are filled directly in this loop rather than through PourChaqueLigne, and Termine gets
// false here.
void PageBlanche() {
  if (Xmax == 0 || Ymax == 0) return;
  Progress p;
  p.setMax(Ymax);
  p.caption("Page blanche", "White image");
  for (int y = 0; y < Ymax; ++y) {
    p.setValue(y);
    std::fill_n(Bitmap_image.row(y), Xmax, kWhite);
  }
  Termine(p, false);
}

void FondBlanc() {
  if (Xmax == 0 || Ymax == 0) return;
  Progress p;
  p.setMax(Ymax);
  p.caption("Fond blanc", "White background");
  // Only exact matches of the chosen colour become white; there is no tolerance.
  const int r = CouleurChoisie(1), g = CouleurChoisie(2), b = CouleurChoisie(3);
  MsgBox(TexteRVB(r, g, b), vbOKOnly);
  PourChaqueLigne(p, [&](Pixel24* row) {
    for (int x = 0; x < Xmax; ++x)
      if (row[x].r == r && row[x].g == g && row[x].b == b) row[x] = kWhite;
  });
  Termine(p, true);
}

void InversionImage() {
  if (Xmax == 0 || Ymax == 0) return;
  Progress p;
  ObjetsOK = false;
  p.setMax(Ymax);
  p.caption("Lecture et inversion de l'image", "Read and inverses image");
  PourChaqueLigne(p, [](Pixel24* row) {
    // The row is walked as 3 × Xmax contiguous bytes from the first pixel's b field, so this
    // relies on Pixel24 being three bytes with no padding and b as its first member.
    uint8_t* bytes = &row[0].b;
    for (int i = 0; i < 3 * Xmax; ++i) bytes[i] = uint8_t(255 - bytes[i]);
  });
  Termine(p, true);
}

namespace {

// (a + b) / 2 rounded, a half going to the even neighbour.
inline int DemiSommePaire(int a, int b) {
  // For example, 3 and 4 sum to 7, half 3, which rounds up to 4. 2 and 3 sum to 5, half 2, which
  // stays 2.
  const int s = a + b, h = s >> 1;
  return h + ((s & 1) & (h & 1));
}
inline int Min3(int r, int g, int b) { return std::min(r, std::min(g, b)); }

template <class Rule>
void Convertit(Progress& p, Rule rule) {
  PourChaqueLigne(p, [&](Pixel24* row) {
    for (int x = 0; x < Xmax; ++x) {
      const uint8_t c = uint8_t(rule(int(row[x].r), int(row[x].g), int(row[x].b)));
      row[x] = Pixel24{c, c, c};
    }
  });
}

}  // namespace

void ConversionGris(int32_t code) {
  // Codes outside -6 to 6 leave the image untouched.
  if (Xmax == 0 || Ymax == 0 || code < -6 || code > 6) return;
  Progress p;
  ObjetsOK = false;
  p.setMax(Ymax);
  p.caption("Conversion " + QString::number(code));
  switch (code) {
    // Average with rounding: 0, 0, 2 gives 3/3 = 1, and 1, 1, 2 gives 5/3 = 1.
    case 0: Convertit(p, [](int r, int g, int b) { return (r + g + b + 1) / 3; }); break;
    case 1: Convertit(p, [](int r, int, int) { return r; }); break;
    case 2: Convertit(p, [](int, int g, int) { return g; }); break;
    case 3: Convertit(p, [](int, int, int b) { return b; }); break;
    case 4: Convertit(p, [](int r, int g, int) { return DemiSommePaire(r, g); }); break;
    case 5: Convertit(p, [](int, int g, int b) { return DemiSommePaire(g, b); }); break;
    case 6: Convertit(p, [](int r, int, int b) { return DemiSommePaire(r, b); }); break;
    // A channel minus the smallest channel can never be negative: r 200, g 50, b 80 gives 150.
    case -1: Convertit(p, [](int r, int g, int b) { return r - Min3(r, g, b); }); break;
    case -2: Convertit(p, [](int r, int g, int b) { return g - Min3(r, g, b); }); break;
    case -3: Convertit(p, [](int r, int g, int b) { return b - Min3(r, g, b); }); break;
    // r 200, g 100, b 20 gives 150 − 20 = 130.
    case -4: Convertit(p, [](int r, int g, int b) { return DemiSommePaire(r, g) - Min3(r, g, b); }); break;
    case -5: Convertit(p, [](int r, int g, int b) { return DemiSommePaire(g, b) - Min3(r, g, b); }); break;
    case -6: Convertit(p, [](int r, int g, int b) { return DemiSommePaire(r, b) - Min3(r, g, b); }); break;
  }
  Termine(p, true);
}

}  // namespace zel
