// The normal layout: geometry, the decorations of its set-up, columns at the
// current column, the wrap with its marker and the scroll by one step.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/layout_fixture.h"
#include "settings/settings.h"

namespace velka {
namespace {

using NormalLayout = test::LayoutTest;

TEST_F(NormalLayout, GeometryFollowsTheSettings) {
  struct Case {
    int fft, ysize, xorg, xsize, ybase, lines;
  } cases[] = {
      {256, 256, 0, 640, 400, 256 / 2 + 2},  // 130
      {512, 224, 0, 640, 400, 224 + 1},
      {1024, 256, 96, 512, 430, 2 * 256 + 1},
      {1024, 100, 32, 600, 388, 2 * 100 + 1},
  };
  for (const Case& c : cases) {
    UseAnalysis(c.fft);
    Settings.YSIZE = static_cast<int16_t>(c.ysize);
    Settings.XORG = static_cast<int16_t>(c.xorg);
    Settings.XSIZE = static_cast<int16_t>(c.xsize);
    Settings.YBase = static_cast<int16_t>(c.ybase);
    SetUpLayout();
    EXPECT_EQ(Layout.lines, c.lines) << "FFT " << c.fft << " YSIZE " << c.ysize;
    EXPECT_EQ(Layout.left_edge, c.xorg);
    EXPECT_EQ(Layout.right_edge, c.xorg + c.xsize - 1);
    EXPECT_EQ(Layout.base_row, c.ybase);
    EXPECT_EQ(Layout.top_row, c.ybase - c.ysize);
    EXPECT_EQ(ColumnX, c.xorg);
  }
}

TEST_F(NormalLayout, SetUpFillsTheBackgroundAndDrawsTheBaseLineAndTicks) {
  Settings.XORG = 96;
  Settings.XSIZE = 512;
  SetUpLayout();
  const int base = 400, left = 96, right = 607;
  EXPECT_EQ(PixelInPlanes(300, 200), 4);   // inside the band: BACKC
  EXPECT_EQ(PixelInPlanes(10, 440), 4);    // still inside 0..447
  EXPECT_EQ(PixelInPlanes(10, 450), 0);    // below the background
  for (int x = left; x <= right; ++x) EXPECT_EQ(PixelInPlanes(x, base + 1), 15) << x;
  EXPECT_NE(PixelInPlanes(left - 1, base + 1), 15);
  for (int t = left; t <= right + 1; t += 32)
    for (int y = base + 1; y <= base + 8; ++y) EXPECT_EQ(PixelInPlanes(t, y), 15) << "tick " << t << " row " << y;
  EXPECT_EQ(PixelInPlanes(left + 16, base + 5), 4);  // no tick between
}

TEST_F(NormalLayout, InfoOffFillsTheTopAsWell) {
  Settings.INFO = 0;
  SetUpLayout();
  EXPECT_EQ(PixelInPlanes(5, 5), 4);
}

TEST_F(NormalLayout, WhiteBackgroundPutsABlackBoxBehindTheRangeText) {
  Settings.BACKC = 15;
  Settings.RangeText = " 0 - 14000 Hz  4480 ms ";
  SetUpLayout();
  const int top = 400 - 224, end = 8 * static_cast<int>(Settings.RangeText.size());
  EXPECT_EQ(PixelInPlanes(end + 4, top - 9), 15);  // beyond the box
  int black = 0;
  for (int y = top - 16; y <= top - 2; ++y)
    for (int x = 0; x <= end; ++x) black += PixelInPlanes(x, y) == 0;
  EXPECT_GT(black, (end + 1) * 15 / 2);  // the box, less the caption's glyphs
}

TEST_F(NormalLayout, WrapModeScaleRightOfTheBandOnlyWhenWrapping) {
  Settings.XORG = 96;
  Settings.XSIZE = 512;
  Settings.WRAPMODE = 1;
  SetUpLayout();
  const int right = 607, base = 400, top = 176;
  for (int y = base; y >= top; y -= 20)
    for (int x = right + 4; x <= right + 12; ++x) EXPECT_EQ(PixelInPlanes(x, y), 15) << x << "," << y;
  for (int x = right + 4; x <= right + 16; ++x) {
    EXPECT_EQ(PixelInPlanes(x, base), 15);
    EXPECT_EQ(PixelInPlanes(x, top), 15);
  }
  EXPECT_EQ(PixelInPlanes(right + 8, base - 10), 4);

  Settings.ScrollStep = 16;
  SetUpLayout();
  EXPECT_EQ(PixelInPlanes(right + 8, base - 20), 4);
}

TEST_F(NormalLayout, ToneDrawsItsLineAtTheRowOfItsBin) {
  // FFT 512: pixel i shows line i, pixel 1 at the base row.
  const int bin = 64, base = 400;
  SetUpLayout();
  Feed(Tone(bin, 512, 512), 3);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(BrightestRow(x, base - 223, base), base - bin + 1) << "column " << x;
    EXPECT_GE(PixelInPlanes(x, base - bin + 1), 10);
    EXPECT_LE(PixelInPlanes(x, base - bin - 40), 3);
  }
  EXPECT_EQ(ColumnX, 3);
  EXPECT_EQ(PixelInPlanes(3, base - bin + 1), 4);  // not drawn yet
  EXPECT_EQ(LayoutBlockCount, 3);
}

TEST_F(NormalLayout, FFT256DrawsTwoPixelsPerLine) {
  // L = YSIZE / 2 + 2; pixel 2m shows line m.
  UseAnalysis(256);
  Settings.YSIZE = 256;
  SetUpLayout();
  Feed(Tone(40, 256, 256));
  EXPECT_EQ(BrightestRow(0, 400 - 255, 400), 400 - 2 * 40 + 1);
}

TEST_F(NormalLayout, FrozenDisplayDrawsNothing) {
  SetUpLayout();
  DisplayFrozen = 1;
  Feed(Tone(64, 512, 512));
  EXPECT_EQ(ColumnX, 0);
  EXPECT_EQ(LayoutBlockCount, 0);
  EXPECT_EQ(PixelInPlanes(0, 400 - 63), 4);
}

TEST_F(NormalLayout, WrapReturnsToTheLeftEdgeWithTheMarkerOnMultiplesOfFour) {
  struct Case {
    int columns_per_block;
  } cases[] = {{1}, {3}};
  for (const Case& c : cases) {
    SetUpLayout();
    const std::vector<int16_t> block = Tone(64, 512, 512 * c.columns_per_block);
    int expected_x = 0, expected_marker = -1;  // no marker before the first multiple of 4
    for (int n = 1; n <= 700 / c.columns_per_block; ++n) {
      Feed(block);
      // Each column past the right edge wraps to the left edge, also inside
      // a block.
      expected_x = (expected_x + c.columns_per_block) % 640;
      ASSERT_EQ(ColumnX, expected_x) << "block " << n;
      if (expected_x % 4 == 0) expected_marker = expected_x;
      std::vector<int> markers;
      for (int x = 0; x < 640; ++x)
        if (PixelInPlanes(x, 410) == 15) markers.push_back(x);
      if (expected_marker < 0) {
        ASSERT_TRUE(markers.empty()) << "block " << n;
        continue;
      }
      ASSERT_EQ(markers, std::vector<int>{expected_marker}) << "block " << n;
      EXPECT_EQ(PixelInPlanes(expected_marker, 416), 15);
      EXPECT_EQ(PixelInPlanes(expected_marker + 1, 412), 15);
      EXPECT_EQ(PixelInPlanes(expected_marker + 1, 414), 15);
      EXPECT_EQ(PixelInPlanes(expected_marker + 1, 415), 4);
    }
  }
}

TEST_F(NormalLayout, ColumnAfterTheRightEdgeGoesToTheLeftEdge) {
  SetUpLayout();
  ColumnX = 639;
  const std::vector<int16_t> tone = Tone(64, 512, 512);
  Feed(tone);
  EXPECT_EQ(BrightestRow(639, 177, 400), 400 - 64 + 1);
  EXPECT_EQ(ColumnX, 0);
  Feed(tone);
  EXPECT_EQ(BrightestRow(0, 177, 400), 400 - 64 + 1);
  EXPECT_EQ(ColumnX, 1);
}

// Blocks of sixteen FFT 256 frames, frame k a tone on line 10 + 2 (k mod 40),
// so that the row of a column's brightest pixel names its frame (mod 40).
class FramesInColumns : public test::LayoutTest {
 protected:
  void SetUp() override {
    test::LayoutTest::SetUp();
    UseAnalysis(256);
  }
  static int Line(int frame) { return 10 + 2 * (frame % 40); }
  void FeedFrames(int blocks) {
    for (int b = 0; b < blocks; ++b) {
      std::vector<int16_t> block;
      for (int f = 0; f < 16; ++f, ++fed) {
        const std::vector<int16_t> frame = Tone(Line(fed), 256, 256);
        block.insert(block.end(), frame.begin(), frame.end());
      }
      Feed(block);
    }
  }
  // The frame (mod 40) shown in column x: FFT 256 puts line m at pixel 2m.
  int FrameAt(int x) const {
    const int row = BrightestRow(x, Layout.top_row + 1, Layout.base_row);
    return ((Layout.base_row + 1 - row) / 2 - 10) / 2;
  }
  int fed = 0;
};

TEST_F(FramesInColumns, WrapInsideABlockLosesNoColumn) {
  Settings.XSIZE = 600;  // not a multiple of the sixteen columns of a block
  SetUpLayout();
  FeedFrames(38);  // 608 frames: 0..599 at columns 0..599, 600..607 at 0..7
  EXPECT_EQ(ColumnX, 8);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(FrameAt(x), (600 + x) % 40) << "column " << x;
  for (int x = 8; x < 600; ++x) ASSERT_EQ(FrameAt(x), x % 40) << "column " << x;
  EXPECT_EQ(PixelInPlanes(600, 300), 4);  // nothing right of the band
}

TEST_F(FramesInColumns, ScrollStepsSmallerThanABlockLoseNoColumn) {
  for (int step : {8, 16}) {
    Settings.ScrollStep = static_cast<int16_t>(step);
    fed = 0;
    SetUpLayout();
    FeedFrames(70);  // 1120 frames, eight steps per block at S8
    // From the left edge to the current column the frames follow each other.
    ASSERT_EQ(ColumnX, 639 - step + 1) << "S" << step;  // each block ends one column after a step
    const int last = FrameAt(ColumnX - 1);
    EXPECT_EQ(last, (fed - 1) % 40) << "S" << step;
    for (int x = 1; x < ColumnX; ++x) ASSERT_EQ(FrameAt(x), (FrameAt(x - 1) + 1) % 40) << "S" << step << " column " << x;
    for (int x = ColumnX; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, 300), 0) << "S" << step << " column " << x;
  }
}

