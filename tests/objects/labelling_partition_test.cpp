// The object map, numbering and per-object sums against a labelling written
// here with union-find, and the count's handling of the border, the mask,
// branching objects, many objects and grain boundaries.
#include <QString>
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "labelling_fixture.h"
#include "imaging/progress.h"

using namespace zel;
using namespace zel::test;

namespace {

class LabellingMap : public ImageTest {};

struct UnionFind {
  std::vector<int> p;
  explicit UnionFind(int n) : p(size_t(n)) { std::iota(p.begin(), p.end(), 0); }
  int find(int i) {
    while (p[size_t(i)] != i) i = p[size_t(i)] = p[size_t(p[size_t(i)])];
    return i;
  }
  void unite(int a, int b) {
    a = find(a);
    b = find(b);
    if (a != b) p[size_t(std::max(a, b))] = std::min(a, b);
  }
};

struct Expected {
  std::vector<int32_t> carte;  // W*H
  struct Obj {
    int phase, s = 0, xmin = 1 << 30, xmax = -1, ymin = 1 << 30, ymax = -1;
    double cx = 0, cy = 0, mxx = 0, mxy = 0, myy = 0;
  };
  std::vector<Obj> objs;
  int area[8] = {}, count[8] = {}, boundary[8] = {};
};

// Phase row of each pixel (-1 = none), border pixels white.
Expected reference(const std::vector<int>& phase, int W, int H, int nPhases) {
  auto at = [&](int x, int y) { return (x < 1 || y < 1 || x > W - 2 || y > H - 2) ? -1 : phase[size_t(y * W + x)]; };
  UnionFind uf(W * H);
  for (int y = 1; y <= H - 2; ++y)
    for (int x = 1; x <= W - 2; ++x) {
      int k = at(x, y);
      if (k < 0) continue;
      if (at(x + 1, y) == k) uf.unite(y * W + x, y * W + x + 1);
      if (at(x, y + 1) == k) uf.unite(y * W + x, (y + 1) * W + x);
    }
  // Roots are the smallest raster index of their component, so scanning in
  // raster order meets components by their first pixel.
  std::map<int, std::vector<int>> comps;
  for (int i = 0; i < W * H; ++i)
    if (at(i % W, i / W) >= 0) comps[uf.find(i)].push_back(i);
  Expected e;
  e.carte.assign(size_t(W * H), kCarteFond);
  for (auto& [root, pix] : comps) {
    if (pix.size() <= 16) {
      for (int i : pix) e.carte[size_t(i)] = kCarteRejete;
      continue;
    }
    Expected::Obj o;
    o.phase = at(root % W, root / W);
    o.s = int(pix.size());
    for (int i : pix) {
      int x = i % W, y = i / W;
      o.cx += x;
      o.cy += y;
      o.xmin = std::min(o.xmin, x);
      o.xmax = std::max(o.xmax, x);
      o.ymin = std::min(o.ymin, y);
      o.ymax = std::max(o.ymax, y);
      e.carte[size_t(i)] = int32_t(e.objs.size() + 1);
    }
    o.cx /= o.s;
    o.cy /= o.s;
    for (int i : pix) {
      double dx = i % W - o.cx, dy = i / W - o.cy;
      o.mxx += dx * dx / o.s;
      o.mxy += dx * dy / o.s;
      o.myy += dy * dy / o.s;
    }
    e.area[o.phase] += o.s;
    e.count[o.phase] += 1;
    e.objs.push_back(o);
  }
  // Background pixels next to phase pixels: majority of the eight neighbours, ties to the lower row.
  if (!e.objs.empty()) {
    std::vector<int32_t> before = e.carte;
    for (int y = 1; y <= H - 2; ++y)
      for (int x = 1; x <= W - 2; ++x) {
        if (before[size_t(y * W + x)] != kCarteFond) continue;
        int n[8] = {};
        bool any = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && at(x + dx, y + dy) >= 0) {
              ++n[at(x + dx, y + dy)];
              any = true;
            }
        if (!any) continue;
        int best = 0;
        for (int k = 0; k < nPhases; ++k)
          if (n[k] > n[best]) best = k;
        e.carte[size_t(y * W + x)] = -(best + 1);
        e.boundary[best] += 1;
      }
  }
  return e;
}

