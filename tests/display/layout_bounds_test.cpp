// Absurd geometry settings: every layout bounds its geometry at set-up, so
// that drawing, wrapping, scrolling, moving and rotating never write outside
// the 480 rows of display memory.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/layout_fixture.h"
#include "settings/settings.h"

namespace velka {
namespace {

using LayoutBounds = test::LayoutTest;

// One row of the table: the settings run after the defaults are in place, so a case names only the
// values it distorts.
struct AbsurdCase {
  const char* what;
  std::function<void()> settings;
  // With FFT 256 and no overlap a block gives 16 columns, so 50 blocks make 800, more than the 640
  // of the screen: a full-width band has to wrap or scroll during the case.
  int blocks;  // of 16 columns each
};

TEST_F(LayoutBounds, AbsurdSettingsNeverWriteOutsideTheScreen) {
  // The inner lambda holds its own copy of `more`, so the stored function stays valid after this
  // call returns.
  auto normal = [](std::function<void()> more) {
    return [more] {
      Settings.DisplayMode = 0;
      more();
    };
  };
  const AbsurdCase cases[] = {
      {"odd XORG, scrolling", normal([] { Settings.XORG = 3; Settings.ScrollStep = 16; }), 50},
      {"negative XORG", normal([] { Settings.XORG = -50; }), 50},
      {"XORG beyond the screen", normal([] { Settings.XORG = 1000; Settings.ScrollStep = 8; }), 10},
      {"XSIZE beyond the screen", normal([] { Settings.XORG = 100; Settings.XSIZE = 5000; Settings.ScrollStep = 64; }), 50},
      {"negative XSIZE", normal([] { Settings.XSIZE = -7; }), 50},
      {"YSIZE beyond the band, base at the bottom", normal([] { Settings.YSIZE = 1000; Settings.YBase = 479; Settings.ScrollStep = 32; }), 50},
      {"YSIZE and base 0", normal([] { Settings.YSIZE = 0; Settings.YBase = 0; }), 50},
      {"base below the screen", normal([] { Settings.YBase = 2000; Settings.ScrollStep = 16; Settings.WRAPMODE = 1; }), 50},
      {"negative base", normal([] { Settings.YBase = -10; Settings.ScrollStep = 16; }), 50},
      {"scroll step beyond the band", normal([] { Settings.ScrollStep = 1000; }), 50},
      {"scroll step of 7", normal([] { Settings.ScrollStep = 7; }), 50},
      {"step wider than a narrow band", normal([] { Settings.XORG = 600; Settings.XSIZE = 128; Settings.ScrollStep = 320; }), 20},
      {"envelope band far below", normal([] { Settings.ENVEP = 1; Settings.EnveBase = -500; Settings.ENVES = 300; Settings.ScrollStep = 16; }), 50},
      {"envelope band far above", normal([] { Settings.ENVEP = 2; Settings.EnveBase = 500; Settings.ENVES = 64; Settings.ScrollStep = 8; }), 50},
      {"track panel of a huge band", normal([] { Settings.TRACKMODE = 2; Settings.YSIZE = 30000; Settings.BACKC = 15; }), 5},
      {"strip mode 0", [] { Settings.DisplayMode = 1; Settings.StripMode = 0; }, 170},
      {"strip mode 9", [] { Settings.DisplayMode = 1; Settings.StripMode = 9; }, 170},
      {"vertical region off the screen",
       [] {
         Settings.DisplayMode = 2;
         Settings.VertiX = 700;
         Settings.VertiY = 1000;
         Settings.VertiYSize = 2000;
         Settings.VertiStep = 100;
       },
       40},
      {"vertical base above the screen", [] { Settings.DisplayMode = 2; Settings.VertiY = -5; Settings.VertiYSize = 3; }, 40},
      {"vertical step 0, huge height", [] { Settings.DisplayMode = 2; Settings.VertiStep = 0; Settings.YSIZE = 1000; }, 40},
      {"vertical rows wider than the screen", [] { Settings.DisplayMode = 2; Settings.VertiX = 600; Settings.VertiY = 479; Settings.VertiYSize = 1; }, 40},
  };
  std::vector<int16_t> block;
  for (int f = 0; f < 16; ++f) {
    const std::vector<int16_t> frame = Tone(20 + 7 * f, 256, 256);
    block.insert(block.end(), frame.begin(), frame.end());
  }
  for (const AbsurdCase& c : cases) {
    // The order matters: the defaults leave fields such as ENVEP and TRACKMODE alone, so clearing
    // comes first to keep one case out of the next. UseAnalysis(256) then replaces the FFT of 512
    // that the defaults chose.
    ClearSettings();
    UseLayoutDefaults();
    UseAnalysis(256);
    c.settings();
    // Marked before the set-up so that its own drawing is checked too, and again for each case so
    // that a stray write counts only against the case that made it.
    MarkBeyondScreen();
    SetUpLayout();
    Feed(block, c.blocks);
    RotateBand(Layout.base_row, Layout.top_row, ColumnX, Layout.right_edge, 0);
    // These two calls pass raw values past the layout's limits: rows 2000 and -500, then a base
    // above the top with a start column right of the end column.
    RotateBand(2000, -500, 320, 5000, 0);
    RotateBand(-3, 900, 700, 639, 0);
    Feed(block, 3);
    EXPECT_EQ(WritesBeyondScreen(), 0) << c.what;
    // The edges are checked as well, since bad geometry need not have caused a stray write in this
    // run.
    EXPECT_GE(Layout.left_edge, 0) << c.what;
    EXPECT_LE(Layout.right_edge, 640) << c.what;
    EXPECT_GE(Layout.top_row, 0) << c.what;
    EXPECT_LE(Layout.base_row, 479) << c.what;
  }
}

}  // namespace
}  // namespace velka
