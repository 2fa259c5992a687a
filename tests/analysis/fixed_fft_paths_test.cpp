// Every vector path of the transform, forced one by one, against the scalar
// path on a large generated set. The scalar path is the transform as it was
// before the vector paths were reworked, kept unchanged as the reference
// (itself held to a plain transcription of the rules in
// fixed_fft_reference_test.cpp); any difference in a word or in the scale
// count is a fault of the vector path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_vector.h"

namespace velka {
namespace {

using Frame = std::vector<int16_t>;
using Gen = std::mt19937;

int16_t Clamp(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); }

// Generators of frames: n samples, two scratch words after them.
struct Kind {
  const char* name;
  void (*fill)(Frame& f, int n, Gen& gen);
};

void Random(Frame& f, int n, Gen& gen) {
  std::uniform_int_distribution<int> d(-32768, 32767);
  for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(d(gen));
}
void RandomAmplitude(Frame& f, int n, Gen& gen) {
  const int amp = std::uniform_int_distribution<int>(0, 15)(gen);
  std::uniform_int_distribution<int> d(-(1 << amp), (1 << amp) - 1);
  for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(d(gen));
}
void Silence(Frame& f, int n, Gen&) { std::fill(f.begin(), f.begin() + n, 0); }
void FullScaleConstant(Frame& f, int n, Gen& gen) {
  const int16_t v = std::bernoulli_distribution(0.5)(gen) ? 32767 : -32768;
  std::fill(f.begin(), f.begin() + n, v);
}
void Impulses(Frame& f, int n, Gen& gen) {
  std::fill(f.begin(), f.begin() + n, 0);
  const int count = std::uniform_int_distribution<int>(1, 4)(gen);
  std::uniform_int_distribution<int> at(0, n - 1);
  for (int i = 0; i < count; ++i) f[at(gen)] = std::bernoulli_distribution(0.5)(gen) ? 32767 : -32768;
}
// Runs of the two extremes: every stage sees sums of the same sign, so the
// buffer is halved again and again, at points all through the transform.
void AlternatingExtremes(Frame& f, int n, Gen& gen) {
  const int period = 1 << std::uniform_int_distribution<int>(0, 6)(gen);
  const int phase = std::uniform_int_distribution<int>(0, 2 * period - 1)(gen);
  for (int j = 0; j < n; ++j) f[j] = ((j + phase) / period) % 2 ? -32768 : 32767;
}
void FullScaleTone(Frame& f, int n, Gen& gen) {
  const double k = std::uniform_real_distribution<double>(0.0, n / 2.0)(gen);
  const double bin = std::bernoulli_distribution(0.5)(gen) ? std::floor(k) : k;
  const double p = std::uniform_real_distribution<double>(0.0, 6.3)(gen);
  for (int j = 0; j < n; ++j) f[j] = Clamp(32767.5 * std::cos(2 * std::numbers::pi * bin * j / n + p));
}
void ToneAndNoise(Frame& f, int n, Gen& gen) {
  const double k = std::uniform_real_distribution<double>(0.0, n / 2.0)(gen);
  const double amp = std::uniform_real_distribution<double>(100.0, 30000.0)(gen);
  std::normal_distribution<double> noise(0.0, amp / 15);
  for (int j = 0; j < n; ++j) f[j] = Clamp(amp * std::sin(2 * std::numbers::pi * k * j / n) + noise(gen));
}
// Values placed to make a sum land exactly on the limits 32767 / -32768.
void NearTheLimits(Frame& f, int n, Gen& gen) {
  std::uniform_int_distribution<int> pick(0, 5);
  const int16_t values[] = {32767, -32768, 16384, -16384, 16383, -16383};
  for (int j = 0; j < n; ++j) f[j] = values[pick(gen)];
}

const Kind kKinds[] = {
    {"random full scale", Random},     {"random amplitude", RandomAmplitude},
    {"silence", Silence},              {"full-scale constant", FullScaleConstant},
    {"impulses", Impulses},            {"alternating extremes", AlternatingExtremes},
    {"full-scale tone", FullScaleTone}, {"tone and noise", ToneAndNoise},
    {"near the limits", NearTheLimits},
};

struct Path {
  const char* name;
  int (*fft)(int16_t*, int);
  bool runs;  // this machine has the instruction set (else it falls back)
};

TEST(FixedFftPaths, EveryPathEqualsTheScalarTransformOnALargeGeneratedSet) {
  const Path paths[] = {
      {"RealFft", RealFft, true},
      {"SSE2", fft_detail::RealFftSse2, RealFftUsesVectors()},
      {"AVX2", fft_detail::RealFftAvx2, fft_detail::Avx2Available()},
      {"AVX-512", fft_detail::RealFftAvx512, fft_detail::Avx512Available()},
  };
  int frames = 0, halved = 0, manyHalvings = 0, unscaled = 0;
  for (int lg = 1; lg <= 11; ++lg) {
    const int n = 1 << lg;
    // The program's lengths get the most frames.
    const int perKind = n >= 256 ? 60 : 12;
    Gen gen(1000 + lg);
    for (const Kind& kind : kKinds) {
      for (int t = 0; t < perKind; ++t) {
        Frame frame(n + 2, 0);
        kind.fill(frame, n, gen);
        Frame reference = frame;
        const int s = RealFftScalar(reference.data(), n);
        ASSERT_GE(s, 0);
        for (const Path& path : paths) {
          Frame out = frame;
          ASSERT_EQ(path.fft(out.data(), n), s) << path.name << " N=" << n << " " << kind.name << " #" << t;
          ASSERT_EQ(out, reference) << path.name << " N=" << n << " " << kind.name << " #" << t;
        }
        ++frames;
        halved += s > 0;
        manyHalvings += s >= lg - 1;
        unscaled += s == 0;
      }
    }
  }
  // The set reaches every regime: no halving, some, and nearly one a stage.
  EXPECT_GT(halved, frames / 2);
  EXPECT_GT(manyHalvings, frames / 10);
  EXPECT_GT(unscaled, frames / 10);
  for (const Path& path : paths) RecordProperty(path.name, path.runs ? "ran" : "fell back");
}

// The paths keep tables per length: lengths taken in turn must not leave a
// table of one length in use for another.
TEST(FixedFftPaths, AlternatingLengthsGiveTheSameOutput) {
  Gen gen(5);
  const int lengths[] = {256, 1024, 512, 2048, 256, 128, 1024};
  for (int round = 0; round < 3; ++round)
    for (int n : lengths) {
      Frame frame(n + 2, 0);
      ToneAndNoise(frame, n, gen);
      Frame reference = frame, a = frame, b = frame, c = frame;
      const int s = RealFftScalar(reference.data(), n);
      EXPECT_EQ(fft_detail::RealFftAvx512(a.data(), n), s) << n;
      EXPECT_EQ(fft_detail::RealFftAvx2(b.data(), n), s) << n;
      EXPECT_EQ(fft_detail::RealFftSse2(c.data(), n), s) << n;
      EXPECT_EQ(a, reference) << n;
      EXPECT_EQ(b, reference) << n;
      EXPECT_EQ(c, reference) << n;
    }
}

TEST(FixedFftPaths, TheProgramTakesTheWidestPathTheMachineHas) {
  const std::string name = fft_detail::VectorPathName();
  if (fft_detail::Avx512Available()) {
    EXPECT_EQ(name, "AVX-512");
  } else if (fft_detail::Avx2Available()) {
    EXPECT_EQ(name, "AVX2");
  } else {
    EXPECT_EQ(name, RealFftUsesVectors() ? "SSE2" : "scalar");
  }
}

}  // namespace
}  // namespace velka
