// A picture of palette indexes, top row first, with its palette, written as
// an indexed (palette) PNG that any viewer or image library opens.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velka {

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;                   // width * height indexes
  std::vector<std::array<uint8_t, 3>> palette;   // red, green, blue per index (at most 256)

  void Resize(int w, int h, uint8_t fill) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * h, fill);
  }
  void Set(int x, int y, uint8_t index) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<size_t>(y) * width + x] = index;
  }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes the picture to `path` (see WritePngRows), compressed on up to
// `threads` threads.
bool WriteIndexedPng(const IndexedPicture& picture, const std::string& path, int threads, std::string* error);

}  // namespace velka
