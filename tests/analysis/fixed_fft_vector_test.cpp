// The transform the program uses (vector path where the CPU has one) gives
// the scalar path's output bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_vector.h"

namespace velka {
namespace {

std::vector<int16_t> MakeFrame(std::mt19937& gen, int n, int kind) {
  std::vector<int16_t> f(n + 2, 0);
  std::uniform_int_distribution<int> full(-32768, 32767), small(-64, 64);
  std::uniform_real_distribution<double> freq(0.0, n / 2.0);
  const double k = freq(gen);
  for (int j = 0; j < n; ++j) {
    double v = 0;
    switch (kind % 5) {
      case 0: v = full(gen); break;
      case 1: v = small(gen); break;
      case 2: v = 32767 * std::sin(2 * std::numbers::pi * k * j / n) + small(gen) * 8; break;
      case 3: v = (j / 7) % 2 ? 32767 : -32768; break;
      default: v = 20000 * std::cos(2 * std::numbers::pi * k * j / n) + 12000 * std::sin(0.37 * j); break;
    }
    f[j] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
  }
  return f;
}

struct Path {
  const char* name;
  int (*fft)(int16_t*, int);
};

// Every path (the one the program uses, SSE2, AVX2 and AVX-512 where the CPU has
// them; each falls back to a narrower one otherwise) against the scalar one.
TEST(FixedFftVector, EveryPathEqualsScalarBitForBitOnManyFrames) {
  const Path paths[] = {
      {"RealFft", RealFft}, {"SSE2", fft_detail::RealFftSse2}, {"AVX2", fft_detail::RealFftAvx2},
      {"AVX-512", fft_detail::RealFftAvx512}};
  for (const Path& path : paths) {
    std::mt19937 gen(2024);
    int frames = 0, halved = 0;
    for (int lg = 1; lg <= 11; ++lg) {
      const int n = 1 << lg;
      for (int trial = 0; trial < 300; ++trial) {
        const auto frame = MakeFrame(gen, n, trial);
        auto scalar = frame, fast = frame;
        const int s1 = RealFftScalar(scalar.data(), n);
        const int s2 = path.fft(fast.data(), n);
        ASSERT_EQ(s1, s2) << path.name << " N=" << n << " trial " << trial;
        ASSERT_EQ(scalar, fast) << path.name << " N=" << n << " trial " << trial;
        ++frames;
        halved += s1 > 0;
      }
    }
    EXPECT_GT(halved, frames / 2) << path.name;  // the halving paths were exercised
  }
}

TEST(FixedFftVector, PathsInUse) {
  // On x86-64 the vector path is always there; the record says which ran.
#if defined(__x86_64__)
  EXPECT_TRUE(RealFftUsesVectors());
#endif
  RecordProperty("avx2", fft_detail::Avx2Available() ? "yes" : "no");
  RecordProperty("avx512", fft_detail::Avx512Available() ? "yes" : "no");
  RecordProperty("path", fft_detail::VectorPathName());
}

}  // namespace
}  // namespace velka
