// The frequency axis: the unit rules as a table, and the ticks and labels of
// two bands drawn on the emulated screen, compared pixel for pixel with a
// picture built from the rules by hand.
#include "display/frequency_axis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/overlays.h"
#include "display/screen_fixture.h"
#include "platform/unifont_reference.h"

namespace velka {
namespace {

struct UnitCase {
  float top_hz;
  const char* name;
  int divisor;
  int width;
};

TEST(FrequencyAxisUnit, FollowsTheTopFrequency) {
  const UnitCase cases[] = {
      {11025, "kHz", 1000, 6},  // 11.025 is not whole: 3 + 3
      {16000, "kHz", 1000, 3},  {14000, "kHz", 1000, 3}, {10000, "kHz", 1000, 3},
      {9999, "Hz", 1, 4},       {7000, "Hz", 1, 4},      {3500.5f, "Hz", 1, 7},
      {100000, "kHz", 1000, 4}, {150500, "kHz", 1000, 7},
  };
  for (const UnitCase& c : cases) {
    const AxisUnit unit = FrequencyAxisUnit(c.top_hz);
    EXPECT_STREQ(unit.name, c.name) << c.top_hz;
    EXPECT_EQ(unit.divisor, c.divisor) << c.top_hz;
    EXPECT_EQ(unit.width, c.width) << c.top_hz;
  }
}

TEST(FrequencyAxisUnit, TickSpacingBelowFourIs32) {
  EXPECT_EQ(FrequencyTickSpacing(0), 32);
  EXPECT_EQ(FrequencyTickSpacing(3), 32);
  EXPECT_EQ(FrequencyTickSpacing(-5), 32);
  EXPECT_EQ(FrequencyTickSpacing(4), 4);
  EXPECT_EQ(FrequencyTickSpacing(20), 20);
}

TEST(FrequencyAxisUnit, OnlyWholeValuesGetALabelRightAligned) {
  const AxisUnit hz = FrequencyAxisUnit(7000);
  // 7000 Hz over 224 rows: r = 32 gives 1000 Hz, r = 16 gives 500, r = 1 gives 31.25.
  EXPECT_EQ(FrequencyTickLabel(0, 7000, 224, 32, hz), "1000");
  EXPECT_EQ(FrequencyTickLabel(0, 7000, 224, 16, hz), " 500");
  EXPECT_EQ(FrequencyTickLabel(0, 7000, 224, 0, hz), "   0");
  EXPECT_EQ(FrequencyTickLabel(0, 7000, 224, 1, hz), "");
  const AxisUnit khz = FrequencyAxisUnit(16000);
  EXPECT_EQ(FrequencyTickLabel(0, 16000, 224, 224, khz), " 16");
  EXPECT_EQ(FrequencyTickLabel(0, 16000, 224, 32, khz), "");  // 2.2857...
  // A zoomed band starting above 0.
  EXPECT_EQ(FrequencyTickLabel(2000, 6000, 200, 100, hz), "4000");
}

struct Picture {
  std::vector<int> index = std::vector<int>(640 * 480, 0);
  void Set(int x, int y, int c) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) index[y * 640 + x] = c;
  }
  void Line(int x1, int x2, int y, int c) {
    for (int x = x1; x <= x2; ++x) Set(x, y, c);
  }
  void Text(int x, int y, const std::string& text, int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
      uint8_t rows[16];
      ASSERT_TRUE(test::UnifontGlyph(static_cast<unsigned char>(text[i]), rows));
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
          if ((rows[r] >> (7 - c)) & 1) Set(x + 8 * static_cast<int>(i) + c, y + r, colour);
    }
  }
};

class FrequencyAxisPicture : public test::ScreenTest {
 protected:
  // Pixels of the screen that differ from the picture (the first few named).
  int Differences(const Picture& expected) const {
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (PixelInPlanes(x, y) != expected.index[y * 640 + x] && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << PixelInPlanes(x, y);
    return wrong;
  }
};

TEST_F(FrequencyAxisPicture, SixteenKilohertzOver224RowsLabelsTheBottomAndTheTop) {
  Pc().graphics->Clear(0);
  const int xorg = 96, base = 400;
  DrawFrequencyAxis(xorg, base, 0, 16000, 224, 32);

  // By hand: kHz, width 3. r = 0, 32, ..., 224 give 0, 2.29, 4.57, 6.86,
  // 9.14, 11.43, 13.71, 16 kHz: only 0 and 16 are whole. Labels at
  // x = 96 - 24 - 10 = 62, y = base - r + 5; the unit at 96 - 8*3 - 38 = 34.
  Picture expected;
  for (int r = 0; r <= 224; r += 32) expected.Line(88, 94, base - r + 1, 15);
  expected.Text(62, base + 5, "  0", 15);
  expected.Text(62, base - 224 + 5, " 16", 15);
  expected.Text(34, base - 224 + 5, "kHz", 15);
  EXPECT_EQ(Differences(expected), 0);
}

TEST_F(FrequencyAxisPicture, ATopThatIsNotWholeIsWrittenAtTheTopAndTickSpacingZeroIs32) {
  Pc().graphics->Clear(0);
  const int xorg = 96, base = 388;
  DrawFrequencyAxis(xorg, base, 0, 11025, 224, 0);

  // kHz, width 6. Ticks every 32 rows; 11.025 * r / 224 is whole only at
  // r = 0. The last label is empty, so the top reads "11.025" at
  // x = 96 - 48 - 10 = 38 and the unit goes 8 * 6 + 38 left of XORG.
  Picture expected;
  for (int r = 0; r <= 224; r += 32) expected.Line(88, 94, base - r + 1, 15);
  expected.Text(38, base + 5, "     0", 15);
  expected.Text(38, base - 224 + 5, "11.025", 15);
  expected.Text(96 - 48 - 38, base - 224 + 5, "kHz", 15);
  EXPECT_EQ(Differences(expected), 0);
}

}  // namespace
}  // namespace velka
