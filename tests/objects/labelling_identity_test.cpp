// The count against the plain labelling of labelling_reference.cpp: the
// object map, the working image, the object table, the colours, the phase
// totals, the capacity and the random draws must be equal bit for bit, on
// images made to stress a labelling by runs, by threads and by stripes.
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "labelling_fixture.h"
#include "labelling_reference.h"
#include "shared/rnd.h"

using namespace zel;
using namespace zel::test;

namespace {

class LabellingIdentity : public ImageTest {};

constexpr Pixel24 kMasque{90, 90, 90};
constexpr Pixel24 kAutre{0, 255, 255};  // no phase

// What a count leaves behind.
struct Etat {
  Arr2<Pixel24> image;
  Arr2<int32_t> carte, phases;
  Arr2<double> objets;
  Arr1<Pixel24> couleurs;
  Arr1<int16_t> palette;
  int32_t n, capacite, sel, survol;
  bool ok;
  float tirageSuivant;
  double surface, facteur;

  static Etat lu() {
    Rnd r = Random();
    return {Image, Carte, TabPhases, TabObjets, TabCouleurs, TabPalette, niobj, niobjmax, nobjsel, objsurvol,
            ObjetsOK, r.next(), SurfAnalyse(0), FacteurSurface};
  }
};

// Bitwise, so that -0.0 and 0.0 differ.
bool memesBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string differences(const Etat& a, const Etat& b) {
  std::ostringstream o;
  if (a.n != b.n) o << " niobj " << a.n << " / " << b.n;
  if (a.capacite != b.capacite) o << " niobjmax " << a.capacite << " / " << b.capacite;
  if (a.sel != b.sel || a.survol != b.survol || a.ok != b.ok) o << " flags";
  if (!memesBits(a.tirageSuivant, b.tirageSuivant)) o << " random draws";
  if (!memesBits(a.surface, b.surface) || !memesBits(a.facteur, b.facteur)) o << " analysed area";
  if (!(a.image == b.image)) o << " Image";
  if (!(a.phases == b.phases)) o << " TabPhases";
  if (!(a.couleurs == b.couleurs)) o << " TabCouleurs";
  if (!(a.palette == b.palette)) o << " TabPalette";
  if (a.carte.size() != b.carte.size()) {
    o << " Carte size";
  } else if (!(a.carte == b.carte)) {
    for (int y = a.carte.lo2(); y <= a.carte.hi2(); ++y)
      for (int x = a.carte.lo1(); x <= a.carte.hi1(); ++x)
        if (a.carte(x, y) != b.carte(x, y)) {
          o << " Carte(" << x << ", " << y << ") " << a.carte(x, y) << " / " << b.carte(x, y);
          y = a.carte.hi2();
          break;
        }
  }
  if (a.objets.size() != b.objets.size() || a.objets.lo1() != b.objets.lo1()) {
    o << " TabObjets size";
  } else {
    int shown = 0;
    for (int i = a.objets.lo1(); i <= a.objets.hi1() && shown < 3; ++i)
      for (int c = 0; c <= 25 && shown < 3; ++c)
        if (!memesBits(a.objets(i, c), b.objets(i, c))) {
          o.precision(17);
          o << " TabObjets(" << i << ", " << c << ") " << a.objets(i, c) << " / " << b.objets(i, c);
          ++shown;
        }
  }
  return o.str();
}

// Runs the reference and then the count on the same inputs and compares
// everything they leave.
void compare(const std::string& nom, bool masque, int32_t capaciteInitiale) {
  const Arr2<Pixel24> image = Image;
  const Arr2<int32_t> carte = Carte, phases = TabPhases;
  const Arr1<int16_t> palette = TabPalette;
  const Rnd tirage = Random();
  OptionsComptage opt;
  opt.masque = masque;
  opt.fraction.masque = masque;

  niobjmax = capaciteInitiale;
  ComptageReference(opt);
  const Etat attendu = Etat::lu();

  Image = image;
  Carte = carte;
  TabPhases = phases;
  TabPalette = palette;
  Random() = tirage;
  niobjmax = capaciteInitiale;
  ComptageObjets(opt);
  const Etat obtenu = Etat::lu();

  EXPECT_EQ(differences(attendu, obtenu), "") << nom;
}

// Blobs of three phases, the mask phase and a colour that is no phase, from
// noise smoothed by two majority passes.
void taches(ImageTest& t, int W, int H, unsigned graine) {
  const Pixel24 couleurs[5] = {kRouge, kVert, kBleu, kMasque, kAutre};
  std::mt19937 gen(graine);
  std::vector<int> v(size_t(W * H));
  for (int& c : v) c = int(gen() % 8) - 3;  // < 0: white
  for (int passe = 0; passe < 2; ++passe) {
    std::vector<int> out = v;
    for (int y = 1; y < H - 1; ++y)
      for (int x = 1; x < W - 1; ++x) {
        int n[8] = {};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ++n[v[size_t((y + dy) * W + x + dx)] + 3];
        out[size_t(y * W + x)] = int(std::max_element(n, n + 8) - n) - 3;
      }
    v = out;
  }
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int c = v[size_t(y * W + x)];
      if (c >= 0) t.put(x, y, couleurs[c]);
    }
}

