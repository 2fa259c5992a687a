/*
 * Checks how columns of levels are stored and packed, how a row becomes CSV text and how the peak
 * of a spectrum is found. Ramp builds a store whose levels follow from their position, so the
 * packing test can work out each maximum itself. FindPeak depends on the global Settings, so its
 * test sets FFT and EffectiveRate before the call.
 */
#include "render/column_store.h"

#include <gtest/gtest.h>

#include "render/render_rows.h"
#include "settings/settings.h"

namespace velka {
namespace {

ColumnStore Ramp(int columns, int height) {
  ColumnStore store(height);
  std::vector<int16_t> levels(height);
  for (int x = 0; x < columns; ++x) {
    // With 10 columns of 3 the largest sum is 9 + 2 = 11, so the packing test stays below the wrap
    // at 16.
    for (int y = 0; y < height; ++y) levels[y] = static_cast<int16_t>((x + y) % 16);
    store.Add(levels.data(), height);
  }
  return store;
}

TEST(ColumnStore, KeepsColumnsBottomFirstAndFillsShortOnesWithLevelZero) {
  ColumnStore store(4);
  const int16_t full[] = {1, 2, 3, 4}, short_column[] = {9};
  store.Add(full, 4);
  store.Add(short_column, 1);
  ASSERT_EQ(store.Columns(), 2);
  EXPECT_EQ(store.At(0, 0), 1);
  EXPECT_EQ(store.At(0, 3), 4);
  EXPECT_EQ(store.At(1, 0), 9);
  EXPECT_EQ(store.At(1, 1), 0);
}

TEST(ColumnStore, PackingTakesTheHighestLevelOfEachGroup) {
  const ColumnStore store = Ramp(10, 3);
  struct Case { int width; std::vector<std::pair<int, int>> groups; };
  // Ten columns into 4: groups [0,2) [2,5) [5,7) [7,10).
  const Case cases[] = {{4, {{0, 2}, {2, 5}, {5, 7}, {7, 10}}}, {1, {{0, 10}}}, {10, {}}, {0, {}}, {25, {}}};
  for (const Case& c : cases) {
    const ColumnStore packed = store.Packed(c.width);
    // An empty list marks a width that packs nothing: 10 is the store's own, 25 is above it, and 0
    // leaves the columns alone too.
    if (c.groups.empty()) {
      EXPECT_EQ(packed.Columns(), 10) << c.width;  // as they are
      continue;
    }
    ASSERT_EQ(packed.Columns(), c.width);
    for (int g = 0; g < c.width; ++g)
      for (int y = 0; y < 3; ++y) {
        int highest = 0;
        for (int x = c.groups[g].first; x < c.groups[g].second; ++x) highest = std::max(highest, (x + y) % 16);
        EXPECT_EQ(packed.At(g, y), highest) << "width " << c.width << " group " << g << " row " << y;
      }
  }
}

TEST(CsvRow, DotDecimalsAndEmptyPeakFieldsWhenThereIsNoPeak) {
  ColumnRow row;
  row.time_s = 1.5;
  row.peak_hz = 1000;
  row.peak_db = 87.9;
  row.has_peak = true;
  row.envelope = 24000;
  row.has_envelope = true;
  EXPECT_EQ(CsvRow(row), "1.500000,1000.000,87.9,24000");
  // peak_hz and peak_db keep their values; the flag alone empties the fields. Likewise an envelope
  // of 0 is printed while has_envelope is set.
  row.has_peak = false;
  row.envelope = 0;
  EXPECT_EQ(CsvRow(row), "1.500000,,,0");
  row.has_envelope = false;
  EXPECT_EQ(CsvRow(row), "1.500000,,,");
}

TEST(FindPeak, TheFirstMaximumInsideTheLinesAsFrequencyAndDb) {
  Settings.FFT = 512;
  Settings.EffectiveRate = 32000;
  int16_t line[9] = {0, 5, 28, 28, 2, 30, 0, 0, 0};  // line[0] unused; line 5 is outside 1..4
  ColumnRow row;
  FindPeak(line, 1, 4, &row);
  ASSERT_TRUE(row.has_peak);
  EXPECT_DOUBLE_EQ(row.peak_hz, 2.0 / 512 * 32000);     // line 2, the first of the two
  EXPECT_DOUBLE_EQ(row.peak_db, 40.9);                  // 20 log10(4 x 28) = 40.98, cut to 40.9
  int16_t silent[5] = {0, 0, 0, 0, 0};
  // The row still has its peak from the call before, so FindPeak must clear the flag, not just
  // leave it.
  FindPeak(silent, 1, 4, &row);
  EXPECT_FALSE(row.has_peak);
}

}  // namespace
}  // namespace velka
