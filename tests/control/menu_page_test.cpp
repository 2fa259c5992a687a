/*
 * Runs the menu page on the emulated text screen and checks the rows, colours and rules it leaves,
 * along with the command it returns. A reply is queued before each call because the page ends by
 * reading one. The fixture swaps in a graphics object that logs boxes, and loads and refreshes the
 * default settings, which the tests then vary.
 */
#include "control/menu_page.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "control/defaults.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "settings/settings.h"
#include "platform/recording_graphics.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

class BoxLog : public test::RecordingGraphics {
 public:
  void Box(int x1, int y1, int x2, int y2, int colour) override { boxes.push_back({x1, y1, x2, y2, colour}); }
  std::vector<std::array<int, 5>> boxes;
};

class MenuPageTest : public testing::FakePcTest {
 protected:
  // The old graphics pointer is saved before it is replaced. The machine and its text screen each
  // hold a pointer, so both are switched.
  void SetUp() override {
    FakePcTest::SetUp();
    saved_graphics_ = Pc().graphics;
    Pc().graphics = &graphics;
    Pc().text.SetGraphics(&graphics);
    ClearSettings();
    ClearProgramState();
    Settings.MaxBlock = kMaxBlock;
    Settings.ProgName = kDefaultProgName;
    Settings.ProgAuthor = kDefaultProgAuthor;
    SetDefaults();
    RefreshDerived();
  }
  // Both pointers go back first, because the logging object is a member and dies with the fixture.
  void TearDown() override {
    Pc().text.SetGraphics(saved_graphics_);
    Pc().graphics = saved_graphics_;
    FakePcTest::TearDown();
  }
  BoxLog graphics;

 private:
  Graphics* saved_graphics_ = nullptr;
};

TEST_F(MenuPageTest, BuiltInPageUnderTheSummaryWithTheReplyUpperCased) {
  Reply("  fft 512 ");
  EXPECT_EQ(MenuPage(), "FFT 512");
  // Summary rows 1..7, then the two headed blocks of the menu.
  EXPECT_EQ(RowText(7), std::string(" ") + kDefaultProgName + " " + kDefaultProgAuthor);
  EXPECT_EQ(RowText(8), std::string(29, ' ') + " Acquisition & Storage");
  EXPECT_EQ(RowText(9), " Frequency Ranges:            Normal Display      Strip Display");
  EXPECT_EQ(RowText(15), " M32)\xFB 32000 s/s              0 - 14000 Hz        0 - 12500 Hz");
  EXPECT_EQ(RowText(18), " Rec On/Off\xFB) Recording");
  EXPECT_EQ(RowText(19), std::string(29, ' ') + " Processing & Display");
  EXPECT_EQ(RowText(26), " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048)");
  EXPECT_EQ(RowText(28), " OK,GO) Start          Q) Quit                 >>   fft 512");
  EXPECT_EQ(Pc().text.ColourAt(8, 31), 11);
  EXPECT_EQ(Pc().text.ColourAt(9, 2), 15);
  EXPECT_EQ(Pc().text.ColourAt(28, 49), 11);  // the prompt
  EXPECT_EQ(Pc().text.Colour(), 15);
}

// For rows 8 and 19 the rules cover pixel rows 119 to 121 and 295 to 297.
TEST_F(MenuPageTest, RulesThroughTheHeadingRows) {
  Reply("");
  MenuPage();
  // A rule at row r runs from (4, 16r - 9) to (635, 16r - 7) in colour 11.
  EXPECT_EQ(graphics.boxes, (std::vector<std::array<int, 5>>{{4, 16 * 8 - 9, 635, 16 * 8 - 7, 11},
                                                              {4, 16 * 19 - 9, 635, 16 * 19 - 7, 11}}));
}

// Both variants lengthen a line in place, so the rows stay at 18 and 26.
TEST_F(MenuPageTest, RecordingAndFullRingVariants) {
  Settings.REC = 1;
  Program.LastRunRingWords = 16384;
  Reply("");
  MenuPage();
  EXPECT_EQ(RowText(18), " Rec On/Off\xFB,BufferPath,RecPath,RecSize,RecMode,Save,SaveWav) Recording");
  EXPECT_EQ(RowText(26), " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048/4096)");
}

// Without the built-in menu no headings are drawn, hence no boxes, and the prompt moves up to row
// 9.
TEST_F(MenuPageTest, MenuZeroWithoutFileShowsSummaryEmptyLineAndPrompt) {
  Settings.MenuMode = 0;
  Reply("m44");
  EXPECT_EQ(MenuPage(), "M44");
  EXPECT_EQ(RowText(8), "");
  EXPECT_EQ(RowText(9), " Enter a command  >> m44");
  EXPECT_TRUE(graphics.boxes.empty());
}

}  // namespace
}  // namespace velka
