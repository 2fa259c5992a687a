// The graphics operations of the 640 x 480 x 16 mode drawn straight into the
// emulated adapter's planes, as a graphics library of the PC would: lines,
// boxes, pixels, clear, 8 x 16 text cells and text at pixel positions. They
// leave the adapter's registers and latches as they are.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/emulated/emulated_vga.h"
#include "platform/graphics.h"

namespace velka {

class VgaGraphics : public Graphics {
 public:
  explicit VgaGraphics(EmulatedVga& vga) : vga_(vga) {}

  void Line(int x1, int y1, int x2, int y2, int colour) override;
  void Box(int x1, int y1, int x2, int y2, int colour) override;
  void FillBox(int x1, int y1, int x2, int y2, int colour) override;
  void SetPixel(int x, int y, int colour) override;
  int GetPixel(int x, int y) override;
  void Clear(int colour) override;
  void DrawCell(int row, int col, uint8_t ch, int colour, int background) override;
  void DrawText(int x, int y, std::string_view text, int colour) override;
  void ScrollUp(int rows, int colour) override;
  // Either mode set clears the screen and puts the registers and the
  // standard colours back, as the BIOS does. The text mode is shown as the
  // same 640 x 480 screen, where the text grid keeps drawing its 80 x 30
  // cells.
  void SetGraphicsMode(bool graphics) override;
  bool InGraphicsMode() const { return graphics_mode_; }
  const EmulatedVga& Vga() const { return vga_; }

 private:
  static bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }
  void DrawGlyph(int x, int y, uint8_t ch, int colour, int background, bool opaque);
  EmulatedVga& vga_;
  bool graphics_mode_ = true;
};

}  // namespace velka
