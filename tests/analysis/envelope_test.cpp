// The envelope of a frame in its three modes, the clipping colour, the
// packed extremes and the value the envelope file stores.
#include "analysis/envelope.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/settings.h"

namespace velka {
namespace {

// Feeds hand-built sample frames and spectral lines to MeasureEnvelope and checks the extremes,
// bar and colour it leaves in the global Envelope. Settings is global as well, so the fixture
// clears it before and after a test, and SetUp empties the packed collection so that no columns
// carry over. ENVEMODE is left to the tests, which must set it before they measure. The last two
// tests fill EnvelopeResult values by hand, to check packing and the stored file value without a
// frame.
class EnvelopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    Settings.FFT = 256;
    Settings.WSIZE = 256;
    Settings.ENVEC = 12;
    Settings.ENVES = 20;
    ResetPackedEnvelope();
  }
  void TearDown() override { ClearSettings(); }
  // A square wave of the given amplitude, period 32 samples.
  static std::vector<int16_t> Square(int amplitude, int count = 256) {
    std::vector<int16_t> v(count);
    // Samples 0..15 are positive and 16..31 negative. An amplitude up to 32767 keeps both signs
    // within 16 bits.
    for (int i = 0; i < count; ++i) v[i] = static_cast<int16_t>((i / 16) % 2 == 0 ? amplitude : -amplitude);
    return v;
  }
};

TEST_F(EnvelopeTest, NormalModeTakesTheMiddleHalfAndAFullScaleSquareIsClipped) {
  Settings.ENVEMODE = 1;
  auto wave = Square(32767);
  ASSERT_TRUE(MeasureEnvelope(wave.data(), 256, nullptr, 0));
  EXPECT_EQ(Envelope.min, -32767);
  EXPECT_EQ(Envelope.max, 32767);
  // 32767 + 32767 = 65534, so pp needs more than 16 bits.
  EXPECT_EQ(Envelope.pp, 65534);
  EXPECT_EQ(Envelope.colour, 7);
  EXPECT_EQ(Envelope.bar_from, -32767);
  EXPECT_EQ(Envelope.bar_to, 32767);

  // Samples outside 64..191 (the middle half of 256) do not count.
  auto quiet = Square(1000);
  quiet[10] = 30000;
  quiet[250] = -30000;
  quiet[100] = 2000;
  // 191 is the last index inside the window, so this pins its upper edge; pp is then 2000 + 1500 =
  // 3500.
  quiet[191] = -1500;
  ASSERT_TRUE(MeasureEnvelope(quiet.data(), 256, nullptr, 0));
  EXPECT_EQ(Envelope.max, 2000);
  EXPECT_EQ(Envelope.min, -1500);
  EXPECT_EQ(Envelope.pp, 3500);
  EXPECT_EQ(Envelope.colour, 12);
}

TEST_F(EnvelopeTest, ClippingIsAboveThirtyTwoSevenHundredEitherWay) {
  Settings.ENVEMODE = 1;
  std::vector<int16_t> wave(256, 0);
  wave[100] = 32700;
  wave[101] = -32700;
  MeasureEnvelope(wave.data(), 256, nullptr, 0);
  EXPECT_EQ(Envelope.colour, 12);
  // One step past the limit on one side is enough, as the positive peak stays at 32700.
  wave[101] = -32701;
  MeasureEnvelope(wave.data(), 256, nullptr, 0);
  EXPECT_EQ(Envelope.colour, 7);
}

TEST_F(EnvelopeTest, AbsoluteModeRunsFromZeroToTheLargerExtreme) {
  Settings.ENVEMODE = 2;
  std::vector<int16_t> wave(256, 0);
  wave[100] = 3000;
  wave[120] = -5000;
  MeasureEnvelope(wave.data(), 256, nullptr, 0);
  EXPECT_EQ(Envelope.max, 5000);
  // Both extremes hold the larger magnitude, max(3000, 5000), and pp is their sum.
  EXPECT_EQ(Envelope.min, 5000);
  EXPECT_EQ(Envelope.pp, 10000);
  EXPECT_EQ(Envelope.bar_from, 0);
  EXPECT_EQ(Envelope.bar_to, 5000);
  EXPECT_EQ(Envelope.colour, 12);
}

