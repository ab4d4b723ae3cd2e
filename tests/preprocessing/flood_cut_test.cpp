// Removal of the objects cut by the edge of the picture.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "fixture.h"
#include "flood_pictures.h"
#include "preprocessing/cut_objects.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// Short names for the three colours DessinFlood writes, so expected pixels compare against the
// same values.
const Pixel24 kA = kFloodA, kB = kFloodB, kM = kFloodM;

}  // namespace

using CutObjects = AppTest;

// Each case draws a picture, removes what the edge cuts and compares the rows. Phase B prints as
// '?', so the expected rows having none means every B pixel went white.
TEST_F(CutObjects, HandDrawnCases) {
  struct Cas {
    const char* nom;
    int masque;  // mask list index (0 = none, 3 = slot 2)
    std::vector<std::string> avant, apres;
  } cas[] = {
      {"second row and column are cut; two pixels inside stays; diagonal contact is separate",
       0,
       {"a.........",
        ".a....aa..",
        "......aa..",
        "...aa.....",
        "...aab...a",
        ".....a....",
        "......a..b",
        "..........",},
       {"..........",
        "..........",
        "..........",
        "...aa.....",
        "...aa.....",
        ".....a....",
        "..........",
        "..........",}},
      {"border mask absorbs what touches it; an enclosed mask keeps its colour",
       3,
       {"mmmm......",
        "m..a......",
        "m..a..aa..",
        "......am..",
        "..mmm.....",
        "..mam.aa..",
        "..mmm.aam.",
        "..........",
        "..........",},
       {"mmmmmmmmmm",
        "m..m.....m",
        "m..m..aa.m",
        "m.....am.m",
        "m.mmm....m",
        "m.mam.mm.m",
        "m.mmm.mmmm",
        "m........m",
        "mmmmmmmmmm",}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DessinFlood(c.avant);
    // Sentinel: the removal must leave this map cell as it was.
    Carte(3, 3) = 77;
    // Set true first so the check after the call proves RechercheObjetsCoupes clears it.
    ObjetsOK = true;
    RechercheObjetsCoupes(c.masque);
    const std::vector<std::string> r = ResultatFlood();
    for (size_t y = 0; y < r.size(); ++y) EXPECT_EQ(r[y], c.apres[y]) << "row " << y;
    EXPECT_EQ(Carte(3, 3), 77);
    EXPECT_FALSE(ObjetsOK);
    if (c.masque) {
      // Running with a mask leaves NomaxPhase at 2.
      EXPECT_EQ(NomaxPhase, 2);
    }
    // The displayed copy must equal the working image everywhere after the edit.
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax; ++x) ASSERT_EQ(Bitmap_image(x, y), Image(x, y));
  }
}

TEST_F(CutObjects, RandomPicturesMatchReachabilityFromTheBorder) {
  // Reference: grow the border-reached set by repeated sweeps until stable.
  std::mt19937 rng(3);
  for (int essai = 0; essai < 30; ++essai) {
    // Widths 1..24 and heights 1..20 include one-pixel pictures, where every pixel is on the
    // border.
    const int w = 1 + int(rng() % 24), h = 1 + int(rng() % 20);
    const bool masque = essai % 2;
    std::vector<Pixel24> v;
    for (int i = 0; i < w * h; ++i) {
      const int r = int(rng() % 100);
      // Draws 0..44 give A, 45..54 give B, 55..69 give the mask only on masked trials, and the
      // rest give white.
      v.push_back(r < 45 ? kA : r < 55 ? kB : (r < 70 && masque) ? kM : kWhite);
    }
    ChargeImage(w, h, [&](int x, int y) { return v[size_t(y) * w + x]; });
    PalettePhases(0) = kA;
    PalettePhases(2) = kM;
    // Only border pixels are reached from the start; the frame is reached whatever its colour.
    auto bord = [&](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; };
    auto cand = [&](int x, int y) {
      const Pixel24 q = v[size_t(y) * w + x];
      // The flood can pass through border pixels, phase A, and the mask colour when a mask is in
      // use; phase B blocks it.
      return bord(x, y) || q == kA || (masque && q == kM);
    };
    std::vector<char> atteint(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) atteint[size_t(y) * w + x] = bord(x, y);
    // Sweeps repeat until one changes nothing, because a winding path may spread only a step or
    // two per sweep.
    for (bool change = true; change;) {
      change = false;
      for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
          char& a = atteint[size_t(y) * w + x];
          if (a || !cand(x, y)) continue;
          // Only the four side neighbours spread reach, so a diagonal contact stays separate.
          if (atteint[size_t(y) * w + x - 1] || atteint[size_t(y) * w + x + 1] || atteint[size_t(y - 1) * w + x] ||
              atteint[size_t(y + 1) * w + x]) {
            a = 1;
            change = true;
          }
        }
    }
    // List index 3 selects the mask in slot 2; 0 means no mask.
    RechercheObjetsCoupes(masque ? 3 : 0);
    const Pixel24 fond = masque ? kM : kWhite;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Pixel24 q = v[size_t(y) * w + x];
        // A reached pixel takes the background: mask colour when masked, so the whole frame turns
        // mask, white otherwise. An unreached A or mask pixel keeps its colour; B, white and an
        // unmasked mask colour end white.
        const Pixel24 attendu = atteint[size_t(y) * w + x] ? fond : cand(x, y) ? q : kWhite;
        ASSERT_EQ(Image(x, y), attendu) << "essai " << essai << " at " << x << "," << y;
      }
  }
}

using CutObjectsMenu = MainWindowTest;

TEST_F(CutObjectsMenu, MenuRemovesThenResets) {
  frmZEL& f = demarre();
  DessinFlood({"......", ".a....", "......", "...a..", "......"});
  FeuxPrincipaux(false, false, true, false);
  niobj = 4;
  f.mnuObjetsCoupés.Press();
  EXPECT_EQ(Image(1, 1), kWhite);
  // The pixel at (3, 3) in this 6 x 5 picture touches the bottom border row, so it counts as cut.
  EXPECT_EQ(Image(3, 3), kWhite);  // row Ymax - 2 is cut too
  EXPECT_TRUE(FeuAllume(FeuRouge));
  EXPECT_FALSE(FeuAllume(FeuVert));
  // Besides removing, the menu sets red on, green off and the object count to zero.
  EXPECT_EQ(niobj, 0);
}
