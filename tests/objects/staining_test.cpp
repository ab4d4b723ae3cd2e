// Colour codes, the staining modes with their legend tables, and the
// numbering of objects.
#include <QImage>
#include <algorithm>

#include "labelling_fixture.h"
#include "objects/colour_codes.h"
#include "objects/staining.h"
#include "platform/surface.h"
#include "imaging/progress.h"

using namespace zel;
using namespace zel::test;

namespace {

// Pixel24 stores blue, green, red in that order, so this helper takes red-green-blue arguments and
// reverses them. Every expected colour below goes through it.
Pixel24 rgb(int r, int g, int b) { return Pixel24{uint8_t(b), uint8_t(g), uint8_t(r)}; }

// The wheel runs over 0–180 and ends almost where it began: 0 gives 255,127,127 and 180 gives
// 255,127,128. Above 180 the colour is white. The grey ramp is 230 at 0 and 180 and 50 at 90,
// rising by 2 per degree (91 gives 52). Beyond 180 it is white as well.
TEST(StainingColours, AngleWheelAndGreyRamp) {
  struct Case {
    int a;
    bool grey;
    Pixel24 expected;
  } cases[] = {
      {0, false, rgb(255, 127, 127)},  {15, false, rgb(255, 190, 64)},  {30, false, rgb(255, 255, 0)},
      {90, false, rgb(0, 255, 255)},   {150, false, rgb(255, 0, 255)},  {180, false, rgb(255, 127, 128)},
      {181, false, rgb(255, 255, 255)}, {0, true, rgb(230, 230, 230)},  {90, true, rgb(50, 50, 50)},
      {91, true, rgb(52, 52, 52)},     {180, true, rgb(230, 230, 230)}, {200, true, rgb(255, 255, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(CouleurAngle(int16_t(c.a), c.grey), c.expected) << c.a << " " << c.grey;
}

// Fixture that writes objects straight into TabObjets without a count. `all` is a default
// OptionsColoriage, used where a test does not restrict the phases.
class StainingTest : public ImageTest {
 protected:
  // Objects with their phase row, angle, ratio, ellipse and box excess.
  struct Obj {
    int phase;
    double angle, ratio = 1, ellipse = 0, box = 0;
  };
  // Objects fill rows 1 to n in list order. Column 0 holds the object number, 5 the angle, 6 the
  // ratio, 9 the ellipse excess, 23 the phase row and 24 the box excess. ObjetsOK is set so the
  // tables count as valid.
  void objects(std::initializer_list<Obj> objs) {
    niobj = int(objs.size());
    ObjetsOK = true;
    int i = 1;
    for (const Obj& o : objs) {
      TabObjets(i, 0) = i;
      TabObjets(i, 5) = o.angle;
      TabObjets(i, 6) = o.ratio;
      TabObjets(i, 9) = o.ellipse;
      TabObjets(i, 23) = o.phase;
      TabObjets(i, 24) = o.box;
      ++i;
    }
  }
  OptionsColoriage all;
};

// The OK answer is queued first because a negative angle raises a message box. The colour then
// falls back to black.
TEST_F(StainingTest, NegativeAngleWarnsAndIsBlack) {
  dialogs.answerMsg(vbOK);
  EXPECT_EQ(CouleurAngle(-3, false), kBlack);
  EXPECT_EQ(dialogs.countMsg(QStringLiteral("angle < 0 : -3")), 1);
}

// CouleurIntensite returns a class colour and writes the legend position into p by reference. p
// starts at 7, so a value above the classes (30), which leaves p alone, shows as 7. Positions step
// by 16: 0.5 gives 16, 1.0 gives 32 and 1.25 gives 48. A negative value gives position 0 in grey
// 230.
TEST(StainingColours, ClassesAndLegendSteps) {
  struct Case {
    double v;
    Pixel24 colour;
    int position;  // -1 = left as it was (7)
  } cases[] = {
      {1.0, rgb(191, 0, 255), 32}, {1.25, rgb(128, 32, 255), 48}, {-0.5, rgb(230, 230, 230), 0},
      {30, rgb(230, 230, 230), -1}, {12, rgb(255, 191, 191), 256}, {0.5, rgb(0, 0, 0), 16},
  };
  for (const Case& c : cases) {
    int16_t p = 7;
    EXPECT_EQ(CouleurIntensite(c.v, 0, p), c.colour) << c.v;
    EXPECT_EQ(p, c.position < 0 ? 7 : c.position) << c.v;
  }
  // CouleurNiveau maps a legend index to a colour: black below 32, the first class colour at 32,
  // white at 256. Index 255 lies 31/32 of the way through class 8.
  EXPECT_EQ(CouleurNiveau(0), kBlack);
  EXPECT_EQ(CouleurNiveau(31), kBlack);
  EXPECT_EQ(CouleurNiveau(32), rgb(191, 0, 255));
  EXPECT_EQ(CouleurNiveau(255), rgb(252, 188, 186));  // class 8 at t = 31/32
  EXPECT_EQ(CouleurNiveau(256), kWhite);
}

// Each case stains one object in a fresh 10×10 image with two phases. It then reads the object's
// colour from TabCouleurs and its legend index from TabPalette. In direction mode 91.6 gives 92,
// 37.3 gives 38 and 36.5 gives 36. 200.2 is past the wheel, so it is white with index 200.
TEST_F(StainingTest, ModesGiveColoursAndLegendIndexes) {
  struct Case {
    const char* name;
    int16_t mode;
    Obj obj;
    Pixel24 colour;
    int index;
  } cases[] = {
      {"direction 91.6", kColoriageDirection, {0, 91.6}, CouleurAngle(92, false), 92},
      {"direction 37.3", kColoriageDirection, {0, 37.3}, CouleurAngle(38, false), 38},
      {"direction 36.5", kColoriageDirection, {0, 36.5}, CouleurAngle(36, false), 36},
      {"direction 200.2", kColoriageDirection, {0, 200.2}, kWhite, 200},
      {"intensity 1.25", kColoriageIntensite, {0, 90, 1.25}, rgb(128, 32, 255), 48},
      {"ellipse -5", kColoriageEllipse, {0, 90, 2, -5}, rgb(191, 0, 255), 32},
      {"ellipse 3", kColoriageEllipse, {0, 90, 2, 3}, rgb(63, 191, 191), 96},
      {"box 15", kColoriageBoite, {0, 90, 2, 0, 15}, rgb(63, 191, 191), 96},
      {"box -1", kColoriageBoite, {0, 90, 2, 0, -1}, rgb(191, 0, 255), 32},
      {"phase", kColoriagePhase, {1, 90}, kVert, 1},
      {"grey", kColoriageGris, {1, 90}, rgb(200, 200, 200), 200},
      {"none", kColoriageAucun, {1, 90}, kBlack, 0},
  };
  for (const Case& c : cases) {
    image(10, 10);
    phases({kRouge, kVert});
    objects({c.obj});
    ColoriageObjets(c.mode, all);
    EXPECT_EQ(TabCouleurs(1), c.colour) << c.name;
    EXPECT_EQ(TabPalette(1), c.index) << c.name;
    EXPECT_EQ(LegendeOK, kTrue);
  }
}

// Ratio 2.125 sets position 100. Ratio 30 is above the classes, so it turns grey 230 and keeps 100
// from the object before. 0.5 sets 16, and 40 keeps it, so the position carries from object to
// object within one call.
TEST_F(StainingTest, ShapeMeasureAboveTheClassesKeepsThePreviousPosition) {
  image(10, 10);
  phases({kRouge});
  objects({{0, 90, 2.125}, {0, 90, 30}, {0, 90, 0.5}, {0, 90, 40}});
  ColoriageObjets(kColoriageIntensite, all);
  EXPECT_EQ(TabPalette(1), 100);
  EXPECT_EQ(TabCouleurs(2), rgb(230, 230, 230));
  EXPECT_EQ(TabPalette(2), 100);
  EXPECT_EQ(TabPalette(3), 16);
  EXPECT_EQ(TabPalette(4), 16);
}

// Phase row 1 is unticked, row 2 is emptied and row 7 was never set up. All three come out grey
// 250 with palette index 250, while the ticked row 0 keeps red.
TEST_F(StainingTest, UnselectedPhasesAndInvalidSlotsAreGrey250) {
  image(10, 10);
  phases({kRouge, kVert, kBleu});
  objects({{0, 90}, {1, 90}, {2, 90}, {7, 90}});
  TabPhases(2, 1) = -1;  // a phase emptied after the count
  OptionsColoriage opt;
  opt.phaseCochee = [](int slot) { return slot != 1; };
  ColoriageObjets(kColoriagePhase, opt);
  EXPECT_EQ(TabCouleurs(1), kRouge);
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(TabCouleurs(i), rgb(250, 250, 250)) << i;
    EXPECT_EQ(TabPalette(i), 250) << i;
  }
}

// Carte holds 1 and 2 for the two objects, −3 for a boundary pixel, and the rejected and
// background markers. With borders on, the grey mode paints the boundary blue; otherwise it is
// white.
TEST_F(StainingTest, RepaintFromTheObjectMap) {
  struct Case {
    int16_t mode;
    bool bordures;
    Pixel24 boundary;
  } cases[] = {{kColoriageGris, true, kBleu}, {kColoriageGris, false, kWhite}, {kColoriageDirection, true, kWhite}};
  for (const Case& c : cases) {
    image(5, 2);
    phases({kRouge, kVert, kBleu});
    objects({{0, 90}, {1, 90}});
    OptionsColoriage opt;
    opt.phaseCochee = [](int slot) { return slot == 0; };
    opt.bordures = c.bordures;
    const int32_t row0[5] = {1, 2, -3, kCarteRejete, kCarteFond};
    for (int x = 0; x < 5; ++x) {
      Carte(x, 0) = row0[x];
      Carte(x, 1) = kCarteFond;
    }
    // Pixels from x = 5 up to Xpad are row padding. They are filled with a marker, so the check at
    // x = 7 shows the repaint leaves them alone.
    for (int x = 5; x < Xpad; ++x) Image(x, 0) = Pixel24{1, 2, 3};  // padding
    ColoriageObjets(c.mode, opt);
    // Object 1 (ticked row 0) takes the mode's colour and object 2 (unticked row 1) grey 250.
    // Rejected and background pixels come out white.
    EXPECT_EQ(Bitmap_image(0, 0), c.mode == kColoriageGris ? rgb(200, 200, 200) : CouleurAngle(90, false));
    EXPECT_EQ(Bitmap_image(1, 0), rgb(250, 250, 250));
    EXPECT_EQ(Bitmap_image(2, 0), c.boundary);
    EXPECT_EQ(Bitmap_image(3, 0), kWhite);
    EXPECT_EQ(Bitmap_image(4, 0), kWhite);
    EXPECT_EQ(Bitmap_image(7, 0), (Pixel24{1, 2, 3}));
    EXPECT_FALSE(ProgressWindowState().visible);
  }
}

// PaletteLegende is rebuilt by each call, according to the mode. Direction copies the angle wheel,
// with white above 180. The intensity, ellipse and box modes share one class table. Phase and grey
// start with the phase colours, then index i holds i,i,i. The none mode is a plain grey ramp.
TEST_F(StainingTest, LegendTables) {
  image(10, 10);
  phases({kRouge, kVert});
  objects({{0, 90}});
  ColoriageObjets(kColoriageDirection, all);
  EXPECT_EQ(PaletteLegende(15), rgb(255, 190, 64));
  EXPECT_EQ(PaletteLegende(180), rgb(255, 127, 128));
  EXPECT_EQ(PaletteLegende(181), kWhite);
  EXPECT_EQ(PaletteLegende(255), kWhite);
  for (int16_t m : {kColoriageIntensite, kColoriageEllipse, kColoriageBoite}) {
    ColoriageObjets(m, all);
    EXPECT_EQ(PaletteLegende(32), rgb(191, 0, 255));
    EXPECT_EQ(PaletteLegende(255), rgb(252, 188, 186));
  }
  for (int16_t m : {kColoriagePhase, kColoriageGris}) {
    ColoriageObjets(m, all);
    EXPECT_EQ(PaletteLegende(0), kRouge);
    EXPECT_EQ(PaletteLegende(1), kVert);
    EXPECT_EQ(PaletteLegende(2), rgb(2, 2, 2));
    EXPECT_EQ(PaletteLegende(255), rgb(255, 255, 255));
  }
  ColoriageObjets(kColoriageAucun, all);
  EXPECT_EQ(PaletteLegende(0), rgb(0, 0, 0));
  EXPECT_EQ(PaletteLegende(128), rgb(128, 128, 128));
}

// CouleursObjets fills the tables and ModeCouleur but does not repaint Bitmap_image, unlike
// ColoriageObjets.
TEST_F(StainingTest, ColoursOnlyBuildsTablesAndSetsTheMode) {
  image(10, 10);
  phases({kRouge});
  objects({{0, 90}});
  Bitmap_image(3, 3) = kVert;
  CouleursObjets(kColoriageGris, all);
  EXPECT_EQ(ModeCouleur, kColoriageGris);
  EXPECT_EQ(TabCouleurs(1), rgb(200, 200, 200));
  EXPECT_EQ(Bitmap_image(3, 3), kVert);  // no repaint
  // Without a valid table: the legend only, objects black.
  ObjetsOK = false;
  CouleursObjets(kColoriageDirection, all);
  EXPECT_EQ(TabCouleurs(1), kBlack);
  EXPECT_EQ(PaletteLegende(90), CouleurAngle(90, false));
  // Without objects: nothing at all.
  niobj = 0;
  CouleursObjets(kColoriagePhase, all);
  EXPECT_EQ(ModeCouleur, kColoriageDirection);
}

// Bounding box of the pixels that differ from the background colour.
QRect changed(const QImage& img, QRgb background) {
  // Uniting an empty QRect with a 1×1 rect gives that rect. So r grows to cover every changed
  // pixel, and it stays empty if none changed.
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != background) r |= QRect(x, y, 1, 1);
  return r;
}

// Only the single object in ticked row 0 is drawn. Its number's left edge moves left of the centre
// by 4 image pixels per digit: 9 shifts 4, 10 shifts 8, 999 shifts 12 and 1000 shifts 16.
TEST_F(StainingTest, NumbersStandLeftOfTheCentreByTheirDigits) {
  struct Case {
    int number, shift;
  } cases[] = {{9, 4}, {10, 8}, {999, 12}, {1000, 16}};
  for (const Case& c : cases) {
    image(10, 10);
    phases({kRouge, kVert});
    niobj = 1000;
    ObjetsOK = true;
    for (int i = 1; i <= niobj; ++i) TabObjets(i, 23) = 1;  // phase row 1: unticked
    TabObjets(c.number, 23) = 0;
    TabObjets(c.number, 1) = 60.4;
    TabObjets(c.number, 2) = 40.6;
    Zoom = 2;
    VIxo = 10;
    VIyo = 5;
    Surface s(300, 200);
    s.SetScaleMode(kScalePixels);
    s.BackColor = RGB(255, 0, 0);
    s.Cls();
    OptionsColoriage opt;
    opt.phaseCochee = [](int slot) { return slot == 0; };
    NumerotationObjets(s, opt, false);
    const QImage& img = s.Picture();
    const QRect box = changed(img, qRgb(255, 0, 0));
    ASSERT_FALSE(box.isEmpty()) << c.number;
    // The centre is rounded (60.4 to 60, 40.6 to 41), and the top lies 6 above it. Both are then
    // offset by the view origin and doubled by the zoom. For 1000: x = (60 − 16 − 10)·2 = 68 and y
    // = (41 − 6 − 5)·2 = 60.
    const int x = (60 - c.shift - 10) * 2, y = (41 - 6 - 5) * 2;
    EXPECT_GE(box.left(), x) << c.number;
    EXPECT_LE(box.left(), x + 3) << c.number;
    EXPECT_GE(box.top(), y) << c.number;
    EXPECT_LE(box.top(), y + 8) << c.number;
    EXPECT_LT(box.height(), 20) << c.number;
    // The text takes the inverse of the colour under it: its smoothed pixels
    // lie between red and cyan.
    QRgb strongest = qRgb(255, 0, 0);
    for (int j = box.top(); j <= box.bottom(); ++j)
      for (int i = box.left(); i <= box.right(); ++i) {
        QRgb p = img.pixel(i, j);
        EXPECT_NEAR(qGreen(p), qBlue(p), 1);
        EXPECT_NEAR(qRed(p) + qGreen(p), 255, 2);
        if (qGreen(p) > qGreen(strongest)) strongest = p;
      }
    EXPECT_GE(qGreen(strongest), 128) << c.number;
    EXPECT_EQ(s.ForeColor, 0);
    EXPECT_EQ(s.FontName, QStringLiteral("Arial"));
  }
}

// With the last argument true, the number is drawn in the surface's own blue ForeColor over white.
// Every pixel keeps blue 255 with red equal to green, and the darkest reaching 75 or below shows
// that text was drawn.
TEST_F(StainingTest, NumbersKeepTheTextColourWithTheDirectionStaining) {
  image(10, 10);
  phases({kRouge});
  objects({{0, 90}});
  TabObjets(1, 1) = 30;
  TabObjets(1, 2) = 30;
  Zoom = 1;
  VIxo = VIyo = 0;
  Surface s(100, 100);
  s.SetScaleMode(kScalePixels);
  s.BackColor = RGB(255, 255, 255);
  s.Cls();
  s.ForeColor = RGB(0, 0, 255);
  NumerotationObjets(s, all, true);
  const QImage& img = s.Picture();
  int darkest = 255;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      QRgb p = img.pixel(x, y);
      EXPECT_EQ(qBlue(p), 255);
      EXPECT_NEAR(qRed(p), qGreen(p), 1);
      darkest = std::min(darkest, qRed(p));
    }
  EXPECT_LE(darkest, 75);
}

}  // namespace
