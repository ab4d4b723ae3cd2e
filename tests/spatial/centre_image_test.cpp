// The picture of the fast and accurate filters on plain data, checked against
// the steps as written over the whole grid, and the layering ellipse.
#include <gtest/gtest.h>

#include "centre_reference.h"
#include "common/test_env.h"
#include "spatial/centre_image.h"
#include "spatial/centre_layering.h"

using namespace zel;
using namespace zel::test;

namespace {

// Clamps a value to the levels 0 to 254 after rounding, so a picture level made here is never 255;
// for example −3 gives 0 and 300 gives 254.
int16_t borne(double v) { return v < 0 ? 0 : v > 254 ? 254 : int16_t(CRound(v)); }

// Levels of the picture as the steps write them; image colours are the
// levels themselves (grey palette).
struct Tableau {
  // Sized from 0 to arrondi(w) and arrondi(h), one more than the image in each direction, and
  // filled with 255, so any cell the steps never paint still reads 255.
  Arr2<int16_t> niveaux;
  QImage image;
  // Grey ramp, index equal to level, so each image colour can be read back as the level that
  // painted it.
  uint32_t palette[256];
  PeintureFry p;
  // Counts empty pictures: the painter reports them through p.vide, and the written steps add to
  // it directly.
  int vides = 0;
  // p is given pointers to this object's own arrays, and its vide callback captures this, so a
  // Tableau is used where it was built.
  Tableau(float w, float h, int masque, float r, float b, int32_t xmax, int32_t ymax) {
    niveaux.redim(0, arrondi(w), 0, arrondi(h), 255);
    image = QImage(int(w), int(h), QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
    p.niveaux = &niveaux;
    p.image = &image;
    p.palette = palette;
    p.w = w;
    p.h = h;
    p.W2 = arrondi(w / 2);
    p.H2 = arrondi(h / 2);
    p.masque = masque;
    p.r = r;
    p.b = b;
    p.xmax = xmax;
    p.ymax = ymax;
    p.vide = [this] { ++vides; };
  }
  // Mirrors the painter: points outside the picture are skipped, the mask is applied through
  // NiveauMasque, and the masked level goes both into niveaux and, through the palette, into the
  // image.
  void peint(int32_t X, int32_t Y, int16_t niveau) {
    if (X < 0 || Y < 0 || X >= p.w || Y >= p.h) return;
    const int16_t v = NiveauMasque(niveau, X, Y, p);
    niveaux(X, Y) = v;
    image.setPixel(X, Y, palette[v]);
  }
};

// Mode 1 over the whole refined grid, steps M1 to M6 as written.
void mode1Ecrit(const Arr2<int64_t>& C, int32_t nc, int32_t c, int32_t s, double Dv, Tableau& t) {
  // The refined grid is four times finer than the count cells; for example, with r 40 and c 10, nc
  // is arrondi(5) = 5 and the grid runs from −20 to 20.
  const int32_t n4 = 4 * nc;
  Arr2<int64_t> G(-n4, n4, -n4, n4, 0);
  int64_t max = 0, min = 262144;
  // Only nodes from 1 − nc to nc − 1 are smoothed, so the neighbours at ±1 stay inside the counts,
  // which run from −nc to nc.
  for (int32_t j = 1 - nc; j <= nc - 1; ++j)
    for (int32_t i = 1 - nc; i <= nc - 1; ++i) {
      // A 3 × 3 smoothing with weight 3 at the centre, 2 on the four sides and 1 on the four
      // corners, 15 in all, written at node (4i, 4j).
      const int64_t v = 3 * C(i, j) + 2 * (C(i - 1, j) + C(i + 1, j) + C(i, j - 1) + C(i, j + 1)) + C(i - 1, j - 1) +
                        C(i + 1, j - 1) + C(i - 1, j + 1) + C(i + 1, j + 1);
      G(4 * i, 4 * j) = v;
      if (v > max) max = v;
      // The minimum is taken only over nodes whose refined distance 4·√(i² + j²) is under Dv; with
      // Dv 0 no node qualifies and min keeps 262144.
      if (v < min && 4 * std::sqrt(double(i * i + j * j)) < Dv) min = v;
    }
  if (min < 1) min = 1;
  auto dans = [n4](int32_t x, int32_t y) { return x >= -n4 && x <= n4 && y >= -n4 && y <= n4; };
  for (int32_t Y0 = -n4; Y0 <= n4 - 4; Y0 += 4)
    for (int32_t X0 = -n4; X0 <= n4 - 4; X0 += 4)
      for (int32_t q = 0; q <= 3; ++q)
        for (int32_t p = 0; p <= 3; ++p) {
          if (p != 0 && q != 0) {
            const double w00 = (4 - p) * (4 - p) + (4 - q) * (4 - q), w10 = p * p + (4 - q) * (4 - q),
                         w01 = (4 - p) * (4 - p) + q * q, w11 = p * p + q * q;
            G(X0 + p, Y0 + q) = borne(CRound((w00 * G(X0, Y0) + w10 * G(X0 + 4, Y0) + w01 * G(X0, Y0 + 4) +
                                              w11 * G(X0 + 4, Y0 + 4)) / (w00 + w10 + w01 + w11)));
          } else if (p != 0 || q != 0) {
            G(X0 + p, Y0 + q) = -1;
          }
        }
  // Averages only the neighbours inside the grid, then clamps the result through borne.
  auto moyenne = [&](std::vector<std::pair<int32_t, int32_t>> v) {
    double s = 0;
    int n = 0;
    for (auto [x, y] : v)
      if (dans(x, y)) s += double(G(x, y)), ++n;
    return borne(s / n);
  };
  for (int32_t Y0 = -n4; Y0 <= n4 - 4; Y0 += 4)
    for (int32_t X0 = -n4; X0 <= n4 - 4; X0 += 4)
      for (int32_t q = 0; q <= 3; ++q)
        for (int32_t p = 0; p <= 3; ++p) {
          const int32_t x = X0 + p, y = Y0 + q;
          // Second pass: points on horizontal edges take the mean of the points just above and
          // below them, and points on vertical edges the mean of their left and right neighbours.
          // These neighbours are interior points already filled by the first pass.
          if (q == 0 && p > 0) G(x, y) = moyenne({{x, y - 1}, {x, y + 1}});
          if (p == 0 && q > 0) G(x, y) = moyenne({{x - 1, y}, {x + 1, y}});
        }
  for (int32_t Y0 = -n4; Y0 <= n4 - 4; Y0 += 4)
    for (int32_t X0 = -n4; X0 <= n4 - 4; X0 += 4)
      G(X0, Y0) = moyenne({{X0 - 1, Y0 - 1}, {X0 + 1, Y0 - 1}, {X0 - 1, Y0 + 1}, {X0 + 1, Y0 + 1}});
  // An empty count is recorded, and max is set to 1 so the division below never divides by zero.
  if (max == 0) {
    ++t.vides;
    max = 1;
  }
  for (int32_t y = -n4; y <= n4; ++y)
    for (int32_t x = -n4; x <= n4; ++x) {
      // With no qualifying minimum, or with max ≤ min, the whole picture is level 254.
      const int16_t niveau = max <= min || min == 262144 ? 254 : borne(255.0 * (max - G(x, y) - min) / (max - min));
      // Each refined point covers a square centred at c·y/4 with a half-side of c/8, scaled by s
      // and placed around the picture centre; with c 10 and s 1, y = 1 spans rows arrondi(H2 +
      // 1.25) to arrondi(H2 + 3.75). Neighbouring squares can share a row, and the later point
      // wins.
      for (int32_t Y = arrondi((c * y / 4.0 - c / 8.0) * s + t.p.H2); Y <= arrondi((c * y / 4.0 + c / 8.0) * s + t.p.H2); ++Y)
        for (int32_t X = arrondi((c * x / 4.0 - c / 8.0) * s + t.p.W2); X <= arrondi((c * x / 4.0 + c / 8.0) * s + t.p.W2); ++X)
          t.peint(X, Y, niveau);
    }
}

// Mode 2, steps A1 to A3 as written, from the grid of all cones.
void mode2Ecrit(const Arr2<int64_t>& G, float K, Tableau& t) {
  // The cone offsets run from arrondi(−K) to arrondi(K − 1); dedans keeps only offsets strictly
  // inside the picture's half-sizes.
  const int32_t a = arrondi(-K), z = arrondi(K - 1);
  auto dedans = [&](int32_t x, int32_t y) { return -t.p.W2 < x && x < t.p.W2 && -t.p.H2 < y && y < t.p.H2; };
  int64_t max = 0;
  for (int32_t y = a; y <= z; ++y)
    for (int32_t x = a; x <= z; ++x)
      if (dedans(x, y) && G(x, y) > 0 && G(x, y) > max) max = G(x, y);
  // No positive cone inside: counted as empty, and the divisor becomes 1.
  if (max == 0) {
    ++t.vides;
    max = 1;
  }
  for (int32_t y = a; y <= z; ++y)
    for (int32_t x = a; x <= z; ++x) {
      if (!dedans(x, y)) continue;
      const int32_t X = x + t.p.W2, Y = y + t.p.H2;
      // Cells past the image are written as 255 into the extra row or column of niveaux, with no
      // mask and no image pixel.
      if (X >= t.p.w || Y >= t.p.h) t.niveaux(X, Y) = 255;
      else t.peint(X, Y, borne(255.0 * (max - G(x, y)) / max));
    }
}

// Fixes the image bounds at 400 × 300, matching centresAuHasard; other fields keep their defaults.
ParametresVecteurs parametres(int16_t mode, float r, int32_t c, int32_t s, int32_t W2, int32_t H2) {
  ParametresVecteurs p;
  p.mode = mode;
  p.r = r;
  p.c = c;
  p.s = s;
  p.W2 = W2;
  p.H2 = H2;
  p.xmax = 400;
  p.ymax = 300;
  return p;
}

}  // namespace

class CentreImageTest : public AppTest {};

TEST_F(CentreImageTest, FastFilterEqualsItsStepsOverTheWholeGrid) {
  const std::vector<CentreFry> c = centresAuHasard(400);
  struct Cas {
    float r;
    int32_t c, s;
    float w, h;
    int masque;
    double Dv;
  };
  const Cas cas[] = {
      {40, 10, 1, 533, 533, kMasqueAucun, 14},
      {60, 3, 2, 201, 161, kMasqueRectangle, 9},
      {150, 1, 1, 101, 81, kMasqueCercle, 30},  // cells far beyond the picture
      {150, 1, 1, 101, 81, kMasqueAucun, 400},  // and the nearest nodes beyond it
      {45, 7, 6, 21, 21, kMasqueAucun, 20},     // no vector end inside: empty
      {40, 10, 1, 533, 533, kMasqueAucun, 0},   // no node near the origin
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << "r " << k.r << " c " << k.c << " w " << k.w);
    // b 20, with the 400 × 300 window, sets the border for the mask.
    Tableau t(k.w, k.h, k.masque, k.r, 20, 400, 300);
    const ResultatVecteurs res = BoucleVecteurs(c, parametres(1, k.r, k.c, k.s, t.p.W2, t.p.H2));
    const Reference ref = boucleToutesPaires(c, parametres(1, k.r, k.c, k.s, t.p.W2, t.p.H2));
    Tableau attendu(k.w, k.h, k.masque, k.r, 20, 400, 300);
    mode1Ecrit(ref.comptes, ref.nc, k.c, k.s, k.Dv, attendu);
    std::vector<int32_t> barre;
    // Records each progress value the painter reports; the last one must not pass 24·nc.
    t.p.avance = [&](int32_t v) { barre.push_back(v); };
    PeintMode1(LisseComptes(res.comptes, res.nc, k.Dv), k.c, k.s, t.p);
    EXPECT_EQ(t.vides, attendu.vides);
    EXPECT_TRUE(t.niveaux == attendu.niveaux);
    EXPECT_TRUE(t.image == attendu.image);
    ASSERT_FALSE(barre.empty());
    EXPECT_LE(barre.back(), 24 * res.nc);
  }
}