// A picture of distinct colours painted straight into the planes.
class ScrollingLayout : public test::LayoutTest {
 protected:
  void Paint(int first, int last) {
    for (int y = first; y <= last; ++y)
      for (int x = 0; x < 640; ++x) screen.Vga().Memory().SetPixelAt(x, y, Colour(x, y));
  }
  static int Colour(int x, int y) { return (x / 3 + y) % 15 + 1; }
  std::vector<int> Row(int y) const {
    std::vector<int> row(640);
    for (int x = 0; x < 640; ++x) row[x] = PixelInPlanes(x, y);
    return row;
  }
};

TEST_F(ScrollingLayout, StepMovesThePictureLeftAndBlackensTheRightEnd) {
  Settings.ScrollStep = 16;
  SetUpLayout();
  const int base = 400, top = 176;
  Paint(top + 1, base);
  ColumnX = 638;
  Feed(Tone(64, 512, 512));  // drawn at 638; the current column reaches 639
  EXPECT_EQ(ColumnX, 639 - 16);
  for (int y = top + 1; y <= base; ++y) {
    const std::vector<int> row = Row(y);
    for (int x = 0; x < 624; ++x)
      if (x + 16 != 638) {
        ASSERT_EQ(row[x], Colour(x + 16, y)) << x << "," << y;
      }
    for (int x = 624; x < 640; ++x) ASSERT_EQ(row[x], 0) << x << "," << y;
  }
  // Column 638 moved to 622 with the tone at the row of its bin.
  EXPECT_EQ(BrightestRow(622, top + 1, base), base - 64 + 1);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(PixelInPlanes(x, base + 1), 15) << x;  // the line under the band
  EXPECT_NE(Row(top), std::vector<int>(640, 0));  // the row above is not part of the band
  // Drawing continues at right edge - 16.
  Feed(Tone(30, 512, 512));
  EXPECT_EQ(BrightestRow(623, top + 1, base), base - 30 + 1);
  EXPECT_EQ(ColumnX, 624);
}

