/*
 * Draws pixels, lines, filled boxes and 8 x 16 glyphs into the adapter's planes, clipping to the
 * screen first because the direct pixel and span calls index the planes unchecked. Lines and box
 * outlines go pixel by pixel through SetPixel, clearing and the strip a scroll exposes go through
 * FillBox, and text cells and free text share DrawGlyph. The mode flag is the one member set here.
 */
#include "platform/emulated/vga_graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/emulated/cp437_font.h"
#include "platform/emulated/vga_ports.h"

namespace velka {

void VgaGraphics::SetPixel(int x, int y, int colour) {
  if (OnScreen(x, y)) vga_.Memory().SetPixelAt(x, y, colour);
}

int VgaGraphics::GetPixel(int x, int y) { return OnScreen(x, y) ? vga_.Memory().PixelAt(x, y) : -1; }

void VgaGraphics::Line(int x1, int y1, int x2, int y2, int colour) {
  // Bresenham: step along the major axis, carry the error in integers.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    SetPixel(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    // Both tests use the error from before either step, so one pass can move diagonally. From
    // (0,0) to (3,1) the error starts at 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void VgaGraphics::Box(int x1, int y1, int x2, int y2, int colour) {
  Line(x1, y1, x2, y1, colour);
  Line(x2, y1, x2, y2, colour);
  Line(x2, y2, x1, y2, colour);
  Line(x1, y2, x1, y1, colour);
}

void VgaGraphics::FillBox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  // A box wholly off the screen ends up reversed by the clipping, as x 700..720 becomes 700..639;
  // FillSpan needs x1 <= x2.
  if (x1 > x2 || y1 > y2) return;
  for (int y = y1; y <= y2; ++y) vga_.Memory().FillSpan(x1, x2, y, colour);
}

void VgaGraphics::ScrollUp(int rows, int colour) {
  if (rows <= 0) return;
  // With 16 rows, 464 move up and rows 464..479 are filled; from 480 up nothing is left to move
  // and the whole screen is filled.
  if (rows < kScreenHeight) vga_.Memory().MoveRows(0, rows, kScreenHeight - rows);
  FillBox(0, std::max(kScreenHeight - rows, 0), kScreenWidth - 1, kScreenHeight - 1, colour);
}

void VgaGraphics::Clear(int colour) { FillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour); }

// A glyph row is eight pixels: the byte under it, or the ends of two bytes
// when x is not a multiple of 8, each painted whole in every plane. A byte
// off the screen holds only pixels off the screen, so whole bytes clip.
void VgaGraphics::DrawGlyph(int x, int y, uint8_t ch, int colour, int background, bool opaque) {
  const uint8_t* rows = kCp437Font[ch];
  const int shift = x & 7;
  // Taking the shift off first makes the division exact for negative x too: x = -3 gives shift 5
  // and left -1, so only the right byte, column 0, is shown.
  const int left = (x - shift) / kCellWidth;  // the byte of the first pixel
  const bool left_shown = left >= 0 && left < vga::kBytesPerRow, right_shown = shift != 0 && left + 1 >= 0 && left + 1 < vga::kBytesPerRow;
  const uint8_t cell_left = static_cast<uint8_t>(0xFF >> shift), cell_right = static_cast<uint8_t>(0xFF << (8 - shift));
  VgaMemory& memory = vga_.Memory();
  const uint32_t fore = VgaMemory::ColourPlanes(colour), back = VgaMemory::ColourPlanes(background);
  if (opaque && shift == 0 && left_shown && y >= 0 && y + kCellHeight <= kScreenHeight) {
    // A text cell: whole bytes, every row on the screen.
    memory.PaintCell(static_cast<uint32_t>(y * vga::kBytesPerRow + left), rows, kCellHeight, fore, back);
    return;
  }
  for (int r = 0; r < kCellHeight; ++r) {
    const int row = y + r;
    if (row < 0 || row >= kScreenHeight) continue;
    const uint8_t glyph_left = static_cast<uint8_t>(rows[r] >> shift);
    const uint8_t glyph_right = static_cast<uint8_t>(rows[r] << (8 - shift));
    const uint32_t offset = static_cast<uint32_t>(row * vga::kBytesPerRow + left);
    // Without opaque the glyph's own bits serve as the cell, so no background is painted and the
    // pixels between strokes stay.
    if (left_shown) memory.PaintBits(offset, opaque ? cell_left : glyph_left, glyph_left, fore, back);
    if (right_shown) memory.PaintBits(offset + 1, opaque ? cell_right : glyph_right, glyph_right, fore, back);
  }
}

void VgaGraphics::DrawCell(int row, int col, uint8_t ch, int colour, int background) {
  if (row < 1 || row > kTextRows || col < 1 || col > kTextColumns) return;
  DrawGlyph((col - 1) * kCellWidth, (row - 1) * kCellHeight, ch, colour, background, true);
}

void VgaGraphics::DrawText(int x, int y, std::string_view text, int colour) {
  for (char ch : text) {
    DrawGlyph(x, y, static_cast<uint8_t>(ch), colour, 0, false);
    x += kCellWidth;
  }
}

void VgaGraphics::SetGraphicsMode(bool graphics) {
  vga_.SetMode();
  graphics_mode_ = graphics;
}

}  // namespace velka
