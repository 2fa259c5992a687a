// The level tables built from steps against the tables worked out entry by
// entry, as the program did before the steps: the decibels of every
// amplitude at extended precision, then each scale's formula at every
// entry. Every scale, every threshold from below the one that lights every
// entry to above the one that leaves every entry dark, the extremes of the
// 16-bit threshold, and the linear scale over a wide range of levels per
// colour; every entry, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "analysis/level_steps.h"
#include "analysis/levels.h"

namespace velka {
namespace {

// The table as worked out entry by entry before the steps.
class EntryByEntry {
 public:
  EntryByEntry() {
    for (int i = 1; i <= kLevelTableSize; ++i) decibels_[i] = 20.0L * logl(i) / logl(10.0L);
  }

  void Fill(int scale, int threshold, int16_t* table) const {
    for (int i = 0; i <= kLevelTableSize; ++i) table[i] = 0;
    switch (scale) {
      case 1:
        for (int i = 1; i <= kLevelTableSize; ++i) {
          const int level = RoundEven(decibels_[i] / 6);
          table[i] = static_cast<int16_t>(level > 15 ? 15 : level);
        }
        break;
      case 2: case 3: case 4: case 5: {
        const int step = 7 - scale;
        const float kSixDb = 6.0206f;
        const long double first = rintl(powl(10.0L, threshold * static_cast<long double>(kSixDb) / 120));
        const int from = first < 1 ? 1 : (first > kLevelTableSize + 1 ? kLevelTableSize + 1 : static_cast<int>(first));
        for (int i = from; i <= kLevelTableSize; ++i) {
          int level = RoundEven((decibels_[i] - threshold) / step);
          if (level > 15) level = 15;
          if (level < 0) level = 0;
          table[i] = static_cast<int16_t>(level);
        }
        break;
      }
      case 6:
        for (int i = 1; i <= kLevelTableSize; ++i) table[i] = static_cast<int16_t>(RoundEven(decibels_[i]));
        break;
      case 7:
        if (threshold <= 0) threshold = 1024;
        for (int i = 1; i <= kLevelTableSize; ++i) {
          const long v = lrintl(static_cast<long double>(i) / threshold);
          table[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
        }
        break;
      default:
        break;
    }
  }

 private:
  static int RoundEven(long double v) { return static_cast<int>(rintl(v)); }
  long double decibels_[kLevelTableSize + 1] = {};
};

const EntryByEntry& Reference() {
  static const EntryByEntry* reference = new EntryByEntry();
  return *reference;
}

// The first entry where the built table and the reference differ, or -1.
int FirstDifference(int scale, int threshold) {
  static int16_t want[kLevelTableSize + 1];
  Reference().Fill(scale, threshold, want);
  BuildLevelTable(scale, threshold);
  if (std::memcmp(want, LevelTable, sizeof want) == 0) return -1;
  for (int i = 0; i <= kLevelTableSize; ++i)
    if (want[i] != LevelTable[i]) return i;
  return -1;
}

TEST(LevelSteps, ScalesWithoutAThresholdEqualTheirEntryByEntryTables) {
  for (int scale : {1, 6})
    for (int threshold : {0, 40, -32768, 32767})  // the threshold plays no part
      EXPECT_EQ(FirstDifference(scale, threshold), -1) << "scale " << scale << " T=" << threshold;
}

TEST(LevelSteps, ThresholdScalesEqualTheirEntryByEntryTablesAtEveryThreshold) {
  // Below -80 every entry is 15 on every threshold scale, above 90 every
  // entry is 0: the range runs a little past both; then the extremes.
  std::vector<int> thresholds;
  for (int t = -85; t <= 96; ++t) thresholds.push_back(t);
  for (int t : {-32768, -32767, -1000, -200, -100, 100, 200, 1000, 32766, 32767}) thresholds.push_back(t);
  for (int scale = 2; scale <= 5; ++scale)
    for (int t : thresholds) ASSERT_EQ(FirstDifference(scale, t), -1) << "scale " << scale << " T=" << t;
}

TEST(LevelSteps, LinearScaleEqualsItsEntryByEntryTable) {
  std::vector<int> thresholds;
  for (int t = -3; t <= 260; ++t) thresholds.push_back(t);
  for (int t : {333, 511, 512, 513, 1000, 1023, 1024, 1025, 2047, 2048, 4095, 9999, 16383, 16384, 21845,
                32765, 32766, 32767, -32768})
    thresholds.push_back(t);
  for (int t : thresholds) ASSERT_EQ(FirstDifference(7, t), -1) << "LIN T=" << t;
}

TEST(LevelSteps, StepsFoundByBisectionAreTheFirstAmplitudesOfEachLevel) {
  // The steps of the built-in scales, found again the way the threshold
  // scales find theirs, and both against the reference table.
  struct Case {
    int scale, top;
    const uint16_t* built;
  };
  const Case cases[] = {{1, kTopDb96Level, kDb96Steps}, {6, kTopDb16Level, kDb16Steps}};
  static int16_t want[kLevelTableSize + 1];
  for (const Case& c : cases) {
    Reference().Fill(c.scale, 0, want);
    std::vector<uint16_t> found(c.top + 1, 0);
    FindLevelSteps(c.scale, 0, c.top, found.data());
    for (int v = 1; v <= c.top; ++v) {
      ASSERT_EQ(found[v], c.built[v]) << "scale " << c.scale << " level " << v;
      int first = 1;
      while (first <= kLevelTableSize && want[first] < v) ++first;
      EXPECT_EQ(c.built[v], first) << "scale " << c.scale << " level " << v;
    }
  }
  EXPECT_EQ(kDb96Steps[1], 2);    // 6.02 dB: level 1
  EXPECT_EQ(kDb16Steps[90], 29854);  // the first amplitude at 89.5 dB or more
}

TEST(LevelSteps, FillFromStepsCoversEveryEntryOnce) {
  // Steps that skip levels, repeat, and end early with none for the top.
  const uint16_t steps[] = {0, 1, 5, 5, 100, kNoAmplitude};
  std::vector<int16_t> table(kLevelTableSize + 1, -7);
  FillFromSteps(steps, 5, table.data());
  for (int i = 0; i <= kLevelTableSize; ++i) {
    const int want = i < 1 ? 0 : i < 5 ? 1 : i < 100 ? 3 : 4;
    ASSERT_EQ(table[i], want) << i;
  }
}

}  // namespace
}  // namespace velka
