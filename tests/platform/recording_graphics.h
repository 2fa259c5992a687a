// A Graphics for tests: a 640 x 480 array of colour indexes plus a log of the
// text cells drawn, so that a test can see what the text layer asked for.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace velka::test {

struct DrawnCell {
  int row, col;
  uint8_t ch;
  int colour, background;
  bool operator==(const DrawnCell&) const = default;
};

class RecordingGraphics : public Graphics {
 public:
  RecordingGraphics() : pixels_(kScreenWidth * kScreenHeight, 0) {}
  void Line(int, int, int, int, int) override {}
  void Box(int, int, int, int, int) override {}
  void FillBox(int x1, int y1, int x2, int y2, int colour) override {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) SetPixel(x, y, colour);
  }
  void SetPixel(int x, int y, int colour) override {
    if (OnScreen(x, y)) pixels_[y * kScreenWidth + x] = static_cast<uint8_t>(colour);
  }
  int GetPixel(int x, int y) override { return OnScreen(x, y) ? pixels_[y * kScreenWidth + x] : -1; }
  void Clear(int colour) override {
    pixels_.assign(pixels_.size(), static_cast<uint8_t>(colour));
    ++clears;
  }
  void DrawCell(int row, int col, uint8_t ch, int colour, int background) override {
    cells.push_back({row, col, ch, colour, background});
  }
  void DrawText(int, int, std::string_view, int) override {}
  void SetGraphicsMode(bool graphics) override { graphics_mode = graphics; }

  std::vector<DrawnCell> cells;
  int clears = 0;
  bool graphics_mode = false;

 private:
  static bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }
  std::vector<uint8_t> pixels_;
};

}  // namespace velka::test
