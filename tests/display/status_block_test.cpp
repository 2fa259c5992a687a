// The status block under the picture, read back from the text grid and the
// screen, for the defaults and the settings that change its lines.
#include <gtest/gtest.h>

#include <string>

#include "analysis/levels.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "display/overlays.h"
#include "display/screen_fixture.h"

namespace velka {
namespace {

class StatusBlock : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    Pc().text.Clear();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    Settings.ProgName = "Velka Spectrograph 1.0";
    Settings.ProgAuthor = "Credit";
  }
  void TearDown() override {
    Pc().input_gain_db = 0;
    Pc().input_range_volts = 1;
    Pc().text.Clear();
    test::ScreenTest::TearDown();
  }
  static std::string Row(int row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(Pc().text.CharAt(row, col));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  static void Draw() {
    RefreshDerived();
    DrawStatusBlock();
  }
};

TEST_F(StatusBlock, TheDefaultsShowRangeInputAndAnalysisLines) {
  Pc().graphics->Clear(4);
  Draw();
  const std::string range = " Display" + Settings.RangeText + " x line 6dB/colour ";
  EXPECT_EQ(Row(26), range + std::string(16, '\xDB'));
  for (int colour = 0; colour < 16; ++colour)
    EXPECT_EQ(Pc().text.ColourAt(26, static_cast<int>(range.size()) + 1 + colour), colour);
  // 32000 s/s in mono, the emulated card's 0 dB and +-1 V.
  EXPECT_EQ(Row(27), " 32000 s/s M Gain 0 dB (\xF1 1 V)");
  // 256 / 32000 s = 8 ms; Hann bandwidth 32000 / 256 x 1.44 = 180 Hz.
  EXPECT_EQ(Row(28), " FFT 256  8 ms  Window Hanning 256  Bandwidth 180 Hz  Overlap 0 %");
  EXPECT_EQ(Row(29), " Velka Spectrograph 1.0 Credit");
  EXPECT_EQ(Pc().text.ColourAt(29, 2), 11);
  EXPECT_EQ(Pc().text.ColourAt(27, 2), 15);
  EXPECT_EQ(Pc().text.Colour(), 15);
  EXPECT_EQ(Row(30), "");
  // Two black rows across the top of row 26; the row below them keeps the
  // background where no text stands.
  for (int x : {0, 300, 639}) {
    EXPECT_EQ(PixelInPlanes(x, 400), 0) << x;
    EXPECT_EQ(PixelInPlanes(x, 401), 0) << x;
  }
  EXPECT_EQ(PixelInPlanes(639, 402), 4);
}

TEST_F(StatusBlock, GainRangeTapeSpeedGainUpAndRecordingOnTheInputLine) {
  Pc().input_gain_db = 6;
  Pc().input_range_volts = 2.5f;
  Settings.TAPESPEED = 2;
  Settings.GAINUP = 4;
  Settings.REC = 1;
  Settings.RECSIZE = 1000;  // 1000 / 64000 x 1024 s = 16 s
  Draw();
  EXPECT_EQ(Row(27), " 32000 s/s x 2 M Gain 6 dB (\xF1 2.5 V) GainUp 4 x Rec 1000 kb 16 s");
}

TEST_F(StatusBlock, SkipAndPackOnTheAnalysisLine) {
  Settings.WSTEP = 512;  // frames 512 apart, 256 long: half of the signal skipped
  Draw();
  EXPECT_EQ(Row(28), " FFT 256  8 ms  Window Hanning 256  Bandwidth 180 Hz  Skip 50 %");
  Settings.WSTEP = 0;
  Settings.OVL = 50;
  Settings.PACK = 4;
  Draw();
  EXPECT_EQ(Row(28), " FFT 256  8 ms  Window Hanning 256  Bandwidth 180 Hz  Overlap 50 % Pack 4");
}

TEST_F(StatusBlock, HeadingZoomCepstrumAndInfoOff) {
  Settings.HeadingText = "ORVANE LABORATORY";
  Draw();
  // The heading takes the title's row over; row 30 stays free for the run.
  EXPECT_EQ(Row(29), " ORVANE LABORATORY");
  EXPECT_EQ(Pc().text.ColourAt(29, 2), 11);
  EXPECT_EQ(Row(30), "");

  Pc().text.Clear();
  Settings.FFT = 1024;
  Settings.WSIZE = 1024;
  Settings.ZoomFactor = 2;
  Settings.ZoomStart = 64;
  Draw();
  EXPECT_EQ(Row(26).substr(0, 5 + Settings.RangeText.size()), " Zoom" + Settings.RangeText);

  Pc().text.Clear();
  Settings.CEPS = 1;
  Draw();
  EXPECT_EQ(Row(26), " Cepstrum" + Settings.RangeText + " x line");

  Pc().text.Clear();
  Settings.INFO = 0;
  Draw();
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(Row(row), "") << row;
}

}  // namespace
}  // namespace velka
