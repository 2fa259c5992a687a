// The drawing operations on the emulated adapter's planes.
#include "platform/emulated/vga_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/code_page_437.h"
#include "platform/emulated/cp437_font.h"
#include "platform/unifont_reference.h"

namespace velka {
namespace {

// Each test gets a new adapter, already in graphics mode. Results are read straight from the
// planes, so an error in the drawing code's own GetPixel cannot hide one in its drawing.
class VgaGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { graphics.SetGraphicsMode(true); }
  int Pixel(int x, int y) const { return vga.Memory().PixelAt(x, y); }
  // Scans the whole screen, so an exact count also catches stray pixels far from the shape.
  int CountColour(int colour) const {
    int n = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) n += Pixel(x, y) == colour;
    return n;
  }
  EmulatedVga vga;
  // Built from vga, so it must be declared after it.
  VgaGraphics graphics{vga};
};

TEST_F(VgaGraphicsTest, LinesRunFromEndToEndCloseToTheIdealLine) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Level, upright, diagonal, shallow and steep lines, several of them drawn right to left or
  // upward, and one of a single point.
  const Case cases[] = {{10, 10, 200, 10},  {50, 400, 50, 300}, {0, 0, 99, 99},    {300, 20, 10, 117},
                        {600, 470, 620, 30}, {5, 5, 5, 5},      {639, 0, 0, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    graphics.Clear(0);
    graphics.Line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(Pixel(c.x1, c.y1), 9);
    EXPECT_EQ(Pixel(c.x2, c.y2), 9);
    // From 300,20 to 10,117 dx is 290 and dy 97, so 291 pixels are expected; the single point
    // gives 1.
    const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    // One pixel per step along the longer axis, each within half a pixel of
    // the ideal line, measured across the longer axis.
    EXPECT_EQ(CountColour(9), std::max(dx, dy) + 1);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (Pixel(x, y) != 9) continue;
        double off;
        // With dx >= dy, dx is 0 only for the single point, where the division would be 0 by 0. In
        // the other branch dy is greater than dx and so never 0.
        if (dx >= dy)
          off = std::abs(y - (c.y1 + (dx == 0 ? 0.0 : double(x - c.x1) * (c.y2 - c.y1) / (c.x2 - c.x1))));
        else
          off = std::abs(x - (c.x1 + double(y - c.y1) * (c.x2 - c.x1) / (c.y2 - c.y1)));
        // Half a pixel is allowed exactly; the small addition only absorbs rounding in the
        // division.
        EXPECT_LE(off, 0.5 + 1e-9) << "pixel " << x << "," << y;
      }
  }
}

TEST_F(VgaGraphicsTest, LinesOffTheScreenDrawOnlyTheVisiblePart) {
  // Of x -100 to 700 only 0 to 639 can show.
  graphics.Line(-100, 240, 700, 240, 3);
  EXPECT_EQ(CountColour(3), 640);
}

TEST_F(VgaGraphicsTest, FillBoxIsClippedAndTakesCornersInAnyOrder) {
  // Sorted and clipped, this leaves x 630 to 639 and y 470 to 479.
  graphics.FillBox(700, 500, 630, 470, 7);
  EXPECT_EQ(CountColour(7), 10 * 10);
  EXPECT_EQ(Pixel(630, 470), 7);
  EXPECT_EQ(Pixel(629, 470), 0);
  graphics.FillBox(-5, -5, -1, 100, 7);  // wholly off screen
  EXPECT_EQ(CountColour(7), 100);
  graphics.FillBox(3, 1, 13, 1, 5);  // crosses a byte boundary inside a row
  for (int x = 0; x < 20; ++x) EXPECT_EQ(Pixel(x, 1), x >= 3 && x <= 13 ? 5 : 0) << x;
}

TEST_F(VgaGraphicsTest, BoxIsAnOutline) {
  graphics.Box(100, 100, 110, 105, 12);
  // The box is 11 wide and 6 high with both corners included: two full rows, then two sides of 4,
  // so that the corners count once.
  EXPECT_EQ(CountColour(12), 2 * 11 + 2 * 4);
  EXPECT_EQ(Pixel(105, 100), 12);
  EXPECT_EQ(Pixel(110, 103), 12);
  EXPECT_EQ(Pixel(105, 103), 0);
}

