// The brush and its stepping, the region count of a click and the bucket.
#include <gtest/gtest.h>

#include <queue>

#include "app/app_fixture.h"
#include "fixture.h"
#include "imaging/image_view.h"
#include "preprocessing/frmMessage.h"
#include "preprocessing/hand_edits.h"
#include "preprocessing/phases.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

std::vector<std::pair<int, int>> Pas(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> v;
  PasSegment(x0, y0, x1, y1, [&](int32_t u, int32_t w) { v.emplace_back(u, w); });
  return v;
}

// Size of the 4-connected region of equal colour around every pixel,
// computed here by a plain breadth-first search.
std::vector<int> TaillesRegions(int w, int h, const std::function<Pixel24(int, int)>& px) {
  std::vector<int> region(size_t(w * h), -1), taille;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (region[size_t(y0 * w + x0)] >= 0) continue;
      const int id = int(taille.size());
      taille.push_back(0);
      std::queue<std::pair<int, int>> q;
      q.push({x0, y0});
      region[size_t(y0 * w + x0)] = id;
      while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        ++taille.back();
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& e : d) {
          const int u = x + e[0], v = y + e[1];
          if (u < 0 || v < 0 || u >= w || v >= h || region[size_t(v * w + u)] >= 0 || !(px(u, v) == px(x, y))) continue;
          region[size_t(v * w + u)] = id;
          q.push({u, v});
        }
      }
    }
  std::vector<int> out(size_t(w * h));
  for (size_t i = 0; i < out.size(); ++i) out[i] = taille[size_t(region[i])];
  return out;
}

// Few colours, among them the grey 254 that a marking fill would confuse.
Pixel24 Melange(int x, int y) {
  static const Pixel24 c[] = {Rvb(254, 254, 254), Rvb(10, 10, 10), kWhite, Rvb(254, 254, 254), Rvb(90, 0, 0)};
  return c[size_t((x * 7 + y * 13 + (x * y) % 5) % 5)];
}

}  // namespace

using HandEdits = MainWindowTest;

TEST_F(HandEdits, StampsFallAtUnitStepsAndTheEndIsLeftToTheNextSegment) {
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Pas(10, 10, 13, 10), (V{{10, 10}, {11, 10}, {12, 10}}));
  EXPECT_EQ(Pas(0, 0, 3, 3), (V{{0, 0}, {1, 1}, {1, 1}, {2, 2}}));
  EXPECT_EQ(Pas(10, 10, 10, 10), (V{{10, 10}}));
  EXPECT_EQ(Pas(5, 5, 5, 2), (V{{5, 5}, {5, 4}, {5, 3}}));
  // Touching ends, across or along: the start only.
  EXPECT_EQ(Pas(4, 4, 5, 5), (V{{4, 4}}));
  EXPECT_EQ(Pas(4, 4, 3, 5), (V{{4, 4}}));
  EXPECT_EQ(Pas(4, 4, 4, 3), (V{{4, 4}}));
  EXPECT_EQ(Pas(-7, 2, -6, 1), (V{{-7, 2}}));
}

TEST_F(HandEdits, BrushesCoverTheirPixelsInsideTheImage) {
  frmZEL& f = demarre();
  ChargeImage(20, 20, [](int, int) { return kWhite; });
  struct Cas {
    int brosse, x, y, pixels;
  };
  const Cas cas[] = {{0, 10, 10, 1}, {1, 10, 10, 4}, {2, 10, 10, 9}, {3, 10, 10, 15}, {4, 10, 10, 21},
                     {1, 0, 0, 1},   {4, 0, 0, 8},   {4, 19, 19, 8}};
  CouleurChoisie(1) = 1;
  CouleurChoisie(2) = 2;
  CouleurChoisie(3) = 3;
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "brush " << c.brosse << " at " << c.x << "," << c.y);
    Image.fill(kWhite);
    f.Combo2.setListIndex(c.brosse);
    xprec = c.x;
    yprec = c.y;
    DessineTrait(c.x, c.y, 1);
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (Image(x, y) == Rvb(1, 2, 3)) {
          ++n;
          EXPECT_LE(std::abs(x - c.x) + std::abs(y - c.y), c.brosse == 4 ? 3 : 4);
        }
    EXPECT_EQ(n, c.pixels);
  }
  // Brush 4 is the 5 x 5 square without its corners.
  EXPECT_EQ(Image(19, 17), Rvb(1, 2, 3));
  EXPECT_EQ(Image(17, 17), kWhite);
  // The eraser writes white whatever colour is picked.
  xprec = 18;
  yprec = 18;
  DessineTrait(18, 18, 0);
  EXPECT_EQ(Image(19, 19), kWhite);
  EXPECT_TRUE(FeuAllume(FeuOrange));

  // The figure lines touch the displayed copy only.
  f.cmbLigne.setListIndex(1);
  Image.fill(kWhite);
  Bitmap_image.fill(kWhite);
  DessineLigne(2, 2, 5, 2, 9, 8, 7);
  EXPECT_EQ(Bitmap_image(4, 1), Rvb(9, 8, 7));
  EXPECT_EQ(Bitmap_image(5, 2), kWhite);
  EXPECT_EQ(Image(3, 2), kWhite);
}

