// An indexed (palette) PNG written from rows supplied band by band, so that
// the picture never has to exist whole in memory: 4 bits a pixel for up to
// sixteen colours, 8 otherwise, no row filters. The rows are cut into bands
// of a fixed size that depends on the picture alone; the bands are
// compressed side by side (fast run-length deflate, each band ending on a
// byte boundary) and joined into the one compressed stream in their order,
// so the file is the same for any number of threads.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velka {

struct PngRows {
  int width = 0;
  int height = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue per index (1..256 entries)
  // Writes rows first..first+count-1 (top row 0) into out as the PNG holds
  // them: up to sixteen colours (4 bits) two indexes a byte, the left one in
  // the high four bits, (width + 1) / 2 bytes a row; else one index a byte.
  // Called from several threads at once for different rows.
  std::function<void(int first, int count, uint8_t* out)> rows;
};

// Writes the PNG to `path` through a temporary file renamed over it when
// complete. False with a one-line `error`; an existing file at `path` is
// then untouched.
bool WritePngRows(const PngRows& picture, const std::string& path, int threads, std::string* error);

}  // namespace velka
