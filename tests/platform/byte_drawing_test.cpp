// Drawing a byte at a time against the same pixels set one by one: text
// cells and text at pixel positions drawn a glyph row at a time, for every
// character, at byte-aligned and unaligned positions and where the screen's
// edges clip the glyph; filled boxes a row span at a time. Every plane byte
// must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/emulated/cp437_font.h"
#include "platform/emulated/emulated_vga.h"
#include "platform/emulated/vga_graphics.h"

namespace velka {
namespace {

struct Screen {
  EmulatedVga vga;
  VgaGraphics graphics{vga};
};

void Pattern(Screen& s) {
  uint32_t x = 99;
  for (uint32_t offset = 0; offset < 0x10000; ++offset)
    for (int p = 0; p < 4; ++p) {
      x = x * 1664525u + 1013904223u;
      s.vga.Memory().SetPlaneByte(p, offset, static_cast<uint8_t>(x >> 24));
    }
}

// The glyph of `ch` with its top-left pixel at (x, y), a pixel at a time:
// glyph pixels in `colour`, the rest of the cell in `background` when opaque.
void GlyphByPixels(Graphics& g, int x, int y, uint8_t ch, int colour, int background, bool opaque) {
  for (int r = 0; r < kCellHeight; ++r)
    for (int c = 0; c < kCellWidth; ++c) {
      if ((kCp437Font[ch][r] >> (7 - c)) & 1)
        g.SetPixel(x + c, y + r, colour);
      else if (opaque)
        g.SetPixel(x + c, y + r, background);
    }
}

bool SamePlanes(const Screen& a, const Screen& b) {
  return std::memcmp(a.vga.Memory().Words(), b.vga.Memory().Words(), 0x10000 * sizeof(uint32_t)) == 0;
}

TEST(ByteDrawing, CellsEqualTheirGlyphsSetPixelByPixel) {
  Screen rows, pixels;
  Pattern(rows);
  Pattern(pixels);
  struct Cell {
    int row, col, colour, background;
  };
  const Cell cells[] = {{1, 1, 15, 0}, {30, 80, 11, 4}, {15, 40, 12, 12}, {2, 79, 0, 15}, {29, 2, 18, 33}};
  for (const Cell& c : cells)
    for (int ch = 0; ch < 256; ++ch) {
      rows.graphics.DrawCell(c.row, c.col, static_cast<uint8_t>(ch), c.colour, c.background);
      GlyphByPixels(pixels.graphics, (c.col - 1) * 8, (c.row - 1) * 16, static_cast<uint8_t>(ch), c.colour, c.background,
                    true);
      ASSERT_TRUE(SamePlanes(rows, pixels)) << "cell " << c.row << "," << c.col << " character " << ch;
    }
  // Cells outside the grid draw nothing.
  for (const Cell& c : {Cell{0, 5, 15, 1}, Cell{31, 5, 15, 1}, Cell{5, 0, 15, 1}, Cell{5, 81, 15, 1}})
    rows.graphics.DrawCell(c.row, c.col, 'A', c.colour, c.background);
  EXPECT_TRUE(SamePlanes(rows, pixels));
  EXPECT_EQ(rows.vga.Memory().Latches(), pixels.vga.Memory().Latches());
}

TEST(ByteDrawing, TextAtAnyPixelEqualsItsGlyphsSetPixelByPixel) {
  Screen rows, pixels;
  Pattern(rows);
  Pattern(pixels);
  std::string every(256, '\0');
  for (int ch = 0; ch < 256; ++ch) every[ch] = static_cast<char>(ch);
  struct Place {
    int x, y;
  };
  // Aligned and every unaligned offset; off the left, right, top and bottom.
  const Place places[] = {{0, 0},     {1, 20},   {2, 40},    {3, 60},   {4, 80},    {5, 100}, {6, 120},
                          {7, 140},   {-3, 160}, {-8, 180},  {-13, 200}, {-2045, 215}, {-2051, 230},
                          {-2048, 250}, {0, -5},   {9, -15},   {-1, -16}, {12, 470},  {13, 479}, {5, 480}};
  int colour = 0;
  for (const Place& p : places) {
    colour = (colour + 5) % 20;  // some above 15: only the low four bits show
    rows.graphics.DrawText(p.x, p.y, every, colour);
    for (int ch = 0; ch < 256; ++ch)
      GlyphByPixels(pixels.graphics, p.x + 8 * ch, p.y, static_cast<uint8_t>(ch), colour, 0, false);
    ASSERT_TRUE(SamePlanes(rows, pixels)) << "text at " << p.x << "," << p.y;
  }
  // Text running off the right edge, from every offset within a byte.
  for (int x = 600; x <= 640; ++x) {
    rows.graphics.DrawText(x, 300 + (x - 600), "W#@", 9);
    for (int i = 0; i < 3; ++i)
      GlyphByPixels(pixels.graphics, x + 8 * i, 300 + (x - 600), static_cast<uint8_t>("W#@"[i]), 9, 0, false);
    ASSERT_TRUE(SamePlanes(rows, pixels)) << "text at " << x;
  }
}

TEST(ByteDrawing, FilledBoxesEqualTheirPixelsSetOneByOne) {
  Screen spans, pixels;
  Pattern(spans);
  Pattern(pixels);
  int colour = 3;
  // Every start and end within the first three bytes, and the same at the
  // right edge; then boxes over the whole screen and off its edges.
  for (int base : {0, 616})
    for (int x1 = base; x1 < base + 24; ++x1)
      for (int x2 = x1; x2 < base + 24; ++x2) {
        colour = (colour + 7) % 19;
        const int y = (x1 * 24 + x2) % 470;
        spans.graphics.FillBox(x1, y, x2, y + 2, colour);
        for (int yy = y; yy <= y + 2; ++yy)
          for (int x = x1; x <= x2; ++x) pixels.graphics.SetPixel(x, yy, colour);
        ASSERT_TRUE(SamePlanes(spans, pixels)) << "box " << x1 << ".." << x2;
      }
  struct Box {
    int x1, y1, x2, y2, colour;
  };
  for (const Box& b : {Box{0, 0, 639, 479, 9}, Box{-20, 470, 700, 500, 5}, Box{13, -4, 13, 3, 14}, Box{631, 7, 700, 9, 1}}) {
    spans.graphics.FillBox(b.x1, b.y1, b.x2, b.y2, b.colour);
    for (int y = std::max(b.y1, 0); y <= std::min(b.y2, 479); ++y)
      for (int x = std::max(b.x1, 0); x <= std::min(b.x2, 639); ++x) pixels.graphics.SetPixel(x, y, b.colour);
    ASSERT_TRUE(SamePlanes(spans, pixels)) << "box " << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2;
  }
}

}  // namespace
}  // namespace velka
