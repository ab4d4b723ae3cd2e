/*
 * Checks DensiteLocale against Attendu, a plain rewrite of the local density filter. It is run on
 * random pictures, on a uniform picture at chosen corners and rings, and with window sizes outside
 * 1 and 2. Attendu first blackens occupied pixels, then, for each pixel at least t from the edge,
 * sums weights over the (2t + 1)-square window from the unfiltered occupancy and compares the sum
 * with half the full weight. Sizes 0 and 3 must show a message and behave as 1 and 2.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "common/test_env.h"
#include "fixture.h"
#include "preprocessing/whole_image_steps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// kP is the phase A colour given to dense pixels; kK is the black given to occupied pixels.
const Pixel24 kP = Rvb(10, 20, 30), kK = Rvb(0, 0, 0);

// The filter written out plainly: occupancy of non-white pixels at least two
// pixels from the edge (turned black), weights 4 - |dx| - |dy| over the
// window, half weight 12 or 20, every sum read from the unfiltered occupancy.
Arr2<Pixel24> Attendu(const Arr2<Pixel24>& avant, int w, int h, int t, int* egalites) {
  auto occupe = [&](int x, int y) {
    // The two-pixel margin keeps the outer two rings from ever counting, so a 4 x 4 picture has no
    // occupied pixel.
    return x >= 2 && x <= w - 3 && y >= 2 && y <= h - 3 && !(avant(x, y) == kWhite);
  };
  Arr2<Pixel24> e = avant;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (occupe(x, y)) e(x, y) = kK;
  // Half of the full weight: for t = 1 it is 4 + 4 x 3 + 4 x 2 = 24, so half is 12. For t = 2 it
  // is 4 + 12 + 16 + 8 + 0 = 40, so half is 20.
  const int d = t == 1 ? 12 : 20;
  for (int y = t; y <= h - t - 1; ++y)
    for (int x = t; x <= w - t - 1; ++x) {
      int n = 0;
      for (int dy = -t; dy <= t; ++dy)
        for (int dx = -t; dx <= t; ++dx)
          if (occupe(x + dx, y + dy)) n += 4 - std::abs(dx) - std::abs(dy);
      // Below half the pixel turns white and above it turns phase A. At exactly half the pixel
      // keeps its value, black if occupied, and that case is counted as a tie.
      if (n < d) e(x, y) = kWhite;
      else if (n > d) e(x, y) = kP;
      else if (occupe(x, y)) ++*egalites;
    }
  return e;
}

}  // namespace

using Density = AppTest;

TEST_F(Density, RandomBinaryPictureMatchesThePlainNeighbourhoodCount) {
  const Pixel24 couleurs[] = {Rvb(0, 0, 0), Rvb(10, 20, 30), Rvb(200, 30, 90), Rvb(254, 255, 255), Rvb(128, 128, 128)};
  struct { int w, h, t; double plein; unsigned graine; } cas[] = {
      {37, 29, 1, 0.5, 1}, {37, 29, 2, 0.5, 2}, {40, 33, 1, 0.7, 3}, {40, 33, 2, 0.35, 4}, {5, 5, 1, 0.8, 5},
      {4, 4, 2, 1.0, 6},  // too small for the 5 x 5 window: only the rings, which keep their colours
  };
  int egalitesTotal = 0;
  for (auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " t=" << c.t);
    std::mt19937 rng(c.graine);
    std::uniform_real_distribution<double> u(0, 1);
    // About c.plein of the pixels get one of five non-white colours, near-white (254,255,255)
    // included, and each of them counts as occupied.
    ChargeImage(c.w, c.h, [&](int, int) { return u(rng) < c.plein ? couleurs[rng() % 5] : kWhite; });
    PalettePhases(0) = kP;
    ObjetsOK = true;
    int egalites = 0;
    const Arr2<Pixel24> e = Attendu(Image, c.w, c.h, c.t, &egalites);
    egalitesTotal += egalites;
    DensiteLocale(int16_t(c.t));
    int faux = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < Xpad; ++x)
        if (!(Image(x, y) == e(x, y)) && faux++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(faux, 0);
    EXPECT_TRUE(Bitmap_image == Image);
    EXPECT_FALSE(ObjetsOK);
  }
  EXPECT_GT(egalitesTotal, 0);  // ties on occupied pixels occurred and kept their black
}

// Inside the margin every pixel of the uniform picture is occupied. With t = 1, (2,2) sums 4 + 3 +
// 3 + 2 = 12, a tie that stays black, and (1,1) sees only a corner weight of 2, so it turns white.
// With t = 2, (2,2) sums 18 < 20 and turns white. Pixels nearer the edge than t keep u.
TEST_F(Density, UniformPictureCornersAndRings) {
  const Pixel24 u = Rvb(90, 60, 30);
  struct { int t; int x, y; Pixel24 e; } cas[] = {
      {1, 2, 2, kK}, {1, 9, 7, kK}, {1, 3, 3, kP}, {1, 2, 5, kP}, {1, 1, 1, kWhite}, {1, 1, 5, kWhite}, {1, 0, 0, u}, {1, 11, 4, u},
      {2, 2, 2, kWhite}, {2, 2, 3, kP}, {2, 5, 5, kP}, {2, 1, 1, u}, {2, 0, 4, u}, {2, 10, 8, u},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t << " (" << c.x << "," << c.y << ")");
    ChargeImage(12, 10, [&](int, int) { return u; });
    PalettePhases(0) = kP;
    DensiteLocale(int16_t(c.t));
    EXPECT_EQ(Image(c.x, c.y), c.e);
  }
}

TEST_F(Density, OtherWindowSizesAreReportedAndClamped) {
  for (int t : {0, 3}) {
    ChargeImage(12, 10, [](int x, int) { return x < 6 ? kK : kWhite; });
    PalettePhases(0) = kP;
    int eg = 0;
    // The reference uses 1 for t = 0 and 2 for t = 3, so each bad size must match its nearest
    // valid one.
    const Arr2<Pixel24> e = Attendu(Image, 12, 10, t <= 0 ? 1 : 2, &eg);
    dialogs.shown.clear();
    DensiteLocale(int16_t(t));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QString("erreur t=%1").arg(t));
    EXPECT_TRUE(Image == e);
  }
}
