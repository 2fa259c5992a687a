// The derived-values refresh and SmartTune: the corrections of each step and
// the derived values, computed here by hand from the rules.
#include "control/refresh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/control_fixture.h"
#include "analysis/levels.h"
#include "control/smart_tune.h"

namespace velka {
namespace {

using testing::ControlTest;
using testing::NumericField;
using testing::TextField;

// One row of a table: `set` changes the settings after the defaults are in place, and expected
// values are looked up by field name. `texts` defaults to empty, so a row that checks numbers
// alone can leave it out.
struct RefreshCase {
  const char* name;
  std::function<void(SettingsBlock&)> set;
  std::vector<std::pair<const char*, double>> numbers;
  std::vector<std::pair<const char*, const char*>> texts = {};
};

class RefreshTest : public ControlTest {
 protected:
  // Rebuilds Settings before applying `set`, so a correction made for one case cannot leak into
  // the next. The checks are EXPECTs that name case and field, so one failure does not hide the
  // rest of the table.
  void Check(const std::vector<RefreshCase>& cases) {
    for (const RefreshCase& c : cases) {
      ClearSettings();
      Settings.MaxBlock = kMaxBlock;
      SetDefaults();
      c.set(Settings);
      RefreshDerived();
      for (const auto& [field, value] : c.numbers) {
        EXPECT_FLOAT_EQ(NumericField(field), value) << c.name << ": " << field;
      }
      for (const auto& [field, value] : c.texts) {
        EXPECT_EQ(TextField(field), value) << c.name << ": " << field;
      }
    }
  }
};

// The block has to hold DECIMATE x FFT points. If it is too small, the next size that holds them
// is taken: 3 x 512 = 1536 goes to 2048. Past the limit DECIMATE gives way instead: 8 x 1024 =
// 8192 does not fit 4096, so it drops to 4096 / 1024 = 4, and the rate follows the reduced value,
// 32000 / 4 = 8000.
TEST_F(RefreshTest, BlockSizeAndDecimation) {
  // With DECIMATE 32767 the product is 16776704, too large for 16 bits, so it must be formed in a
  // wider type; the limit then leaves 4096 / 512 = 8. A number that is no block size falls back to
  // 1024.
  Check({
      {"decimate 8 at 1024 points is cut to the block limit",
       [](SettingsBlock& s) { s.DECIMATE = 8; s.FFT = 1024; s.WSIZE = 1024; },
       {{"BLOCK", 4096}, {"DECIMATE", 4}, {"EffectiveRate", 8000}, {"Resolution", 8000.0 / 1024}},
       {{"RateCode", "DAP"}}},
      {"decimate 4 at 1024 points from a block of 2048",
       [](SettingsBlock& s) { s.DECIMATE = 4; s.FFT = 1024; s.BLOCK = 2048; }, {{"BLOCK", 4096}, {"DECIMATE", 4}}},
      {"decimate 2 at 1024 points", [](SettingsBlock& s) { s.DECIMATE = 2; s.FFT = 1024; },
       {{"BLOCK", 2048}, {"DECIMATE", 2}}, {{"RateCode", "DAP"}}},
      {"decimate 3 at 256 points", [](SettingsBlock& s) { s.DECIMATE = 3; },
       {{"BLOCK", 1024}, {"DECIMATE", 3}}},  // 768 fits the block already
      {"decimate 3 at 512 points takes the next block size",
       [](SettingsBlock& s) { s.DECIMATE = 3; s.FFT = 512; }, {{"BLOCK", 2048}, {"DECIMATE", 3}}},
      {"decimate 3 at 256 points from a block of 512",
       [](SettingsBlock& s) { s.DECIMATE = 3; s.BLOCK = 512; }, {{"BLOCK", 1024}, {"DECIMATE", 3}}},
      {"decimate 5 at 1024 points is cut to the block limit",
       [](SettingsBlock& s) { s.DECIMATE = 5; s.FFT = 1024; }, {{"BLOCK", 4096}, {"DECIMATE", 4}}},
      {"large decimation does not wrap", [](SettingsBlock& s) { s.DECIMATE = 32767; s.FFT = 512; },
       {{"BLOCK", 4096}, {"DECIMATE", 8}}},
      {"512 below 1024 points", [](SettingsBlock& s) { s.BLOCK = 512; s.FFT = 1024; }, {{"BLOCK", 1024}}},
      {"256 below 512 points", [](SettingsBlock& s) { s.BLOCK = 256; s.FFT = 512; }, {{"BLOCK", 512}}},
      {"256 at 256 points", [](SettingsBlock& s) { s.BLOCK = 256; }, {{"BLOCK", 256}}},
      {"3000 is not a block size", [](SettingsBlock& s) { s.BLOCK = 3000; }, {{"BLOCK", 1024}}},
      {"-1 is not a block size", [](SettingsBlock& s) { s.BLOCK = -1; }, {{"BLOCK", 1024}}},
      {"4096 stays", [](SettingsBlock& s) { s.BLOCK = 4096; }, {{"BLOCK", 4096}}},
      {"no decimation keeps the rate code", [](SettingsBlock& s) { s.RateCode = "M22"; },
       {{"DECIMATE", 1}}, {{"RateCode", "M22"}}},
  });
}

// From the defaults: 32000 / 256 = 125 Hz, 256 / 32000 s = 8 ms, and 640 columns x 8 ms = 5120 ms.
// Tape speed multiplies the rate and decimation divides it: 32000 x 0.5 / 2 = 8000, hence 31.25 Hz
// and 32 ms.
TEST_F(RefreshTest, RatesAndTimes) {
  Check({
      {"defaults", [](SettingsBlock&) {},
       {{"HeaderRate", 32000}, {"EffectiveRate", 32000}, {"SamplePeriod", 1.0 / 32000},
        {"Resolution", 125}, {"Xstep", 256}, {"ColumnTime", 8}, {"FrameTime", 8},
        {"DisplayColumns", 640}, {"RecActive", 1}},
       {{"RecFile", "C:\\BUFFER.DAP"}, {"RangeText", " 0 - 14000 Hz  5120 ms "}}},
      {"decimation and tape speed",
       [](SettingsBlock& s) { s.DECIMATE = 2; s.TAPESPEED = 0.5f; },
       {{"EffectiveRate", 8000}, {"Resolution", 31.25}, {"FrameTime", 32}, {"ColumnTime", 32}}},
      {"odd rate rounds for the header", [](SettingsBlock& s) { s.SF = 11025.5f; }, {{"HeaderRate", 11026}}},
      {"pack widens a column", [](SettingsBlock& s) { s.PACK = 4; }, {{"ColumnTime", 32}}},
      {"recording file from its path", [](SettingsBlock& s) { s.BUFFERPATH = "D:\\REC\\"; s.RecActive = 0; },
       {{"RecActive", 1}}, {{"RecFile", "D:\\REC\\BUFFER.DAP"}}},
  });
}

// A positive WSTEP decides, and OVL is worked back from it: (256 - 512) / 256 x 100 = -100. With
// WSTEP at 0 or below the step comes from OVL: 256 x (1 - 0.875) = 32. Rows that try an overlap
// therefore set WSTEP to 0 or less first.
TEST_F(RefreshTest, WindowOverlapAndStep) {
  // Xstep is capped at BLOCK / DECIMATE, while OVL keeps the figure of the requested step: WSTEP
  // 4000 gives Xstep 1024 but OVL -1462.5. A half rounds to even, 62.5 to 62, and a step that
  // would round to 0 is raised to 1.
  Check({
      {"window longer than the transform", [](SettingsBlock& s) { s.WSIZE = 1024; }, {{"WSIZE", 256}}},
      {"window type outside 0..6", [](SettingsBlock& s) { s.WTYPE = 7; }, {{"WTYPE", 1}}},
      {"window type -1", [](SettingsBlock& s) { s.WTYPE = -1; }, {{"WTYPE", 1}}},
      {"window type 6 stays", [](SettingsBlock& s) { s.WTYPE = 6; }, {{"WTYPE", 6}}},
      {"step longer than the window skips", [](SettingsBlock& s) { s.WSTEP = 512; },
       {{"OVL", -100}, {"Xstep", 512}}},
      {"step beyond a block is limited to it", [](SettingsBlock& s) { s.WSTEP = 4000; },
       {{"OVL", (256.0 - 4000) / 256 * 100}, {"Xstep", 1024}}},
      {"limit per decimated block",
       [](SettingsBlock& s) { s.WSTEP = 1000; s.DECIMATE = 2; },
       {{"Xstep", 512}}},
      {"step 64", [](SettingsBlock& s) { s.WSTEP = 64; }, {{"OVL", 75}, {"Xstep", 64}}},
      {"overlap 60 is not offered", [](SettingsBlock& s) { s.WSTEP = 0; s.OVL = 60; },
       {{"OVL", 0}, {"Xstep", 256}}},
      {"overlap 87.5", [](SettingsBlock& s) { s.WSTEP = 0; s.OVL = 87.5f; }, {{"OVL", 87.5}, {"Xstep", 32}}},
      {"overlap 12.5", [](SettingsBlock& s) { s.WSTEP = 0; s.OVL = 12.5f; }, {{"Xstep", 224}}},
      {"overlap 31.25", [](SettingsBlock& s) { s.WSTEP = 0; s.OVL = 31.25f; }, {{"Xstep", 176}}},
      {"overlap 37.5 of 100 rounds half to even",
       [](SettingsBlock& s) { s.WSTEP = 0; s.OVL = 37.5f; s.WSIZE = 100; }, {{"Xstep", 62}}},
      {"a step never rounds to nothing",
       [](SettingsBlock& s) { s.WSTEP = 0; s.OVL = 50; s.WSIZE = 1; }, {{"Xstep", 1}}},
      {"negative step derives from the overlap", [](SettingsBlock& s) { s.WSTEP = -8; s.OVL = 50; },
       {{"OVL", 50}, {"Xstep", 128}}},
  });
}

// Whether zoom is allowed depends on the display and the transform length together. Where it is
// refused, ZoomStart is cleared along with ZoomFactor, so no start offset is left behind. At 1024
// points and zoom 2 a screen line is 31.25 Hz: the range starts at 100 x 31.25 = 3125 and 224
// lines add 7000, ending at 10125.
TEST_F(RefreshTest, PackZoomAndEnvelope) {
  // ENVEP 0, 1 and 2 impose the envelope's size and base; another value, here 7, leaves them as
  // set. The band of mode 3 is held within 1 and FFT / 2 = 128. A reversed band is not swapped:
  // its lower end drops to 1, so 100 to 50 becomes 1 to 50.
  Check({
      {"pack below 1", [](SettingsBlock& s) { s.PACK = -3; }, {{"PACK", 1}}},
      {"pack only in the normal display", [](SettingsBlock& s) { s.PACK = 3; s.DisplayMode = 1; }, {{"PACK", 1}}},
      {"pack kept in the normal display", [](SettingsBlock& s) { s.PACK = 3; }, {{"PACK", 3}}},
      {"zoom needs 1024 points in the normal display",
       [](SettingsBlock& s) { s.FFT = 512; s.ZoomFactor = 2; s.ZoomStart = 40; },
       {{"ZoomFactor", 1}, {"ZoomStart", 0}}},
      {"zoom at 1024 points stays",
       [](SettingsBlock& s) { s.FFT = 1024; s.WSIZE = 1024; s.WSTEP = 1024; s.ZoomFactor = 2; s.ZoomStart = 100; },
       {{"ZoomFactor", 2}, {"ZoomStart", 100}},
       {{"RangeText", " 3125 - 10125 Hz  20480 ms "}}},
      {"zoom in the strip display needs 512 points",
       [](SettingsBlock& s) { s.DisplayMode = 1; s.FFT = 256; s.ZoomFactor = 2; s.ZoomStart = 9; },
       {{"ZoomFactor", 1}, {"ZoomStart", 0}}},
      {"zoom in the strip display at 512 points",
       [](SettingsBlock& s) { s.DisplayMode = 1; s.FFT = 512; s.ZoomFactor = 2; s.ZoomStart = 9; },
       {{"ZoomFactor", 2}, {"ZoomStart", 9}}},
      {"no zoom in the vertical display",
       [](SettingsBlock& s) { s.DisplayMode = 2; s.FFT = 1024; s.ZoomFactor = 2; s.ZoomStart = 9; },
       {{"ZoomFactor", 1}, {"ZoomStart", 0}}},
      {"envelope over the picture", [](SettingsBlock& s) { s.ENVEP = 0; },
       {{"ENVES", 32}, {"EnveBase", 224 - 32 - 1}, {"EnveOverlay", 1}, {"YBase", 400}}},
      {"envelope below", [](SettingsBlock& s) { s.ENVEP = 1; },
       {{"ENVES", 20}, {"EnveBase", -37}, {"EnveOverlay", 0}, {"YBase", 388}}},
      {"envelope above", [](SettingsBlock& s) { s.ENVEP = 2; },
       {{"ENVES", 20}, {"EnveBase", 20 + 224 + 16}, {"EnveOverlay", 0}, {"YBase", 430}}},
      {"envelope above with a base row", [](SettingsBlock& s) { s.ENVEP = 2; s.YPOS = 300; },
       {{"YBase", 300}}},
      {"other positions change nothing",
       [](SettingsBlock& s) { s.ENVEP = 7; s.ENVES = 50; s.YBase = 333; s.EnveBase = 5; },
       {{"ENVES", 50}, {"YBase", 333}, {"EnveBase", 5}}},
      {"band of mode 3 corrected",
       [](SettingsBlock& s) { s.ENVEMODE = 3; s.EnveFrom = 0; s.EnveTo = 999; },
       {{"EnveFrom", 1}, {"EnveTo", 128}}},
      {"band of mode 3 reversed",
       [](SettingsBlock& s) { s.ENVEMODE = 3; s.EnveFrom = 100; s.EnveTo = 50; },
       {{"EnveFrom", 1}, {"EnveTo", 50}}},
      {"band left alone in other modes",
       [](SettingsBlock& s) { s.ENVEMODE = 1; s.EnveFrom = 100; s.EnveTo = 50; },
       {{"EnveFrom", 100}, {"EnveTo", 50}}},
      {"offset cleared while switched off", [](SettingsBlock& s) { s.OffsetOn = 0; s.OFFSET = 12; },
       {{"OFFSET", 0}}},
      {"offset kept while on", [](SettingsBlock& s) { s.OFFSET = 12; }, {{"OFFSET", 12}}},
  });
}

// XSIZE is cut to the columns right of XORG, 640 - 320 = 320, while 96 + 512 = 608 fits and stays.
// The correction of YSIZE depends on the rate: 225 becomes 224 at 32000 but is kept at 44100.
TEST_F(RefreshTest, ScreenGeometry) {
  Check({
      {"origin 320 leaves 320 columns", [](SettingsBlock& s) { s.XORG = 320; },
       {{"XSIZE", 320}, {"DisplayColumns", 320}}},
      {"width within the screen stays", [](SettingsBlock& s) { s.XORG = 96; s.XSIZE = 512; }, {{"XSIZE", 512}}},
      {"225 rows at 32000 become 224", [](SettingsBlock& s) { s.YSIZE = 225; }, {{"YSIZE", 224}}},
      {"220 rows at 8000 become 224", [](SettingsBlock& s) { s.YSIZE = 220; s.SF = 8000; }, {{"YSIZE", 224}}},
      {"225 rows at 44100 stay", [](SettingsBlock& s) { s.YSIZE = 225; s.SF = 44100; }, {{"YSIZE", 225}}},
  });
}

// Position 2 writes YBase, but the overlay leaves it alone, so 430 outlives the switch back. The
// 400 expected for the overlay in PackZoomAndEnvelope comes from the defaults, not from the
// refresh.
TEST_F(RefreshTest, EnvelopeBaseStaysAfterReturningToTheOverlay) {
  Settings.ENVEP = 2;
  RefreshDerived();
  EXPECT_EQ(Settings.YBase, 430);
  Settings.ENVEP = 0;
  RefreshDerived();
  EXPECT_EQ(Settings.YBase, 430);
}

// At the default rate a screen line is 62.5 Hz, so 240 lines reach 15000 Hz. In the cepstrum it is
// 0.015625 ms: 224 lines reach 3.5 ms, and a CepsFactor of 2 doubles that to 7.
TEST_F(RefreshTest, RangeTextForEachDisplay) {
  Check({
      {"strip display", [](SettingsBlock& s) { s.DisplayMode = 1; },
       {}, {{"RangeText", " 0 - 12500 Hz  5120 ms "}}},
      {"vertical display", [](SettingsBlock& s) { s.DisplayMode = 2; s.YSIZE = 240; },
       {}, {{"RangeText", " 0 - 15000 Hz  5120 ms "}}},
      {"cepstrum", [](SettingsBlock& s) { s.CEPS = 1; },
       {{"CepsFactor", 1}, {"ZoomFactor", 1}}, {{"RangeText", " 3.5 ms  5120 ms "}}},
      {"cepstrum in the strip", [](SettingsBlock& s) { s.CEPS = 1; s.StripMode = 2; s.DisplayMode = 1; },
       {{"CepsFactor", 2}}, {{"RangeText", " 7 ms  5120 ms "}}},
      {"fractional figures", [](SettingsBlock& s) { s.SF = 22050; s.XSIZE = 600; },
       // 224 / 512 x 22050 = 9646.875; 600 x 256 / 22050 x 1000 = 6965.986 ms, cut to 6965
       {}, {{"RangeText", " 0 - 9646.875 Hz  6965 ms "}}},
  });
}

// Hz become spectrum lines by dividing by the resolution, here 125 Hz: 2000 / 125 = 16. The top is
// held to FFT / 2, so 30000 / 125 = 240 becomes 128. In the reversed band the low end would be 24,
// above 8, and drops to 1. The rate of 25600 gives exactly 100 Hz a line, which puts 250 and 350
// on halves.
TEST_F(RefreshTest, TrackedBand) {
  Check({
      {"default band", [](SettingsBlock&) {}, {{"TrackBinLow", 0}, {"TrackBinHigh", 128}}},
      {"top of the band at most half the transform", [](SettingsBlock& s) { s.TrackTo = 30000; },
       {{"TrackBinHigh", 128}}},
      {"100 to 2000 Hz", [](SettingsBlock& s) { s.TrackFrom = 100; s.TrackTo = 2000; },
       {{"TrackBinLow", 1}, {"TrackBinHigh", 16}}},  // 0.8 rounds to 1
      {"1000 to 3000 Hz at 1024 points",
       [](SettingsBlock& s) { s.TrackFrom = 1000; s.TrackTo = 3000; s.FFT = 1024; s.WSIZE = 1024; },
       {{"TrackBinLow", 32}, {"TrackBinHigh", 96}}},
      {"reversed band", [](SettingsBlock& s) { s.TrackFrom = 3000; s.TrackTo = 1000; },
       {{"TrackBinLow", 1}, {"TrackBinHigh", 8}}},
      {"half a line rounds to even",
       [](SettingsBlock& s) { s.SF = 25600; s.TrackFrom = 250; s.TrackTo = 350; },
       {{"TrackBinLow", 2}, {"TrackBinHigh", 4}}},  // 2.5 -> 2, 3.5 -> 4
  });
}

// The overlap steps up with CpuIndex / SF: a ratio of 1 gives 0, 2.4 gives 50, 4 gives 75, 6 gives
// 87.5 and 10 gives 93.75. The weight for a longer transform counts only while IdslLoopActive is
// set; it pulls 2.4 at 512 points down to 1.92 and so back to no overlap.
TEST_F(RefreshTest, SmartTuneChoosesTheOverlap) {
  const struct {
    float cpu_index;
    float sf;
    bool idsl;
    int16_t fft;
    float ovl;
  } cases[] = {
      {0, 32000, false, 256, 37.5f},       // below 1: unchanged
      {16000, 32000, false, 256, 37.5f},
      {32000, 32000, false, 256, 0},
      {100000, 32000, false, 256, 50},     // ratio 3.125
      {128000, 32000, false, 256, 75},
      {192000, 32000, false, 256, 87.5f},
      {320000, 32000, false, 256, 93.75f},
      {76800, 32000, false, 512, 50},      // ratio 2.4
      {76800, 32000, true, 512, 0},        // 2.4 x 0.8 = 1.92 in the file loop
      {76800, 32000, true, 256, 50},
  };
  for (const auto& c : cases) {
    // SmartTune picks 37.5 for none of these ratios, so finding it afterwards shows that OVL was
    // left alone.
    Settings.OVL = 37.5f;
    Settings.CpuIndex = c.cpu_index;
    Settings.SF = c.sf;
    Settings.FFT = c.fft;
    IdslLoopActive = c.idsl;
    SmartTune();
    EXPECT_FLOAT_EQ(Settings.OVL, c.ovl) << c.cpu_index << " " << c.idsl;
  }
  // This flag lives outside Settings, so rebuilding the settings for another test would not switch
  // it off.
  IdslLoopActive = false;
}

// Below 32000 s/s the block is cut to 1024, but not under DECIMATE x FFT: at 22050, 2 x 1024 keeps
// 2048, while 4 x 256 = 1024 still allows the cut. A smaller block is not raised.
TEST_F(RefreshTest, SmartTuneLimitsTheBlockBelow32000) {
  const struct {
    int16_t block;
    float sf;
    int16_t expected;
    int16_t decimate = 1;
    int16_t fft = 256;
  } cases[] = {{2048, 22050, 1024},       {4096, 31999, 1024},       {2048, 32000, 2048},
               {512, 8000, 512},          {2048, 22050, 1024, 4, 256}, {2048, 22050, 2048, 2, 1024},
               {4096, 16000, 4096, 4, 1024}};
  for (const auto& c : cases) {
    Settings.BLOCK = c.block;
    Settings.SF = c.sf;
    Settings.DECIMATE = c.decimate;
    Settings.FFT = c.fft;
    SmartTune();
    EXPECT_EQ(Settings.BLOCK, c.expected);
  }
}

// The refresh has to run SmartTune before it derives the step: 100000 / 32000 = 3.125 gives 50 %,
// and the same call turns that into 256 x 0.5 = 128. With an explicit step OVL is worked back from
// the step, which overwrites the tuned value.
TEST_F(RefreshTest, SmartOverlapTakesEffectOnlyWithADerivedStep) {
  Settings.SMART = 1;
  Settings.CpuIndex = 100000;
  Settings.WSTEP = 0;
  RefreshDerived();
  EXPECT_FLOAT_EQ(Settings.OVL, 50);
  EXPECT_EQ(Settings.Xstep, 128);

  Settings.WSTEP = 256;  // an explicit step wins
  RefreshDerived();
  EXPECT_FLOAT_EQ(Settings.OVL, 0);
  EXPECT_EQ(Settings.Xstep, 256);
}

TEST_F(RefreshTest, WindowAndColourMapFollowTheSettings) {
  Settings.WTYPE = 0;
  Settings.WSIZE = 128;
  Settings.LutNumber = 14;
  RefreshDerived();
  EXPECT_FALSE(Settings.WindowName.empty());
  EXPECT_GT(Settings.WindowPowerFactor, 0);
  // The divisor is WSIZE, so the gain must be worked out again when the window's length changes as
  // well as its type.
  EXPECT_FLOAT_EQ(Settings.WindowGain, Settings.WindowPowerFactor / 128);
  EXPECT_EQ(Settings.LutNumber, 0);  // beyond the built-in maps
  Settings.LutNumber = -1;           // a map from a file stays
  RefreshDerived();
  EXPECT_EQ(Settings.LutNumber, -1);
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

// LevelTable is shared and can be rebuilt without Settings changing, as the direct BuildLevelTable
// call does here. The refresh after it sees the same scale and threshold as before and must still
// restore the linear table, so it cannot skip the build because those two are unchanged.
TEST_F(RefreshTest, LevelTableFollowsTheScale) {
  Settings.DbScale = 7;
  Settings.DbThreshold = 1024;
  RefreshDerived();
  const std::vector<int16_t> linear(LevelTable, LevelTable + kLevelTableSize + 1);
  BuildLevelTable(1, 0);
  const std::vector<int16_t> db96(LevelTable, LevelTable + kLevelTableSize + 1);
  // If both scales gave the same table, the comparisons below would pass whatever the refresh did.
  ASSERT_NE(linear, db96);
  RefreshDerived();
  EXPECT_EQ(std::vector<int16_t>(LevelTable, LevelTable + kLevelTableSize + 1), linear);
  Settings.DbScale = 1;
  Settings.DbThreshold = 0;
  RefreshDerived();
  EXPECT_EQ(std::vector<int16_t>(LevelTable, LevelTable + kLevelTableSize + 1), db96);
}

}  // namespace
}  // namespace velka
