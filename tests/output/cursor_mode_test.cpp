#include "output/cursor_mode.h"
#include "output/image_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/levels.h"
#include "display/layout.h"
#include "output/output_fixture.h"
#include "output/run_functions.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace velka {
namespace {

class Cursor : public testing::OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    ForgetCursorRow();
    Settings.XORG = 0;
    Settings.XSIZE = 640;
    Settings.YSIZE = 200;
    Settings.YBase = 300;
    Settings.ColumnTime = 10;
    Settings.EffectiveRate = 32000;
    Settings.SF = 32000;
    Settings.FFT = 512;
    Settings.ZoomFactor = 1;
    Settings.BACKC = 0;
    saved_db_ = LevelDbPerColour;
    LevelDbPerColour = 6;
  }
  void TearDown() override {
    LevelDbPerColour = saved_db_;
    Layout = LayoutGeometry{};
    OutputTest::TearDown();
  }
  void Keys(const std::vector<int>& keys) {
    for (int k : keys) Press(k);
  }
  void Repeat(int key, int times) {
    for (int i = 0; i < times; ++i) Press(key);
  }
  // The text of a row from column `col` (1-based) for `count` characters.
  static std::string At(int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += static_cast<char>(Pc().text.CharAt(row, c));
    return text;
  }
  // Every readout shown, in order, from the transcript's lines of row 9.
  std::string Notebook() { return folder_.Read("MYCURSOR.TXT"); }
  // Runs the normal cursor over the keys typed so far and a final Q, with a
  // step that records the readout after the given number of keys.
  void RunNormal() {
    Press('Q');
    CursorMode(CursorLayout::kNormal);
    EXPECT_TRUE(KeysUsed());
  }

  void RunNormalStrip() {
    Press('Q');
    CursorMode(CursorLayout::kStrip);
    EXPECT_TRUE(KeysUsed());
  }
  // P, then Q.
  void RunWithPoint() {
    Press('P');
    RunNormal();
  }
  // The point line at (x, y) with 1 ms per column and 1 Hz per row, level 0.
  static std::string Point(int x, int y) {
    return CursorPointLine(static_cast<float>(x - Settings.XORG + 1), static_cast<float>(Settings.YBase - y + 1), 0) +
           "\r\n";
  }

  float saved_db_ = 0;
};

// The readout after a key: a key script cannot stop midway, so each check
// runs the mode up to that point with Q after it; the cross row carries over
// between runs as the mode remembers it.
TEST_F(Cursor, ColumnAndTimeAbsoluteAndRelative) {
  // From the start column 320 to x = 99: 13 x 16 + 13 = 221 to the left.
  Repeat(key::kCtrlLeft, 13);
  Repeat(key::kLeft, 13);
  // Show the reading before leaving: the loop shows it, then Q ends.
  Press(key::kEnd);   // (x - 1, y + 1)
  Press(key::kPgUp);  // (x + 1, y - 1): back to x = 99
  RunNormal();
  // The readout row was blanked at the end; the transcript kept what it showed.
  const std::string shown = Transcript();
  EXPECT_NE(shown.find("100"), std::string::npos);
  EXPECT_NE(shown.find(" 1000 ms  "), std::string::npos) << shown;

  Repeat(key::kCtrlLeft, 13);
  Repeat(key::kLeft, 13);
  Press(key::F(3));
  Repeat(key::kRight, 5);
  RunNormal();
  EXPECT_NE(Transcript().find(" 50 ms R"), std::string::npos);
}

TEST_F(Cursor, TheReadoutLineShowsColumnRowTimeFrequencyAndLevel) {
  Paint(320, 290, 6);
  // Start row y = 300 - 99 = 201 (row 100); down 89 to y = 290, row 11.
  Repeat(key::kCtrlDown, 5);
  Repeat(key::kDown, 9);
  Press('Q');
  CursorMode(CursorLayout::kNormal);
  // Before the end blanked it, the last readout was on row 9; read it from
  // the transcript's last line with "Hz".
  const std::string t = Transcript();
  EXPECT_NE(t.find(" 687.5 Hz  "), std::string::npos) << t;
  EXPECT_NE(t.find(" 3210 ms  "), std::string::npos);  // column 321 x 10 ms
  // Column and row in colour 12 ("###" at columns 29 and 33), then time at
  // 38, frequency at 50 and level at 66 with their units, marks and blanks.
  EXPECT_NE(t.find("321 11 3210 ms           687.5 Hz           36 dB \xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88  "),
            std::string::npos);
  EXPECT_NE(t.find(" 36 dB "), std::string::npos) << "6 dB per level x colour 6";
  EXPECT_NE(t.find(" 11"), std::string::npos);
  EXPECT_EQ(RememberedCursorRow(), 290);
}

