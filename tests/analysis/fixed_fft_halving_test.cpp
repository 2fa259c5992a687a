// Halvings the vector paths apply late: k halvings at once must equal k
// halvings one after the other, and the transforms that defer them must
// still give the scalar path's words and scale on frames that halve many
// times in the last stages (in the first chunk, in the last one, several
// times within one chunk).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_lanes.h"
#include "analysis/fixed_fft_sse2_lanes.h"
#include "analysis/fixed_fft_vector.h"

namespace velka {
namespace {

using fft_detail::HalfUp;

TEST(FixedFftHalving, HalvingKTimesAtOnceEqualsHalvingOneAfterAnother) {
  using K = fft_detail::Kernels<fft_detail::Sse2Lanes>;
  for (int k = 0; k <= 34; ++k) {
    for (int base = -32768; base <= 32767; base += 8) {
      alignas(16) int16_t in[8], out[8];
      for (int l = 0; l < 8; ++l) in[l] = static_cast<int16_t>(base + l);
      fft_detail::Sse2Lanes::Store(out, K::HalveTimes(fft_detail::Sse2Lanes::Load(in), k));
      for (int l = 0; l < 8; ++l) {
        int16_t expected = in[l];
        for (int i = 0; i < k; ++i) expected = HalfUp(expected);
        ASSERT_EQ(out[l], expected) << "v=" << in[l] << " k=" << k;
      }
    }
  }
}

// Frames that keep overflowing to the end: runs of the two extremes, the
// values next to the limits, full-scale noise and noise of every amplitude.
std::vector<int16_t> HalvingFrame(std::mt19937& gen, int n, int kind) {
  std::vector<int16_t> f(n + 2, 0);
  switch (kind) {
    case 0: {
      const int period = 1 << (gen() % 7), phase = static_cast<int>(gen() % (2 * period));
      for (int j = 0; j < n; ++j) f[j] = ((j + phase) / period) % 2 ? -32768 : 32767;
      break;
    }
    case 1: {
      const int16_t values[] = {32767, -32768, 16384, -16384, 16383, -16383};
      for (int j = 0; j < n; ++j) f[j] = values[gen() % 6];
      break;
    }
    case 2: {
      std::uniform_int_distribution<int> d(-32768, 32767);
      for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(d(gen));
      break;
    }
    default: {
      const int amp = static_cast<int>(gen() % 16);
      std::uniform_int_distribution<int> d(-(1 << amp), (1 << amp) - 1);
      for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(d(gen));
      break;
    }
  }
  return f;
}

TEST(FixedFftHalving, DeferredHalvingsGiveTheScalarWordsOnFramesThatKeepOverflowing) {
  std::mt19937 gen(20);
  int frames = 0, manyHalvings = 0;
  for (int n = 128; n <= 2048; n *= 2) {
    for (int t = 0; t < 1200; ++t) {
      const std::vector<int16_t> frame = HalvingFrame(gen, n, t % 4);
      std::vector<int16_t> reference = frame, a = frame, b = frame;
      const int s = RealFftScalar(reference.data(), n);
      ASSERT_EQ(fft_detail::RealFftAvx512(a.data(), n), s) << "N=" << n << " #" << t;
      ASSERT_EQ(a, reference) << "N=" << n << " #" << t;
      ASSERT_EQ(RealFft(b.data(), n), s) << "N=" << n << " #" << t;
      ASSERT_EQ(b, reference) << "N=" << n << " #" << t;
      ++frames;
      manyHalvings += s >= 8;
    }
  }
  EXPECT_GT(manyHalvings, frames / 8);  // a fifth of them halve eight times or more
}

}  // namespace
}  // namespace velka
