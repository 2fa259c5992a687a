// Level tables of the seven scales.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/levels.h"

namespace velka {
namespace {

// Each test drives BuildLevelTable with a scale and a threshold, then reads what it leaves in the
// shared globals LevelTable, LevelLabel and LevelDbPerColour. These outlive a test, so every test
// builds its own table before it reads one. Expected levels are worked out by hand or from a
// formula in double precision.
struct LevelCase {
  int scale, threshold, amplitude, level;
};

TEST(LevelTable, EntriesOfTheScales) {
  const LevelCase cases[] = {
      {1, 0, 0, 0},      {1, 0, 1, 0},      {1, 0, 2, 1},     {1, 0, 32766, 15},
      {1, 0, 1000, 10},  // 60 dB / 6
      {2, 40, 101, 0},   {2, 40, 102, 0},   {2, 40, 32766, 10},
      {2, 40, 1000, 4},  // (60 - 40) / 5
      {3, 0, 1000, 15},  {3, 0, 10, 5},     // 20 dB / 4
      {4, 0, 100, 13},   // 40 / 3 = 13.3
      {5, 0, 10, 10},    {5, 0, 32766, 15},
      {6, 0, 32766, 90}, {6, 0, 10, 20},    {6, 0, 1, 0},
      {7, 0, 1024, 1},   {7, 0, 1535, 1},   {7, 0, 1537, 2},  {7, 0, 32766, 32},
      {7, 100, 250, 2},  {7, 100, 350, 4},  // ties to even: 2.5 -> 2, 3.5 -> 4
  };
  for (const LevelCase& c : cases) {
    BuildLevelTable(c.scale, c.threshold);
    EXPECT_EQ(LevelTable[c.amplitude], c.level)
        << "scale " << c.scale << " T=" << c.threshold << " amplitude " << c.amplitude;
  }
}

TEST(LevelTable, ThresholdStartsAtI0) {
  BuildLevelTable(2, 40);
  // 40 * 6.0206 / 120 = 2.0069, and 10 to that power is 101.6, so amplitude 102 is the first that
  // the formula applies to.
  const int i0 = static_cast<int>(std::lround(std::pow(10.0, 40 * 6.0206f / 120)));
  ASSERT_EQ(i0, 102);
  for (int i = 0; i < i0; ++i) ASSERT_EQ(LevelTable[i], 0) << i;
  for (int i = i0; i <= kLevelTableSize; ++i) {
    // lround takes halves away from zero, but no half arises here: that would need an amplitude
    // such as 10^2.125, which is not whole. Amplitude 102 is 40.17 dB, still level 0; level 1
    // starts at 134.
    const long level = std::lround((20 * std::log10(i) - 40) / 5);
    ASSERT_EQ(LevelTable[i], std::min(15L, std::max(0L, level))) << i;
  }
}

struct LabelCase {
  int scale, threshold;
  const char* label;
  float dbPerLevel;
};

// A negative threshold puts its minus sign where the space would stand, and threshold 0 in scale 7
// reads as 1024.
TEST(LevelTable, LabelsAndDbPerLevel) {
  const LabelCase cases[] = {
      {1, 0, "6dB/colour", 6},          {2, 40, "5dB/colour 40dB", 5}, {3, 20, "4dB/colour 20dB", 4},
      {4, -10, "3dB/colour-10dB", 3},   {5, 0, "2dB/colour 0dB", 2},   {6, 0, "1dB/colour", 1},
      {7, 0, "Linear 1024/colour", 0},  {7, 64, "Linear 64/colour", 0},
  };
  for (const LabelCase& c : cases) {
    BuildLevelTable(c.scale, c.threshold);
    EXPECT_EQ(LevelLabel, c.label);
    EXPECT_EQ(LevelDbPerColour, c.dbPerLevel);
  }
}

TEST(LevelTable, PromptsAndClipping) {
  EXPECT_EQ(LevelScalePrompt(1), nullptr);
  EXPECT_STREQ(LevelScalePrompt(2), " dB Treshold ");
  EXPECT_STREQ(LevelScalePrompt(6), " dB Treshold ");
  EXPECT_STREQ(LevelScalePrompt(7), " Levels x colour (default 1024) ");
  BuildLevelTable(1, 0);
  // Amplitudes outside the table are held at its ends: 40000 reads entry 32766, -5 reads entry 0.
  EXPECT_EQ(LevelOf(40000), LevelTable[32766]);
  EXPECT_EQ(LevelOf(-5), 0);
}

TEST(LevelTable, RepeatedBuildGivesTheFullTableEvenAfterAnEntryChanged) {
  BuildLevelTable(2, 40);
  const std::vector<int16_t> built(LevelTable, LevelTable + kLevelTableSize + 1);
  const std::string label = LevelLabel;
  LevelTable[5000] = -7;  // anything that wrote the table since the last build
  LevelTable[0] = 3;
  LevelLabel = "changed";
  LevelDbPerColour = 99;
  // The arguments equal those of the last build, yet table, label and dB value must all come back.
  BuildLevelTable(2, 40);
  EXPECT_EQ(std::vector<int16_t>(LevelTable, LevelTable + kLevelTableSize + 1), built);
  EXPECT_EQ(LevelLabel, label);
  EXPECT_EQ(LevelDbPerColour, 5);
  LevelLabel = "changed";
  BuildLevelTable(2, 40);  // the table is intact: the label still comes back
  EXPECT_EQ(LevelLabel, label);
  BuildLevelTable(2, 41);  // a new threshold is a new table
  EXPECT_EQ(LevelLabel, "5dB/colour 41dB");
  EXPECT_NE(std::vector<int16_t>(LevelTable, LevelTable + kLevelTableSize + 1), built);
}

TEST(LevelTable, NonPositiveScaleIsKeptWhenRepeated) {
  // Building scale 1 first makes the next call a change of scale, whichever test ran before.
  BuildLevelTable(1, 0);
  BuildLevelTable(0, 0);  // new non-positive scale: rebuilt, no scale matches
  EXPECT_EQ(LevelTable[32766], 0);
  // The 9 is a marker: a rebuild would overwrite it.
  LevelTable[5] = 9;
  BuildLevelTable(0, 0);  // same again: left alone
  EXPECT_EQ(LevelTable[5], 9);
}

}  // namespace
}  // namespace velka
