#include "display/colour_map.h"

#include <algorithm>

#include "settings/settings.h"
#include "display/video.h"

namespace velka {
namespace {

struct Rgb {
  int red, green, blue;
};

constexpr Rgb Grey(int g) { return {g, g, g}; }
constexpr Rgb kWhite = Grey(63);
constexpr Rgb kBlack = Grey(0);

// The ramp of maps 0..9 at index d, before limiting. Where two pieces share
// an index the later piece wins, so each test starts at the shared index.
Rgb Ramp(int map, int d) {
  switch (map) {
    case 0: return Grey(4 * (15 - d));
    case 1: return Grey(4 * d);
    case 2:
      if (d >= 10) return {180 - 12 * d, 0, 0};
      if (d >= 5) return {60, 120 - 12 * d, 0};
      return {60, 60, 60 - 12 * d};
    case 3:
      if (d >= 10) return {60, 60, 12 * d - 120};
      if (d >= 5) return {60, 12 * d - 60, 0};
      return {12 * d, 0, 0};
    case 4:
      if (d >= 10) return {0, 0, 180 - 12 * d};
      if (d >= 5) return {0, 120 - 12 * d, 60};
      return {60 - 12 * d, 60, 60};
    case 5:
      if (d >= 10) return {12 * d - 96, 60, 60};
      if (d >= 5) return {0, 12 * d - 48, 60};
      return {0, 0, 12 * d};
    case 6:
      if (d >= 12) return {0, 0, 206 - 13 * d};
      if (d >= 7) return {191 - 16 * d, 0, 16 * d - 65};
      if (d >= 3) return {63, 108 - 15 * d, 0};
      return {63, 63, 63 - 10 * d};
    case 7:
      if (d >= 12) return {60, 60, 15 * d - 165};
      if (d >= 8) return {60, 12 * d - 84, 0};
      if (d >= 3) return {12 * d - 24, 0, 156 - 12 * d};
      return {0, 0, 20 * d};
    case 8: {
      const Rgb c = Ramp(6, d);
      return {c.blue, c.green, c.red};
    }
    default: {
      const Rgb c = Ramp(7, d);
      return {c.blue, c.green, c.red};
    }
  }
}

// Maps 10 and 11: plain below the threshold colour t, a seven-step grey ramp
// from t, the other extreme above.
Rgb Threshold(int map, int d) {
  const int t = std::clamp<int>(Settings.ThresholdColour, 0, 7);
  const bool light = map == 10;  // map 10 starts white, map 11 black
  if (d < t) return light ? kWhite : kBlack;
  if (d > t + 6) return light ? kBlack : kWhite;
  const int step = d - t;
  return Grey(light ? 60 - 8 * step : 8 * step);
}

}  // namespace

int32_t PackColour(int red, int green, int blue) {
  return std::clamp(red, 0, 63) + 256 * std::clamp(green, 0, 63) + 65536 * std::clamp(blue, 0, 63);
}

void SetPaletteEntryPacked(int index, int32_t packed) {
  if (index < 0 || index > 15) return;
  Settings.Palette[index] = packed;
  WritePaletteRegister(index, packed);
}

void SetPaletteEntry(int index, int red, int green, int blue) {
  SetPaletteEntryPacked(index, PackColour(red, green, blue));
}

int32_t BuiltInMapColour(int map, int index) {
  Rgb c;
  if (map >= 10) {
    c = Threshold(map, index);
  } else if (index == 0 || index == 15) {
    // Dark-on-light maps (even numbers) fix silence white and the strongest
    // level black; light-on-dark maps the other way round.
    const bool light_background = map % 2 == 0;
    c = (index == 0) == light_background ? kWhite : kBlack;
  } else {
    c = Ramp(map, index);
  }
  return PackColour(c.red, c.green, c.blue);
}

int ApplyColourMap(int number) {
  if (number < 0) return number;
  if (number >= kBuiltInColourMaps) number = 0;
  for (int index = 0; index < 16; ++index) SetPaletteEntryPacked(index, BuiltInMapColour(number, index));
  return number;
}

int LoadColourMap(int lutNumber) { return ApplyColourMap(lutNumber); }

}  // namespace velka
