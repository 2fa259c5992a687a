// The vertical layout: one row per frame at the bottom of the region, and the
// region moved up after every VERTI rows.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_schedule.h"
#include "analysis/run_hooks.h"
#include "display/layout.h"
#include "display/layout_fixture.h"
#include "display/overlays.h"
#include "settings/settings.h"

namespace velka {
namespace {

class VerticalLayout : public test::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    Settings.DisplayMode = 2;
    Settings.YSIZE = 240;
    Settings.VertiStep = 4;
    Settings.GRID = 1;
  }
  // The column of the row's brightest pixel, from the X origin + 1 on.
  int BrightestColumn(int y, int origin, int lines) const {
    int best = -1, level = -1;
    for (int b = 1; b <= lines; ++b)
      if (PixelInPlanes(origin + b, y) > level) level = PixelInPlanes(origin + b, y), best = b;
    return best;
  }
};

TEST_F(VerticalLayout, DefaultRegionAndLinesPerFft) {
  struct Case {
    int fft, lines;
  } cases[] = {{1024, 480}, {512, 240}, {256, 120}};
  for (const Case& c : cases) {
    UseAnalysis(c.fft);
    Settings.GRID = 1;
    SetUpLayout();
    EXPECT_EQ(Layout.lines, c.lines) << "FFT " << c.fft;
    EXPECT_EQ(Layout.left_edge, 16);
    EXPECT_EQ(Layout.top_row, 16);
    EXPECT_EQ(Layout.base_row, 336);
    EXPECT_EQ(Layout.scroll_step, 4);
    EXPECT_EQ(ColumnX, 8);
    EXPECT_EQ(Settings.GRID, 0);
  }
}

TEST_F(VerticalLayout, OriginAndHeightFromVertipos) {
  Settings.VertiX = 40;
  Settings.VertiY = 400;
  Settings.VertiYSize = 200;
  SetUpLayout();
  EXPECT_EQ(Layout.left_edge, 40);
  EXPECT_EQ(Layout.base_row, 400);
  EXPECT_EQ(Layout.top_row, 200);
}

TEST_F(VerticalLayout, FourRowsThenTheRegionMovesUpByFour) {
  // FFT 512: pixel b of a row shows line b at X origin + b.
  SetUpLayout();
  const int base = 336, origin = 16, lines = 240;
  for (int f = 0; f < 3; ++f) Feed(Tone(30 + 10 * f, 512, 512));
  for (int f = 0; f < 3; ++f) EXPECT_EQ(BrightestColumn(base - 4 + f, origin, lines), 30 + 10 * f) << "row " << f;
  EXPECT_EQ(BrightestColumn(base - 1, origin, lines), 1);  // the fourth row is not drawn yet: all 0
  EXPECT_EQ(PixelInPlanes(origin + 30, base - 8), 0);
  Feed(Tone(60, 512, 512));
  // Moved up by four rows: the four rows now end at base - 5.
  for (int f = 0; f < 4; ++f) EXPECT_EQ(BrightestColumn(base - 8 + f, origin, lines), 30 + 10 * f) << "row " << f;
  EXPECT_GE(PixelInPlanes(origin + 60, base - 5), 10);
  EXPECT_EQ(Layout.vertical_row, 0);
  // The next row goes to base - 4 again, over what came up from below.
  Feed(Tone(90, 512, 512));
  EXPECT_EQ(BrightestColumn(base - 4, origin, lines), 90);
  EXPECT_EQ(BrightestColumn(base - 8, origin, lines), 30);
}

TEST_F(VerticalLayout, MoveKeepsEverythingAboveTheRegion) {
  SetUpLayout();
  for (int x = 0; x < 640; ++x) screen.Vga().Memory().SetPixelAt(x, 15, 9);  // the row above the top
  Feed(Tone(50, 512, 512), 330);  // more rows than the region holds
  for (int x = 0; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, 15), 9) << x;
  EXPECT_GE(PixelInPlanes(16 + 50, 16), 10);  // the picture has reached the top row
}

struct FixedPeak : FrameHook {
  int TrackedPixel(const int16_t*, int) override { return 100; }
};

TEST_F(VerticalLayout, TrackedPeakInColour15) {
  FixedPeak peak;
  SetRunHook(HookSlot::kTracking, &peak);
  SetUpLayout();
  Feed(std::vector<int16_t>(512, 0));
  SetRunHook(HookSlot::kTracking, nullptr);
  EXPECT_EQ(PixelInPlanes(16 + 100, 332), 15);
  EXPECT_EQ(PixelInPlanes(16 + 99, 332), 0);
}
TEST_F(VerticalLayout, TheTimeScaleUnderTheRegionStaysPutWhileTheRegionMovesUp) {
  SetUpLayout();
  DrawVerticalAxes();
  const int base = 336, top = 16, origin = 16, lines = 240, y = base + 4 + 10;
  // Forty rows: the region moves up ten times.
  for (int f = 0; f < 40; ++f) Feed(Tone(30, 512, 512));
  // The scale: a white line from the X origin across the L pixels of a row,
  // with ticks every 20 pixels down to 16 rows under base + VERTI.
  for (int x = origin; x <= origin + lines; ++x) EXPECT_EQ(PixelInPlanes(x, y), 15) << x;
  for (int x = origin; x <= origin + lines; x += 20)
    for (int row = y; row <= base + 4 + 16; ++row) EXPECT_EQ(PixelInPlanes(x, row), 15) << x << "," << row;
  EXPECT_EQ(PixelInPlanes(origin + 10, y + 3), 0);
  // Nothing beside the region moves up with it: left of the X origin the
  // rows stay as the set-up left them.
  for (int row = top; row <= base + 4; ++row)
    for (int x = 0; x < origin; ++x) ASSERT_EQ(PixelInPlanes(x, row), 0) << x << "," << row;
}

}  // namespace
}  // namespace velka
