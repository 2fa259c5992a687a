/*
 * Runs the conditioning on the global BlockBuffer under settings chosen by each test and compares
 * the samples left there with values worked out by hand. Further tests copy blocks out of the ring
 * in SampleArray, and measure an offset that the next conditioning then removes. Settings, Ring
 * and the buffers are shared globals, so the fixture resets the settings and the block buffer
 * before each test.
 */
#include "acquisition/block_conditioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "acquisition/capture_ring.h"
#include "settings/settings.h"
#include "platform/headless/headless_platform.h"

namespace velka {
namespace {

class Conditioning : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = InstallHeadlessPlatform();
    // Must come before the three assignments, which it would otherwise wipe to 0. They then give a
    // full block with no averaging and a gain of 1.
    ClearSettings();
    Settings.BLOCK = 1024;
    Settings.DECIMATE = 1;
    Settings.GAINUP = 1;
    std::fill(BlockBuffer, BlockBuffer + kBlockBufferWords, int16_t{0});
  }
  // Covers just the first BLOCK samples, so BLOCK has to be set before the call.
  void Fill(int16_t v) { std::fill(BlockBuffer, BlockBuffer + Settings.BLOCK, v); }
  std::unique_ptr<HeadlessPlatform> headless;
};

TEST_F(Conditioning, SingleSamplesThroughOffsetAndGain) {
  // The cases at the ends of the range tell wrapping from clamping: -32768 - 1 = -32769 becomes
  // 32767, and 32767 + 1 = 32768 becomes -32768.
  struct Case {
    int16_t sample;
    int16_t offset_on, offset, gain;
    int16_t result;
  } cases[] = {
      {200, 0, 0, 256, -14336},       // 51,200 mod 65,536 read as signed
      {200, 0, 0, 1, 200},            // gain 1 leaves it
      {-32768, 1, 1, 1, 32767},       // offset removal wraps
      {32767, 1, -1, 1, -32768},
      {300, 1, 100, 2, 400},          // offset first, then gain
      {300, 0, 100, 2, 600},          // offset only when OffsetOn is 1
      {-129, 0, 0, 256, -33024 + 65536},  // -33,024 wraps to 32,512
  };
  for (const Case& c : cases) {
    Settings.OffsetOn = c.offset_on;
    Settings.OFFSET = c.offset;
    Settings.GAINUP = c.gain;
    // Conditioning changes the block in place, so each case needs a fresh fill.
    Fill(c.sample);
    ConditionBlock();
    EXPECT_EQ(BlockBuffer[0], c.result) << c.sample << " offset " << c.offset << " gain " << c.gain;
    EXPECT_EQ(BlockBuffer[1023], c.result);
  }
}

TEST_F(Conditioning, DecimateTwoAveragesPairsAndZeroesTheRest) {
  Settings.DECIMATE = 2;
  // Pair k holds 6k and -3, whose sum is odd, so every average falls on a half and shows the
  // rounding: k = 1 gives (6 - 3) / 2 = 1.
  for (int i = 0; i < 1024; ++i) BlockBuffer[i] = static_cast<int16_t>(i % 2 == 0 ? 3 * i : -3);
  BlockBuffer[1024] = 77;  // beyond the block: untouched
  ConditionBlock();
  for (int k = 0; k < 512; ++k) {
    // (6k - 3) / 2 cut toward zero: -1 for k = 0 (floor would give -2).
    const int expected = (6 * k - 3) / 2;
    ASSERT_EQ(BlockBuffer[k], expected) << k;
  }
  for (int i = 512; i <= 1023; ++i) ASSERT_EQ(BlockBuffer[i], 0) << i;
  EXPECT_EQ(BlockBuffer[1024], 77);
}

TEST_F(Conditioning, DecimationSumsInThirtyTwoBits) {
  Settings.DECIMATE = 4;
  Settings.BLOCK = 4096;
  // Four samples add up to 120,000. A 16-bit sum would wrap to -11,072 and average to -2,768.
  Fill(30000);
  ConditionBlock();
  EXPECT_EQ(BlockBuffer[0], 30000);
  EXPECT_EQ(BlockBuffer[1023], 30000);
  EXPECT_EQ(BlockBuffer[1024], 0);
}

TEST_F(Conditioning, OffsetAndGainTouchOnlyTheDecimatedSamples) {
  Settings.DECIMATE = 2;
  Settings.OffsetOn = 1;
  Settings.OFFSET = 10;
  Settings.GAINUP = 3;
  Fill(50);
  ConditionBlock();
  // Each pair averages to 50, then (50 - 10) * 3 = 120. Had the offset and gain reached the zeroed
  // half, it would read -30.
  EXPECT_EQ(BlockBuffer[0], 120);
  EXPECT_EQ(BlockBuffer[511], 120);
  EXPECT_EQ(BlockBuffer[512], 0);
  EXPECT_EQ(BlockBuffer[1023], 0);
}