TEST_F(LabellingMap, RandomThreePhasesMatchAnIndependentLabelling) {
  const int W = 200, H = 150;
  const Pixel24 colours[3] = {kRouge, kVert, kBleu};
  const Pixel24 autre{0, 255, 255};  // a colour that is no phase
  std::mt19937 gen(20240611);
  std::vector<int> ph(size_t(W * H));
  for (int& v : ph) {
    int r = int(gen() % 10);
    v = r < 4 ? -1 : r < 6 ? 0 : r < 8 ? 1 : r < 9 ? 2 : -2;
  }
  // Two majority passes turn the noise into blobs of varied shapes and sizes.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> out = ph;
    for (int y = 1; y < H - 1; ++y)
      for (int x = 1; x < W - 1; ++x) {
        int n[5] = {};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ++n[ph[size_t((y + dy) * W + x + dx)] + 2];
        out[size_t(y * W + x)] = int(std::max_element(n, n + 5) - n) - 2;
      }
    ph = out;
  }
  image(W, H);
  phases({colours[0], colours[1], colours[2]});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int v = ph[size_t(y * W + x)];
      put(x, y, v >= 0 ? colours[v] : v == -2 ? autre : kWhite);
    }
  std::vector<int> phase(ph);
  for (int& v : phase) v = std::max(v, -1);
  Expected e = reference(phase, W, H, 3);
  ASSERT_GT(e.objs.size(), 20u);

  count();

  ASSERT_EQ(niobj, int(e.objs.size()));
  int mismatches = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (Carte(x, y) != e.carte[size_t(y * W + x)] && ++mismatches < 5)
        ADD_FAILURE() << "Carte(" << x << ", " << y << ") = " << Carte(x, y) << ", expected " << e.carte[size_t(y * W + x)];
  EXPECT_EQ(mismatches, 0);
  double sxx = 0, sxy = 0, syy = 0, ss = 0;
  for (int i = 1; i <= niobj; ++i) {
    const Expected::Obj& o = e.objs[size_t(i - 1)];
    EXPECT_EQ(TabObjets(i, 0), i);
    EXPECT_EQ(TabObjets(i, 3), o.s) << i;
    EXPECT_NEAR(TabObjets(i, 1), o.cx, 1e-9) << i;
    EXPECT_NEAR(TabObjets(i, 2), o.cy, 1e-9) << i;
    EXPECT_NEAR(TabObjets(i, 15), o.mxx, 1e-9) << i;
    EXPECT_NEAR(TabObjets(i, 16), o.mxy, 1e-9) << i;
    EXPECT_NEAR(TabObjets(i, 17), o.myy, 1e-9) << i;
    EXPECT_EQ(TabObjets(i, 10), o.xmin - 1) << i;
    EXPECT_EQ(TabObjets(i, 11), o.ymin - 1) << i;
    EXPECT_EQ(TabObjets(i, 12), o.xmax - o.xmin + 2) << i;
    EXPECT_EQ(TabObjets(i, 13), o.ymax - o.ymin + 2) << i;
    EXPECT_EQ(TabObjets(i, 23), o.phase) << i;
    sxx += o.mxx;
    sxy += o.mxy;
    syy += o.myy;
    ss += o.s;
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(TabPhases(k, 3), e.area[k]) << k;
    EXPECT_EQ(TabPhases(k, 4), e.count[k]) << k;
    EXPECT_EQ(TabPhases(k, 5), e.boundary[k]) << k;
  }
  for (int c = 3; c <= 5; ++c) EXPECT_EQ(TabPhases(8, c), 0);
  EXPECT_NEAR(TabObjets(niobj + 1, 3), ss / niobj, 1e-9);
  EXPECT_NEAR(TabObjets(niobj + 1, 15), sxx / niobj, 1e-9);
  EXPECT_NEAR(TabObjets(niobj + 1, 16), sxy / niobj, 1e-9);
  EXPECT_NEAR(TabObjets(niobj + 1, 17), syy / niobj, 1e-9);
  // The frame of the working image is white for good.
  for (int x = 0; x < W; ++x) EXPECT_EQ(Image(x, 0), kWhite);
  for (int y = 0; y < H; ++y) EXPECT_EQ(Image(W - 1, y), kWhite);
}

