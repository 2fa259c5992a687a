/*
 * Compares single screen rows of the settings summary with the exact text expected. Baseline fills
 * Settings by hand, derived values included, and a case changes a few fields and names the row to
 * read. The refresh is not run, so these tests depend on the formatting and not on how the values
 * are derived. The label of the level scale is the exception: it comes from BuildLevelTable, which
 * has to run after the case's change and before Summary.
 */
#include "control/summary.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "analysis/levels.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "platform/platform.h"

namespace velka {
namespace {

// The text of a screen row without its trailing blanks.
std::string RowText(int row) {
  std::string text;
  for (int col = 1; col <= kTextColumns; ++col) text.push_back(static_cast<char>(Pc().text.CharAt(row, col)));
  // On a blank row the search returns npos, and npos + 1 wraps to 0, which yields an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The settings at start-up, with the derived values worked out by hand for
// 32000 s/s, FFT 256, no overlap, 224 display lines.
void Baseline() {
  // Nothing here is recomputed later, so a case that changes one field must also set the derived
  // fields its row prints: WindowPack sets Xstep and OVL together. Clearing the program state
  // keeps a playback message from one case out of the next.
  ClearSettings();
  ClearProgramState();
  SettingsBlock& s = Settings;
  s.SF = 32000;
  s.TAPESPEED = 1;
  s.DECIMATE = 1;
  s.ChannelName = "M";
  s.GAINUP = 1;
  s.BLOCK = 1024;
  s.OffsetOn = 1;
  s.SPECMODE = 1;
  s.ENVEMODE = 1;
  s.RECSIZE = 1000;
  s.RecFile = "C:\\BUFFER.DAP";
  s.FFT = 256;
  s.WSIZE = 256;
  s.Xstep = 256;
  s.PACK = 1;
  s.FrameTime = 8;          // 256 / 32000 s
  s.Resolution = 125;       // 32000 / 256
  s.EffectiveRate = 32000;
  s.WindowName = "Hann";
  s.WindowBandwidthFactor = 1.5f;
  s.YSIZE = 224;
  s.RangeText = " 0 - 14000 Hz  5120 ms ";
  s.GRID = 1;
  s.GRIDY = 32;
  s.ZoomFactor = 1;
  s.TimeTicStep = 32;
  s.ColumnTime = 8;  // 256 / 32000 x 1000 ms
  s.DbScale = 1;
  s.ProgName = "Velka Spectrograph 1.0";
  s.ProgAuthor = "by its developers";
}

std::string Swatches() {
  // One swatch is two cells, a full block and a left half block in the PC character set, so a
  // narrow gap separates neighbouring colours.
  std::string text;
  for (int i = 0; i < 16; ++i) text += "\xDB\xDD";
  return text;
}

struct SummaryCase {
  const char* name;
  std::function<void(SettingsBlock&)> change;
  int row;
  std::string expected;
};

// GoogleTest finds this through the type's namespace and prints the case name instead of the raw
// bytes of the struct when a test fails.
void PrintTo(const SummaryCase& c, std::ostream* out) { *out << c.name; }

class SummaryCases : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryCases, RowReadsAsExpected) {
  Baseline();
  GetParam().change(Settings);
  BuildLevelTable(Settings.DbScale, Settings.DbThreshold);  // the label, as the refresh makes it
  // The screen is shared between tests, so text of an earlier case could otherwise remain in a row
  // that Summary does not write.
  Pc().text.Clear();
  Summary();
  EXPECT_EQ(RowText(GetParam().row), GetParam().expected);
}

const SummaryCase kCases[] = {
    {"BaselineSampling", [](SettingsBlock&) {}, 1, " Sampling 32000 s/s M  B 1024  Offset 0"},
    {"TapeSpeedAndDecimate",
     [](SettingsBlock& s) {
       s.TAPESPEED = 2;
       s.DECIMATE = 4;
     },
     1, " Sampling 32000x2/4 s/s M  B 1024  Offset 0"},
    {"GainUpOverwritesItsBlank", [](SettingsBlock& s) { s.GAINUP = 4; }, 1,
     " Sampling 32000 s/s M GainUp 4x  B 1024  Offset 0"},
    {"OffsetOff",
     [](SettingsBlock& s) {
       s.OffsetOn = 0;
       s.ChannelName = "L+R";
     },
     1, " Sampling 32000 s/s L+R  B 1024"},
    {"BaselineSpectrum", [](SettingsBlock&) {}, 2, " Spec On  Enve On  Rec Off"},
    {"RecordingLength",
     [](SettingsBlock& s) { s.REC = 1; }, 2, " Spec On  Enve On  Rec On C:\\BUFFER.DAP 1000 kb 16 sec"},
    {"RecordingLengthTruncated",
     [](SettingsBlock& s) {
       // The length is cut to hundredths and not rounded, which would give 14.33. In the case
       // before, 1000 kb at 32000 s/s and two bytes a sample is 1024000 / 64000 = 16 s exactly,
       // and the decimals are dropped.
       s.REC = 1;
       s.RECSIZE = 1234;
       s.SF = 44100;  // 1234 / 88200 x 102400 = 1432.67...: 14.32 s
     },
     2, " Spec On  Enve On  Rec On C:\\BUFFER.DAP 1234 kb 14.32 sec"},
    {"CepstrumAveraged",
     [](SettingsBlock& s) {
       s.CEPS = 1;
       s.SPECMODE = 2;
     },
     2, " Ceps On Avg  Enve On  Rec Off"},
    {"SubtractedAverage", [](SettingsBlock& s) { s.SPECMODE = 3; }, 2, " Spec On-Avg  Enve On  Rec Off"},
    {"MaximumHoldEnvelopeOff",
     [](SettingsBlock& s) {
       s.SPECMODE = 4;
       s.ENVEMODE = 0;
     },
     2, " Spec On Max  Enve Off  Rec Off"},
    {"EnvelopeSaved", [](SettingsBlock& s) { s.ENVESAVE = 1; }, 2, " Spec On  Enve On Save 125 s/s  Rec Off"},
    {"EnvelopeSavedDecimated", [](SettingsBlock& s) { s.ENVESAVE = 1; s.DECIMATE = 2; }, 2,
     " Spec On  Enve On Save 62.5 s/s  Rec Off"},
    {"SpectrumOff", [](SettingsBlock& s) { s.SPECMODE = 0; }, 2, " Spec Off  Enve On  Rec Off"},
    {"Transform", [](SettingsBlock&) {}, 3, " FFT 256  8 ms  Resolution 125 Hz  125 FFTs/s"},
    {"FrameTimeToThreeDecimals",
     [](SettingsBlock& s) { s.FrameTime = 11.60998f; },  // 512 / 44100 s
     3, " FFT 256  11.61 ms  Resolution 125 Hz  125 FFTs/s"},
    {"WindowOverlap", [](SettingsBlock&) {}, 4, " Window Hann 256  Bandwidth 188 Hz  Xstep 256  Overlap 0 %"},
    {"WindowPack",
     [](SettingsBlock& s) {
       // The bandwidth is the window's factor times the resolution, 1.5 x 125 = 187.5, shown
       // rounded as 188.
       s.Xstep = 64;
       s.OVL = 75;
       s.PACK = 4;
     },
     4, " Window Hann 256  Bandwidth 188 Hz  Xstep 64  Overlap 75 % Pack 4"},
    {"WindowSkip",
     [](SettingsBlock& s) {
       // The row does not print OVL when it is negative but the share of the signal passed over:
       // (512 - 256) / 512 = 50 %.
       s.Xstep = 512;
       s.OVL = -100;
     },
     4, " Window Hann 256  Bandwidth 188 Hz  Xstep 512  Skip 50 %"},
    {"NormalDisplay", [](SettingsBlock&) {}, 5,
     " Display 224 lines 0 - 14000 Hz  5120 ms  y-tic 2000 Hz x-tic 256 ms"},
    {"NormalDisplayNoGrid", [](SettingsBlock& s) { s.GRID = 0; }, 5, " Display 224 lines 0 - 14000 Hz  5120 ms"},
    {"PixelAndScale", [](SettingsBlock&) {}, 6, " Pixel 8 ms x 62.5 Hz  6dB/colour " + Swatches()},
    {"ThresholdScale",
     [](SettingsBlock& s) {
       // The pixel height is half the resolution, 125 / 2 = 62.5 Hz. The same figure gives the
       // y-tic of the normal display, 32 lines x 62.5 = 2000 Hz.
       s.DbScale = 2;
       s.DbThreshold = 40;
     },
     6, " Pixel 8 ms x 62.5 Hz  5dB/colour 40dB " + Swatches()},
    {"LinearScale", [](SettingsBlock& s) { s.DbScale = 7; }, 6, " Pixel 8 ms x 62.5 Hz  Linear 1024/colour " + Swatches()},
    {"StripDisplay", [](SettingsBlock& s) { s.DisplayMode = 1; }, 5, " Strip Display 0 - 14000 Hz  5120 ms x line"},
    {"StripScaleOnItsOwnRow", [](SettingsBlock& s) { s.DisplayMode = 1; }, 6, " 6dB/colour " + Swatches()},
    {"VerticalDisplay", [](SettingsBlock& s) { s.DisplayMode = 2; }, 5, " Vertical Display 0 - 14000 Hz  5120 ms"},
    {"CepstrumNormal",
     [](SettingsBlock& s) {
       s.CEPS = 1;
       s.RangeText = " 7 ms  5120 ms ";
     },
     5, " Cepstrum display  y 7 ms  5120 ms"},
    {"CepstrumPixelHasNoScale", [](SettingsBlock& s) { s.CEPS = 1; }, 6,
     " Pixel 8 ms x .0156 ms " + Swatches()},  // 256 / (32000 x 512) x 1000 = 0.015625
    {"CepstrumStrip",
     [](SettingsBlock& s) {
       // The strip and vertical headings print RangeText as it stands, so the baseline's Hz range
       // appears here even with CEPS on.
       s.CEPS = 1;
       s.DisplayMode = 1;
     },
     5, " Strip Cepstrum display  y 0 - 14000 Hz  5120 ms x line"},
    {"CepstrumVertical",
     [](SettingsBlock& s) {
       s.CEPS = 1;
       s.DisplayMode = 2;
     },
     5, " Vertical Cepstrum Display 0 - 14000 Hz  5120 ms"},
    {"Title", [](SettingsBlock&) {}, 7, " Velka Spectrograph 1.0 by its developers"},
    // Event clips set: the trigger line after the spectrum line, the rest a
    // row lower.
    {"TriggerClips",
     [](SettingsBlock& s) {
       // Numbers below 1 are written without the leading zero. One nonzero clip length is enough
       // to bring up the trigger line, as the next case shows with ClipBefore at 0.
       s.ClipBefore = 0.2f;
       s.ClipAfter = 0.3f;
       s.TRIGGER = 1;
     },
     3, " Trig On  Clip .2 s before .3 s after"},
    {"TriggerClipsOff", [](SettingsBlock& s) { s.ClipAfter = 5; }, 3, " Trig Off  Clip 0 s before 5 s after"},
    {"TriggerClipsAfterAPlayback",
     [](SettingsBlock& s) {
       // With a playback message the trigger text joins that message on row 8 and takes no row of
       // its own, so the transform line stays on row 3.
       s.ClipAfter = 5;
       Program.PlaybackMessage = "Night recording";
     },
     8, " Night recording  Trig Off  Clip 0 s before 5 s after"},
    {"NoTriggerLineAfterAPlayback",
     [](SettingsBlock& s) {
       s.ClipAfter = 5;
       Program.PlaybackMessage = "Night recording";
     },
     3, " FFT 256  8 ms  Resolution 125 Hz  125 FFTs/s"},
    {"TransformBelowTheTriggerLine", [](SettingsBlock& s) { s.ClipAfter = 5; }, 4,
     " FFT 256  8 ms  Resolution 125 Hz  125 FFTs/s"},
    {"PlaybackMessage", [](SettingsBlock&) { Program.PlaybackMessage = "Night recording"; }, 8,
     " Night recording"},
};

// The case names become part of the test names, so they have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Items, SummaryCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST(Summary, SwatchesAreInTheirOwnColours) {
  Baseline();
  Pc().text.Clear();
  Summary();
  const std::string row = RowText(6);
  // `find` counts from 0 and screen columns from 1. Swatch i then covers columns first + 2i and
  // first + 2i + 1, and both cells must have colour i.
  const int first = static_cast<int>(row.find('\xDB')) + 1;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(Pc().text.ColourAt(6, first + 2 * i), i);
    EXPECT_EQ(Pc().text.ColourAt(6, first + 2 * i + 1), i);
  }
  EXPECT_EQ(Pc().text.ColourAt(7, 2), 11);  // the title line
  // Summary has to leave bright white as the current colour, or text written after it would take
  // on the colour of the last item.
  EXPECT_EQ(Pc().text.Colour(), 15);
}

TEST(Summary, WrittenOnlyWhenInfoIsOn) {
  for (int info : {0, 1}) {
    Baseline();
    Settings.INFO = static_cast<int16_t>(info);
    Pc().text.Clear();
    SummaryIfInfo();
    // One comparison covers both ways: row 1 must be empty with INFO 0 and must hold text with
    // INFO 1.
    EXPECT_EQ(RowText(1).empty(), info == 0) << "INFO " << info;
  }
}

}  // namespace
}  // namespace velka
