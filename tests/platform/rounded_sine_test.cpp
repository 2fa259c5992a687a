#include "platform/emulated/rounded_sine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/emulated/sample_generators.h"

namespace velka {
namespace {

// The sweep as it was first written: fmod of the phase and the libm sine
// for every sample.
std::vector<int16_t> ReferenceSweep(int rate, int64_t count) {
  const int64_t period = static_cast<int64_t>(SweepSource::kSweepSeconds * rate);
  const double high = 0.95 * rate / 2;
  double phase = 0;
  std::vector<int16_t> out(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k % period) / period;
    const double hz = SweepSource::kSweepLowHz + (high - SweepSource::kSweepLowHz) * t;
    phase = std::fmod(phase + hz / rate, 1.0);
    out[k] = static_cast<int16_t>(std::lround(ToneSource::kToneAmplitude * std::sin(2 * std::numbers::pi * phase)));
  }
  return out;
}

TEST(SweepSource, GivesTheSamplesOfTheLibmFormulaBitForBit) {
  // A period and a half at each rate, read in uneven pieces, so the second
  // sweep starts from the phase the first one left.
  for (const int rate : {5000, 8000, 11025, 22050, 44100, 48000}) {
    const int64_t count = static_cast<int64_t>(1.5 * SweepSource::kSweepSeconds * rate);
    const std::vector<int16_t> expected = ReferenceSweep(rate, count);
    SweepSource sweep;
    std::string message;
    ASSERT_TRUE(sweep.Start(rate, &message));
    std::vector<int16_t> got(static_cast<size_t>(count));
    int64_t at = 0;
    for (int piece = 1; at < count; piece = piece * 7 % 1031 + 1) {
      const int n = static_cast<int>(std::min<int64_t>(piece, count - at));
      ASSERT_EQ(sweep.Read(got.data() + at, n), n);
      at += n;
    }
    int64_t differing = 0;
    for (int64_t k = 0; k < count; ++k) differing += got[k] != expected[k];
    EXPECT_EQ(differing, 0) << "rate " << rate;
  }
}

TEST(RoundedSine, EqualsTheLibmExpressionForRandomPhasesAndAmplitudes) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const double amplitude : {16000.0, 32767.0, 30000.0, -16000.0, 1.0, 0.5, 0.0, 12345.678}) {
    int64_t differing = 0;
    for (int i = 0; i < 400000; ++i) {
      const double phase = unit(random);
      differing += RoundedSine(amplitude, phase) != RoundedSineReference(amplitude, phase);
    }
    EXPECT_EQ(differing, 0) << "amplitude " << amplitude;
  }
}

TEST(RoundedSine, EqualsTheLibmExpressionBesideEveryRoundingPoint) {
  // Phases whose products lie right at n + 0.5, and a few units in the last
  // place either side, for every n the amplitude reaches: where the
  // polynomial alone could round the wrong way.
  const double amplitude = ToneSource::kToneAmplitude;
  int64_t differing = 0;
  int64_t checked = 0;
  for (int n = -16000; n < 16000; ++n) {
    const double target = (n + 0.5) / amplitude;
    const double first = std::asin(target) / (2 * std::numbers::pi);
    for (const double base : {first < 0 ? first + 1.0 : first, 0.5 - first}) {
      double phase = base;
      for (int step = 0; step < 4; ++step) phase = std::nextafter(phase, 0.0);
      for (int step = 0; step < 9; ++step, phase = std::nextafter(phase, 1.0)) {
        if (!(phase >= 0.0 && phase < 1.0)) continue;
        differing += RoundedSine(amplitude, phase) != RoundedSineReference(amplitude, phase);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 500000);
  EXPECT_EQ(differing, 0);
}

TEST(RoundedSines, EqualsTheLibmExpressionOverBatchesWithPhasesOutOfRange) {
  // Batches longer than the inner piece, phases in range mixed with ones
  // outside it (negative, 1 and past it), and amplitudes past its bound.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-1.5, 2.5);
  for (const double amplitude : {16000.0, -32767.0, 40000.0}) {
    for (const int count : {0, 1, 255, 256, 257, 1000}) {
      std::vector<double> phases(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) phases[i] = i % 3 == 0 ? wide(random) : std::fabs(std::fmod(wide(random), 1.0));
      if (count > 2) phases[1] = 1.0;
      std::vector<int16_t> got(static_cast<size_t>(count) + 1, 12345);
      RoundedSines(amplitude, phases.data(), got.data(), count);
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(got[i], static_cast<int16_t>(RoundedSineReference(amplitude, phases[i])))
            << amplitude << " " << count << " " << i << " " << phases[i];
      EXPECT_EQ(got[count], 12345) << "wrote past the end";
    }
  }
}

TEST(RoundedSine, TakesTheLibmExpressionOutsideItsRange) {
  struct Case {
    double amplitude;
    double phase;
  };
  for (const Case c : {Case{16000, -0.25}, Case{16000, 1.0}, Case{16000, 1.25}, Case{16000, 1e6 + 0.3},
                       Case{40000, 0.25}, Case{-40000, 0.75}, Case{16000, std::nextafter(1.0, 0.0)}})
    EXPECT_EQ(RoundedSine(c.amplitude, c.phase), RoundedSineReference(c.amplitude, c.phase))
        << c.amplitude << " " << c.phase;
}

}  // namespace
}  // namespace velka