// H shapes of one-pixel lines nested five levels deep (shortest half-length
// 2): one branching object with a very wide breadth-first front.
void hTree(LabellingMap& t, int cx, int cy, int L, int depth, int& painted) {
  auto px = [&](int x, int y) {
    if (Image(x, y) == kWhite) ++painted;
    t.put(x, y, kRouge);
  };
  for (int x = cx - L; x <= cx + L; ++x) px(x, cy);
  for (int y = cy - L; y <= cy + L; ++y) {
    px(cx - L, y);
    px(cx + L, y);
  }
  if (depth == 0) return;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1}) hTree(t, cx + sx * L, cy + sy * L, L / 2, depth - 1, painted);
}

// Largest breadth-first generation from the first pixel of the shape.
size_t widestFront(int W, int H) {
  std::vector<int> seen(size_t(W * H), 0);
  std::vector<std::pair<int, int>> cur, next;
  for (int y = 0; y < H && cur.empty(); ++y)
    for (int x = 0; x < W && cur.empty(); ++x)
      if (Image(x, y) == kRouge) cur.push_back({x, y}), seen[size_t(y * W + x)] = 1;
  size_t widest = 0;
  while (!cur.empty()) {
    next.clear();
    for (auto [x, y] : cur)
      for (auto [dx, dy] : {std::pair{1, 0}, {0, -1}, {-1, 0}, {0, 1}}) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= W || ny >= H || seen[size_t(ny * W + nx)] || !(Image(nx, ny) == kRouge)) continue;
        seen[size_t(ny * W + nx)] = 1;
        next.push_back({nx, ny});
      }
    widest = std::max(widest, next.size());
    std::swap(cur, next);
  }
  return widest;
}

TEST_F(LabellingMap, BranchingObjectIsOneObject) {
  image(128, 128);
  phases({kRouge});
  int painted = 0;
  hTree(*this, 64, 64, 32, 4, painted);
  EXPECT_EQ(painted, 5953);
  // A fixed list of 2·(width + height) − 1 entries could not hold that front.
  ASSERT_GT(widestFront(128, 128), size_t(2 * (128 + 128) - 1));
  count();
  EXPECT_EQ(niobj, 1);
  EXPECT_EQ(TabObjets(1, 3), painted);
}

TEST_F(LabellingMap, ObjectCapacityGrowsAndKeepsEveryRow) {
  // 130 x 130 squares of 5 x 5 pixels, one pixel apart.
  const int n = 130;
  image(6 * n + 2, 6 * n + 2);
  phases({kRouge, kVert});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) rect(2 + 6 * i, 2 + 6 * j, 5, 5, (i + j) % 2 ? kVert : kRouge);
  count();
  ASSERT_EQ(niobj, n * n);
  EXPECT_EQ(niobjmax, 16000 + 2 * 512);
  EXPECT_EQ(TabObjets.hi1(), niobjmax + 2);
  for (int i : {1, 16000, 16001, 16512, 16513, n * n}) {
    const int col = (i - 1) % n, row = (i - 1) / n;
    EXPECT_EQ(TabObjets(i, 0), i);
    EXPECT_EQ(TabObjets(i, 3), 25);
    EXPECT_NEAR(TabObjets(i, 1), 2 + 6 * col + 2, 1e-12);
    EXPECT_NEAR(TabObjets(i, 2), 2 + 6 * row + 2, 1e-12);
    EXPECT_EQ(TabObjets(i, 23), (col + row) % 2);
    EXPECT_EQ(TabCouleurs(i), (Pixel24{128, 128, 128}));
  }
  EXPECT_EQ(TabObjets(n * n + 1, 3), 25);
  EXPECT_EQ(TabPhases(0, 4) + TabPhases(1, 4), n * n);
}

