// Glyphs read straight from the unifont .hex file, for checking the font
// and the pictures the drawing code makes without trusting its own table.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace velka::test {

// The 16 rows of the 8 x 16 glyph of `code`; false when there is none.
inline bool UnifontGlyph(char32_t code, uint8_t rows[16]) {
  std::ifstream in(VELKA_UNIFONT_HEX);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || std::strtoul(line.substr(0, colon).c_str(), nullptr, 16) != code) continue;
    const std::string hex = line.substr(colon + 1);
    if (hex.size() != 32) return false;
    for (int r = 0; r < 16; ++r) rows[r] = static_cast<uint8_t>(std::strtoul(hex.substr(2 * r, 2).c_str(), nullptr, 16));
    return true;
  }
  return false;
}

}  // namespace velka::test
