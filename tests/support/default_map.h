// The colours of the colour map the program starts with (map 6), worked out
// from the map's ramp rules, so that a test can read a spectrogram level back
// from an RGB picture (a PNG screenshot, a window read from the X server).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace velka::test {

// Map 6 as 8-bit 0xRRGGBB: index 0 white, the ramps in between, 15 black;
// each 6-bit component shown as round(c * 255 / 63).
inline std::array<uint32_t, 16> DefaultMapColours() {
  std::array<uint32_t, 16> colours{};
  for (int d = 0; d < 16; ++d) {
    int r, g, b;
    if (d <= 2) {
      r = 63, g = 63, b = 63 - 10 * d;
    } else if (d <= 6) {
      r = 63, g = 108 - 15 * d, b = 0;
    } else if (d <= 11) {
      r = 191 - 16 * d, g = 0, b = 16 * d - 65;
    } else {
      r = 0, g = 0, b = 206 - 13 * d;
    }
    if (d == 0) r = g = b = 63;
    if (d == 15) r = g = b = 0;
    uint32_t rgb = 0;
    for (int c : {r, g, b}) rgb = rgb << 8 | static_cast<uint32_t>(std::lround(std::clamp(c, 0, 63) * 255.0 / 63.0));
    colours[static_cast<size_t>(d)] = rgb;
  }
  return colours;
}

// The level (palette index) of a pixel of map 6, -1 for any other colour.
inline int DefaultMapLevel(uint32_t rgb) {
  static const std::array<uint32_t, 16> colours = DefaultMapColours();
  for (int d = 0; d < 16; ++d)
    if (colours[static_cast<size_t>(d)] == rgb) return d;
  return -1;
}

}  // namespace velka::test