TEST_F(ScrollingLayout, StepLeavesTheRowBelowTheBandAsItWas) {
  Settings.ScrollStep = 16;
  SetUpLayout();
  const int base = 400, top = 176;
  Paint(top + 1, base + 1);  // the row below as well, in place of the white line
  const std::vector<int> below = Row(base + 1);
  ColumnX = 638;
  Feed(Tone(64, 512, 512));  // drawn at 638, then one step
  ASSERT_EQ(ColumnX, 639 - 16);
  EXPECT_EQ(Row(base + 1), below);
  for (int x = 624; x < 640; ++x) EXPECT_EQ(PixelInPlanes(x, base), 0) << x;
}

TEST_F(ScrollingLayout, BandNarrowerThanTheScreenScrollsInsideItself) {
  struct Case {
    int xorg, xsize, step;
  } cases[] = {
      {96, 512, 32},
      {100, 400, 16},  // the band's first and last bytes are shared with pixels outside it
      {3, 600, 8},
  };
  for (const Case& c : cases) {
    Settings.ScrollStep = static_cast<int16_t>(c.step);
    Settings.XORG = static_cast<int16_t>(c.xorg);
    Settings.XSIZE = static_cast<int16_t>(c.xsize);
    SetUpLayout();
    const int base = 400, top = 176, left = c.xorg, right = c.xorg + c.xsize - 1, step = c.step;
    Paint(top + 1, base);
    ColumnX = static_cast<int16_t>(right - 1);
    Feed(Tone(64, 512, 512));  // drawn at right - 1, then one step
    EXPECT_EQ(ColumnX, right - step) << "XORG " << left;
    for (int y = top + 1; y <= base; y += 7) {
      for (int x = 0; x < left; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x, y)) << "XORG " << left << ": " << x << "," << y;
      for (int x = left; x <= right - step; ++x)
        if (x + step != right - 1) {
          ASSERT_EQ(PixelInPlanes(x, y), Colour(x + step, y)) << "XORG " << left << ": " << x << "," << y;
        }
      for (int x = right - step + 1; x <= right; ++x) ASSERT_EQ(PixelInPlanes(x, y), 0) << "XORG " << left << ": " << x << "," << y;
      for (int x = right + 1; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x, y)) << "XORG " << left << ": " << x << "," << y;
    }
  }
}

