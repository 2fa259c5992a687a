// A whole run screen at the defaults with FRAME 1: the normal layout's
// set-up (band, base line, time ticks, caption, frequency axis), the status
// block, and eight blocks of silence (columns, envelope, grid, wrap marker),
// compared pixel for pixel with a picture built here from the geometry
// rules alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/run_hooks.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "display/layout.h"
#include "display/overlays.h"
#include "display/screen_fixture.h"
#include "output/run_files.h"
#include "platform/code_page_437.h"
#include "platform/unifont_reference.h"

namespace velka {
namespace {

struct Picture {
  std::vector<int> index = std::vector<int>(640 * 480, 0);
  void Set(int x, int y, int c) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) index[y * 640 + x] = c;
  }
  void Fill(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Set(x, y, c);
  }
  void Glyph(int x, int y, uint8_t byte, int colour) {
    uint8_t rows[16];
    ASSERT_TRUE(test::UnifontGlyph(Cp437ToUnicode(byte), rows)) << int(byte);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c)
        if ((rows[r] >> (7 - c)) & 1) Set(x + c, y + r, colour);
  }
  // Graphics-font text: glyph pixels only.
  void Text(int x, int y, const std::string& text, int colour) {
    for (size_t i = 0; i < text.size(); ++i) Glyph(x + 8 * static_cast<int>(i), y, text[i], colour);
  }
  // Text-grid cells from (row, col): each cell's background black.
  void Cells(int row, int col, const std::string& text, int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int x = 8 * (col - 1 + static_cast<int>(i)), y = 16 * (row - 1);
      Fill(x, y, x + 7, y + 15, 0);
      Glyph(x, y, text[i], colour);
    }
  }
};

class RunScreen : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    Pc().text.Clear();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    Settings.ProgName = "Velka Spectrograph 1.0";
    Settings.ProgAuthor = "Credit";
    Settings.XORG = 96;  // FRAME 1
    Settings.XSIZE = 512;
    RefreshDerived();
  }
  void TearDown() override {
    CloseRunFiles();
    SetRunHook(HookSlot::kTracking, nullptr);
    SetRunHook(HookSlot::kEnvelope, nullptr);
    Pc().text.Clear();
    Layout = LayoutGeometry{};
    test::ScreenTest::TearDown();
  }
};

TEST_F(RunScreen, TheDefaultScreenWithFrameOneMatchesThePictureOfItsRules) {
  // The values the rules start from, worked out by hand: 32000 s/s, 224
  // rows of 32000 / 512 Hz = 14000 Hz at the top; 512 columns of 8 ms.
  const std::string range = " 0 - 14000 Hz  4096 ms ";
  ASSERT_EQ(Settings.RangeText, range);
  ASSERT_EQ(Settings.YBase, 388);  // envelope below the band

  ASSERT_EQ(OpenRunFiles(), 0);  // the run start: tracking and envelope hooked in
  SetUpLayout();
  DrawStatusBlock();
  const std::vector<int16_t> silence(1024, 0);
  for (int block = 0; block < 8; ++block) LayoutBlock(silence.data(), 1024);

  Picture p;
  const int left = 96, right = 607, base = 388, top = base - 224;
  // Set-up: the band's background, the line under it and the time ticks.
  p.Fill(0, 96, 639, 447, 4);
  p.Fill(left, base + 1, right, base + 1, 15);
  for (int t = left; t <= right + 1; t += 32) p.Fill(t, base + 1, t, base + 8, 15);
  // The caption: the range text and three blanks, its cell's top at top - 17.
  p.Text(left, top - 17, range + "   ", 15);
  // The frequency axis: kHz, width 3; 14 x r / 224 is whole for every tick
  // r = 0, 32, ..., 224, so each gets its label at x = 96 - 24 - 10.
  for (int r = 0; r <= 224; r += 32) {
    p.Fill(left - 8, base - r + 1, left - 2, base - r + 1, 15);
    const int khz = 14 * r / 224;
    const std::string label = khz < 10 ? "  " + std::to_string(khz) : " " + std::to_string(khz);
    p.Text(left - 34, base - r + 5, label, 15);
  }
  p.Text(left - 24 - 38, top + 5, "kHz", 15);
  // The status block from row 26.
  const std::string row26 = " Display" + range + " x line 6dB/colour ";
  p.Cells(26, 1, row26, 15);
  for (int c = 0; c < 16; ++c) p.Cells(26, static_cast<int>(row26.size()) + 1 + c, "\xDB", c);
  const std::string row27 = " 32000 s/s M Gain 0 dB (\xF1 1 V) ";
  p.Cells(27, 1, row27, 15);
  p.Cells(28, 1, " FFT 256  8 ms  Window Hanning 256  Bandwidth 180 Hz  Overlap 0 %", 15);
  p.Cells(29, 1, " Velka Spectrograph 1.0 Credit", 11);
  p.Fill(0, 400, 639, 401, 0);
  // Eight blocks of 1024 silent samples: four columns of level 0 each, the
  // envelope (0 at the centre row 388 + 37, text row 27) in ENVEC 15 per
  // column right of that row's text (up to its ")"), the
  // grid (GRIDX 8, GRIDY 32, colour 5) when the block ends on a multiple of
  // 8, and the wrap marker moved to the block's end.
  int marker = left;
  int x = left;
  for (int block = 0; block < 8; ++block) {
    for (int frame = 0; frame < 4; ++frame, ++x) {
      p.Fill(x, base - 223, x, base, 0);
      if (x >= 8 * static_cast<int>(row27.size() - 1)) p.Set(x, 425, 15);
    }
    if (x % 8 == 0)
      for (int r = 32; r <= 224; r += 32) p.Set(x - 1, base - r + 1, 5);
    // The marker's rows from 400 on are text row 26, whose text it leaves
    // alone (the row's text runs to its colour bar).
    const int text26_end = 8 * static_cast<int>(row26.size() + 16);
    for (int pass = 0; pass < 2; ++pass) {
      const int at = pass == 0 ? marker : x, colour = pass == 0 ? 4 : 15;
      p.Fill(at, base + 10, at, at < text26_end ? 399 : base + 16, colour);
      if (at + 1 >= text26_end) p.Fill(at + 1, base + 12, at + 1, base + 14, colour);
    }
    marker = x;
  }

  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int xx = 0; xx < 640; ++xx)
      if (PixelInPlanes(xx, y) != p.index[y * 640 + xx] && ++wrong <= 8)
        ADD_FAILURE() << "pixel " << xx << "," << y << " is " << PixelInPlanes(xx, y) << ", expected "
                      << p.index[y * 640 + xx];
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace velka
