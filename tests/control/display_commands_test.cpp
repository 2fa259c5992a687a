// The colour-map commands through the interpreter, with the emulated screen
// installed so that the palette they leave can be read from the adapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/control_fixture.h"
#include "control/refresh.h"
#include "display/colour_map.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

int32_t Grey(int g) { return g + 256 * g + 65536 * g; }

class DisplayCommands : public testing::ControlTest {
 protected:
  void SetUp() override {
    testing::ControlTest::SetUp();
    ASSERT_TRUE(screen_.Install(Pc()));
    ASSERT_FALSE(folder_.path().empty());
    Pc().dos.MapDrive('C', folder_.path());
    RefreshDerived();  // map 6 of the defaults, now on the adapter
  }
  void TearDown() override {
    screen_.Uninstall();
    testing::ControlTest::TearDown();
  }
  // The adapter's colour register, packed as the palette copy is.
  int32_t Register(int index) const {
    const DacColour& c = screen_.Vga().Dac().Colour(index);
    return c.red + 256 * c.green + 65536 * c.blue;
  }
  void ExpectPalette(const std::vector<int32_t>& colours, const std::string& what) {
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(Register(i), colours[i]) << what << ": register " << i;
      EXPECT_EQ(Settings.Palette[i], colours[i]) << what << ": palette copy " << i;
    }
  }
  // Map 0: index 15 - d is grey 4d, then index 0 white and 15 black.
  static std::vector<int32_t> MapZero() {
    std::vector<int32_t> colours(16);
    for (int d = 0; d < 16; ++d) colours[15 - d] = Grey(4 * d);
    colours[0] = Grey(63);
    colours[15] = Grey(0);
    return colours;
  }

  EmulatedScreen screen_;
  test::TempFolder folder_;
};

TEST_F(DisplayCommands, StartUpDefaultsShowSilenceWhiteAndStrongestBlack) {
  Pc().graphics->SetGraphicsMode(true);  // the mode set leaves the standard colours
  ASSERT_EQ(Register(0), Grey(0));
  ASSERT_EQ(Register(15), Grey(63));
  Pc().graphics->SetPixel(10, 10, 0);
  Pc().graphics->SetPixel(11, 10, 15);
  SetDefaults();
  EXPECT_EQ(Settings.LutNumber, 6);
  EXPECT_EQ(Register(0), Grey(63));
  EXPECT_EQ(Register(15), Grey(0));
  std::vector<uint8_t> rgb(640 * 480 * 3);
  RenderRgb(screen_.Vga(), rgb.data());
  const size_t silence = (10 * 640 + 10) * 3, strongest = (10 * 640 + 11) * 3;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rgb[silence + k], 255) << "level 0 shows white";
    EXPECT_EQ(rgb[strongest + k], 0) << "level 15 shows black";
  }
}

TEST_F(DisplayCommands, LutNumberAboveElevenGivesMapZero) {
  Run("L 12");
  EXPECT_EQ(Settings.LutNumber, 12);  // as typed; the refresh corrects it
  RefreshDerived();
  EXPECT_EQ(Settings.LutNumber, 0);
  ExpectPalette(MapZero(), "L 12");
  EXPECT_EQ(Transcript().find("LUT number"), std::string::npos) << "the argument needs no prompt";
}

