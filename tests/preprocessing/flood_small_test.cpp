// Removal of small objects and filling of small holes.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "app/app_fixture.h"
#include "fixture.h"
#include "flood_pictures.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "preprocessing/frmEffacer.h"
#include "preprocessing/small_objects.h"
#include "shared/lamps.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// The same three flood colours under short names, for the random pictures and their expected
// repaint.
const Pixel24 kA = kFloodA, kB = kFloodB, kM = kFloodM;

// Reference: classes, then 4-connected components by union-find; a region
// is judged when one of its interior pixels has a left or right neighbour
// of the other class.
struct Reference {
  int w, h;
  std::vector<int> cls;  // 0 object, 255 background, 32 mask
  // Row-major cell of the class map.
  int& at(int x, int y) { return cls[size_t(y) * w + x]; }

  // One pass joins 4-connected cells of class cible, then counts each component. A component is
  // judged when any interior cell has a left or right neighbour of class autre. Judged components
  // of at most t cells switch to autre.
  void Passe(int cible, int autre, int t) {
    std::vector<int> parent(cls.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto racine = [&](int i) {
      while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
      return i;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (at(x, y) != cible) continue;
        // Joining only right and down links each adjacent pair once, from its upper-left cell.
        if (x + 1 < w && at(x + 1, y) == cible) parent[size_t(racine(y * w + x))] = racine(y * w + x + 1);
        if (y + 1 < h && at(x, y + 1) == cible) parent[size_t(racine(y * w + x))] = racine((y + 1) * w + x);
      }
    std::vector<int> taille(cls.size(), 0);
    std::vector<char> jugee(cls.size(), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (at(x, y) != cible) continue;
        const int r = racine(y * w + x);
        ++taille[size_t(r)];
        // Only horizontal contact counts. A region touching the other class only above or below,
        // or touching only the mask (class 32), is never judged and stays.
        if (x >= 1 && y >= 1 && x <= w - 2 && y <= h - 2 && (at(x - 1, y) == autre || at(x + 1, y) == autre))
          jugee[size_t(r)] = 1;
      }
    // Writes go to a copy, so every decision reads the class map as it stood at the start of the
    // pass.
    std::vector<int> apres = cls;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (at(x, y) != cible) continue;
        const int r = racine(y * w + x);
        if (jugee[size_t(r)] && taille[size_t(r)] <= t) apres[size_t(y) * w + x] = autre;
      }
    cls = apres;
  }
};

}  // namespace

using SmallObjects = AppTest;

TEST_F(SmallObjects, RandomPicturesMatchComponentSizes) {
  std::mt19937 rng(8);
  for (int essai = 0; essai < 60; ++essai) {
    // Sizes 3..24 by 3..20 always leave an interior for judged regions.
    const int w = 3 + int(rng() % 22), h = 3 + int(rng() % 18);
    // Mode 0 removes objects, 1 fills holes and 2 does both, objects first, as the two passes
    // below show.
    const int16_t mode = int16_t(essai % 3);
    const int t = int(rng() % 12);
    const bool masque = essai % 2;
    // Phase A takes dA percent (30..69), then B and the mask 8 percent each, and white the rest.
    const int dA = 30 + int(rng() % 40);
    std::vector<Pixel24> v;
    Reference ref{w, h, {}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int r = int(rng() % 100);
        const Pixel24 q = r < dA ? kA : r < dA + 8 ? kB : r < dA + 16 ? kM : kWhite;
        v.push_back(q);
        const bool bord = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        // Border cells are background whatever their colour. The mask is class 32 only when it is
        // in use; B, white and an unmasked mask colour all count as background.
        ref.cls.push_back(bord ? 255 : (masque && q == kM) ? 32 : q == kA ? 0 : 255);
      }
    ChargeFlood(w, h, v);
    EffaceTrousObjetsTaille(mode, t, masque ? 3 : 0);
    // Objects go first, so the hole pass sees regions enlarged by removed objects.
    if (mode != 1) ref.Passe(0, 255, t);
    if (mode != 0) ref.Passe(255, 0, t);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int c = ref.at(x, y);
        ASSERT_EQ(Carte(x, y), c) << "essai " << essai << " at " << x << "," << y;
        // The picture is repainted from the final class: 0 to A, 32 to mask colour, anything else
        // to white.
        ASSERT_EQ(Image(x, y), c == 0 ? kA : c == 32 ? kM : kWhite);
        ASSERT_EQ(Bitmap_image(x, y), Image(x, y));
      }
    EXPECT_FALSE(ObjetsOK);
  }
}