TEST_F(ScrollingLayout, EnvelopeBandScrollsWithThePicture) {
  Settings.ScrollStep = 16;
  Settings.ENVEP = 1;
  Settings.ENVES = 20;
  Settings.EnveBase = -20 - 17;
  Settings.YBase = 388;
  SetUpLayout();
  const int centre = 388 + 37;
  ASSERT_TRUE(Layout.has_envelope_band);
  EXPECT_EQ(Layout.envelope_first_row, centre - 20);
  EXPECT_EQ(Layout.envelope_last_row, centre + 20);
  Paint(centre - 20, centre + 20);
  ColumnX = 639;
  Feed(Tone(64, 512, 512));
  for (int y = centre - 20; y <= centre + 20; ++y) {
    for (int x = 0; x < 624; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x + 16, y)) << x << "," << y;
    for (int x = 624; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

int summaries = 0;

TEST_F(NormalLayout, SummaryAboveTheBandOnlyWithInfo) {
  summaries = 0;
  SetLayoutSummaryPrinter([] { ++summaries; });
  Settings.INFO = 1;
  SetUpLayout();
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(PixelInPlanes(5, 5), 0);  // the text rows above the band keep colour 0
  Settings.INFO = 0;
  SetUpLayout();
  EXPECT_EQ(summaries, 1);
  SetLayoutSummaryPrinter(nullptr);
}

}  // namespace
}  // namespace velka
