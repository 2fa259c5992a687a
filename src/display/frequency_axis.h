// The frequency axis left of the normal layout's band: the unit and label
// width chosen from the top frequency, the labels of the ticks (only whole
// values in the unit are written) and where each is drawn.
#pragma once
#include <string>

namespace velka {

struct AxisUnit {
  const char* name;  // "Hz" or "kHz"
  int divisor;       // 1 or 1000
  int width;         // label width in characters
};

// Below 10000 Hz: Hz, width 4; from 10000 Hz: kHz, width 3; from 100000 Hz:
// kHz, width 4. Three more characters when the top is not whole in the unit.
AxisUnit FrequencyAxisUnit(float top_hz);

// Tick spacing in pixels as FRAMETIC gives it: below 4 means 32.
int FrequencyTickSpacing(int frametic);

// The label of the tick `r` pixels above the base of a band `height` pixels
// high: the value in the unit, right-aligned in the label width, or empty
// when the value is not whole.
std::string FrequencyTickLabel(float bottom_hz, float top_hz, int height, int r, const AxisUnit& unit);

}  // namespace velka