// The square of side 10 with r 15 and c 10 gives 12 ordered pairs: 8 side vectors, 2 in each of
// cells (±1, 0) and (0, ±1), and 4 diagonals, 1 in each (±1, ±1). Node (0, 0) is 2·8 + 4·1 = 20.
// Node (1, 0) is 3·2 + 2·(0 + 0 + 1 + 1) + (2 + 0 + 2 + 0) = 14. Node (1, 1) is 3·1 + 2·(2 + 0 + 2
// + 0) = 11.
TEST_F(CentreImageTest, SmoothedNodesOfFourCentres) {
  metsObjetsCentres(carreFxSq());
  std::vector<CentreFry> c;
  for (int i = 1; i <= 4; ++i) c.push_back(CentreObjet(i, false));
  ParametresVecteurs p = parametres(1, 15, 10, 1, 266, 266);
  p.xmax = p.ymax = 50;
  const NoeudsFry n = LisseComptes(BoucleVecteurs(c, p).comptes, 2, 10);
  EXPECT_EQ(n.v(0, 0), 20);
  for (auto [i, j] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) EXPECT_EQ(n.v(i, j), 14);
  for (auto [i, j] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) EXPECT_EQ(n.v(i, j), 11);
  EXPECT_EQ(n.max, 20);
  EXPECT_EQ(n.min, 11);
}

