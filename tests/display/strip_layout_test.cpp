// The strip layout: its geometry, the column mapping, the strips down the
// page, the move up by one strip, the time scale and the strip pause.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_schedule.h"
#include "analysis/run_hooks.h"
#include "analysis/spectrum.h"
#include "display/layout.h"
#include "display/layout_fixture.h"
#include "display/video.h"
#include "settings/settings.h"

namespace velka {
namespace {

class StripLayout : public test::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    Settings.DisplayMode = 1;
    Settings.StripMode = 1;
    Settings.GRID = 1;
    Settings.ENVEMODE = 1;
  }
};

TEST_F(StripLayout, GeometryByStripAndFft) {
  struct Case {
    int strip, fft, left, right, lines;
  } cases[] = {
      {1, 1024, 0, 640, 408}, {2, 512, 15, 640, 202}, {3, 256, 32, 632, 101}, {1, 512, 0, 640, 202},
  };
  for (const Case& c : cases) {
    UseAnalysis(c.fft);
    Settings.StripMode = static_cast<int16_t>(c.strip);
    Settings.YSIZE = 224;
    Settings.GRID = 1;
    SetUpLayout();
    EXPECT_EQ(Layout.left_edge, c.left) << "STRIP " << c.strip;
    EXPECT_EQ(Layout.right_edge, c.right);
    EXPECT_EQ(Layout.lines, c.lines);
    EXPECT_EQ(Layout.base_row, 100);
    EXPECT_EQ(Settings.YSIZE, 100);
    EXPECT_EQ(Settings.XSIZE, c.right - c.left);
    EXPECT_EQ(Settings.GRID, 0);
    EXPECT_EQ(Settings.ENVEMODE, 0);
    EXPECT_EQ(ColumnX, c.left);
  }
}

TEST_F(StripLayout, ToneLandsOnThePixelItsLinesCombineInto) {
  // Pixel j at row base - j; the lines of pixel j by FFT (zoom factor 1):
  // 1024: 4j-5..4j-2, 512: 2j-3, 2j-2, 256: j.
  struct Case {
    int fft, bin, pixel;
  } cases[] = {{1024, 128, 33}, {512, 64, 33}, {256, 40, 40}, {512, 101, 52}};
  for (const Case& c : cases) {
    UseAnalysis(c.fft);
    SetUpLayout();
    Feed(Tone(c.bin, c.fft, c.fft));
    EXPECT_EQ(BrightestRow(0, 1, 99), 100 - c.pixel) << "FFT " << c.fft << " bin " << c.bin;
    EXPECT_GE(PixelInPlanes(0, 100 - c.pixel), 10);
    EXPECT_EQ(ColumnX, 1);
  }
}

TEST_F(StripLayout, LinesBelowOneCountAsZero) {
  // FFT 1024 pixel 1 combines lines -1, 0, 1 and 2; line 0 holds a leftover.
  UseAnalysis(1024);
  SetUpLayout();
  SpectrumLine[0] = 30000;
  Feed(std::vector<int16_t>(1024, 0));
  EXPECT_EQ(PixelInPlanes(0, 99), 0);
}

struct FixedPeak : FrameHook {
  int pixel = 0;
  int TrackedPixel(const int16_t*, int) override { return pixel; }
};

TEST_F(StripLayout, TrackedPeakIsLevel15) {
  FixedPeak peak;
  peak.pixel = 50;
  SetRunHook(HookSlot::kTracking, &peak);
  SetUpLayout();
  Feed(std::vector<int16_t>(512, 0));
  SetRunHook(HookSlot::kTracking, nullptr);
  EXPECT_EQ(PixelInPlanes(0, 100 - 50), 15);
  EXPECT_EQ(PixelInPlanes(0, 100 - 49), 0);
}

// Blocks of 16 frames of FFT 256, each frame a tone of its own bin.
std::vector<int16_t> SixteenColumns(int bin) {
  std::vector<int16_t> block;
  for (int f = 0; f < 16; ++f) {
    std::vector<int16_t> frame = test::LayoutTest::Tone(bin, 256, 256);
    block.insert(block.end(), frame.begin(), frame.end());
  }
  return block;
}

