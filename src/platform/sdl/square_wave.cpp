/*
 * Queues tones in a ring and renders them from a 32-bit phase whose top bit picks the high or low
 * half.
 */
#include "platform/sdl/square_wave.h"

#include <algorithm>
#include <cmath>

namespace velka {

void SquareWave::Add(double hz, double seconds) {
  const int64_t samples = std::llround(seconds * sample_rate_);
  if (count_ == kCapacity || samples <= 0 || !(hz > 0)) return;
  // 800 Hz at 44100 samples a second gives a step of 77913239; the cap at half a period keeps the
  // step within 32 bits.
  const double step = std::min(hz / sample_rate_, 0.5) * 4294967296.0;
  tones_[(head_ + count_) % kCapacity] = Tone{static_cast<uint32_t>(std::llround(step)), samples};
  ++count_;
}

void SquareWave::Render(int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (count_ == 0) {
      out[i] = 0;
      continue;
    }
    Tone& tone = tones_[head_];
    out[i] = phase_ < 0x80000000u ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase_ += tone.step;  // wraps once per period
    if (--tone.samples == 0) {
      head_ = (head_ + 1) % kCapacity;
      --count_;
      phase_ = 0;
    }
  }
}

}  // namespace velka
