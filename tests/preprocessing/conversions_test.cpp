/*
 * Checks the whole-image steps pixel by pixel against formulas written out here: grey conversions,
 * colour and grey thresholds, inversion, white background and white page. Pictures are seeded
 * random 64 x 64 images, and a copy is taken before each step. Verifie then demands converted
 * values up to Xmax, untouched padding up to Xpad, a displayed Bitmap_image equal to Image,
 * ObjetsOK cleared and the progress window hidden at zero. Smaller cases pin rounding of halves,
 * what happens with no picture loaded, and the redraw of the image view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/test_env.h"
#include "fixture.h"
#include "imaging/frmVImage.h"
#include "imaging/image_view.h"
#include "platform/twips.h"
#include "preprocessing/whole_image_steps.h"
#include "imaging/frmDecompte.h"
#include "shared/lang.h"
#include "imaging/progress.h"
#include "shared/state.h"

using namespace zel;
using namespace zel::test;

namespace {

// Colour the threshold steps give kept pixels, since each picture sets PalettePhases(0) to it;
// every other pixel becomes white.
const Pixel24 kPhaseA = Rvb(10, 20, 30);

// A random 64 x 64 picture whose channels often sit on a threshold boundary.
void ImageAleatoire(unsigned graine) {
  // Seeded per call, so each code's picture is reproducible.
  std::mt19937 rng(graine);
  ChargeImage(64, 64, [&](int, int) {
    const int r = ValeurCanal(rng), g = ValeurCanal(rng), b = ValeurCanal(rng);
    return Rvb(r, g, b);
  });
  PalettePhases(0) = kPhaseA;
}

// Grey value of each code, as the conversion table defines it.
int Gris(int code, int r, int g, int b) {
  // Arrondi must round halves as ConversionGris does; the pair-mean test pins this to
  // half-to-even, e.g. (2 + 3) / 2 = 2.5 gives 2.
  const int m3 = Arrondi((r + g + b) / 3.0);
  const int rg = Arrondi((r + g) / 2.0), gb = Arrondi((g + b) / 2.0), rb = Arrondi((r + b) / 2.0);
  // Negative codes subtract the smallest channel, so a grey pixel gives 0; e.g. (1,2,0) with code
  // -2 gives 2 - 0 = 2.
  const int mn = std::min({r, g, b});
  switch (code) {
    case 0: return m3;
    case 1: return r;
    case 2: return g;
    case 3: return b;
    case 4: return rg;
    case 5: return gb;
    case 6: return rb;
    case -1: return r - mn;
    case -2: return g - mn;
    case -3: return b - mn;
    case -4: return rg - mn;
    case -5: return gb - mn;
    case -6: return rb - mn;
  }
  // Codes outside -6..6 give -1; the tests only pass -6..6.
  return -1;
}

// Checks every pixel of Image against its expected value computed from the
// copy taken before the step, and the displayed copy against Image.
void Verifie(const Arr2<Pixel24>& avant, const std::function<Pixel24(Pixel24)>& attendu) {
  // Every mismatch is counted, but only the first five are reported to keep the output short.
  int faux = 0;
  for (int y = 0; y < Ymax; ++y)
    for (int x = 0; x < Xpad; ++x) {
      // Columns from Xmax up to Xpad are row padding and must keep their old value.
      const Pixel24 e = x < Xmax ? attendu(avant(x, y)) : avant(x, y);
      if (!(Image(x, y) == e) && faux++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " from " << int(avant(x, y).r) << " " << int(avant(x, y).g) << " "
                      << int(avant(x, y).b) << " gives " << int(Image(x, y).r) << " " << int(Image(x, y).g) << " "
                      << int(Image(x, y).b) << ", expected " << int(e.r) << " " << int(e.g) << " " << int(e.b);
    }
  EXPECT_EQ(faux, 0);
  EXPECT_TRUE(Bitmap_image == Image);
  EXPECT_FALSE(ObjetsOK);
  // After a step the progress window is expected hidden with its value back at 0.
  const ProgressState p = ProgressWindowState();
  EXPECT_FALSE(p.visible);
  EXPECT_EQ(p.value, 0);
}

}  // namespace

using Conversions = AppTest;

// Codes -6..6 get seeds 100..112, so each code sees a different picture. ObjetsOK is set true
// first, so Verifie can see the step clear it.
TEST_F(Conversions, ThirteenGreyCodesOnARandomPicture) {
  for (int code = -6; code <= 6; ++code) {
    SCOPED_TRACE(code);
    ImageAleatoire(100 + unsigned(code + 6));
    ObjetsOK = true;
    const Arr2<Pixel24> avant = Image;
    ConversionGris(code);
    Verifie(avant, [code](Pixel24 p) {
      const int c = Gris(code, p.r, p.g, p.b);
      return Rvb(c, c, c);
    });
  }
}

TEST_F(Conversions, PairMeansRoundHalvesToEvenAndPaddingStaysAsItWas) {
  // Pixel columns: (1,2,0) (2,3,0) (0,1,1) (90,90,90); 4 columns padded to 32.
  const Pixel24 px[] = {Rvb(1, 2, 0), Rvb(2, 3, 0), Rvb(0, 1, 1), Rvb(90, 90, 90)};
  struct { int code; int c[4]; } cas[] = {
      {4, {2, 2, 0, 90}},   // 1.5 -> 2, 2.5 -> 2, 0.5 -> 0
      {-4, {2, 2, 0, 0}},   // grey pixels have no excess
      {0, {1, 2, 1, 90}},   // 0.67 -> 1
      {-2, {2, 3, 1, 0}},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.code);
    ChargeImage(4, 1, [&](int x, int) { return px[x]; });
    ConversionGris(c.code);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Image(x, 0), Rvb(c.c[x], c.c[x], c.c[x])) << x;
    // Columns 4 up to Xpad must still hold {7,7,7}, the padding value the test expects after
    // loading.
    for (int x = 4; x < Xpad; ++x) EXPECT_EQ(Image(x, 0), (Pixel24{7, 7, 7}));
  }
}

// A channel counts as strong at 201 and above and weak below 100, so values 100..200 match
// neither, and a colour threshold keeps only pixels with one strong channel and two weak ones. A
// positive grey threshold t keeps a mean below t, 0 keeps nothing, and -t keeps a mean of at least
// t; e.g. -200 keeps a mean of 200 or more.
TEST_F(Conversions, ColourAndGreyThresholdsOnARandomPicture) {
  auto fort = [](int v) { return v >= 201; };
  auto faible = [](int v) { return v < 100; };
  auto gris = [](Pixel24 p) { return Arrondi((p.r + p.g + p.b) / 3.0); };
  struct Cas {
    const char* nom;
    std::function<void()> etape;
    std::function<bool(Pixel24)> garde;  // becomes phase A
  } cas[] = {
      {"red", [] { SeuillageCouleur(1); }, [&](Pixel24 p) { return fort(p.r) && faible(p.g) && faible(p.b); }},
      {"green", [] { SeuillageCouleur(2); }, [&](Pixel24 p) { return faible(p.r) && fort(p.g) && faible(p.b); }},
      {"blue", [] { SeuillageCouleur(3); }, [&](Pixel24 p) { return faible(p.r) && faible(p.g) && fort(p.b); }},
      {"grey 240", [] { SeuillageNB(240); }, [&](Pixel24 p) { return gris(p) < 240; }},
      {"grey 1", [] { SeuillageNB(1); }, [&](Pixel24 p) { return gris(p) < 1; }},
      {"grey 0", [] { SeuillageNB(0); }, [](Pixel24) { return false; }},
      {"grey -1", [] { SeuillageNB(-1); }, [&](Pixel24 p) { return gris(p) >= 1; }},
      {"grey -200", [] { SeuillageNB(-200); }, [&](Pixel24 p) { return gris(p) >= 200; }},
  };
  for (auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ImageAleatoire(7);
    const Arr2<Pixel24> avant = Image;
    // Counts how many pixels each rule keeps, so a rule that never fires on the picture fails the
    // test instead of passing trivially; grey 0 is exempt since it keeps none.
    int gardes = 0;
    for (int y = 0; y < Ymax; ++y)
      for (int x = 0; x < Xmax; ++x) gardes += c.garde(avant(x, y));
    if (std::string(c.nom) != "grey 0") {
      EXPECT_GT(gardes, 0);  // the fixture exercises the rule
    }
    c.etape();
    Verifie(avant, [&](Pixel24 p) { return c.garde(p) ? kPhaseA : kWhite; });
  }
}

TEST_F(Conversions, InversionWhiteBackgroundAndWhitePage) {
  ImageAleatoire(3);
  const Arr2<Pixel24> depart = Image;
  // Inverting twice must restore the picture exactly, padding included.
  InversionImage();
  Verifie(depart, [](Pixel24 p) { return Rvb(255 - p.r, 255 - p.g, 255 - p.b); });
  InversionImage();
  EXPECT_TRUE(Image == depart);

  // White background: exact matches of the picked colour only, after a message.
  ChargeImage(3, 1, [](int x, int) { return x == 0 ? Rvb(12, 200, 34) : x == 1 ? Rvb(12, 200, 35) : Rvb(0, 0, 0); });
  // Components 1, 2 and 3 are red, green and blue, matching pixel (0,0) but not (1,0).
  CouleurChoisie(1) = 12, CouleurChoisie(2) = 200, CouleurChoisie(3) = 34;
  ObjetsOK = true;
  FondBlanc();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "12 200 34");
  EXPECT_EQ(Image(0, 0), kWhite);
  EXPECT_EQ(Image(1, 0), Rvb(12, 200, 35));
  EXPECT_EQ(Image(2, 0), Rvb(0, 0, 0));
  EXPECT_TRUE(Bitmap_image == Image);
  EXPECT_TRUE(ObjetsOK);  // the white background keeps the objects

  // White page: the displayed copy only.
  const Arr2<Pixel24> travail = Image;
  // Only the displayed copy turns white, and only below Xmax; Image and the padding column at Xmax
  // keep their values.
  PageBlanche();
  EXPECT_TRUE(Image == travail);
  for (int x = 0; x < Xmax; ++x) EXPECT_EQ(Bitmap_image(x, 0), kWhite);
  EXPECT_EQ(Bitmap_image(Xmax, 0), (Pixel24{7, 7, 7}));
}

// Each step is called with no picture loaded: ObjetsOK stays true, no frmDécompte loads, and no
// message is shown.
TEST_F(Conversions, WithoutAnImageNothingRuns) {
  for (auto etape : std::initializer_list<std::function<void()>>{
           [] { ConversionGris(0); }, [] { InversionImage(); }, [] { SeuillageCouleur(1); }, [] { SeuillageNB(240); },
           [] { FondBlanc(); }, [] { PageBlanche(); }, [] { DensiteLocale(1); }}) {
    ObjetsOK = true;
    etape();
    EXPECT_TRUE(ObjetsOK);
    EXPECT_FALSE(isLoaded<frmDécompte>());
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Conversions, StepsRedrawTheImageView) {
  // A 1280 x 1024 pixel screen given in twips at 15 per pixel.
  SetScreenSizeTwips(1280 * 15, 1024 * 15);
  ChargeImage(40, 30, [](int x, int y) { return Rvb(4 * x, 5 * y, 77); });
  Zoom = 1;
  InitialiseVImage();
  frmVImage& v = form<frmVImage>();
  // Grabs Picture2 afresh on each call, so it reflects the latest redraw.
  auto vue = [&](int x, int y) { return QColor(v.Picture2.grab().toImage().pixel(x, y)); };
  ConversionGris(1);  // red channel
  // Pixel (10,3) has red 4 x 10 = 40, so the red-channel conversion shows 40 grey, inversion shows
  // 255 - 40 = 215, and the white page shows white in the view while Image keeps 215.
  EXPECT_EQ(vue(10, 3), QColor(40, 40, 40));
  InversionImage();
  EXPECT_EQ(vue(10, 3), QColor(215, 215, 215));
  PageBlanche();
  EXPECT_EQ(vue(10, 3), QColor(255, 255, 255));
  EXPECT_EQ(Image(10, 3), Rvb(215, 215, 215));
}