TEST_F(StripLayout, StripsGoDownThePageThenThePageMovesUpByOneStrip) {
  UseAnalysis(256);
  SetUpLayout();
  // 40 blocks fill a strip of 640 columns; strip n shows bin 10 n.
  for (int strip = 1; strip <= 4; ++strip) {
    for (int b = 0; b < 39; ++b) Feed(SixteenColumns(10 * strip));
    EXPECT_EQ(Layout.base_row, 100 * strip);
    EXPECT_EQ(BrightestRow(320, 100 * strip - 99, 100 * strip - 1), 100 * strip - 10 * strip) << strip;
    Feed(SixteenColumns(10 * strip));
    if (strip < 4) {
      EXPECT_EQ(Layout.base_row, 100 * (strip + 1));
      EXPECT_EQ(ColumnX, 0);
    }
  }
  // The fourth strip was full: the page moved up and drawing goes on at 400.
  EXPECT_EQ(Layout.base_row, 400);
  EXPECT_EQ(ColumnX, 0);
  for (int strip = 1; strip <= 3; ++strip)
    EXPECT_EQ(BrightestRow(320, 100 * strip - 99, 100 * strip - 1), 100 * strip - 10 * (strip + 1)) << strip;
  for (int y = 300; y < 400; ++y)
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(PixelInPlanes(x, y), 0) << x << "," << y;
  Feed(SixteenColumns(70));
  EXPECT_EQ(BrightestRow(0, 301, 399), 400 - 70);
  EXPECT_EQ(BrightestRow(15, 301, 399), 400 - 70);
  EXPECT_EQ(PixelInPlanes(16, 400 - 70), 0);
  EXPECT_EQ(ColumnX, 16);
}

int pauses = 0;
int pause_base = 0;
int pause_lowest_strip_level = 0;  // the tone's row of the lowest strip

TEST_F(StripLayout, PauseRequestIsHonouredWhenThePageIsFullAndAboutToScroll) {
  UseAnalysis(256);
  pauses = 0;
  SetStripPauseHandler([] {
    ++pauses;
    pause_base = Layout.base_row;
    pause_lowest_strip_level = ReadPixel(320, 400 - 20);
  });
  SetUpLayout();
  StripPauseRequest = 1;
  for (int b = 0; b < 3 * 40; ++b) Feed(SixteenColumns(40));
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(StripPauseRequest, 1);
  for (int b = 0; b < 40; ++b) Feed(SixteenColumns(20));
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(pause_base, 500);
  EXPECT_EQ(StripPauseRequest, 0);
  // The page had not moved when the pause came: the lowest strip held bin 20.
  EXPECT_GE(pause_lowest_strip_level, 10);
  EXPECT_EQ(PixelInPlanes(320, 400 - 20), 0);  // moved up since
  for (int b = 0; b < 40; ++b) Feed(SixteenColumns(20));
  EXPECT_EQ(pauses, 1);
}

TEST_F(StripLayout, TimeScaleAtTheLeftEndOfEachStrip) {
  Settings.StripMode = 2;  // left edge 15
  UseAnalysis(256);
  SetUpLayout();
  for (int x = 5; x <= 11; ++x) EXPECT_EQ(PixelInPlanes(x, 99), 15) << x;
  for (int y = 89; y >= 1; y -= 10) {
    for (int x = 8; x <= 11; ++x) EXPECT_EQ(PixelInPlanes(x, y), 15) << x << "," << y;
    EXPECT_EQ(PixelInPlanes(7, y), 0);
  }
  EXPECT_EQ(PixelInPlanes(9, 94), 0);
  EXPECT_EQ(PixelInPlanes(9, 199), 0);
  for (int b = 0; b < 40; ++b) Feed(SixteenColumns(30));  // 625 columns fill the strip
  EXPECT_EQ(Layout.base_row, 200);
  EXPECT_EQ(PixelInPlanes(9, 199), 15);
  EXPECT_EQ(PixelInPlanes(9, 109), 15);
}

TEST_F(StripLayout, FullWidthStripHasNoTimeScale) {
  SetUpLayout();
  int white = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 16; ++x) white += PixelInPlanes(x, y) == 15;
  EXPECT_EQ(white, 0);
}

}  // namespace
}  // namespace velka
