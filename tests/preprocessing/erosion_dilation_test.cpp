// Erosion, dilation, opening and closing of phase A, and their dialog.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "app/app_fixture.h"
#include "fixture.h"
#include "platform/dialogs.h"
#include "preprocessing/frmPassages.h"
#include "preprocessing/erosion_dilation.h"
#include "shared/lamps.h"
#include "shared/lang.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

const Pixel24 kP = Rvb(200, 30, 40);     // phase A
const Pixel24 kAutre = Rvb(0, 150, 0);   // another phase
const Pixel24 kPresque = Rvb(200, 30, 41);  // one byte away from phase A

// Reference: plain set morphology on a grid of colours. The structuring
// element is the 3 x 3 square on odd passes and the cross on even passes;
// the outermost ring is white and never belongs to phase A.
struct Grille {
  // Colours stored row by row, w per row.
  int w, h;
  std::vector<Pixel24> c;
  Pixel24& at(int x, int y) { return c[size_t(y) * w + x]; }
  bool A(int x, int y) { return at(x, y) == kP; }
};

// Whitens the outermost ring, as the operation is expected to before any pass; with n = 0 this is
// the only change.
void Anneau(Grille& g) {
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (x == 0 || y == 0 || x == g.w - 1 || y == g.h - 1) g.at(x, y) = kWhite;
}

// Each pass reads a copy taken before the pass, so a pass never sees its own writes. Erosion
// whitens only phase A pixels whose element is not wholly phase A, so other colours survive.
// Dilation rewrites every inner pixel to phase A or white.
void Operation(Grille& g, bool erosion, int n) {
  Anneau(g);
  for (int i = 1; i <= n; ++i) {
    std::vector<std::pair<int, int>> se = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Odd passes use the full 3 x 3 square and even passes the cross, e.g. a point dilated twice
    // becomes a 5 x 5 block less its four corners, 21 pixels.
    if (i % 2 == 1) se.insert(se.end(), {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}});
    Grille avant = g;
    // Only inner pixels are visited, so element offsets reach the ring at most and never leave the
    // grid.
    for (int y = 1; y < g.h - 1; ++y)
      for (int x = 1; x < g.w - 1; ++x) {
        bool tous = true, un = false;
        for (auto [dx, dy] : se) {
          tous = tous && avant.A(x + dx, y + dy);
          un = un || avant.A(x + dx, y + dy);
        }
        if (erosion) {
          if (avant.A(x, y) && !tous) g.at(x, y) = kWhite;
        } else {
          g.at(x, y) = un ? kP : kWhite;  // a dilation whitens every other pixel
        }
      }
  }
}

void Charge(const Grille& g) {
  ChargeImage(g.w, g.h, [&](int x, int y) { return g.c[size_t(y) * g.w + x]; });
  PalettePhases(0) = kP;
}

// Runs kind k (0..3) through the dialog's OK button with the typed count.
void LanceDialogue(int16_t k, const QString& n) {
  // TypeMorpho is set before the dialog is used, so OK runs the matching kind.
  TypeMorpho = k;
  frmPassages& f = form<frmPassages>();
  f.TextPassage.setText_(n);
  f.Show();
  // Command1 is the OK button; clicking it runs the operation with the typed count.
  f.Command1.Click();
}

// Phase A pixels and their bounding box.
struct Forme {
  // Sentinel box values stay as they are when there is no phase A pixel, which the eroded-away
  // cases expect.
  int n = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};
Forme FormeA() {
  Forme f;
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xmax; ++x)
      if (Image(x, y) == kP) {
        ++f.n;
        f.x0 = std::min(f.x0, x), f.y0 = std::min(f.y0, y), f.x1 = std::max(f.x1, x), f.y1 = std::max(f.y1, y);
      }
  return f;
}

}  // namespace

using Morpho = AppTest;

// 48 trials of random size 3..20 by 3..16 pixels, with the kind cycling 0..3 and 0..3 passes.
// Phase A covers 35..84 % of pixels, with about 6 % another phase and 3 % the near colour, which
// must not be taken for phase A.
TEST_F(Morpho, RandomPicturesMatchSetMorphology) {
  std::mt19937 rng(11);
  for (int essai = 0; essai < 48; ++essai) {
    const int w = 3 + int(rng() % 18), h = 3 + int(rng() % 14);
    const int16_t k = int16_t(essai % 4);
    const int n = int(rng() % 4);
    Grille g{w, h, {}};
    const int densite = 35 + int(rng() % 50);
    for (int i = 0; i < w * h; ++i) {
      const int r = int(rng() % 100);
      g.c.push_back(r < densite ? kP : r < densite + 6 ? kAutre : r < densite + 9 ? kPresque : kWhite);
    }
    Charge(g);
    // Snapshot of the displayed copy before the run, needed for the n = 0 case where it must not
    // change.
    const std::vector<Pixel24> affiche = [&] {
      std::vector<Pixel24> v;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v.push_back(Bitmap_image(x, y));
      return v;
    }();
    LanceDialogue(k, QString::number(n));
    EXPECT_FALSE(form<frmPassages>().Visible());

    Grille attendu = g;
    // Kinds 0 and 2 begin with erosion, 1 and 3 with dilation; kinds 2 and 3 then apply the other
    // operation with the same count, giving opening and closing.
    const bool premiere = k == 0 || k == 2;
    Operation(attendu, premiere, n);
    if (k >= 2) Operation(attendu, !premiere, n);
    SCOPED_TRACE(testing::Message() << "essai " << essai << " " << w << "x" << h << " kind " << k << " n " << n);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(Image(x, y), attendu.at(x, y)) << x << "," << y;
        // The map is expected to hold -1 on phase A and -255 everywhere else.
        ASSERT_EQ(Carte(x, y), attendu.at(x, y) == kP ? -1 : -255) << x << "," << y;
        // The displayed copy follows after every pass, and only then.
        ASSERT_EQ(Bitmap_image(x, y), n > 0 ? attendu.at(x, y) : affiche[size_t(y) * w + x]);
      }
    EXPECT_FALSE(ObjetsOK);
  }
}