// Small grains in cells of 6 x 6: a 5 x 5 square (without elongation) with
// some of its ring taken away, sometimes so much that it is rejected or
// leaves a lone corner; one cell in eight joins its right neighbour.
void grains(ImageTest& t, int W, int H, unsigned graine) {
  const Pixel24 couleurs[3] = {kRouge, kVert, kBleu};
  std::mt19937 gen(graine);
  for (int cy = 0; 6 * cy + 7 < H; ++cy)
    for (int cx = 0; 6 * cx + 7 < W; ++cx) {
      const Pixel24 c = couleurs[gen() % 3];
      const int x0 = 1 + 6 * cx, y0 = 1 + 6 * cy;
      t.rect(x0, y0, 5, 5, c);
      const int retires = int(gen() % 12);
      for (int k = 0; k < retires; ++k) {
        const int i = int(gen() % 16);  // a pixel of the ring
        const int x = i < 5 ? i : i < 10 ? i - 5 : i < 13 ? 0 : 4;
        const int y = i < 5 ? 0 : i < 10 ? 4 : i < 13 ? i - 9 : i - 12;
        t.put(x0 + x, y0 + y, kWhite);
      }
      if (gen() % 8 == 0) t.put(x0 + 5, y0 + 2, c);
    }
}

// A comb whose teeth point up and meet only at its foot, and a spiral: the
// parts of one object are met apart, row after row, before they join.
void peignesEtSpirale(ImageTest& t, int W, int H) {
  for (int x = 2; x < W / 2; x += 3) t.rect(x, 2, 1, H - 8, kRouge);
  t.rect(2, H - 6, W / 2 - 2, 2, kRouge);
  // Spiral of one-pixel lines two pixels apart, in the right half.
  int x0 = W / 2 + 2, y0 = 2, x1 = W - 3, y1 = H - 3;
  while (x1 - x0 > 4 && y1 - y0 > 4) {
    t.rect(x0, y0, x1 - x0 + 1, 1, kVert);
    t.rect(x1, y0, 1, y1 - y0 + 1, kVert);
    t.rect(x0, y1, x1 - x0 + 1, 1, kVert);
    t.rect(x0, y0 + 2, 1, y1 - y0 - 1, kVert);
    x0 += 2;
    y0 += 2;
    x1 -= 2;
    y1 -= 2;
    t.rect(x0 - 2, y0, 2, 1, kVert);
  }
}

