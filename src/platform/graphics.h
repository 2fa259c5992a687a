// Drawing operations of the 640 x 480 x 16 graphics mode, as the system's
// environment offered them (line, boxes, points, clear, text in the graphics
// font). Coordinates in pixels, (0,0) top left; colours are indexes 0..15.
#pragma once
#include <cstdint>
#include <string_view>

namespace velka {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 30;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

class Graphics {
 public:
  virtual ~Graphics() = default;
  virtual void Line(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void Box(int x1, int y1, int x2, int y2, int colour) = 0;      // outline
  virtual void FillBox(int x1, int y1, int x2, int y2, int colour) = 0;  // clipped to the screen
  virtual void SetPixel(int x, int y, int colour) = 0;
  virtual int GetPixel(int x, int y) = 0;  // -1 off screen
  virtual void Clear(int colour) = 0;
  // One 8 x 16 text cell (row 1..30, column 1..80) with a code page 437 glyph:
  // foreground pixels in `colour`, the rest of the cell in `background`.
  virtual void DrawCell(int row, int col, uint8_t ch, int colour, int background) = 0;
  // Text in the graphics font with its top-left pixel at (x, y); only the
  // glyph pixels are drawn.
  virtual void DrawText(int x, int y, std::string_view text, int colour) = 0;
  // Moves the whole screen up by `rows` pixel rows; the rows that come in at
  // the bottom are filled with `colour`. A device with a faster path than
  // pixel by pixel overrides it.
  virtual void ScrollUp(int rows, int colour) {
    for (int y = 0; y + rows < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) SetPixel(x, y, GetPixel(x, y + rows));
    FillBox(0, kScreenHeight - rows, kScreenWidth - 1, kScreenHeight - 1, colour);
  }
  // true: the 640 x 480 graphics mode with 30 text rows; false: a text mode.
  virtual void SetGraphicsMode(bool graphics) = 0;
};

}  // namespace velka