TEST_F(Cursor, EdgesWrapAround) {
  struct Case {
    std::vector<int> keys;
    int x, y;  // where the cross ends
  };
  // The position comes back through "P": time = col x 1 ms, frequency =
  // row x 1 Hz with these settings. Start (320, 201); rows 101..300.
  Settings.ColumnTime = 1;
  Settings.EffectiveRate = 512;
  const std::vector<Case> cases = {
      {{key::kCtrlRight}, 336, 201},
      {std::vector<int>(20, key::kCtrlRight), 0, 201},   // 640 > 639: the first column
      {std::vector<int>(20, key::kCtrlLeft), 0, 201},    // exactly the first column
      {std::vector<int>(21, key::kCtrlLeft), 639, 201},  // -16: the last column
      {std::vector<int>(7, key::kCtrlUp), 320, 289},     // 89 is above row 101: + YSIZE
      {std::vector<int>(7, key::kCtrlDown), 320, 113},   // 313 is below 300: - YSIZE
      {{key::kCtrlHome}, 304, 185},
      {{key::kCtrlPgUp}, 336, 185},
      {{key::kCtrlEnd}, 304, 217},
      {{key::kCtrlPgDn}, 336, 217},
      {{key::kHome, key::kHome}, 318, 199},
      {{key::kPgUp}, 321, 200},
      {{key::kEnd}, 319, 202},
      {{key::kPgDn}, 321, 202},
      {{key::kUp, key::kUp, key::kDown}, 320, 200},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    ForgetCursorRow();
    std::filesystem::remove(folder_ / "MYCURSOR.TXT");
    Keys(c.keys);
    RunWithPoint();
    EXPECT_EQ(Notebook(), Point(c.x, c.y)) << "case " << i;
  }
}

TEST_F(Cursor, RightFromTheLastColumnLandsOnTheFirstAndBack) {
  Settings.XORG = 96;
  Settings.XSIZE = 512;
  Settings.ColumnTime = 1;
  // Start at 96 + 256 = 352; the last column is 607.
  Repeat(key::kRight, 255);
  Press('P');       // col 512
  Press(key::kRight);
  Press('P');       // col 1
  Press(key::kLeft);
  Press('P');       // col 512 again
  RunNormal();
  EXPECT_EQ(Notebook(), CursorPointLine(512, 6250, 0) + "\r\n" + CursorPointLine(1, 6250, 0) + "\r\n" +
                            CursorPointLine(512, 6250, 0) + "\r\n");
}

TEST_F(Cursor, ReferencesSetClearAndSwap) {
  Settings.ColumnTime = 1;
  Settings.EffectiveRate = 512;  // 1 Hz per row
  // F3 twice: no reference; F5 with none moves nothing.
  Keys({key::F(3), key::F(3), key::F(5), 'P'});
  // F3 at col 321, F4 at row 100; move 5 right and 10 up; P; F5 swaps.
  Keys({key::F(3), key::F(4)});
  Repeat(key::kRight, 5);
  Repeat(key::kUp, 10);
  Keys({'P', key::F(5), 'P'});
  RunNormal();
  EXPECT_EQ(Notebook(), CursorPointLine(321, 100, 0) + "\r\n" + CursorPointLine(5, 10, 0) + "\r\n" +
                            CursorPointLine(-5, -10, 0) + "\r\n");
}

TEST_F(Cursor, APointLineIsTimeFrequencyAndLevelAndTextGoesAsTyped) {
  Settings.ColumnTime = 12.5f;
  Settings.XORG = 100;
  Settings.XSIZE = 2;  // start x = 101: col 2
  Paint(101, 285, 6);  // row 16: 1000 Hz at 62.5 Hz per row
  Repeat(key::kDown, 84);
  Press(key::kLeft);   // col 1: 12.5 ms
  Paint(100, 285, 6);
  Press('p');
  Press('T');
  Reply("a note, with a comma");
  RunNormal();
  EXPECT_EQ(Notebook(), " 12.5 , 1000 , 36 \r\na note, with a comma\r\n");
  ASSERT_EQ(Tones().size(), 1u);
  EXPECT_EQ(Tones()[0].first, 4000);
  EXPECT_NEAR(Tones()[0].second, 1 / 18.2, 1e-9);
}

TEST_F(Cursor, TheCrossLeavesThePictureAsItWasAndTheEndClearsTheRows) {
  PaintPattern();
  const std::string before = Picture();
  Settings.BACKC = 3;
  Keys({key::kUp, key::kRight, 'X', key::F(4)});
  // While the mode runs the help rows are shown; check them through the
  // transcript, and the end state on the screen.
  RunNormal();
  EXPECT_NE(Transcript().find(" CURSOR: Cursor keys & CTRL-Cursor keys to move   L colours  T  P  >file"),
            std::string::npos);
  EXPECT_NE(Transcript().find("         F3 T-Ref F4 F-Ref F5 swap Ref F7 save F8 load F9 Hardcopy F10 Quit"),
            std::string::npos);
  // Rows 0..127 (text rows 1..8) and 144..447 (rows 10..28) are the picture.
  EXPECT_EQ(Difference(Picture(), before, 0, 127), "");
  EXPECT_EQ(Difference(Picture(), before, 144, 447), "");
  EXPECT_EQ(At(9, 28, 53), std::string(53, '\xDB'));
  EXPECT_EQ(Pc().text.ColourAt(9, 28), 3) << "blanked in BACKC";
  EXPECT_EQ(RowText(29), "");
  EXPECT_EQ(RowText(30), "");
}