// n squares of 5 x 5 in rows of 160, then what `apres` adds below them.
void carres(ImageTest& t, int n, const std::function<void(int y)>& apres) {
  const int lignes = (n + 159) / 160;
  t.image(6 * 160 + 2, 6 * lignes + 6);
  t.phases({kRouge, kVert});
  for (int i = 0; i < n; ++i) t.rect(2 + 6 * (i % 160), 2 + 6 * (i / 160), 5, 5, i % 7 ? kRouge : kVert);
  apres(6 * lignes + 2);
}

TEST_F(LabellingIdentity, SameStateAsThePlainLabelling) {
  const Pixel24 masque = kMasque;
  struct Cas {
    const char* nom;
    std::function<void(ImageTest&)> prepare;
    bool masque;
    int32_t capacite;
  } cas[] = {
      // More than 16 000 objects of varied shapes, rejected ones among them.
      {"grains", [](ImageTest& t) { t.image(1100, 900); t.phases({kRouge, kVert, kBleu}); grains(t, 1100, 900, 5); },
       false, kNiobjmaxInitial},
      {"blobs with a mask",
       [&](ImageTest& t) {
         t.image(301, 203);
         t.phases({kRouge, kVert, kBleu}, &masque);
         taches(t, 301, 203, 11);
         t.rect(20, 30, 70, 40, masque);  // long rows of the mask colour
         Carte.fill(77);                  // the padding columns keep what they hold
       },
       true, kNiobjmaxInitial},
      {"blobs, mask colour unchecked",
       [](ImageTest& t) { t.image(257, 190); t.phases({kRouge, kVert, kBleu}); taches(t, 257, 190, 12); }, false, 600},
      {"comb and spiral",
       [](ImageTest& t) {
         t.image(200, 300);
         t.phases({kRouge, kVert});
         peignesEtSpirale(t, 200, 300);
       },
       false, kNiobjmaxInitial},
      {"16 000 objects exactly", [](ImageTest& t) { carres(t, 16000, [](int) {}); }, false, kNiobjmaxInitial},
      {"16 000 objects and a rejected one",
       [](ImageTest& t) { carres(t, 16000, [&](int y) { t.rect(3, y, 2, 2, kRouge); }); }, false, kNiobjmaxInitial},
      {"16 001 objects", [](ImageTest& t) { carres(t, 16000, [&](int y) { t.rect(3, y, 6, 3, kVert); }); }, false,
       kNiobjmaxInitial},
      // White as a phase: the whitened frame counts for the boundaries; a
      // second phase of the same colour as the first never wins.
      {"white and twin phases",
       [](ImageTest& t) {
         t.image(40, 30);
         t.phases({kRouge, kWhite, kRouge});
         t.rect(5, 5, 8, 6, kRouge);
         t.rect(0, 20, 40, 3, kBleu);
       },
       false, 16},
      {"only rejected objects",
       [](ImageTest& t) {
         t.image(50, 40);
         t.phases({kRouge, kVert});
         t.rect(3, 3, 4, 4, kRouge);
         t.rect(10, 10, 1, 16, kVert);
       },
       false, kNiobjmaxInitial},
      {"no interior", [](ImageTest& t) { t.image(2, 30); t.phases({kRouge}); t.rect(0, 0, 2, 30, kRouge); }, false,
       kNiobjmaxInitial},
      {"one interior row, lines one pixel wide",
       [](ImageTest& t) {
         t.image(90, 3);
         t.phases({kRouge, kVert});
         t.rect(0, 1, 40, 1, kRouge);
         t.rect(45, 1, 30, 1, kVert);
       },
       false, kNiobjmaxInitial},
      // Moment sums beyond 2^53: the order of the additions shows in the bits.
      {"a line of 400 000 pixels",
       [](ImageTest& t) {
         t.image(400002, 3);
         t.phases({kRouge});
         t.rect(1, 1, 400000, 1, kRouge);
       },
       false, kNiobjmaxInitial},
  };
  for (const Cas& c : cas) {
    c.prepare(*this);
    compare(c.nom, c.masque, c.capacite);
  }
}

}  // namespace