TEST_F(CentreImageTest, AccurateFilterEqualsItsStepsAndItsLevels) {
  const std::vector<CentreFry> c = centresAuHasard(400);
  struct Cas {
    float r;
    int32_t s, f;
    float w, h;
    int masque;
  };
  for (const Cas& k : {Cas{25, 1, 3, 533, 533, kMasqueAucun}, Cas{60, 3, 5, 301, 240, kMasqueCercle},
                       Cas{30, 2, 4, 150, 150, kMasqueRectangle}}) {
    SCOPED_TRACE(testing::Message() << "r " << k.r << " s " << k.s);
    Tableau t(k.w, k.h, k.masque, k.r, 20, 400, 300);
    ParametresVecteurs p = parametres(2, k.r, 10, k.s, t.p.W2, t.p.H2);
    p.f = k.f;
    const ResultatVecteurs res = BoucleVecteurs(c, p);
    Tableau attendu(k.w, k.h, k.masque, k.r, 20, 400, 300);
    mode2Ecrit(boucleToutesPaires(c, p).grille, res.K, attendu);
    PeintMode2(res.grille, res.K, t.p);
    EXPECT_TRUE(t.niveaux == attendu.niveaux);
    EXPECT_TRUE(t.image == attendu.image);
  }

  // Two objects 10 pixels apart in a 200 × 200 image, r 20, f 3, s 1.
  metsObjetsCentres({{100, 100}, {110, 100}});
  const std::vector<CentreFry> deux = {CentreObjet(1, false), CentreObjet(2, false)};
  // Each pair gives vectors at +10 and −10, so the densest cones sit at W2 ± 10, level 0. One
  // pixel further the level is 255·(max − G)/max = 85.
  for (int masque : {kMasqueAucun, kMasqueCercle}) {
    Tableau t(533, 533, masque, 20, 0, 200, 200);
    ParametresVecteurs p = parametres(2, 20, 10, 1, t.p.W2, t.p.H2);
    p.xmax = p.ymax = 200;
    const ResultatVecteurs res = BoucleVecteurs(deux, p);
    PeintMode2(res.grille, res.K, t.p);
    const int W2 = t.p.W2, H2 = t.p.H2;
    EXPECT_EQ(t.niveaux(W2 + 10, H2), 0);
    EXPECT_EQ(t.niveaux(W2 + 11, H2), 85);
    EXPECT_EQ(t.niveaux(W2 - 10, H2 + 1), 85);
    EXPECT_EQ(t.niveaux(W2 - 23, H2 - 23), masque == kMasqueAucun ? 254 : 255);
    EXPECT_EQ(t.niveaux(W2 + 23, H2), 255);  // beyond K − 1
    EXPECT_EQ(t.niveaux(W2, H2 - 24), 255);
    EXPECT_EQ(t.niveaux(W2, H2), masque == kMasqueAucun ? 254 : 253);
    EXPECT_EQ(t.image.pixel(W2 + 11, H2), qRgb(85, 85, 85));
    // With the circle mask, no point within radius 20 of (266.5, 266.5), that is 400 = 20²
    // squared, may keep a level above 253.
    int plusDe253 = 0;
    for (int y = H2 - 23; y <= H2 + 22; ++y)
      for (int x = W2 - 23; x <= W2 + 22; ++x)
        plusDe253 += masque == kMasqueCercle && (x - 266.5) * (x - 266.5) + (y - 266.5) * (y - 266.5) <= 400 &&
                     t.niveaux(x, y) > 253;
    EXPECT_EQ(plusDe253, 0);
  }
}