TEST_F(Cursor, TheCrossIsDrawnInYellowOverThePicture) {
  // The cross stands while a key is awaited: with keys used up the wait
  // ends, so look at the picture through a BMP saved with F7.
  Press(key::F(7));
  Reply("cross");
  RunNormal();
  std::string error;
  Pc().graphics->Clear(0);
  ASSERT_EQ(ShowBmpFile("CROSS.BMP", &error), 0) << error;
  // Cross at (320, 201), arms of 9 pixels (YSIZE 200).
  for (int d = -9; d <= 9; ++d) {
    EXPECT_EQ(Pixel(320 + d, 201), 14) << d;
    EXPECT_EQ(Pixel(320, 201 + d), 14) << d;
  }
  EXPECT_EQ(Pixel(330, 201), 0);
  EXPECT_EQ(Pixel(320, 211), 0);
  EXPECT_EQ(Notebook(), "Saved CROSS\r\n");
}

TEST_F(Cursor, TheColourKeyStepsTheMapsAndF8ShowsAPicture) {
  Settings.LutNumber = 11;
  Press('L');
  RunNormal();
  EXPECT_EQ(Settings.LutNumber, 0);
  EXPECT_EQ(Settings.Palette[0], 63 + 256 * 63 + 65536 * 63) << "map 0: index 0 white";

  PaintPattern();
  const std::string pattern = Picture();
  std::string error;
  ASSERT_EQ(WriteScreenBmp("SHOWN.BMP", &error), 0);
  Pc().graphics->Clear(0);
  Press(key::F(8));
  Reply("shown");
  RunNormal();
  EXPECT_EQ(Notebook(), "Loaded SHOWN\r\n");
  EXPECT_EQ(Difference(Picture(), pattern, 144, 447), "") << "the picture, the cross taken away";
}

TEST_F(Cursor, ANotebookThatCannotBeWrittenIsSaidAndTheModeGoesOn) {
  std::filesystem::create_directory(folder_ / "MYCURSOR.TXT");
  Settings.ColumnTime = 1;
  Keys({'P', key::kRight, 'P'});
  RunNormal();
  EXPECT_NE(Transcript().find(" MYCURSOR.TXT cannot be written; the cursor goes on"), std::string::npos);
  EXPECT_EQ(Beeps(), 2) << "one line per refused entry";
}

TEST_F(Cursor, TheCepstrumShowsQuefrency) {
  Settings.CEPS = 1;
  Settings.SF = 32000;
  Settings.FFT = 512;
  // (YBase - 0 - y + 1) x 512 / (32000 x 512) x 1000 at row 100: 3.125 ms.
  Press('P');
  RunNormal();
  EXPECT_EQ(Notebook(), CursorPointLine(3210, 3.125f, 0) + "\r\n");
  EXPECT_NE(Transcript().find(" 3.125 ms  "), std::string::npos);
}

TEST_F(Cursor, TheStripCursorCountsStripsAndWrapsAtItsBounds) {
  Layout.display_mode = 1;  // strips from x = 0 to the bound 640, four strips
  Layout.left_edge = 0;
  Layout.right_edge = 640;
  Layout.base_row = 400;
  Settings.ColumnTime = 1;
  Settings.EffectiveRate = 256;  // 1 Hz per row within a strip
  Settings.XSIZE = 640;
  // Start (320, 49): strip 0, row 50 of the strip.
  Keys({'P', key::F(3)});
  Repeat(key::kCtrlDown, 6);  // y = 145: strip 1, row 54
  Press('P');
  Keys({key::F(3), key::kCtrlUp});  // reference off; y = 129
  Repeat(key::kCtrlUp, 9);          // 129 - 144 = -15 -> 399
  Press('P');
  Press(key::kDown);  // 400 -> 0
  Press('P');
  Repeat(key::kCtrlRight, 20);  // 640: the left edge
  Press('P');
  Press(key::kLeft);  // -1: the bound - 1
  Press('P');
  RunNormalStrip();
  EXPECT_EQ(Notebook(), CursorPointLine(321, 50, 0) + "\r\n" +   // col 321, strip 0
                            CursorPointLine(640, 54, 0) + "\r\n" + // col 321 - 321 + 1 strip x 640 ms
                            CursorPointLine(321 + 3 * 640, 0, 0) + "\r\n" +
                            CursorPointLine(321, 99, 0) + "\r\n" + CursorPointLine(1, 99, 0) + "\r\n" +
                            CursorPointLine(640, 99, 0) + "\r\n");
  EXPECT_EQ(RowText(28), "");
  EXPECT_EQ(RowText(29), "");
}

}  // namespace
}  // namespace velka