TEST_F(LabellingMap, BorderDiagonalsPhasesAndMask) {
  const Pixel24 gris{90, 90, 90};
  image(40, 30);
  phases({kRouge, kVert}, &gris);
  rect(0, 5, 6, 5, kRouge);    // touches the left border: 5 x 5 left inside
  rect(10, 5, 5, 5, kRouge);   // two squares touching at a corner only
  rect(15, 10, 5, 5, kRouge);
  rect(10, 20, 5, 5, kRouge);  // red and green side by side
  rect(15, 20, 5, 5, kVert);
  rect(30, 5, 6, 6, gris);     // mask phase: 36 interior pixels
  rect(30, 0, 3, 1, gris);     // on the border: not counted
  count(true);
  ASSERT_EQ(niobj, 5);
  EXPECT_EQ(Image(0, 7), kWhite);
  EXPECT_EQ(Carte(0, 7), kCarteFond);
  EXPECT_EQ(Carte(1, 7), 1);
  EXPECT_EQ(TabObjets(1, 3), 25);
  EXPECT_EQ(Carte(10, 5), 2);
  EXPECT_EQ(Carte(15, 10), 3);
  EXPECT_EQ(Carte(10, 20), 4);
  EXPECT_EQ(Carte(15, 20), 5);
  EXPECT_EQ(TabObjets(4, 23), 0);
  EXPECT_EQ(TabObjets(5, 23), 1);
  EXPECT_EQ(TabPhases(2, 3), 36);
  EXPECT_EQ(TabPhases(2, 4), 0);
  // Mask pixels are background, and those next to objects become boundaries like white ones.
  EXPECT_EQ(Carte(33, 8), kCarteFond);
  EXPECT_EQ(Carte(30, 5), kCarteFond);
}

TEST_F(LabellingMap, BoundaryPixelGoesToTheMajorityTiesToTheLowerRow) {
  struct Case {
    const char* pattern;  // the 3 x 3 neighbourhood, 'r' row 0, 'v' row 1, '.' white
    int32_t code;
  } cases[] = {
      {"rrr"
       "..."
       "vvv", -1},
      {"rr."
       "..v"
       "vv.", -2},
      {"..."
       "..."
       "...", kCarteFond},
  };
  for (const Case& c : cases) {
    image(30, 20);
    phases({kRouge, kVert});
    rect(20, 5, 5, 5, kRouge);  // an object, so that the boundary pass runs
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        char ch = c.pattern[j * 3 + i];
        if (ch != '.') put(4 + i, 4 + j, ch == 'r' ? kRouge : kVert);
      }
    count();
    ASSERT_EQ(niobj, 1);
    EXPECT_EQ(Carte(5, 5), c.code) << c.pattern;
  }
}

TEST_F(LabellingMap, NoPhaseOrNoObject) {
  image(20, 20);
  rect(5, 5, 6, 6, kRouge);
  NbmaxPhases = NomaxPhase = -1;
  for (int k = 0; k <= 8; ++k) TabPhases(k, 1) = -1;
  count();
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("commencez par choisir une couleur")), 1);
  EXPECT_EQ(niobj, 0);
  EXPECT_FALSE(ObjetsOK);
  EXPECT_FALSE(ProgressWindowState().visible);

  // Fewer than three columns: no interior, no object.
  image(2, 20);
  phases({kRouge});
  rect(0, 0, 2, 20, kRouge);
  count();
  EXPECT_EQ(niobj, 0);
  EXPECT_FALSE(ObjetsOK);
  EXPECT_EQ(Carte(1, 10), kCarteFond);
  EXPECT_FALSE(ProgressWindowState().visible);
}

}  // namespace