TEST_F(EnvelopeTest, FrequencyModeReadsTheBandAsACountAndNeverPastTheLines) {
  Settings.ENVEMODE = 3;
  Settings.EnveFrom = 5;
  Settings.EnveTo = 3;  // lines 5, 6, 7
  std::vector<int16_t> line(40, 0);
  line[4] = 90;
  line[5] = 10;
  line[6] = 30;
  line[7] = 20;
  line[8] = 99;
  MeasureEnvelope(nullptr, 0, line.data(), 30);
  // round(|256 x value / 2|): 10 -> 1280, 30 -> 3840.
  EXPECT_EQ(Envelope.min, 1280);
  EXPECT_EQ(Envelope.max, 3840);
  // In this mode pp adds the two extremes, 3840 + 1280, rather than subtracting them.
  EXPECT_EQ(Envelope.pp, 5120);
  // A count past the lines shown stops at the last line.
  Settings.EnveFrom = 25;
  Settings.EnveTo = 128;
  // Index 30 still counts with a line count of 30, so the last line is inclusive.
  line[30] = 7;
  line[31] = 300;  // beyond the 30 lines: never read
  MeasureEnvelope(nullptr, 0, line.data(), 30);
  EXPECT_EQ(Envelope.max, 7 * 128);
  // Large values saturate and count as clipped.
  line[30] = 1000;
  MeasureEnvelope(nullptr, 0, line.data(), 30);
  EXPECT_EQ(Envelope.max, 32767);
  EXPECT_EQ(Envelope.colour, 7);
}

TEST_F(EnvelopeTest, OtherModesMeasureNothingAndShortFramesAreNotOverrun) {
  Settings.ENVEMODE = 0;
  std::vector<int16_t> wave(256, 100);
  EXPECT_FALSE(MeasureEnvelope(wave.data(), 256, nullptr, 0));
  Settings.ENVEMODE = 4;
  EXPECT_FALSE(MeasureEnvelope(wave.data(), 256, nullptr, 0));
  Settings.ENVEMODE = 1;
  // Only 80 samples available: 64..79 are read.
  std::vector<int16_t> shorter(80, 5);
  shorter[79] = 77;
  ASSERT_TRUE(MeasureEnvelope(shorter.data(), 80, nullptr, 0));
  EXPECT_EQ(Envelope.max, 77);
  // A minimum of 5 shows that the extremes start from samples, not from zero.
  EXPECT_EQ(Envelope.min, 5);
}

TEST_F(EnvelopeTest, PackedColumnsKeepTheExtremesOfTheirFrames) {
  EnvelopeResult a, b;
  a.min = -100;
  a.max = 2000;
  a.bar_from = -100;
  a.bar_to = 2000;
  b.min = -32760;
  b.max = 50;
  b.bar_from = -32760;
  b.bar_to = 50;
  CollectPackedEnvelope(a);
  CollectPackedEnvelope(b);
  const EnvelopeResult p = TakePackedEnvelope();
  EXPECT_EQ(p.min, -32760);
  EXPECT_EQ(p.max, 2000);
  // 2000 + 32760: the extremes come from different frames.
  EXPECT_EQ(p.pp, 34760);
  EXPECT_EQ(p.colour, 7);
  // The collection starts afresh.
  CollectPackedEnvelope(a);
  EXPECT_EQ(TakePackedEnvelope().min, -100);
}

TEST_F(EnvelopeTest, FileValueAndScale) {
  EnvelopeResult e;
  e.min = -301;
  e.max = 200;
  EXPECT_EQ(EnvelopeFileValue(e), 250);  // 100 + 150.5 = 250.5, even
  e.min = -32768;
  e.max = 32767;
  // Rounding to even alone would give 32768, one too many for 16 bits.
  EXPECT_EQ(EnvelopeFileValue(e), 32767);  // 32767.5 held in 16 bits
  Settings.ENVES = 20;
  // 32768 / 20 = 1638.4, stored as 1638; a larger ENVES gives a smaller scale.
  EXPECT_EQ(EnvelopeScale(), 1638);
  Settings.ENVES = 32;
  EXPECT_EQ(EnvelopeScale(), 1024);
}

}  // namespace
}  // namespace velka
