#include "platform/emulated/sample_generators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/emulated/rounded_sine.h"

namespace velka {

bool ToneSource::Start(int rate, std::string*) {
  rate_ = rate > 0 ? rate : 1;
  k_ = 0;
  return true;
}

int ToneSource::Read(int16_t* out, int count) {
  for (int i = 0; i < count; ++i, ++k_) {
    // The phase from the sample number, so that it never drifts.
    const double cycles = hz_ * static_cast<double>(k_) / rate_;
    out[i] = static_cast<int16_t>(std::lround(kToneAmplitude * std::sin(2 * std::numbers::pi * cycles)));
  }
  return count;
}

std::string ToneSource::Describe() const {
  char text[48];
  std::snprintf(text, sizeof text, "tone %g Hz", hz_);
  return text;
}

bool NoiseSource::Start(int, std::string*) {
  state_ = 1;
  return true;
}

int NoiseSource::Read(int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    state_ = state_ * 1664525u + 1013904223u;  // full-period 32-bit LCG
    const int span = 2 * kNoiseAmplitude + 1;
    out[i] = static_cast<int16_t>(static_cast<int>((uint64_t{state_ >> 8} * span) >> 24) - kNoiseAmplitude);
  }
  return count;
}

bool SweepSource::Start(int rate, std::string*) {
  rate_ = rate > 0 ? rate : 1;
  k_ = 0;
  phase_ = 0;
  return true;
}

int SweepSource::Read(int16_t* out, int count) {
  const int64_t period = static_cast<int64_t>(kSweepSeconds * rate_);
  const double high = 0.95 * rate_ / 2;
  // Both exact: whole numbers far below 2^53.
  const double period_length = static_cast<double>(period), rate = rate_;
  // The sample number within the sweep, k_ % period, kept by counting.
  int64_t in_period = k_ % period;
  constexpr int kPiece = 256;
  double phases[kPiece];
  for (int done = 0; done < count; done += kPiece) {
    const int n = count - done < kPiece ? count - done : kPiece;
    // First the phase step of every sample, hz / rate: they do not depend on
    // each other, so the divisions run side by side. A stretch ends where the
    // sweep starts again.
    for (int i = 0; i < n;) {
      const int stretch = static_cast<int>(std::min<int64_t>(n - i, period - in_period));
      const double first = static_cast<double>(in_period);
      for (int j = 0; j < stretch; ++j) {
        const double t = (first + j) / period_length;
        phases[i + j] = (kSweepLowHz + (high - kSweepLowHz) * t) / rate;
      }
      i += stretch;
      in_period += stretch;
      if (in_period == period) in_period = 0;
    }
    // Then the running phase, one sample after the other.
    for (int i = 0; i < n; ++i) {
      // fmod(next, 1.0) without the call: for 1 <= next < 2 it is next - 1,
      // which is exact.
      const double next = phase_ + phases[i];
      phase_ = next >= 0.0 && next < 1.0 ? next : next >= 1.0 && next < 2.0 ? next - 1.0 : std::fmod(next, 1.0);
      phases[i] = phase_;
    }
    RoundedSines(ToneSource::kToneAmplitude, phases, out + done, n);
  }
  k_ += count;
  return count;
}

}  // namespace velka
