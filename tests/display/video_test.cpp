/*
 * Draws with the video primitives on the fixture's emulated screen, then checks the adapter's
 * plane memory and registers directly. A pixel at x, y lives in byte y * 80 + x / 8 of each of
 * four planes, leftmost pixel in bit 7, and plane p holds bit p of its colour. The expected bytes
 * are worked out from that layout or from a fill pattern that can be computed again after the
 * call. Several tests count on the planes starting out blank.
 */
#include "display/video.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/screen_fixture.h"

namespace velka {
namespace {

using test::ScreenTest;
using VideoPrimitives = ScreenTest;

TEST_F(VideoPrimitives, GetPixelAfterSetPixelReturnsEveryColour) {
  for (int colour = 0; colour < 16; ++colour) {
    // Steps of 3 in x reach all eight bit positions of a byte, twice over the 16 colours: x % 8
    // runs 5, 0, 3, 6, 1, 4, 7, 2.
    const int x = 37 + 3 * colour, y = 200 + colour;
    PutPixel(x, y, colour);
    EXPECT_EQ(ReadPixel(x, y), colour);
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ((PlaneByte(p, y * 80 + x / 8) >> (7 - x % 8)) & 1, (colour >> p) & 1) << "colour " << colour;
  }
}

TEST_F(VideoPrimitives, ColumnGoesUpwardFromTheBaseRow) {
  std::vector<int16_t> levels = {0, 1, 2, 3, 15, 9};  // [0] unused: levels count from 1
  DrawColumn(100, 300, levels.data(), 5);
  const int expected[] = {1, 2, 3, 15, 9};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PixelInPlanes(100, 300 - i), expected[i]) << "pixel " << i + 1;
  // Five levels fill rows 300 up to 296, so rows 295 and 301 are the nearest that must stay blank.
  EXPECT_EQ(PixelInPlanes(100, 295), 0);
  EXPECT_EQ(PixelInPlanes(100, 301), 0);
}

TEST_F(VideoPrimitives, LevelAboveFifteenShowsItsLowFourBits) {
  // 18 is 16 + 2 and shows as 2, 31 shows as 15, and 16 has no low bits left, so it shows as 0.
  const int16_t levels[] = {0, 18, 31, 16};
  DrawColumn(5, 50, levels, 3);
  EXPECT_EQ(PixelInPlanes(5, 50), 2);
  EXPECT_EQ(PixelInPlanes(5, 49), 15);
  EXPECT_EQ(PixelInPlanes(5, 48), 0);
}

TEST_F(VideoPrimitives, ColumnAtX7TouchesOnlyBit0OfEachByte) {
  // Row bytes 0 of rows 10..19 hold a pattern in every plane.
  for (int y = 10; y < 20; ++y)
    for (int p = 0; p < 4; ++p) screen.Vga().Memory().SetPlaneByte(p, y * 80, static_cast<uint8_t>(0x5A ^ (p * 0x11) ^ y));
  std::vector<int16_t> levels(11, 0);
  for (int i = 1; i <= 10; ++i) levels[i] = static_cast<int16_t>(i);
  DrawColumn(7, 19, levels.data(), 10);
  for (int y = 10; y < 20; ++y) {
    // Level 1 sits on the base row 19 and level 10 on row 10.
    const int level = 19 - y + 1;
    for (int p = 0; p < 4; ++p) {
      const uint8_t before = static_cast<uint8_t>(0x5A ^ (p * 0x11) ^ y);
      // In row 17, plane 1 the pattern is 0x5A and the level 3, whose bit 1 is set, so 0x5B is
      // expected: the upper seven bits are neighbouring pixels and must survive.
      const uint8_t expected = static_cast<uint8_t>((before & 0xFE) | ((level >> p) & 1));
      EXPECT_EQ(PlaneByte(p, y * 80), expected) << "row " << y << " plane " << p;
    }
  }
}

TEST_F(VideoPrimitives, PrimitivesLeaveTheRegistersAsTheyExpectThem) {
  const int16_t levels[] = {0, 7, 7};
  DrawColumn(3, 3, levels, 2);
  PutPixel(9, 9, 4);
  MoveBytes(0, 10, 1);
  const VgaGraphicsController& gc = screen.Vga().GraphicsController();
  EXPECT_EQ(gc.BitMask(), 0xFF);
  EXPECT_EQ(gc.WriteMode(), 0);
  EXPECT_EQ(gc.ColourDontCare(), 0x0F);
  EXPECT_EQ(screen.Vga().Sequencer().MapMask(), 0x0F);
}

TEST_F(VideoPrimitives, MoveOfDistanceZeroChangesNothing) {
  for (uint32_t offset = 0; offset < 38400; ++offset)
    for (int p = 0; p < 4; ++p) screen.Vga().Memory().SetPlaneByte(p, offset, static_cast<uint8_t>(offset * 7 + p * 31));
  MoveBytes(800, 16000, 0);
  MoveBytesFromRow80(0, 4000, 0);
  for (uint32_t offset = 0; offset < 38400; ++offset)
    for (int p = 0; p < 4; ++p)
      ASSERT_EQ(PlaneByte(p, offset), static_cast<uint8_t>(offset * 7 + p * 31)) << "offset " << offset;
}

TEST_F(VideoPrimitives, MovesCopyAllPlanesDownByTheDistance) {
  struct Case {
    bool from_row_80;
    int destination, count, distance;
  };
  const Case cases[] = {{false, 0, 80 * 224, 2}, {false, 8000, 24000, 80}, {true, 160, 400, 40}};
  for (const Case& c : cases) {
    // Filled again for each case, since the move before has changed the planes. The plane number
    // goes into the top two bits, so a byte taken from the wrong plane differs.
    for (uint32_t offset = 0; offset < 38400; ++offset)
      for (int p = 0; p < 4; ++p) screen.Vga().Memory().SetPlaneByte(p, offset, static_cast<uint8_t>(offset ^ (offset >> 8) ^ (p << 6)));
    auto original = [](uint32_t offset, int p) { return static_cast<uint8_t>(offset ^ (offset >> 8) ^ (p << 6)); };
    if (c.from_row_80)
      MoveBytesFromRow80(c.destination, c.count, c.distance);
    else
      MoveBytes(c.destination, c.count, c.distance);
    // 6400 is row 80 times 80 bytes: the third case starts at 160 + 6400 = 6560 and ends before
    // 7000, its first byte coming from 6600.
    const int start = c.destination + (c.from_row_80 ? 6400 : 0);
    const int end = start + c.count + c.distance;  // bytes start..end-1 are written
    for (int offset = 0; offset < 38400; ++offset) {
      const bool moved = offset >= start && offset < end;
      for (int p = 0; p < 4; ++p) {
        // Ascending order: a source byte is read before any write reaches it,
        // since every source lies above its destination.
        const uint8_t expected = moved ? original(offset + c.distance, p) : original(offset, p);
        ASSERT_EQ(PlaneByte(p, offset), expected) << "offset " << offset << " plane " << p;
      }
    }
  }
}

TEST_F(VideoPrimitives, OffScreenPixelsAreIgnored) {
  PutPixel(-1, 5, 15);
  PutPixel(640, 5, 15);
  PutPixel(5, 480, 15);
  const int16_t levels[] = {0, 9, 9, 9};
  // Base row 1 leaves room for two pixels, rows 1 and 0, which are the two counted as lit at the
  // end.
  DrawColumn(12, 1, levels, 3);  // the third pixel would be row -1
  EXPECT_EQ(ReadPixel(640, 5), -1);
  EXPECT_EQ(ReadPixel(12, 0), 9);
  // Byte 38400 is the first past row 479, where a pixel at row 480 would land. One at x = 640
  // would instead fall into the next row, which the count of lit pixels catches.
  for (uint32_t offset = 38400; offset < 0x10000; ++offset)
    for (int p = 0; p < 4; ++p) ASSERT_EQ(PlaneByte(p, offset), 0) << "offset " << offset;
  int lit = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) lit += PixelInPlanes(x, y) != 0;
  EXPECT_EQ(lit, 2);
}

TEST_F(VideoPrimitives, PaletteRegisterTakesThePackedComponents) {
  // Red is in the lowest byte, then green, then blue; three different values show up any swap.
  WritePaletteRegister(3, 10 + 256 * 20 + 65536 * 30);
  const DacColour& c = screen.Vga().Dac().Colour(3);
  EXPECT_EQ(c.red, 10);
  EXPECT_EQ(c.green, 20);
  EXPECT_EQ(c.blue, 30);
}

}  // namespace
}  // namespace velka
