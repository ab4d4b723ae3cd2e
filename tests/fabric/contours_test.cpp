#include <gtest/gtest.h>

#include <cmath>

#include "common/test_env.h"
#include "fabric/contours.h"
#include "imaging/vectors.h"
#include "platform/surface.h"
#include "imaging/progress.h"
#include "shared/types.h"

using namespace zel;
using namespace zel::test;

namespace {

class ContoursTest : public AppTest {};

// Colour k is k itself: a chain's colour tells its density index.
CouleursDensite indexes() {
  CouleursDensite c{};
  for (int k = 0; k < 256; ++k) c[size_t(k)] = k;
  return c;
}

// A grid w × h of value v inside the disc of radius r centred at (cx, cy).
void disque(Arr2<int32_t>& P, double cx, double cy, double r, int32_t v) {
  for (int y = P.lo2(); y <= P.hi2(); ++y)
    for (int x = P.lo1(); x <= P.hi1(); ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) P(x, y) = v;
}

double aireLacet(const ChaineContour& c) {
  double a = 0;
  for (size_t k = 0; k < c.points.size(); ++k) {
    const PointContour& p = c.points[k];
    const PointContour& q = c.points[(k + 1) % c.points.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return std::abs(a) / 2;
}

std::vector<const ChaineContour*> duNiveau(const std::vector<ChaineContour>& v, int L) {
  std::vector<const ChaineContour*> r;
  for (const ChaineContour& c : v)
    if (c.niveau == L) r.push_back(&c);
  return r;
}

}  // namespace

// A disc at level 100 inside a ring at level 50: the level-100 outline
// encloses the region P >= 100; levels no cell equals give nothing; the grid
// is the same afterwards.
TEST_F(ContoursTest, DiscInsideRingGivesOneOutlinePerLevel) {
  Arr2<int32_t> P(0, 99, 0, 99, 0);
  disque(P, 50, 50, 35, 50);
  disque(P, 50, 50, 20, 100);
  const Arr2<int32_t> avant = P;
  // The region's area as an outline through the centres of its edge cells
  // measures it: its cells less half its edge cells, less one (Pick).
  double region = -1;
  for (int y = 1; y < 99; ++y)
    for (int x = 1; x < 99; ++x) {
      if (avant(x, y) < 100) continue;
      const bool bord = avant(x - 1, y) < 100 || avant(x + 1, y) < 100 || avant(x, y - 1) < 100 || avant(x, y + 1) < 100;
      region += bord ? 0.5 : 1;
    }
  std::vector<int> niveaux;
  std::vector<ChaineContour> c = TraceContours(P, 0, 0, 99, 99, indexes(), 1, [&](int L) { niveaux.push_back(L); });
  EXPECT_EQ(P, avant);
  ASSERT_EQ(niveaux.size(), 100u);
  EXPECT_EQ(niveaux.back(), 100);

  const auto cent = duNiveau(c, 100);
  ASSERT_EQ(cent.size(), 1u);
  EXPECT_NEAR(aireLacet(*cent[0]), region, 0.03 * region);
  EXPECT_EQ(cent[0]->couleur, 0);  // the densest colour
  // The outline closes on its first point.
  EXPECT_EQ(cent[0]->points.front(), cent[0]->points.back());

  const auto cinquante = duNiveau(c, 50);
  ASSERT_EQ(cinquante.size(), 1u);
  EXPECT_EQ(cinquante[0]->couleur, 125);
  for (int L : {1, 49, 51, 75, 99}) EXPECT_TRUE(duNiveau(c, L).empty()) << L;
}

// Outlines too short, or starting on the grid's first column or row, are
// not kept; a last cell of 60 paints index 100.
TEST_F(ContoursTest, ShortAndEdgeOutlinesAreDropped) {
  struct Cas {
    const char* nom;
    int x, y, w, h;
    size_t chaines;
  };
  const Cas cas[] = {
      {"2 x 2 block", 10, 10, 2, 2, 0},
      {"6 x 5 block", 10, 10, 6, 5, 1},
      {"block on column 0", 0, 10, 6, 5, 0},
      {"block on row 0", 10, 0, 6, 5, 0},
  };
  for (const Cas& k : cas) {
    Arr2<int32_t> P(0, 29, 0, 29, 0);
    for (int y = k.y; y < k.y + k.h; ++y)
      for (int x = k.x; x < k.x + k.w; ++x) P(x, y) = 60;
    const std::vector<ChaineContour> c = TraceContours(P, 0, 0, 29, 29, indexes(), 1);
    ASSERT_EQ(c.size(), k.chaines) << k.nom;
    if (!c.empty()) {
      EXPECT_EQ(c[0].niveau, 60) << k.nom;
      EXPECT_EQ(c[0].couleur, 100) << k.nom;
    }
  }
}

// Pieces of one level and colour whose ends meet within 4 cells are joined,
// in the four orders of their ends; other pieces stay apart.
TEST_F(ContoursTest, PiecesJoinByTheirNearEnds) {
  auto piece = [](std::initializer_list<PointContour> p, int L = 7, int32_t c = 3) {
    ChaineContour ch;
    ch.niveau = L;
    ch.couleur = c;
    ch.points.assign(p);
    return ch;
  };
  using Pts = std::vector<PointContour>;
  struct Cas {
    const char* nom;
    ChaineContour a, b;
    Pts attendu;
  };
  const Cas cas[] = {
      {"first near first", piece({{10, 10}, {20, 10}}), piece({{12, 12}, {12, 30}}),
       Pts{{20, 10}, {10, 10}, {12, 12}, {12, 30}}},
      {"first near last", piece({{10, 10}, {20, 10}}), piece({{30, 30}, {13, 13}}),
       Pts{{30, 30}, {13, 13}, {10, 10}, {20, 10}}},
      {"last near first", piece({{10, 10}, {20, 10}}), piece({{24, 6}, {40, 6}}),
       Pts{{10, 10}, {20, 10}, {24, 6}, {40, 6}}},
      {"last near last", piece({{10, 10}, {20, 10}}), piece({{40, 40}, {21, 14}}),
       Pts{{10, 10}, {20, 10}, {21, 14}, {40, 40}}},
  };
  for (const Cas& k : cas) {
    std::vector<ChaineContour> v{k.a, k.b};
    JointContours(v, 1);
    EXPECT_EQ(v[1].niveau, 0) << k.nom;
    EXPECT_EQ(Pts(v[0].points.begin(), v[0].points.end()), k.attendu) << k.nom;
  }

  // Five cells apart, another colour or another level: no join.
  std::vector<ChaineContour> v{piece({{10, 10}, {20, 10}}), piece({{25, 10}, {40, 10}}),
                               piece({{21, 10}, {30, 10}}, 7, 4), piece({{21, 10}, {30, 10}}, 8, 3)};
  JointContours(v, 1);
  for (const ChaineContour& c : v) EXPECT_GT(c.niveau, 0);
  EXPECT_EQ(v[0].points.size(), 2u);
}

// On a surface: cleared, one filled polygon per outline recorded after what
// the live list held, the surface's drawing settings given back and the
// second progress window hidden.
TEST_F(ContoursTest, DrawsAndRecordsFilledPolygons) {
  Surface s(100, 100);
  s.SetScaleMode(kScalePixels);
  s.Line(0, 0, 99, 99, RGB(255, 0, 0));
  s.FillStyle = kFillTransparent;
  s.FillColor = RGB(1, 2, 3);
  s.ForeColor = RGB(4, 5, 6);
  s.DrawWidth = 3;
  Arr2<int32_t> P(0, 99, 0, 99, 0);
  disque(P, 50, 50, 35, 50);
  disque(P, 50, 50, 20, 100);

  MetaCommence(kListeFormeMoyenne, 100, 100);
  MetaTexte(1, 1, QStringLiteral("avant"));
  CouleursDensite col{};
  for (int k = 0; k < 256; ++k) col[size_t(k)] = RGB(k, 255 - k, 0);
  ContoursDensite(s, 0, 0, 99, 99, P, col, 4, 1);

  EXPECT_EQ(s.FillStyle, kFillTransparent);
  EXPECT_EQ(s.FillColor, RGB(1, 2, 3));
  EXPECT_EQ(s.ForeColor, RGB(4, 5, 6));
  EXPECT_EQ(s.DrawWidth, 3);
  EXPECT_FALSE(ProgressWindowState(1).visible);
  EXPECT_EQ(s.GetPixel(2, 97), RGB(255, 255, 255));  // the diagonal is gone
  EXPECT_EQ(s.GetPixel(50, 50), col[0]);
  EXPECT_EQ(s.GetPixel(50, 22), col[125]);

  ASSERT_EQ(nMeta, int32_t(ListeMetaVive.entrees.size()));
  std::vector<int32_t> couleurs;
  for (int i = 2; i <= nMeta;) {
    const EntreeMeta& e = ListeMetaVive(i);
    ASSERT_GE(e.MetaStyle, 10);
    EXPECT_EQ(e.MetaRemplissage, e.MetaCouleur);
    couleurs.push_back(e.MetaCouleur);
    i += e.MetaStyle;
  }
  EXPECT_EQ(couleurs, (std::vector<int32_t>{col[125], col[0]}));
}
