/*
 * Checks the shared state after ResetAllState and as the object table grows. Also covers the
 * padded row width, packing colours into one integer, the little-endian byte writer and reader,
 * and Windows-1252 conversion.
 */
#include <gtest/gtest.h>

#include "shared/ansi.h"
#include "shared/bytes.h"
#include "shared/state.h"

using namespace zel;

// Reset zeroes the counters and gives TabObjets rows 1 to 16002, two more than niobjmax. Palette
// slot 0 becomes black and the other slots white.
TEST(SharedState, ResetGivesTheDeclaredShapes) {
  niobj = 5;
  CSDLmax = 12;
  PalettePhases(3) = kBlack;
  ResetAllState();
  EXPECT_EQ(niobj, 0);
  EXPECT_EQ(CSDLmax, 0);
  EXPECT_EQ(niobjmax, 16000);
  EXPECT_EQ(TabObjets.lo1(), 1);
  EXPECT_EQ(TabObjets.hi1(), 16002);
  EXPECT_EQ(TabObjets.hi2(), 25);
  EXPECT_EQ(TabPhases.lo2(), 1);
  EXPECT_EQ(TabPhases.hi1(), 8);
  EXPECT_EQ(HistoInter.hi3(), 128);
  EXPECT_EQ(PalettePhases(0), kBlack);
  EXPECT_EQ(PalettePhases(3), kWhite);
  EXPECT_EQ(TabPhases(0, 1), -1);
}

// Capacity grows in steps of 512 and keeps existing rows. 16001 needs one step, to 16512. 18000
// needs four steps, since 2000 over 16000 rounds up to 2048.
TEST(SharedState, ObjectCapacityGrowsBy512KeepingRows) {
  ResetAllState();
  TabObjets(16000, 3) = 42;
  TabObjets(1, 25) = 7;
  TabCouleurs(16000) = Pixel24{1, 2, 3};
  AssureCapaciteObjets(16001);
  EXPECT_EQ(niobjmax, 16512);
  EXPECT_EQ(TabObjets.hi1(), 16514);
  EXPECT_EQ(TabObjets(16000, 3), 42);
  EXPECT_EQ(TabObjets(1, 25), 7);
  EXPECT_EQ(TabCouleurs(16000), (Pixel24{1, 2, 3}));
  AssureCapaciteObjets(18000);
  EXPECT_EQ(niobjmax, 16000 + 4 * 512);
}

// Widths round up to a multiple of 32.
TEST(SharedState, PaddedWidth) {
  EXPECT_EQ(PaddedWidth(1), 32);
  EXPECT_EQ(PaddedWidth(32), 32);
  EXPECT_EQ(PaddedWidth(33), 64);
}

TEST(SharedState, ColourValues) {
  EXPECT_EQ(RGB(1, 2, 3), 1 + 256 * 2 + 65536 * 3);
  Pixel24 p = PixelOf(RGB(10, 20, 30));
  EXPECT_EQ(p.r, 10);
  EXPECT_EQ(p.g, 20);
  EXPECT_EQ(p.b, 30);
  EXPECT_EQ(ColourValue(p), RGB(10, 20, 30));
}

// The byte sizes are 2, 4, 8, 4 and 3, for 21 in all. Reading past the end returns 0 and sets the
// overrun flag.
TEST(Bytes, LittleEndianRoundTripAndZerosPastTheEnd) {
  QByteArray b;
  ByteWriter w(b);
  w.i16(-2);
  w.i32(0x01020304);
  w.f64(1.5);
  w.f32(2.25f);
  w.pixel(Pixel24{1, 2, 3});
  ASSERT_EQ(b.size(), 2 + 4 + 8 + 4 + 3);
  EXPECT_EQ(uint8_t(b[2]), 0x04);  // low byte first
  ByteReader r(b);
  EXPECT_EQ(r.i16(), -2);
  EXPECT_EQ(r.i32(), 0x01020304);
  EXPECT_EQ(r.f64(), 1.5);
  EXPECT_EQ(r.f32(), 2.25f);
  EXPECT_EQ(r.pixel(), (Pixel24{1, 2, 3}));
  EXPECT_FALSE(r.overrun());
  EXPECT_EQ(r.i32(), 0);
  EXPECT_TRUE(r.overrun());
}

// µ maps to 0xB5 and €, at byte 5, to 0x80. A character outside Windows-1252 becomes '?'.
// ToAnsiFixed pads with spaces or cuts the text to the given width.
TEST(Ansi, Windows1252) {
  QString s = QString::fromUtf8("µm é € œ 漢");
  QByteArray b = ToAnsi(s);
  EXPECT_EQ(uint8_t(b[0]), 0xB5);
  EXPECT_EQ(uint8_t(b[5]), 0x80);
  EXPECT_EQ(b.back(), '?');
  EXPECT_EQ(FromAnsi(b), QString::fromUtf8("µm é € œ ?"));
  EXPECT_EQ(ToAnsiFixed("ZEL", 6), QByteArray("ZEL   "));
  EXPECT_EQ(ToAnsiFixed("ZEL 2003 CSD 2020", 3), QByteArray("ZEL"));
}
