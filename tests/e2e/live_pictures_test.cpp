// Headless runs on the virtual clock through the emulated card, pictures
// checked against the geometry worked out from the settings, and saved as
// PNGs under the build tree (e2e-shots/) for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "acquisition/live_run.h"
#include "e2e/program_run.h"
#include "acquisition/run_entries.h"
#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "platform/headless/screenshot.h"
#include "platform/keyboard.h"
#include "settings/settings.h"
#include "support/default_map.h"

namespace velka {
namespace {

using test::LivePc;

void Save(LivePc& pc, const std::string& name) {
  const std::string folder = VELKA_BINARY_DIR "/e2e-shots";
  std::filesystem::create_directories(folder);
  std::string error;
  EXPECT_TRUE(SaveScreenshot(pc.screen.Vga(), folder + "/" + name, &error)) << error;
}

// The row of column x between rows `top` and `bottom` with the highest
// level (the first from the bottom at a tie).
int StrongestRow(LivePc& pc, int x, int top, int bottom) {
  int best = bottom;
  for (int y = bottom; y >= top; --y)
    if (pc.Pixel(x, y) > pc.Pixel(x, best)) best = y;
  return best;
}

// Types Q at the first keyboard poll at which `done` holds.
class QuitWhen : public Keyboard {
 public:
  explicit QuitWhen(bool (*done)()) : done_(done) {}
  int Poll() override { return done_() ? 'Q' : kNoKey; }

