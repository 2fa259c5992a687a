#include "platform/emulated/sample_generators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velka {
namespace {

TEST(ToneSource, FollowsTheSineOfItsFrequencyFromTheFirstSample) {
  ToneSource tone(1000);
  std::string message;
  ASSERT_TRUE(tone.Start(16000, &message));
  int16_t out[64];
  tone.Read(out, 64);
  for (int k = 0; k < 64; ++k)
    EXPECT_NEAR(out[k], 16000.0 * std::sin(2 * std::numbers::pi * 1000.0 * k / 16000.0), 0.5) << k;
  // A new start begins again at sample 0.
  tone.Start(16000, &message);
  int16_t again[4];
  tone.Read(again, 4);
  EXPECT_EQ(again[0], 0);
  EXPECT_EQ(again[1], out[1]);
}

TEST(NoiseSource, StaysInItsRangeAndIsCentred) {
  NoiseSource noise;
  std::string message;
  noise.Start(8000, &message);
  int16_t out[8192];
  noise.Read(out, 8192);
  double sum = 0;
  for (int16_t s : out) {
    ASSERT_GE(s, -NoiseSource::kNoiseAmplitude);
    ASSERT_LE(s, NoiseSource::kNoiseAmplitude);
    sum += s;
  }
  // The mean of 8192 uniform samples of this span is within a few standard
  // errors (8000 / sqrt(3 * 8192) = 51) of zero.
  EXPECT_LT(std::abs(sum / 8192), 200);
}

// Zero crossings per second tell the frequency; the sweep's rises.
int Crossings(const int16_t* s, int n) {
  int c = 0;
  for (int i = 1; i < n; ++i) c += (s[i - 1] < 0) != (s[i] < 0);
  return c;
}

TEST(SweepSource, RisesFromItsLowFrequency) {
  SweepSource sweep;
  std::string message;
  sweep.Start(8000, &message);
  static int16_t out[80000];  // the whole 10 s sweep
  sweep.Read(out, 80000);
  const int first = Crossings(out, 8000);           // 100 .. 480 Hz in the first second
  const int last = Crossings(out + 72000, 8000);    // 3460 .. 3800 Hz in the last
  EXPECT_NEAR(first / 2.0, (100 + 100 + 0.1 * (3800 - 100)) / 2, 30);
  EXPECT_NEAR(last / 2.0, 3800 - 0.05 * (3800 - 100), 120);
}

}  // namespace
}  // namespace velka