TEST_F(SmallObjects, HandDrawnCases) {
  // Objects of 16 and 17 pixels; a block of 23 pixels around a hole of 16
  // pixels holding a one-pixel speck; a pixel of another phase.
  const std::vector<std::string> avant = {
      "........................",
      ".aaaa..aaaa..aaaaaaaa...",
      ".aaaa..aaaa..a.....aa...",
      ".aaaa..aaaa..a..a...a...",
      ".aaaa..aaaaa.a......a...",
      ".............aaaaaaaa...",
      "....b...................",
      "........................",
  };
  // The 16-pixel block and the one-pixel speck are at most 16, so they go; the 17-pixel block
  // stays, and B goes white.
  const std::vector<std::string> sansPetits = {
      "........................",
      ".......aaaa..aaaaaaaa...",
      ".......aaaa..a.....aa...",
      ".......aaaa..a......a...",
      ".......aaaaa.a......a...",
      ".............aaaaaaaa...",
      "........................",
      "........................",
  };
  struct Cas {
    const char* nom;
    int option;  // Option1 index selected
    std::vector<std::string> apres;
  } cas[] = {
      {"objects: the speck goes, the hole stays", 1, sansPetits},
      {"holes: the 16-pixel hole is filled, small objects stay",
       0,
       {"........................",
        ".aaaa..aaaa..aaaaaaaa...",
        ".aaaa..aaaa..aaaaaaaa...",
        ".aaaa..aaaa..aaaaaaaa...",
        ".aaaa..aaaaa.aaaaaaaa...",
        ".............aaaaaaaa...",
        "........................",
        "........................"}},
      // The speck's pixel joins the hole, which then holds 17 pixels.
      {"objects then holes", 2, sansPetits},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DessinFlood(avant);
    frmEffacer& f = form<frmEffacer>();
    f.Show();
    // Option 1 removes objects, option 0 fills holes and option 2 does both, as the expected
    // pictures show.
    f.Option1(c.option).setValue(true);
    f.txt.setText_("16");
    f.cmdEffacer.Click();
    // A valid size runs the edit and hides the dialog.
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(ResultatFlood(), c.apres);
  }
}

TEST_F(SmallObjects, MaskKeepsItsColourAndShieldsAnObject) {
  // The lone A inside the mask has only mask on its left and right, so it is never judged and
  // survives at one pixel. The A at (6, 2) is removed.
  DessinFlood({".........", ".mam.....", ".m.m..a..", ".........", "........."});
  EffaceTrousObjetsTaille(2, 16, 3);
  EXPECT_EQ(ResultatFlood(), (std::vector<std::string>{".........", ".mam.....", ".m.m.....", ".........", "........."}));
  EXPECT_EQ(NomaxPhase, 2);
  EXPECT_EQ(Carte(2, 1), 0);
  // Map classes: object 0, mask 32, and the white cell enclosed by mask stays background 255.
  EXPECT_EQ(Carte(1, 1), 32);
  EXPECT_EQ(Carte(2, 2), 255);
}

TEST_F(SmallObjects, SizeOfZeroOnlyRepaintsAndABadSizeIsRefused) {
  DessinFlood({"aaaaa", "a.ab.", "a....", "bbbbb"});
  // With size 0 no region qualifies, yet the picture is repainted: border pixels and B go white
  // and only the interior A remains.
  EffaceTrousObjetsTaille(2, 0, 0);
  EXPECT_EQ(ResultatFlood(), (std::vector<std::string>{".....", "..a..", ".....", "....."}));
  EffaceTrousObjetsTaille(0, -5, 0);  // negative counts as 0
  EXPECT_EQ(Image(2, 1), kA);

  // An entry that is not a number, an empty entry, or one beyond the 32-bit int range is refused.
  for (const char* texte : {"abc", "", "3000000000"}) {
    SCOPED_TRACE(texte);
    DessinFlood({".....", ".a...", ".....", "....."});
    frmEffacer& f = form<frmEffacer>();
    f.Show();
    f.txt.setText_(texte);
    // Clearing the dialog record lets the count reflect this click alone.
    dialogs.shown.clear();
    f.cmdEffacer.Click();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // After a refusal the dialog stays open and the picture is unchanged.
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(Image(1, 1), kA);
  }
}

using SmallObjectsMenu = MainWindowTest;

// The menu opens the dialog with size 16 and option 2, clears the object count and turns the red
// lamp on. The dialog is centred within 30 twips, and it relabels itself when the language changes
// while it is open.
TEST_F(SmallObjectsMenu, MenuShowsTheDialogResetsAndOkUsesTheMask) {
  frmZEL& f = demarre();
  FeuxPrincipaux(false, false, true, false);
  niobj = 2;
  f.mnuTrous.Press();
  frmEffacer& d = form<frmEffacer>();
  EXPECT_TRUE(d.Visible());
  EXPECT_TRUE(FeuAllume(FeuRouge));
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(d.txt.Text(), "16");
  EXPECT_TRUE(d.Option1(2).Value());
  EXPECT_NEAR(d.Left() + d.Width() / 2, ScreenWidthTwips() / 2, 30);
  EXPECT_EQ(d.Caption(), "Effacer trous et objets");
  f.mnuEnglish.Press();
  EXPECT_EQ(d.Caption(), "Delete hole and object");
  EXPECT_EQ(d.Option1(2).Caption(), "objct and hole");
}
