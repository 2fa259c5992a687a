#include "analysis/level_steps.h"

#include <cmath>

namespace velka {

long double AmplitudeDecibels(int amplitude) { return 20.0L * logl(amplitude) / logl(10.0L); }

int ThresholdStart(int threshold) {
  const float kSixDb = 6.0206f;
  const long double first = rintl(powl(10.0L, threshold * static_cast<long double>(kSixDb) / 120));
  if (first < 1) return 1;
  if (first > kNoAmplitude) return kNoAmplitude;
  return static_cast<int>(first);
}

namespace {

// Nearest integer, ties to even (the rounding mode is never changed, so
// rintl rounds as nearbyintl does, without saving the FPU state each time).
int RoundEven(long double v) { return static_cast<int>(rintl(v)); }

// DbLevel with the threshold scales' start worked out by the caller.
int LevelFrom(int scale, int threshold, int start, int amplitude) {
  const long double decibels = AmplitudeDecibels(amplitude);
  switch (scale) {
    case 1: {
      const int level = RoundEven(decibels / 6);
      return level > 15 ? 15 : level;
    }
    case 6:
      return RoundEven(decibels);
    default: {
      if (amplitude < start) return 0;
      const int step = 7 - scale;  // DB80 5, DB64 4, DB48 3, DB32 2 dB per level
      int level = RoundEven((decibels - threshold) / step);
      // Just above the start the formula can be negative (DB80 with T = 3:
      // amplitude 1 is 0 dB, (0 - 3) / 5 rounds to -1), which the four colour
      // planes would show as 15, the loudest colour: it is held at 0.
      if (level > 15) level = 15;
      if (level < 0) level = 0;
      return level;
    }
  }
}

bool HasThreshold(int scale) { return scale >= 2 && scale <= 5; }

}  // namespace

int DbLevel(int scale, int threshold, int amplitude) {
  return LevelFrom(scale, threshold, HasThreshold(scale) ? ThresholdStart(threshold) : 1, amplitude);
}

void FindLevelSteps(int scale, int threshold, int top, uint16_t* steps) {
  const int start = HasThreshold(scale) ? ThresholdStart(threshold) : 1;
  int low = start;
  for (int v = 1; v <= top; ++v) {
    // The smallest amplitude in low..32766 with a level of v or more;
    // every amplitude below low has a level below v.
    int high = kNoAmplitude;
    while (low < high) {
      const int mid = low + (high - low) / 2;
      if (LevelFrom(scale, threshold, start, mid) >= v)
        high = mid;
      else
        low = mid + 1;
    }
    steps[v] = static_cast<uint16_t>(low);
  }
}

void FillFromSteps(const uint16_t* steps, int top, int16_t* table) {
  int amplitude = 0;
  for (int v = 0; v <= top; ++v) {
    const int end = v < top ? steps[v + 1] : kLevelAmplitudes + 1;
    for (; amplitude < end; ++amplitude) table[amplitude] = static_cast<int16_t>(v);
  }
}

}  // namespace velka