// A prompt shows as its text followed by " ? ".
TEST_F(DisplayCommands, LutPromptsAndThresholdQuestion) {
  struct Case {
    std::string line;
    std::vector<const char*> replies;
    int lut, threshold;
    bool lut_prompt, threshold_prompt;
  };
  const Case cases[] = {
      {"L", {"3"}, 3, 0, true, false},
      {"L 9", {}, 9, 0, false, false},
      {"L 10", {"2"}, 10, 2, false, true},  // asked although the number was typed
      {"L", {"11", "9"}, 11, 9, true, true},
      {"LLEV 5", {}, 6, 5, false, false},
      {"LLEV", {"4"}, 6, 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearSettings();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    const size_t before = Transcript().size();
    Run(c.line, c.replies);
    const std::string shown = Transcript().substr(before);
    EXPECT_EQ(Settings.LutNumber, c.lut);
    EXPECT_EQ(Settings.ThresholdColour, c.threshold);
    EXPECT_EQ(shown.find(" LUT number ? ") != std::string::npos, c.lut_prompt) << shown;
    EXPECT_EQ(shown.find(" Treshold Colour  ? ") != std::string::npos, c.threshold_prompt) << shown;
  }
}

TEST_F(DisplayCommands, ThresholdMapFromTheCommandLine) {
  Run("L 10", {"3"});
  RefreshDerived();
  // Indices 0..2 white, 3..9 grey 60 down to 12, 10..15 black.
  std::vector<int32_t> colours(16, Grey(0));
  for (int i = 0; i < 3; ++i) colours[i] = Grey(63);
  for (int k = 0; k < 7; ++k) colours[3 + k] = Grey(60 - 8 * k);
  ExpectPalette(colours, "L 10, threshold 3");
}

TEST_F(DisplayCommands, LutFileLoadsTheFileAndTheRefreshKeepsIt) {
  std::string text;
  std::vector<int32_t> colours(16);
  for (int k = 0; k < 16; ++k) {
    colours[k] = (63 - k) + 256 * k + 65536 * (3 * k);
    text += std::to_string(colours[k]) + "\r\n";
  }
  folder_.Write("MYMAP.LUT", text);
  Run("LFILE MYMAP");
  EXPECT_EQ(Settings.LutNumber, -1);
  ExpectPalette(colours, "LFILE MYMAP");
  RefreshDerived();
  ExpectPalette(colours, "after the refresh");
  EXPECT_EQ(Transcript().find("LUT file"), std::string::npos) << "the argument needs no prompt";
  // Typed with its extension, the name is cut back to 8.3 and still found.
  ApplyColourMap(1);
  Run("LFILE MYMAP.LUT");
  ExpectPalette(colours, "LFILE MYMAP.LUT");
}

TEST_F(DisplayCommands, LutFileWithoutANameListsTheTablesThenAsks) {
  folder_.Write("WARM.LUT", "63\r\n");
  folder_.Write("COLD.lut", "4128768\r\n");
  folder_.Write("OTHER.TXT", "1\r\n");
  ClearScreen();
  Run("LFILE", {"cold"});
  const std::string shown = Transcript();
  const size_t prompt = shown.find(" LUT file  ? ");
  ASSERT_NE(prompt, std::string::npos) << shown;
  const size_t warm = shown.find("WARM.LUT"), cold = shown.find("COLD.lut");
  EXPECT_LT(warm, prompt) << shown;
  EXPECT_LT(cold, prompt) << shown;
  EXPECT_EQ(shown.find("OTHER.TXT"), std::string::npos) << shown;
  EXPECT_EQ(Settings.LutNumber, -1);
  EXPECT_EQ(Register(0), 4128768);
}

// A missing colour table changes nothing and is said on one line, with the
// key wait's beep.
TEST_F(DisplayCommands, MissingLutFileChangesNothingAndIsNamed) {
  std::vector<int32_t> before(16);
  for (int i = 0; i < 16; ++i) before[i] = Register(i);
  ClearSpeaker();
  const size_t shown_before = Transcript().size();
  Run("LFILE NOSUCH");
  EXPECT_EQ(Settings.LutNumber, -1);
  ExpectPalette(before, "LFILE NOSUCH");
  EXPECT_EQ(Transcript().substr(shown_before), " NOSUCH.LUT: file not found \n");
  EXPECT_EQ(Beeps(), 1);
  RefreshDerived();
  ExpectPalette(before, "after the refresh");
}

}  // namespace
}  // namespace velka