TEST_F(CentreImageTest, MaskEdges) {
  // Picture 100 × 80, image 60 × 40, b = 10: the rectangle is
  // 30 ≤ X < 70, 30 ≤ Y < 50; the circle of radius 20 is centred on (50, 40).
  Tableau t(100, 80, kMasqueRectangle, 20, 10, 60, 40);
  struct Cas {
    int masque;
    int32_t X, Y;
    int16_t niveau, attendu;
  };
  const Cas cas[] = {{kMasqueRectangle, 30, 30, 254, 253}, {kMasqueRectangle, 69, 49, 100, 100},
                     {kMasqueRectangle, 70, 40, 100, 255}, {kMasqueRectangle, 50, 50, 100, 255},
                     {kMasqueRectangle, 29, 40, 100, 255}, {kMasqueCercle, 70, 40, 100, 100},
                     {kMasqueCercle, 71, 40, 100, 255},    {kMasqueCercle, 50, 60, 254, 253},
                     {kMasqueAucun, 0, 0, 254, 254}};
  // Inside the mask, 254 becomes 253 and other levels are kept; outside, the level becomes 255. On
  // the circle, distance 20 counts as inside.
  for (const Cas& k : cas) {
    t.p.masque = k.masque;
    EXPECT_EQ(NiveauMasque(k.niveau, k.X, k.Y, t.p), k.attendu) << k.masque << " " << k.X << "," << k.Y;
  }
}

