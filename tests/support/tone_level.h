// How strong one tone is in a run of 16-bit samples: a plain DFT at the
// tone's frequency, independent of where the run starts in the tone's phase.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velka::test {

// The amplitude of `hz` in samples from..from+count-1 of `x` at `rate`,
// relative to full scale (a sine of amplitude 1.0 gives 1); exact over a
// whole number of the tone's periods.
inline double ToneAmplitude(const std::vector<int16_t>& x, size_t from, size_t count, double hz, int rate) {
  double re = 0, im = 0;
  for (size_t i = 0; i < count; ++i) {
    const double phase = 2 * M_PI * hz * static_cast<double>(i) / rate;
    re += x[from + i] / 32768.0 * std::cos(phase);
    im += x[from + i] / 32768.0 * std::sin(phase);
  }
  return 2 * std::hypot(re, im) / static_cast<double>(count);
}

}  // namespace velka::test