// Worked shapes: the 7 x 6 block eroded once by the square leaves 5 x 4 = 20, and a second, cross
// pass leaves 3 x 2 = 6. Opening erodes everything but the 3 x 3 square down to (9,9), then
// dilates it back to 9. Closing fills the one-pixel hole, giving 7 x 6 = 42.
TEST_F(Morpho, ShapesOfTheOctagonAndTheRectangles) {
  auto point = [](int x, int y) { return x == 7 && y == 7; };
  auto rect76 = [](int x, int y) { return x >= 3 && x <= 9 && y >= 3 && y <= 8; };
  auto ligne = [](int x, int y) { return y == 6 && x >= 2 && x <= 12; };
  auto speckEtCarre = [](int x, int y) {
    return (x >= 2 && x <= 3 && y >= 2 && y <= 3) || (x >= 8 && x <= 10 && y >= 8 && y <= 10) ||
           (y == 6 && x >= 2 && x <= 6) || (y >= 12 && y <= 13 && x >= 2 && x <= 12);
  };
  auto blocTrou = [](int x, int y) { return x >= 4 && x <= 10 && y >= 4 && y <= 9 && !(x == 7 && y == 6); };
  struct Cas {
    const char* nom;
    std::function<bool(int, int)> forme;
    int16_t kind;
    int n;
    Forme attendu;  // count, then the box x0, y0, x1, y1
  } cas[] = {
      {"point eroded", point, 0, 1, {0, 1 << 20, 1 << 20, -1, -1}},
      {"point dilated once", point, 1, 1, {9, 6, 6, 8, 8}},
      {"point dilated twice: 5 x 5 less corners", point, 1, 2, {21, 5, 5, 9, 9}},
      {"7 x 6 eroded once", rect76, 0, 1, {20, 4, 4, 8, 7}},
      {"7 x 6 eroded twice", rect76, 0, 2, {6, 5, 5, 7, 6}},
      {"line eroded", ligne, 0, 1, {0, 1 << 20, 1 << 20, -1, -1}},
      {"opening keeps the 3 x 3 square only", speckEtCarre, 2, 1, {9, 8, 8, 10, 10}},
      {"closing fills the hole", blocTrou, 3, 1, {42, 4, 4, 10, 9}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ChargeImage(15, 15, [&](int x, int y) { return c.forme(x, y) ? kP : kWhite; });
    PalettePhases(0) = kP;
    LanceDialogue(c.kind, QString::number(c.n));
    const Forme f = FormeA();
    EXPECT_EQ(f.n, c.attendu.n);
    EXPECT_EQ(f.x0, c.attendu.x0);
    EXPECT_EQ(f.y0, c.attendu.y0);
    EXPECT_EQ(f.x1, c.attendu.x1);
    EXPECT_EQ(f.y1, c.attendu.y1);
    if (c.n == 2 && c.kind == 1) {
      // The corners of the 5 x 5 box stay white because the second pass uses the cross.
      for (auto [x, y] : {std::pair{5, 5}, {9, 5}, {5, 9}, {9, 9}}) EXPECT_EQ(Image(x, y), kWhite);
    }
  }
}

// The other-phase pixels, both inside and on the ring, turn white, while the 3 x 3 block grows to
// span 1..5.
TEST_F(Morpho, DilationLeavesTheRingWhiteAndWhitensOtherPhases) {
  ChargeImage(12, 10, [](int x, int y) {
    if (x >= 2 && x <= 4 && y >= 2 && y <= 4) return kP;
    if (x == 9 && y == 7) return kAutre;
    if (x == 0 || y == 9) return kAutre;  // ring pixels of another phase
    return kWhite;
  });
  PalettePhases(0) = kP;
  LanceDialogue(1, "1");
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool bloc = x >= 1 && x <= 5 && y >= 1 && y <= 5;
      EXPECT_EQ(Image(x, y), bloc ? kP : kWhite) << x << "," << y;
    }
}

