// Every entry of the level table, for every scale and a range of
// thresholds, against the formulas worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/levels.h"

namespace velka {
namespace {

long RoundEven(long double v) { return lrintl(v); }

// The level of amplitude i (1..32766) for a scale and its threshold T.
long Expected(int scale, int t, int i) {
  const long double db = 20 * logl(i) / logl(10.0L);
  switch (scale) {
    case 1: return std::min(15L, RoundEven(db / 6));
    case 6: return RoundEven(db);
    case 7: return RoundEven(static_cast<long double>(i) / (t == 0 ? 1024 : t));
    default: break;
  }
  const int step = 7 - scale;  // DB80 5, DB64 4, DB48 3, DB32 2
  const long i0 = RoundEven(powl(10.0L, t * static_cast<long double>(6.0206f) / 120));
  if (i < i0) return 0;
  // Just above i0 the formula can give -1 (T = 3: amplitude 1 is 0 dB,
  // (0 - 3) / 5 rounds to -1), which the four colour planes would show as
  // level 15, the loudest colour, for the quietest amplitude: it is held at 0.
  return std::max(0L, std::min(15L, RoundEven((db - t) / step)));
}

struct TableCase {
  int scale;
  int thresholds[6];
};

TEST(LevelTableExact, EveryEntryOfEveryScale) {
  const TableCase cases[] = {
      {1, {0, 0, 0, 0, 0, 0}},        {2, {0, 3, 7, 40, 61, 90}}, {3, {0, 1, 5, 20, 33, 85}},
      {4, {0, 2, 10, 25, 50, 100}},   {5, {0, 4, 9, 30, 66, 89}}, {6, {0, 0, 0, 0, 0, 0}},
      {7, {0, 1, 3, 100, 1024, 5000}},
  };
  int entries = 0;
  for (const TableCase& c : cases) {
    for (int t : c.thresholds) {
      BuildLevelTable(c.scale, t);
      ASSERT_EQ(LevelTable[0], 0) << "scale " << c.scale << " T=" << t;
      for (int i = 1; i <= kLevelTableSize; ++i) {
        ASSERT_EQ(LevelTable[i], Expected(c.scale, t, i)) << "scale " << c.scale << " T=" << t << " amplitude " << i;
        ++entries;
      }
    }
  }
  EXPECT_EQ(entries, 7 * 6 * kLevelTableSize);
}

TEST(LevelTableExact, LowThresholdNeverGivesANegativeLevel) {
  struct Case {
    int scale, threshold, amplitude;
  };
  const Case cases[] = {{2, 3, 1}, {3, 3, 1}, {4, 2, 1}, {4, 3, 1}, {5, 2, 1}, {5, 3, 1}};
  for (const Case& c : cases) {
    // The amplitude is at or above i0 and the unbounded formula is negative.
    ASSERT_LE(lrintl(powl(10.0L, c.threshold * static_cast<long double>(6.0206f) / 120)), c.amplitude);
    const long double db = 20 * logl(c.amplitude) / logl(10.0L);
    ASSERT_LT(lrintl((db - c.threshold) / (7 - c.scale)), 0) << c.scale << " " << c.threshold;
    BuildLevelTable(c.scale, c.threshold);
    EXPECT_EQ(LevelTable[c.amplitude], 0) << "scale " << c.scale << " T=" << c.threshold;
  }
}

}  // namespace
}  // namespace velka