TEST_F(Conditioning, DitherAddsUniformNoiseOfTheTypedLevel) {
  Settings.DITHER = 20;  // level 10 typed
  Settings.DECIMATE = 2;
  Fill(1000);
  ConditionBlock();
  int low = 1000, high = 1000;
  double sum = 0;
  for (int i = 0; i < 512; ++i) {
    low = std::min<int>(low, BlockBuffer[i]);
    high = std::max<int>(high, BlockBuffer[i]);
    sum += BlockBuffer[i] - 1000;
  }
  // These two limits are hard bounds on the noise; the two after them need it to spread out, which
  // 512 even draws practically always do.
  EXPECT_GE(low, 990);
  EXPECT_LE(high, 1010);
  EXPECT_LE(low, 993) << "the noise reaches near -level";
  EXPECT_GE(high, 1007) << "and near +level";
  // The limit is nearly six standard errors, so chance hardly ever breaks it, while noise of one
  // sign only, averaging about 5, would.
  EXPECT_LT(std::abs(sum / 512), 1.5);  // standard error 5.8 / sqrt(512) = 0.26
  EXPECT_EQ(BlockBuffer[512], 0) << "the zeros after decimation stay zero";
}

TEST_F(Conditioning, NothingChangesWhenNoStepIsAsked) {
  // The ramp runs from -16,000 to 15,713, within 16 bits, and no two samples are equal, so a moved
  // sample would show as well as a changed one.
  for (int i = 0; i < 1024; ++i) BlockBuffer[i] = static_cast<int16_t>(i * 31 - 16000);
  ConditionBlock();
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(BlockBuffer[i], i * 31 - 16000) << i;
}

TEST_F(Conditioning, TakeBlockReadsNineWordsEarly) {
  // Each word holds its own index, so a copied value tells where it was read: start 100, block 2
  // of 256 begins at 100 + 512 - 9 = 603.
  for (int i = 0; i < kSampleArrayWords; ++i) SampleArray[i] = static_cast<int16_t>(i);
  struct Case {
    int32_t ring_start;
    int16_t block_size;
    int block;
  } cases[] = {{100, 256, 2}, {12280, 1024, 15}, {0, 512, 3}, {9, 256, 1}};
  for (const Case& c : cases) {
    Ring.RingStart = c.ring_start;
    Settings.BLOCK = c.block_size;
    TakeBlock(c.block);
    const int first = c.ring_start + c.block * c.block_size - 9;
    for (int i = 0; i < c.block_size; ++i) ASSERT_EQ(BlockBuffer[i], first + i) << "case " << c.ring_start << " i " << i;
  }
}

TEST_F(Conditioning, BlockZeroBeginsWithTheLastWordsOfTheRing) {
  for (int i = 0; i < kSampleArrayWords; ++i) SampleArray[i] = static_cast<int16_t>(i + 1);
  // Wherever the ring starts, even too near the array's start for 9 words
  // ahead of it, block 0 follows on from the ring's end.
  for (int32_t start : {4, 9, 2048}) {
    Ring.RingStart = start;
    Settings.BLOCK = 256;
    TakeBlock(0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(BlockBuffer[i], start + kRingWords - 9 + i + 1) << start << " " << i;
    // The nine words from the ring's end push its first word to index 9, so index 255 holds ring
    // word 246, whose value is start + 247.
    EXPECT_EQ(BlockBuffer[9], start + 1) << start;
    EXPECT_EQ(BlockBuffer[255], start + 247) << start;
  }
}

TEST_F(Conditioning, MeasureOffsetTakesTheMeanOverGain) {
  struct Case {
    int16_t value, offset, gain, decimate;
    int16_t result;
  } cases[] = {
      {37, 0, 1, 1, 37},
      {40, 5, 4, 1, 15},    // the block already carries gain 4: 5 + 40 / 4
      {-25, 0, 2, 2, -12},  // -12.5 rounds to the even -12
      {3, 100, 1, 1, 103},
  };
  for (const Case& c : cases) {
    Settings.OFFSET = c.offset;
    Settings.GAINUP = c.gain;
    Settings.DECIMATE = c.decimate;
    Settings.OffsetOn = 0;
    Fill(999);  // beyond n nothing counts
    // Only the samples that decimation leaves carry the value, 512 of them for DECIMATE 2; a mean
    // that took in the 999s would miss the result.
    std::fill(BlockBuffer, BlockBuffer + 1024 / c.decimate, c.value);
    MeasureOffset();
    EXPECT_EQ(Settings.OFFSET, c.result) << c.value;
    // Measuring also turns the removal on, which the next test relies on, as it never sets
    // OffsetOn itself.
    EXPECT_EQ(Settings.OffsetOn, 1);
  }
}

TEST_F(Conditioning, MeasuredOffsetRemovesTheOffsetOfTheNextBlock) {
  Fill(250);
  MeasureOffset();
  // The same level again, now met by OFFSET 250: 250 - 250 = 0.
  Fill(250);
  ConditionBlock();
  EXPECT_EQ(BlockBuffer[0], 0);
  EXPECT_EQ(BlockBuffer[1023], 0);
}

}  // namespace
}  // namespace velka