// 2.5 and 1.5 both give 2 passes, and 0 or -3 give none, yet the ring still turns white. 40000 is
// above 32767, and 32767.5 rounds to 32768, so both are refused with one message, the dialog stays
// open and the picture is untouched.
TEST_F(Morpho, PassCountIsAWhole16BitNumber) {
  // Halves go to the even neighbour; other texts are refused and change nothing.
  struct Cas {
    const char* texte;
    int passes;  // -1: refused
  } cas[] = {{"2.5", 2}, {"1.5", 2}, {"0", 0}, {"-3", 0}, {"abc", -1}, {"", -1}, {"40000", -1}, {"32767.5", -1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    ChargeImage(15, 15, [](int x, int y) { return x == 7 && y == 7 ? kP : kAutre; });
    PalettePhases(0) = kP;
    dialogs.shown.clear();
    LanceDialogue(1, c.texte);
    if (c.passes < 0) {
      EXPECT_EQ(dialogs.shown.size(), 1u);
      EXPECT_TRUE(form<frmPassages>().Visible());
      EXPECT_EQ(Image(0, 0), kAutre);  // untouched
      continue;
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(form<frmPassages>().Visible());
    // The single point stays 1 pixel with no pass, becomes 9 after one pass and 21 after two.
    EXPECT_EQ(FormeA().n, c.passes == 0 ? 1 : c.passes == 2 ? 21 : 9);
    EXPECT_EQ(Image(0, 0), kWhite);
  }
}

using MorphoMenu = MainWindowTest;

// Each item must store its kind, show the dialog and reset the results (red on, green off, niobj
// zeroed) without touching the picture until OK is pressed.
TEST_F(MorphoMenu, ItemsStoreTheKindShowTheDialogAndReset) {
  frmZEL& f = demarre();
  ChargeImage(15, 15, [](int x, int y) { return x >= 5 && x <= 9 && y >= 5 && y <= 9 ? kP : kWhite; });
  PalettePhases(0) = kP;
  struct {
    Menu* item;
    int16_t kind;
  } cas[] = {{&f.mnuErosion, 0}, {&f.mnuDilatation, 1}, {&f.mnuOuverture, 2}, {&f.mnuFermeture, 3}};
  for (auto& c : cas) {
    FeuxPrincipaux(false, false, true, false);
    niobj = 3;
    TypeMorpho = -1;
    const Pixel24 avant = Image(5, 5);
    c.item->Press();
    EXPECT_EQ(TypeMorpho, c.kind);
    EXPECT_TRUE(form<frmPassages>().Visible());
    EXPECT_TRUE(FeuAllume(FeuRouge));
    EXPECT_FALSE(FeuAllume(FeuVert));
    EXPECT_EQ(niobj, 0);
    EXPECT_EQ(Image(5, 5), avant);  // the dialog's OK runs the operation
    form<frmPassages>().Hide();
  }
  f.mnuErosion.Press();
  form<frmPassages>().Command1.Click();
  // One square erosion of the 5 x 5 block leaves 3 x 3 = 9.
  EXPECT_EQ(FormeA().n, 9);
  EXPECT_EQ(form<frmPassages>().Caption(), "Erosion-dilatation");
  // The dialog's caption follows the language switch while it is loaded.
  f.mnuEnglish.Press();
  EXPECT_EQ(form<frmPassages>().Caption(), "Erosion-dilation");
  EXPECT_EQ(form<frmPassages>().LabelPassages.Caption(), "Pass number");

  // Opening confirmed: the lone pixel goes, the square comes back whole, and
  // the results are not reset a second time.
  ChargeImage(15, 15, [](int x, int y) {
    return (x >= 5 && x <= 9 && y >= 5 && y <= 9) || (x == 12 && y == 3) ? kP : kWhite;
  });
  // The menu press resets the results; niobj and the green lamp are then set again before OK, and
  // their surviving shows OK does not reset a second time. The 5 x 5 block erodes to 3 x 3 and
  // dilates back to 25, while the lone pixel at (12,3) vanishes.
  f.mnuOuverture.Press();
  niobj = 3;
  FeuxPrincipaux(false, false, true, false);
  form<frmPassages>().TextPassage.setText_(QStringLiteral("1"));
  form<frmPassages>().Command1.Press();
  EXPECT_EQ(FormeA().n, 25);
  EXPECT_EQ(Image(12, 3), kWhite);
  EXPECT_EQ(niobj, 3);
  EXPECT_TRUE(FeuAllume(FeuVert));

  // Erosion chosen, the dialog closed by its box: the picture stays as it was.
  const Arr2<Pixel24> avant = Image;
  f.mnuErosion.Press();
  // Closing by the window box runs nothing: the picture is unchanged, the stored kind stays 0, and
  // the menu's reset remains.
  form<frmPassages>().close();
  EXPECT_TRUE(Image == avant);
  EXPECT_EQ(TypeMorpho, 0);
  EXPECT_TRUE(FeuAllume(FeuRouge));
}
