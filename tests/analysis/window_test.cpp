// Window shapes, names and factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/window.h"
#include "settings/settings.h"

namespace velka {
namespace {

// One row of the name table: a window type and the name and bandwidth factor that BuildWindow must
// leave in Settings for it.
struct NameCase {
  int wtype;
  const char* name;
  float bandwidth;
};

TEST(Window, NamesAndBandwidthFactors) {
  // Types 7 and -1 lie outside 0..6 and must give the same name and factor as type 1.
  const NameCase cases[] = {
      {0, "Linear", 1.0f},   {1, "Hanning", 1.44f},      {2, "Hamming", 1.3f},
      {3, "K-Bessel", 1.71f}, {4, "Gaussian", 1.79f},    {5, "Hanning\xFD", 1.83f},
      {6, "FlatTop 33%", 1.22f}, {7, "Hanning", 1.44f},  {-1, "Hanning", 1.44f},
  };
  for (const NameCase& c : cases) {
    // Clearing first keeps a name or factor from the previous row from satisfying this row's
    // checks.
    ClearSettings();
    BuildWindow(c.wtype, 256);
    EXPECT_EQ(Settings.WindowName, c.name) << c.wtype;
    EXPECT_EQ(Settings.WindowBandwidthFactor, c.bandwidth) << c.wtype;
  }
}

// The index counts from 1, so entry i belongs to angle (i - 1) * 2 * pi / N. For type 1 and N =
// 256, entry 129 sits at half a turn: 0.5 * (1 + 1) = 1.0.
struct EntryCase {
  int wtype, wsize, index;
  double expected;
};

TEST(Window, EntriesFromTheFormulas) {
  const double pi = static_cast<double>(3.1415927f);
  const EntryCase cases[] = {
      {0, 256, 1, 1.0},           {0, 256, 256, 1.0},
      {1, 256, 1, 0.0},           {1, 256, 129, 1.0},
      {1, 256, 65, 0.5 * (1 - std::cos(64 * 2 * pi / 256))},
      {2, 512, 1, 0.08},          {2, 512, 257, 1.0},
      {3, 256, 1, 0.4 * (1 - 1.24 + 0.244 - 0.00305)},
      {4, 256, 129, 1.0},         {4, 256, 1, std::exp(-8.0)},
      {5, 256, 129, 2.0},         {5, 256, 1, 0.0},
      {6, 512, 172, 1.0},         {6, 512, 341, 1.0},
      {6, 512, 1, 0.0},           {6, 512, 512, 0.0},
      {6, 256, 85, 0.5 * (1 - std::cos(84 * 1.5 * 2 * pi / 256))},
  };
  for (const EntryCase& c : cases) {
    BuildWindow(c.wtype, c.wsize);
    EXPECT_NEAR(WindowTable[c.index], c.expected, 2e-7)
        << "type " << c.wtype << " N=" << c.wsize << " i=" << c.index;
  }
}

TEST(Window, FlatTopTapersMirrorAndEveryEntryIsWritten) {
  for (int n : {256, 512, 1024}) {
    BuildWindow(6, n);
    // For n = 256 this gives m = 85: entries 1..85 mirror 256..172, and 86..171 are flat.
    const int m = static_cast<int>(std::lround(n / 3.0));
    for (int i = 1; i <= m; ++i) ASSERT_EQ(WindowTable[i], WindowTable[n + 1 - i]) << n << " " << i;
    for (int i = m + 1; i <= n - m; ++i) ASSERT_EQ(WindowTable[i], 1.0f) << n << " " << i;
    // The last taper entry must still be below 1, which fixes the start of the flat part at
    // exactly m + 1.
    ASSERT_LT(WindowTable[m], 1.0f);
  }
  BuildWindow(6, 512);
  EXPECT_EQ(WindowTable[171], WindowTable[342]);
}

TEST(Window, ShortWindowZeroPadsAndScalesByItsLength) {
  // The longer window fills all 1024 entries first, so anything the shorter build failed to clear
  // would show beyond 200.
  BuildWindow(3, 1024);
  BuildWindow(1, 200);  // a shorter window after a longer one
  for (int i = 201; i <= 1024; ++i) ASSERT_EQ(WindowTable[i], 0.0f) << i;
  EXPECT_NEAR(WindowTable[101], 1.0, 1e-6);  // maximum at N/2 + 1 with N = 200
  float sum = 0;
  for (int i = 1; i <= 200; ++i) sum += WindowTable[i];
  const float c = 1.0f / (sum / 200.0f * 0.96f);
  EXPECT_FLOAT_EQ(Settings.WindowPowerFactor, c);
  EXPECT_FLOAT_EQ(Settings.WindowGain, c / 200.0f);
  // The 200 entries average 0.5, so the factor is 1 / (0.5 * 0.96), about 2.083.
  EXPECT_NEAR(Settings.WindowPowerFactor, 2.0 / 0.96, 1e-3);
}

TEST(Window, LinearCorrection) {
  BuildWindow(0, 512);
  EXPECT_FLOAT_EQ(Settings.WindowPowerFactor, 1.0f / 0.96f);
}

TEST(Window, ApplyWritesZeroTail) {
  BuildWindow(0, 8);
  const int16_t samples[6] = {1, -2, 3, -4, 5, -6};
  float out[10];
  // The filler differs from every expected value, so an output that is not written fails the
  // comparison.
  for (float& v : out) v = 99.0f;
  ApplyWindow(samples, WindowTable, out, 6, 10);
  const float expected[10] = {1, -2, 3, -4, 5, -6, 0, 0, 0, 0};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(out[k], expected[k]) << k;
}

}  // namespace
}  // namespace velka
