// Centres, centre-to-centre vectors and pair sums on plain data, checked
// against the loop over every pair of centres.
#include <gtest/gtest.h>

#include "centre_reference.h"
#include "common/test_env.h"
#include "spatial/centre_vectors.h"

using namespace zel;
using namespace zel::test;

class CentreVecteursTest : public AppTest {};

TEST_F(CentreVecteursTest, GridLoopEqualsTheLoopOverAllPairs) {
  const std::vector<CentreFry> c = centresAuHasard(600);
  struct Cas {
    int16_t mode;
    float r, b;
    int32_t c, s, f;
    bool sym;
    int32_t W2, H2;
  };
  const Cas cas[] = {
      {0, 40, 20, 10, 1, 3, false, 266, 266},  // marks
      {0, 33.5f, 0, 10, 2, 3, true, 40, 30},   // marks partly outside a small picture
      {1, 40.5f, 0, 7, 2, 3, true, 100, 80},   // cells
      {1, 150, 30, 1, 1, 3, false, 50, 40},    // cells far beyond the picture
      {2, 25, 10, 10, 1, 3, true, 266, 266},   // cones inside the picture
      {2, 60, 0, 10, 3, 5, false, 150, 120},   // cones cut by the picture
      {2, 0, 0, 10, 1, 3, false, 266, 266},    // radius 0: no vector
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " r " << k.r << " s " << k.s);
    ParametresVecteurs p;
    p.mode = k.mode;
    p.r = k.r;
    p.b = k.b;
    p.c = k.c;
    p.s = k.s;
    p.f = k.f;
    p.symetrie = k.sym;
    p.W2 = k.W2;
    p.H2 = k.H2;
    p.xmax = 400;
    p.ymax = 300;
    std::vector<std::pair<int32_t, int32_t>> marques;
    std::vector<int32_t> avances;
    const ResultatVecteurs res = BoucleVecteurs(
        c, p, [&](int32_t x, int32_t y) { marques.push_back({x, y}); }, [&](int32_t i) { avances.push_back(i); });
    const Reference ref = boucleToutesPaires(c, p);
    EXPECT_EQ(res.nFenetre, ref.nFenetre);
    EXPECT_EQ(res.m, ref.m);
    // Same additions in the same order: equal to the last bit.
    EXPECT_EQ(res.sommeL, ref.sommeL);
    EXPECT_EQ(res.sommeV, ref.sommeV);
    EXPECT_EQ(res.sommeA, ref.sommeA);
    EXPECT_EQ(res.sommeD, ref.sommeD);
    EXPECT_EQ(res.nReel, double(ref.nFenetre));
    EXPECT_EQ(marques, ref.marques);
    EXPECT_EQ(avances.size(), c.size());
    if (k.mode == 1) {
      EXPECT_EQ(res.nc, ref.nc);
      for (int32_t y = -ref.nc; y <= ref.nc; ++y)
        for (int32_t x = -ref.nc; x <= ref.nc; ++x) {
          const bool tenu = x >= res.comptes.lo1() && x <= res.comptes.hi1() && y >= res.comptes.lo2() &&
                            y <= res.comptes.hi2();
          ASSERT_EQ(tenu ? res.comptes(x, y) : 0, ref.comptes(x, y)) << x << "," << y;
        }
    }
    if (k.mode == 2) {
      const int32_t a = arrondi(-res.K), z = arrondi(res.K - 1);
      EXPECT_EQ(res.grille.lo1(), std::max(a, 1 - k.W2));
      EXPECT_EQ(res.grille.hi2(), std::min(z, k.H2 - 1));
      for (int32_t y = res.grille.lo2(); y <= res.grille.hi2(); ++y)
        for (int32_t x = res.grille.lo1(); x <= res.grille.hi1(); ++x)
          ASSERT_EQ(res.grille(x, y), ref.grille(x, y)) << x << "," << y;
    }
  }
}

TEST_F(CentreVecteursTest, WindowEdgesCoincidentCentresAndLoneCentres) {
  // b = 10 in a 100 × 100 image: x = 10 is inside the window, x = 90 is not.
  metsObjetsCentres({{10, 50}, {90, 50}, {10, 50}, {60, 60}});
  std::vector<CentreFry> c;
  for (int i = 1; i <= 4; ++i) c.push_back(CentreObjet(i, false));
  ParametresVecteurs p;
  p.r = 20;
  p.b = 10;
  p.xmax = p.ymax = 100;
  p.W2 = p.H2 = 100;
  std::vector<std::pair<int32_t, int32_t>> marques;
  const ResultatVecteurs res = BoucleVecteurs(c, p, [&](int32_t x, int32_t y) { marques.push_back({x, y}); });
  // Window centres 1, 3 and 4; 1 and 3 coincide (a vector of length 0, drawn
  // at the centre); 4 has no neighbour closer than r and brings r.
  EXPECT_EQ(res.nFenetre, 3);
  EXPECT_EQ(res.m, 2);
  EXPECT_EQ(res.sommeL, 0);
  EXPECT_EQ(res.sommeV, 0 + 0 + 20);
  EXPECT_EQ(marques, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 0}}));
}

