// The vector magnitudes of the frame analysis against the scalar loop they
// replaced (copied here as it was): the same float bits for every bin, any
// transform output, scale count and gains; and the words of the line are the
// magnitudes rounded to nearest even and held to 16 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/spectrum.h"
#include "analysis/window.h"
#include "settings/settings.h"

namespace velka {
namespace {

// The loop as it was: one bin at a time, in single precision.
std::vector<float> ScalarMagnitudes(int fft, int count, int s, float gain, float specGain) {
  std::vector<float> out(count + 1, 0.0f);
  const int top = count < fft / 2 ? count : fft / 2;
  const float power = std::ldexp(1.0f, s);
  for (int i = 1; i <= top; ++i) {
    const float re = FftBuffer[2 * i], im = FftBuffer[2 * i + 1];
    out[i] = std::sqrt(re * re + im * im) * power * gain * specGain;
  }
  return out;
}

TEST(SpectrumMagnitudes, SameBitsAsTheScalarLoop) {
  std::mt19937 gen(31);
  std::uniform_int_distribution<int> word(-32768, 32767), small(-3, 3), pick(0, 3);
  const float gains[] = {1.0f, 0.5f, 1.3703f, 2.0f / 3.0f, 327.7f, 1e-3f, 0.0f, 3.4e38f};
  int compared = 0;
  for (int fft : {256, 512, 1024}) {
    for (int trial = 0; trial < 200; ++trial) {
      const int style = pick(gen);
      for (int k = 0; k < fft + 2; ++k) {
        int v = word(gen);
        if (style == 1) v = small(gen);
        if (style == 2) v = k % 3 ? -32768 : 32767;  // the largest magnitudes
        if (style == 3 && k % 7) v = 0;
        FftBuffer[k] = static_cast<int16_t>(v);
      }
      // Counts below, at and above the Nyquist bin, odd ones for the tails.
      const int count = std::uniform_int_distribution<int>(1, std::min(fft / 2 + 40, kMaxLines))(gen);
      const int s = std::uniform_int_distribution<int>(0, 12)(gen);
      const float gain = gains[trial % 8], specGain = gains[(trial / 8) % 8];
      const auto expected = ScalarMagnitudes(fft, count, s, gain, specGain);
      std::fill(FrameValues, FrameValues + kMaxFft + 1, -1.0f);
      SpectrumMagnitudes(fft, count, s, gain, specGain);
      for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(std::bit_cast<uint32_t>(FrameValues[i]), std::bit_cast<uint32_t>(expected[i]))
            << "FFT " << fft << " count " << count << " bin " << i << " s " << s << ": " << FrameValues[i]
            << " vs " << expected[i];
        ++compared;
      }
      if (count < kMaxFft) {
        ASSERT_EQ(FrameValues[count + 1], -1.0f) << "wrote past the count " << count;
      }
    }
  }
  EXPECT_GT(compared, 50000);
}

// Through the whole frame analysis: every word of the line is its magnitude
// rounded to nearest (ties to even) and held to -32768..32767, with gains
// that put the values on both sides of the limits.
TEST(SpectrumMagnitudes, LineWordsAreTheRoundedMagnitudes) {
  std::mt19937 gen(8);
  std::uniform_int_distribution<int> word(-32768, 32767);
  ClearSettings();
  for (int fft : {256, 512, 1024}) {
    Settings.FFT = static_cast<int16_t>(fft);
    Settings.WSIZE = static_cast<int16_t>(fft);
    Settings.SPECMODE = 1;
    Settings.DSP = 0;
    Settings.CEPS = 0;
    BuildWindow(1, fft);
    std::vector<int16_t> frame(fft);
    int saturated = 0, inside = 0;
    for (int trial = 0; trial < 40; ++trial) {
      for (auto& v : frame) v = static_cast<int16_t>(word(gen) >> (trial % 12));
      Settings.SPECGAIN = trial % 3 == 0 ? 1.0f : (trial % 3 == 1 ? 0.0371f : 4000.0f);
      const int lines = fft / 2 + 1;
      AnalyseFrame(frame.data(), fft, lines);
      for (int i = 1; i <= lines; ++i) {
        const float v = FrameValues[i];
        const float held = std::clamp(std::nearbyint(v), -32768.0f, 32767.0f);
        ASSERT_EQ(SpectrumLine[i], static_cast<int16_t>(held)) << "FFT " << fft << " line " << i << " value " << v;
        (v >= 32767.0f ? saturated : inside) += 1;
      }
    }
    EXPECT_GT(saturated, 0) << fft;
    EXPECT_GT(inside, 0) << fft;
  }
}

}  // namespace
}  // namespace velka