TEST_F(VgaGraphicsTest, PixelsOffTheScreenReadMinusOne) {
  graphics.SetPixel(639, 479, 11);
  EXPECT_EQ(graphics.GetPixel(639, 479), 11);
  EXPECT_EQ(graphics.GetPixel(640, 0), -1);
  EXPECT_EQ(graphics.GetPixel(0, -1), -1);
}

TEST_F(VgaGraphicsTest, FontHoldsUnifontGlyphsForCodePage437) {
  // Bytes and the characters code page 437 shows for them.
  const struct {
    uint8_t byte;
    char32_t code;
  } cases[] = {{0x01, 0x263A}, {0x03, 0x2665}, {0x41, 0x0041}, {0x7A, 0x007A}, {0x7F, 0x2302},
               {0x82, 0x00E9}, {0xB3, 0x2502}, {0xDB, 0x2588}, {0xE0, 0x03B1}, {0xFB, 0x221A}};
  // These pairs are written out by hand, so they check the font without relying on Cp437ToUnicode,
  // which the loop over all 256 bytes needs.
  for (const auto& c : cases) {
    uint8_t rows[16];
    ASSERT_TRUE(test::UnifontGlyph(c.code, rows)) << std::hex << static_cast<uint32_t>(c.code);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(kCp437Font[c.byte][r], rows[r]) << "byte " << int(c.byte) << " row " << r;
  }
  for (int r = 0; r < 16; ++r) EXPECT_EQ(kCp437Font[0][r], 0) << "byte 0 is blank";
  for (int ch = 0; ch < 256; ++ch) {
    uint8_t rows[16];
    ASSERT_TRUE(test::UnifontGlyph(Cp437ToUnicode(static_cast<uint8_t>(ch)), rows));
    // ASSERT stops at the first difference, so a shifted table does not report thousands of rows.
    for (int r = 0; r < 16; ++r) ASSERT_EQ(kCp437Font[ch][r], rows[r]) << "byte " << ch;
  }
}

TEST_F(VgaGraphicsTest, CellFillsItsBackgroundAndTextDrawsOnlyGlyphPixels) {
  uint8_t a[16];
  ASSERT_TRUE(test::UnifontGlyph(U'A', a));
  graphics.Clear(4);
  // Row and column count from 1: y is (2 - 1) * 16 and x is (3 - 1) * 8.
  graphics.DrawCell(2, 3, 'A', 15, 1);  // cell at x 16..23, y 16..31
  // x 101 is not a multiple of 8, so each glyph row spans two bytes of a plane.
  graphics.DrawText(101, 203, "A", 14);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c) {
      // Bit 7 is the leftmost pixel.
      const bool ink = (a[r] >> (7 - c)) & 1;
      EXPECT_EQ(Pixel(16 + c, 16 + r), ink ? 15 : 1) << r << "," << c;
      EXPECT_EQ(Pixel(101 + c, 203 + r), ink ? 14 : 4) << r << "," << c;
    }
  // 480 lines hold 30 rows of 16.
  graphics.DrawCell(31, 1, 'A', 15, 1);  // no such row: nothing drawn
  EXPECT_EQ(CountColour(15) + CountColour(1), 16 * 8);
}

TEST_F(VgaGraphicsTest, ModeSwitchClearsAndRestoresStandardColours) {
  graphics.Clear(9);
  graphics.SetGraphicsMode(false);
  EXPECT_FALSE(graphics.InGraphicsMode());
  // Counted before graphics mode is entered again, so leaving it must already have cleared the
  // planes.
  EXPECT_EQ(CountColour(0), 640 * 480);
  graphics.SetGraphicsMode(true);
  EXPECT_TRUE(graphics.InGraphicsMode());
  EXPECT_EQ(vga.Dac().Colour(9).blue, 63);
}

TEST_F(VgaGraphicsTest, ScrollUpMovesEveryPlaneAndFillsTheBottomRows) {
  // A picture whose every pixel differs from its neighbours', so a row moved
  // by the wrong distance or a plane left behind shows.
  auto colour_at = [](int x, int y) { return (x * 7 + y * 13 + (x ^ y)) & 0x0F; };
  // Written straight to the planes, so only the scroll itself is under test.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) vga.Memory().SetPixelAt(x, y, colour_at(x, y));
  graphics.ScrollUp(16, 6);
  // Counted rather than checked pixel by pixel, so a bad scroll gives one failure and not up to
  // 307200.
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const int want = y < kScreenHeight - 16 ? colour_at(x, y + 16) : 6;
      wrong += Pixel(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace velka