TEST_F(CentreVecteursTest, KernelOfTheAccurateFilter) {
  const Arr2<int32_t> k = NoyauFry(3, 1);
  ASSERT_EQ(k.lo1(), -3);
  ASSERT_EQ(k.hi2(), 3);
  const int attendu[7][7] = {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 2, 2, 2, 0, 0}, {0, 2, 3, 4, 3, 2, 0},
                             {0, 2, 4, 6, 4, 2, 0}, {0, 2, 3, 4, 3, 2, 0}, {0, 0, 2, 2, 2, 0, 0},
                             {0, 0, 0, 0, 0, 0, 0}};
  for (int y = -3; y <= 3; ++y)
    for (int x = -3; x <= 3; ++x) EXPECT_EQ(k(x, y), attendu[y + 3][x + 3]) << x << "," << y;
  // At display scale 2 the box doubles, the cone keeps its radius.
  const Arr2<int32_t> k2 = NoyauFry(3, 2);
  EXPECT_EQ(k2.hi1(), 6);
  EXPECT_EQ(k2(0, 0), 6);
  EXPECT_EQ(k2(3, 0), 0);
}

TEST_F(CentreVecteursTest, CentroidsAndBoxCentres) {
  metsObjetsCentres({{20.5, 31.5}, {40.2, 40.7}, {60, 60}});
  // Row 2 at θ = 0: long-axis projections 4 and −1, short-axis 3 and −6.
  TabObjets(2, 5) = 0;
  TabObjets(2, 18) = 4;
  TabObjets(2, 19) = -1;
  TabObjets(2, 20) = 3;
  TabObjets(2, 21) = -6;
  // Row 3 at θ = 30 with symmetric projections keeps its rounded centroid.
  TabObjets(3, 5) = 30;
  struct Cas {
    int i;
    bool boite;
    int x, y;
  };
  const Cas cas[] = {
      {1, false, 20, 32},          // halves to even
      {2, false, 40, 41},
      {2, true, 42, 42},           // (xc − (P20 + P21)/2, yc + (P18 + P19)/2) = (41.5, 42.5)
      {3, true, 60, 60},
  };
  for (const Cas& k : cas) {
    const CentreFry c = CentreObjet(k.i, k.boite);
    EXPECT_EQ(c.x, k.x) << k.i << k.boite;
    EXPECT_EQ(c.y, k.y) << k.i << k.boite;
  }
}

TEST_F(CentreVecteursTest, OnlyObjectsOfCheckedPhaseSlotsAreKept) {
  // Rows: 0 slot A (checked), 1 slot B (not checked), 2 names no slot.
  metsObjetsCentres({{10, 10, 25, 0}, {20, 20, 25, 1}, {30, 30, 25, 2}, {40, 40, 25, 9}, {50, 50, 25, 0}});
  TabPhases(1, 1) = 1;
  TabPhases(2, 1) = -1;
  NbmaxPhases = 2;
  std::vector<int32_t> vus;
  const std::vector<CentreFry> c =
      CollecteCentres(false, [](int slot) { return slot == 0; }, [&](int32_t i) { vus.push_back(i); });
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].ligne, 1);
  EXPECT_EQ(c[1].ligne, 5);
  EXPECT_EQ(vus, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(CentreVecteursTest, PairsInTheRingEqualTheLoopOverAllPairs) {
  const std::vector<CentreFry> c = centresAuHasard(500);
  for (auto [r1, r2] : {std::pair{10.0, 30.0}, {0.0, 0.0}, {25.0, 25.0}, {0.0, 500.0}}) {
    SommesPaires ref;
    for (size_t i = 0; i < c.size(); ++i)
      for (size_t j = 0; j < c.size(); ++j) {
        if (i == j) continue;
        const double dx = c[j].x - c[i].x, dy = c[j].y - c[i].y, d = std::sqrt(dx * dx + dy * dy);
        if (r1 <= d && d <= r2) {
          ++ref.n;
          ref.sxx += dx * dx;
          ref.sxy += dx * dy;
          ref.syy += dy * dy;
        }
      }
    const SommesPaires s = PairesDansAnneau(c, r1, r2);
    EXPECT_EQ(s.n, ref.n) << r1 << " " << r2;
    EXPECT_EQ(s.sxx, ref.sxx);
    EXPECT_EQ(s.sxy, ref.sxy);
    EXPECT_EQ(s.syy, ref.syy);
  }
  // Both bounds count: a pair 50 pixels apart in the band [50, 50].
  const std::vector<CentreFry> deux = {{0, 0, 1}, {30, 40, 2}};
  EXPECT_EQ(PairesDansAnneau(deux, 50, 50).n, 2);
}