 private:
  bool (*done_)();
};

TEST(LivePictures, ToneDrawsASteadyLineAtTheRowTheGeometryGives) {
  LivePc pc("{WAIT 3}Q");
  ASSERT_EQ(Settings.SF, 32000);
  StartRun();
  Save(pc, "tone-1000.png");
  // The band's YSIZE pixels cover 0 .. YSIZE / 512 x the rate (zoom 1), so
  // one pixel is rate / 512 Hz; pixel j (1 at the base row) is at base - j + 1.
  const int base = Settings.YBase;
  ASSERT_EQ(Layout.base_row, base);
  const double hz_per_pixel = Settings.EffectiveRate / 512.0;
  const int pixel = static_cast<int>(std::lround(1000.0 / hz_per_pixel));
  const int predicted = base - pixel + 1;
  const int top = base - Settings.YSIZE + 1;
  const int drawn = ColumnX;  // columns Settings.XORG .. drawn - 1 hold the run
  ASSERT_GT(drawn - Settings.XORG, 300) << "3 s at 125 columns a second";
  const int first = StrongestRow(pc, Settings.XORG + 20, top, base);
  EXPECT_NEAR(first, predicted, 1);
  for (int x = Settings.XORG + 20; x < drawn - 1; x += 7)
    EXPECT_EQ(StrongestRow(pc, x, top, base), first) << "steady at column " << x;
}

TEST(LivePictures, SweepDrawsARisingLine) {
  LivePc pc("{WAIT 3}Q", std::make_unique<SweepSource>());
  StartRun();
  Save(pc, "sweep.png");
  const int base = Settings.YBase;
  const int top = base - Settings.YSIZE + 1;
  const double hz_per_pixel = Settings.EffectiveRate / 512.0;
  const double column_seconds = Settings.Xstep / Settings.EffectiveRate;
  int previous = base + 1;
  for (int x = Settings.XORG + 30; x < ColumnX - 1; x += 40) {
    // The sweep rises linearly from 100 Hz to 0.95 of half the rate over 10 s.
    const double t = (x - Settings.XORG + 0.5) * column_seconds;
    const double hz = SweepSource::kSweepLowHz + (0.95 * 16000.0 - SweepSource::kSweepLowHz) * t / SweepSource::kSweepSeconds;
    const int predicted = base - static_cast<int>(std::lround(hz / hz_per_pixel)) + 1;
    const int row = StrongestRow(pc, x, top, base);
    EXPECT_NEAR(row, predicted, 3) << "column " << x;
    EXPECT_LT(row, previous) << "rising at column " << x;
    previous = row;
  }
}

TEST(LivePictures, ScrollSixteenLeavesTheRightmostSixteenColumnsBlack) {
  LivePc pc("{WAIT 12}");
  Settings.ScrollStep = 16;
  // Q right after the first scroll: the columns have come near the right
  // edge once, and drawing goes on at right edge - 16.
  static bool near_edge = false;
  near_edge = false;
  QuitWhen keys([] {
    if (ColumnX > Layout.right_edge - 8) near_edge = true;
    return near_edge && ColumnX <= Layout.right_edge + 1 - 16;
  });
  Pc().keyboard = &keys;
  StartRun();
  Pc().keyboard = nullptr;
  Save(pc, "scroll-16.png");
  const int base = Layout.base_row;
  for (int y = Layout.top_row + 1; y <= base; ++y) {
    for (int x = 640 - 16; x < 640; ++x) ASSERT_EQ(pc.Pixel(x, y), 0) << x << "," << y;
  }
  // Left of them the picture goes on: the tone's line stands at column 623.
  EXPECT_GT(pc.Pixel(639 - 16, StrongestRow(pc, 639 - 16, Layout.top_row + 1, base)), 0);
}

TEST(LivePictures, WrapPutsTheColumnAfterTheRightEdgeAtTheLeft) {
  LivePc pc("{WAIT 12}");
  ASSERT_EQ(Settings.ScrollStep, 0);
  static bool passed_right = false;
  passed_right = false;
  QuitWhen keys([] {
    if (ColumnX > 600) passed_right = true;
    return passed_right && ColumnX >= Layout.left_edge + 8 && ColumnX < 100;
  });
  Pc().keyboard = &keys;
  StartRun();
  Pc().keyboard = nullptr;
  Save(pc, "wrap.png");
  const int base = Layout.base_row;
  const int top = base - Settings.YSIZE + 1;
  // The fresh columns at the left carry the tone at the same row as the old
  // ones at the right edge.
  EXPECT_EQ(StrongestRow(pc, Layout.left_edge, top, base), StrongestRow(pc, Layout.right_edge, top, base));
  EXPECT_EQ(ColumnX % 4, 0);
  // The marker, except where its rows reach into the status rows' text
  // (each row's text runs from its first column to its last character).
  for (int y = base + 10; y <= base + 16; ++y) {
    int last = 0;
    for (int col = 1; col <= 80; ++col)
      if (Pc().text.CharAt(y / 16 + 1, col) != ' ') last = col;
    if (ColumnX / 8 + 1 > last) {
      EXPECT_EQ(pc.Pixel(ColumnX, y), 15) << "wrap marker, row " << y;
    }
  }
}

TEST(LivePictures, StripLayoutDrawsTheToneInTheFirstStrip) {
  LivePc pc("{WAIT 2}Q");
  Settings.DisplayMode = 1;
  Settings.StripMode = 1;
  StartRun();
  Save(pc, "strip.png");
  // FFT 256: one spectrum line per pixel, pixel j at base - j; a line is
  // rate / FFT = 125 Hz, so 1000 Hz is line 9 (line 1 is 0 Hz).
  const int base = 100;
  const int predicted = base - (1000 * Settings.FFT / 32000 + 1);
  for (int x = 20; x < ColumnX - 1; x += 50) EXPECT_NEAR(StrongestRow(pc, x, 1, base - 1), predicted, 1) << x;
}

TEST(LivePictures, VerticalLayoutWithFourRowSteps) {
  LivePc pc("{WAIT 2}Q");
  Settings.DisplayMode = 2;
  Settings.VertiStep = 4;
  StartRun();
  Save(pc, "vertical-4.png");
  // One bin per pixel from the X origin: bin b at x = 16 + b; 1000 Hz is
  // bin 8 of 125 Hz at FFT 256.
  const int predicted = 16 + 1000 * Settings.FFT / 32000;
  for (int y = 100; y < 330; y += 37) {
    int best = 17;
    for (int x = 17; x <= 16 + Settings.FFT / 2; ++x)
      if (pc.Pixel(x, y) > pc.Pixel(best, y)) best = x;
    EXPECT_NEAR(best, predicted, 1) << "row " << y;
  }
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

// The program's defaults, as its settings table gives them: 32000 s/s
// without decimation, zoom 1, a band of 224 rows over the full width; YPOS 0
// and the envelope in its own band below (ENVEP 1) put the base at row 388.
constexpr double kDefaultRate = 32000;
constexpr int kDefaultBase = 388;
constexpr int kDefaultHeight = 224;

// The row of column x of a picture in the default colour map that holds the
// highest level between the band's top and base rows (the first from the
// bottom at a tie).
int StrongestPictureRow(const RgbPicture& picture, int x) {
  int best = kDefaultBase, best_level = -1;
  for (int y = kDefaultBase; y > kDefaultBase - kDefaultHeight; --y) {
    const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    const int level = test::DefaultMapLevel(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    if (level > best_level) best = y, best_level = level;
  }
  return best;
}

// The program itself: a run started with GO or OK at the prompt draws the
// tone's line, Q ends the run and Q the program, exit status 0.
TEST(LiveProgram, GoAndOkRunTheToneAndQuitWithStatusZero) {
  // YSIZE rows cover 0 .. YSIZE / 512 x the rate: 1000 Hz is pixel
  // round(1000 / 62.5) = 16 above the base, pixel 1 being the base row.
  const int predicted = kDefaultBase - static_cast<int>(std::lround(1000.0 / (kDefaultRate / 512))) + 1;
  for (const char* command : {"GO", "OK"}) {
    test::TempFolder folder;
    const std::string shot = std::string("run-") + command + ".png";
    const std::string line = "cd " + test::ShellQuoted(folder.path()) + " && " + test::ShellQuoted(VELKA_PROGRAM) +
                             " --headless --input tone:1000 --keys " +
                             test::ShellQuoted(std::string("{ENTER}") + command + "{ENTER}{WAIT 3}{SHOT " + shot +
                                               "}Q{ENTER}Q{ENTER}") +
                             " >/dev/null 2>&1";
    const int raw = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << command;
    ASSERT_TRUE(folder.Has(shot)) << command;
    const std::string saved = VELKA_BINARY_DIR "/e2e-shots/" + shot;
    std::filesystem::create_directories(VELKA_BINARY_DIR "/e2e-shots");
    std::filesystem::copy_file(folder / shot, saved, std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(std::filesystem::file_size(saved), 1000u) << command;
    RgbPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(saved, &picture, &error)) << error;
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    // 3 s at 125 columns a second: columns 0 .. about 370 hold the run.
    for (int x = 20; x <= 340; x += 20)
      EXPECT_NEAR(StrongestPictureRow(picture, x), predicted, 1) << command << ": the tone's line at column " << x;
  }
}

}  // namespace
}  // namespace velka
