/*
 * Draws the tick scale left of the band. The unit and label width are chosen once from the top
 * frequency, then each tick's pixel offset is turned into a frequency and labelled only if whole.
 * The last tick's label decides whether the top gets one of its own.
 */
#include "display/frequency_axis.h"

#include <cmath>

#include "display/overlays.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kForeground = 15;

// Infinity equals its own floor, so the finite test is what rejects it.
bool Whole(float value) { return std::isfinite(value) && value == std::floor(value); }

// The text form of a number without the blank that stands for its sign.
std::string Bare(std::string text) {
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// A space in front of the number's text form, then its last `width`
// characters; a shorter text is padded on the left to the width.
std::string RightAligned(float value, int width) {
  std::string text = " " + NumberText(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text.substr(text.size() - width);
}

}  // namespace

AxisUnit FrequencyAxisUnit(float top_hz) {
  AxisUnit unit{"Hz", 1, 4};
  if (top_hz >= 100000) {
    unit = {"kHz", 1000, 4};
  } else if (top_hz >= 10000) {
    unit = {"kHz", 1000, 3};
  }
  // A top of 11025 gives 11.025 kHz, so the width grows from 3 to 6; 8000 stays at 4.
  if (!Whole(top_hz / static_cast<float>(unit.divisor))) unit.width += 3;
  return unit;
}

// Also keeps the drawing loop advancing, since zero or a negative step would never end it.
int FrequencyTickSpacing(int frametic) { return frametic < 4 ? 32 : frametic; }

std::string FrequencyTickLabel(float bottom_hz, float top_hz, int height, int r, const AxisUnit& unit) {
  if (height <= 0) return {};
  const float value =
      ((top_hz - bottom_hz) * static_cast<float>(r) / static_cast<float>(height) + bottom_hz) /
      static_cast<float>(unit.divisor);
  // The test is exact: over 0 to 8000 Hz and 256 rows, r = 32 gives 1000 and is labelled, r = 33
  // gives 1031.25 and is not.
  if (!Whole(value)) return {};
  return RightAligned(value, unit.width);
}

void DrawFrequencyAxis(int x_origin, int base, float bottom_hz, float top_hz, int height, int tick) {
  Graphics* g = Pc().graphics;
  if (g == nullptr || height <= 0) return;
  const AxisUnit unit = FrequencyAxisUnit(top_hz);
  const int spacing = FrequencyTickSpacing(tick);
  const int label_x = x_origin - 8 * unit.width - 10;
  std::string last;
  for (int r = 0; r <= height; r += spacing) {
    g->Line(x_origin - 8, base - r + 1, x_origin - 2, base - r + 1, kForeground);
    last = FrequencyTickLabel(bottom_hz, top_hz, height, r, unit);
    if (!last.empty()) g->DrawText(label_x, base - r + 5, last, kForeground);
  }
  const int top = base - height;
  g->Line(x_origin - 8, top + 1, x_origin - 2, top + 1, kForeground);
  // Empty here means the final tick had no label, so the top value is written even if fractional,
  // cut to the label width.
  if (last.empty()) {
    last = Bare(NumberText(top_hz / static_cast<float>(unit.divisor))).substr(0, unit.width);
    g->DrawText(label_x, top + 5, last, kForeground);
  }
  g->DrawText(x_origin - 8 * static_cast<int>(last.size()) - 38, top + 5, unit.name, kForeground);
}

}  // namespace velka