TEST_F(HandEdits, TheSelectionCountsTheRegionAndLeavesTheImageAsItWas) {
  demarre();
  const int w = 37, h = 23;
  ChargeImage(w, h, Melange);
  const std::vector<int> tailles = TaillesRegions(w, h, Melange);
  const Arr2<Pixel24> avant = Image;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (Melange(x, y) == kWhite) continue;
      SelectionObjet(x, y);
      ASSERT_EQ(form<frmMessage>().Label1.Caption(), QString::number(tailles[size_t(y * w + x)]) + " pixels")
          << x << "," << y;
    }
  EXPECT_TRUE(Image == avant);
  EXPECT_EQ(CadreSel(0), w - 1);

  // White counts nothing and shows nothing.
  form<frmMessage>().Unload();
  ChargeImage(4, 4, [](int x, int) { return x == 0 ? kWhite : Rvb(1, 1, 1); });
  SelectionObjet(0, 2);
  EXPECT_FALSE(isLoaded<frmMessage>());
}

TEST_F(HandEdits, TheBucketRepaintsExactlyTheRegion) {
  frmZEL& f = demarre();
  const int w = 37, h = 23;
  ChargeImage(w, h, Melange);
  const std::vector<int> tailles = TaillesRegions(w, h, Melange);
  // The largest region of each of two colours.
  auto plusGrande = [&](Pixel24 c) {
    int best = -1;
    for (int i = 0; i < w * h; ++i)
      if (Melange(i % w, i / w) == c && (best < 0 || tailles[size_t(i)] > tailles[size_t(best)])) best = i;
    return best;
  };
  const int gris = plusGrande(Rvb(254, 254, 254)), sombre = plusGrande(Rvb(10, 10, 10));
  struct Cas {
    int depart;
    int32_t peinture;
  };
  // Grey to black; dark repainted with its own colour, which changes no pixel.
  for (const Cas& c : {Cas{gris, RGB(0, 0, 0)}, Cas{sombre, RGB(10, 10, 10)}}) {
    ChargeImage(w, h, Melange);
    Carte.fill(5);
    FeuxPrincipaux(false, false, true, false);
    f.Shape8.setFillColor(c.peinture);
    PeindreObjet(c.depart % w, c.depart / w, 0);
    // The region is what the plain search of the original image joins to the start.
    const std::vector<int> ids = TaillesRegions(w, h, [&](int x, int y) {
      return Carte(x, y) == kCarteFond ? Rvb(1, 2, 3) : Melange(x, y);
    });
    int marques = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool dedans = Carte(x, y) == kCarteFond;
        marques += dedans;
        EXPECT_EQ(Image(x, y), dedans ? PixelOf(c.peinture) : Melange(x, y)) << x << "," << y;
        EXPECT_EQ(Bitmap_image(x, y), Melange(x, y));  // mode 0 leaves the displayed copy
      }
    EXPECT_EQ(marques, tailles[size_t(c.depart)]);
    EXPECT_EQ(ids[size_t(c.depart)], marques);  // the marked pixels form one 4-connected region
    EXPECT_TRUE(FeuAllume(FeuOrange));
    EXPECT_FALSE(FeuAllume(FeuVert));
    EXPECT_TRUE(FeuAllume(FeuFryParam));
  }

  // A click on white changes nothing, lamps included.
  FeuxPrincipaux(false, false, true, false);
  const Arr2<Pixel24> avant = Image;
  const int blanc = plusGrande(kWhite);
  PeindreObjet(blanc % w, blanc / w, 1);
  EXPECT_TRUE(Image == avant);
  EXPECT_TRUE(FeuAllume(FeuVert));
}
