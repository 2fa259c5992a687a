/*
 * Renders queued tones into sample buffers and measures the result, with no audio device. One test
 * checks length, pitch, amplitude and the silence after a tone, the other that queued tones follow
 * each other without a gap.
 */
#include "platform/sdl/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

namespace velka {
namespace {

struct Measured {
  int sounding = 0;     // samples before the first silent one
  int transitions = 0;  // sign changes while sounding
};

// Relies on a sounding sample never being zero: the first zero ends the tone.
Measured Measure(const std::vector<int16_t>& s) {
  Measured m;
  while (m.sounding < static_cast<int>(s.size()) && s[m.sounding] != 0) ++m.sounding;
  for (int i = 1; i < m.sounding; ++i) m.transitions += (s[i] > 0) != (s[i - 1] > 0);
  return m;
}

TEST(SquareWave, ToneLastsItsTimeAtItsFrequency) {
  struct Case {
    double hz, seconds;
  };
  const Case cases[] = {{2000, 1 / 18.2}, {4000, 1 / 18.2}, {800, 0.25}, {440, 0.5}};
  const int rate = 44100;
  for (const Case& c : cases) {
    SquareWave wave(rate);
    wave.Add(c.hz, c.seconds);
    // Filled with ones, so that the silence found later must have been written by Render.
    std::vector<int16_t> samples(rate, 1);
    // Rendered in callback-sized blocks.
    for (int at = 0; at < rate; at += 512) wave.Render(samples.data() + at, std::min(512, rate - at));
    const Measured m = Measure(samples);
    const double length = c.seconds * rate;
    EXPECT_NEAR(m.sounding, length, 1.0) << c.hz;
    // Two sign changes per period.
    EXPECT_NEAR(m.transitions, 2 * c.hz * c.seconds, 2.0) << c.hz;
    for (int i = 0; i < m.sounding; ++i) ASSERT_EQ(std::abs(samples[i]), SquareWave::kAmplitude);
    for (int i = m.sounding; i < rate; ++i) ASSERT_EQ(samples[i], 0) << "silence after the tone";
    EXPECT_TRUE(wave.Idle());
  }
}

TEST(SquareWave, TonesPlayOneAfterTheOther) {
  SquareWave wave(10000);
  wave.Add(1000, 0.01);  // 100 samples, period 10
  wave.Add(500, 0.02);   // 200 samples, period 20
  wave.Add(0, 1);        // no frequency: ignored
  std::vector<int16_t> s(400);
  wave.Render(s.data(), 400);
  EXPECT_EQ(Measure(s).sounding, 300);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(s[i] > 0, i % 10 < 5) << i;
  // The second tone begins with a fresh positive half: samples 100 to 109 are positive, 110 to 119
  // not. An ignored third tone leaves silence from sample 300.
  for (int i = 100; i < 300; ++i) EXPECT_EQ(s[i] > 0, (i - 100) % 20 < 10) << i;
}

}  // namespace
}  // namespace velka
