#include <gtest/gtest.h>

#include "common/test_env.h"
#include "imaging/lut.h"
#include "platform/controls.h"
#include "shared/state.h"
#include "shared/types.h"

using namespace zel;

namespace {

class LutTest : public zel::test::AppTest {};

int32_t entry(int i) { return RGB(TabLUT(i, 0), TabLUT(i, 1), TabLUT(i, 2)); }

}  // namespace

// The entries the palettes are known by.
TEST_F(LutTest, TabulatedEntries) {
  struct Case {
    int16_t palette;
    int i, r, g, b;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},          {0, 64, 16, 16, 16},       {0, 128, 64, 64, 64},     {0, 192, 145, 145, 145},
      {0, 255, 255, 255, 255},  {3, 0, 0, 64, 0},          {3, 63, 64, 210, 64},     {3, 64, 64, 210, 64},
      {3, 127, 255, 255, 128},  {3, 128, 255, 255, 128},   {3, 191, 210, 92, 0},     {3, 192, 210, 92, 0},
      {3, 255, 255, 255, 255},  {3, 32, 33, 138, 33},      {3, 96, 161, 233, 97},    {3, 160, 232, 172, 63},
      {3, 224, 233, 175, 130},
  };
  for (const Case& c : cases) {
    CalculLUT(c.palette, nullptr);
    EXPECT_EQ(entry(c.i), RGB(c.r, c.g, c.b)) << "palette " << c.palette << " entry " << c.i;
  }
}

// Every entry, from the formulas in whole numbers: no entry of either palette
// falls on a half, so rounding is (2·num + den) div (2·den).
TEST_F(LutTest, WholeTablesFollowTheirFormulas) {
  CalculLUT(0, nullptr);
  for (int i = 0; i <= 255; ++i) {
    int g = (2 * i * i + 255) / 510;
    ASSERT_EQ(entry(i), RGB(g, g, g)) << i;
  }
  const int stops[5][3] = {{0, 64, 0}, {64, 210, 64}, {255, 255, 128}, {210, 92, 0}, {255, 255, 255}};
  CalculLUT(3, nullptr);
  for (int i = 0; i <= 255; ++i) {
    int j = i / 64, l = i % 64, v[3];
    for (int ch = 0; ch < 3; ++ch) v[ch] = (2 * (stops[j][ch] * (63 - l) + stops[j + 1][ch] * l) + 63) / 126;
    ASSERT_EQ(entry(i), RGB(v[0], v[1], v[2])) << i;
  }
}

// Start-up builds the grey legend palette, then the table the palette box asks
// for; the strip shows it. Unticking the box turns to the squared grey ramp.
TEST_F(LutTest, StartUpOrderAndThePaletteStrip) {
  PictureBox strip;
  strip.setPixelSize(150, 17);  // 2250 × 255 twips
  strip.setBackColor(RGB(192, 192, 192));
  strip.Cls();
  bool ticked = true;
  SetBandePalette(&strip);
  SetLecteurPalette([&] { return ticked; });

  CalculPalette(kPaletteGris);
  ChoixLUT();
  EXPECT_EQ(entry(0), RGB(0, 64, 0));
  EXPECT_EQ(entry(128), RGB(255, 255, 128));
  EXPECT_EQ(entry(255), RGB(255, 255, 255));
  EXPECT_EQ(PaletteLegende(100), (Pixel24{100, 100, 100}));
  // 256 entries over 150 pixels: pixel 75 shows entry 128 alone, the ends
  // entries 0 and 255.
  Surface& s = strip.surface();
  EXPECT_EQ(s.GetPixel(75, 8), RGB(255, 255, 128));
  EXPECT_EQ(s.GetPixel(0, 8), RGB(0, 64, 0));
  EXPECT_EQ(s.GetPixel(149, 16), RGB(255, 255, 255));

  ticked = false;
  ChoixLUT();
  EXPECT_EQ(entry(128), RGB(64, 64, 64));
  EXPECT_EQ(s.GetPixel(75, 8), RGB(64, 64, 64));
  EXPECT_EQ(PaletteLegende(128), (Pixel24{128, 128, 128})) << "the legend palette is not touched";
  SetLecteurPalette(nullptr);  // it reads this test's local
}

// A file's colour map in the legend palette becomes the table, unchanged.
TEST_F(LutTest, LegendPaletteIntoTheTable) {
  for (int i = 0; i <= 255; ++i) PaletteLegende(i) = Pixel24{7, uint8_t(i / 2), uint8_t(255 - i)};
  const Arr1<Pixel24> before = PaletteLegende;
  PictureBox strip;
  strip.setPixelSize(150, 17);
  CalculPalette(kPaletteLegende, &strip);
  EXPECT_EQ(PaletteLegende, before);
  for (int i = 0; i <= 255; ++i) ASSERT_EQ(entry(i), RGB(255 - i, i / 2, 7)) << i;
  EXPECT_EQ(strip.surface().GetPixel(75, 8), RGB(255 - 128, 64, 7));

  // The plain grey ramp (not squared) goes back into the legend palette.
  CalculPalette(kPaletteGris, nullptr);
  EXPECT_EQ(entry(200), RGB(200, 200, 200));
  EXPECT_EQ(PaletteLegende(200), (Pixel24{200, 200, 200}));
}