TEST_F(CentreImageTest, LayeringEllipseAndItsText) {
  struct Cas {
    std::vector<CentreFry> centres;
    double r1, r2;
    const char* texte;
  };
  const std::vector<CentreFry> carre = {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}};
  const Cas cas[] = {
      {{{0, 0, 1}, {30, 40, 2}}, 40, 60, "AC n=2 Layering r=50000.00 , 143.13°"},
      {carre, 5, 12, "AC n=2 Layering r=1.00 , 90.00°"},
      {{{0, 0, 1}, {10, 10, 2}}, 14, 15, "AC n=2 Layering r=14142.14 , 135.00°"},
      {{{0, 0, 1}, {0, 10, 2}}, 10, 10, "AC n=2 Layering r=10000.00 , 180.00°"},
      {{{0, 0, 1}, {-3, 20, 2}}, 0, 30, "AC n=2 Layering r=20223.75 , 188.53°"},
      {{{0, 0, 1}, {30, 40, 2}}, 51, 60, " n=2 Layering r=? "},
  };
  for (const Cas& k : cas) {
    // Both band limits are inclusive: in the fourth case, a distance of 10 with r1 = r2 = 10 is
    // counted. In the last case, a band of 51 to 60 leaves out the distance 50 and the text shows
    // r=?.
    const Litage l = CalculLitage(PairesDansAnneau(k.centres, k.r1, k.r2));
    EXPECT_EQ(TexteLitage(l, QStringLiteral("AC"), 2, true), QString::fromUtf8(k.texte));
  }
  // The square: the sides in the band, not the diagonals; 8 ordered pairs.
  const SommesPaires s = PairesDansAnneau(carre, 5, 12);
  EXPECT_EQ(s.n, 8);
  EXPECT_NEAR(CalculLitage(s).AL, 14.14, 0.005);
  // Coincident centres only: no ellipse, no text.
  const Litage l = CalculLitage(PairesDansAnneau({{5, 5, 1}, {5, 5, 2}}, 0, 0));
  // A pair at distance 0 falls in the band 0 to 0, so the sums are not empty, yet no ellipse is
  // traced.
  EXPECT_FALSE(l.vide);
  EXPECT_FALSE(l.trace);
  // French, comma separator.
  InitialiseDecimales(QLocale(QLocale::French, QLocale::France));
  Litage fr;
  fr.trace = true;
  fr.rho = 1.347;
  // psi is stored in radians and printed in degrees; rho 1.347 prints as 1,35.
  fr.psi = 97.42 * kPi / 180;
  EXPECT_EQ(TexteLitage(fr, QStringLiteral("AC"), 120, false), QString::fromUtf8("AC n=120 Litage r=1,35 , 97,42°"));
  // Restores the C locale so later tests format with points.
  InitialiseDecimales(QLocale::c());
}
