// The 8 x 16 glyphs of the 256 code page 437 characters, generated at build
// time from the unifont package. Row 0 is the top; bit 7 is the left pixel.
#pragma once
#include <cstdint>

namespace velka {

extern const uint8_t kCp437Font[256][16];

}  // namespace velka
