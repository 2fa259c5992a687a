// Tracking: the band search and its bounds, the peak's pixel by layout and
// zoom, the measured values and the record text.
#include "analysis/tracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/spectrum.h"
#include "analysis/window.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "settings/settings.h"

namespace velka {
namespace {

constexpr int kMaxLinesForTest = 600;

// A line array indexed from 1 with room for a sentinel after `lines`.
std::vector<int16_t> Lines(int lines) { return std::vector<int16_t>(lines + 8, 0); }

TEST(TrackSearch, FindsTheFirstMaximumInsideTheBand) {
  auto line = Lines(100);
  line[20] = 500;
  line[30] = 900;
  line[31] = 900;  // the first of equal maxima wins
  int16_t value = 0;
  // Band lines 10..60: searched are lines 11..61.
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 10, 60, 4, &value), 30);
  EXPECT_EQ(value, 900);
  // Only line 20 inside 15..25.
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 15, 25, 4, &value), 20);
  EXPECT_EQ(value, 500);
}

TEST(TrackSearch, NoPeakOnTheFirstLineAtOrBelowTheThresholdOrOutsideTheLines) {
  auto line = Lines(100);
  line[11] = 800;  // the first line searched for band 10..60
  int16_t value = 1;
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 10, 60, 4, &value), 0);
  EXPECT_EQ(value, 0);
  line[11] = 0;
  line[40] = 50;
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 10, 60, 50, &value), 0);  // threshold at the value
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 10, 60, 49, &value), 40);
  // A band beyond the lines shown: a large value past line 100 is never read.
  line[101] = 30000;
  line[102] = 30000;
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 10, 128, 4, &value), 40);
  // From above to: nothing to search.
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 60, 10, 4, &value), 0);
  // A band wholly above the lines shown.
  EXPECT_EQ(FindTrackPeak(line.data(), 100, 120, 128, 4, &value), 0);
}

TEST(TrackSearch, PixelByLayoutAndZoom) {
  struct Case {
    int mode, fft, zoom, offset, b, pixel;
  } cases[] = {
      {0, 1024, 1, 0, 40, 20}, {0, 512, 1, 0, 40, 40},   {0, 256, 1, 0, 40, 80},
      {0, 1024, 2, 64, 100, 36}, {0, 512, 2, 10, 40, 70}, {0, 256, 2, 10, 40, 150},
      {1, 1024, 1, 0, 40, 10}, {1, 512, 1, 0, 40, 20},   {1, 256, 1, 0, 40, 40},
      {1, 1024, 2, 64, 200, 36}, {1, 512, 2, 10, 40, 30}, {1, 256, 2, 10, 40, 70},
      {2, 1024, 1, 0, 40, 40}, {2, 256, 2, 10, 40, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrackPixel(c.mode, c.fft, c.zoom, c.offset, c.b), c.pixel)
        << "mode " << c.mode << " FFT " << c.fft << " zoom " << c.zoom;
}

TEST(TrackRecordText, SixNumbersInTheirTextFormSeparatedByCommas) {
  EXPECT_EQ(TrackRecord(12, 0.5f, 440, 400, 52.0f, 1234), " 12 , .5 , 440 , 400 , 52 , 1234 ");
  EXPECT_EQ(TrackRecord(0, 0, 1000, 4, 12, 0), " 0 , 0 , 1000 , 4 , 12 , 0 ");
}

class TrackTone : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    Settings.TRACK = 1;
    RefreshDerived();
  }
  void TearDown() override { ClearSettings(); }
};

TEST_F(TrackTone, AThousandHertzToneIsLineEightWithItsLevelAndTime) {
  // 32000 s/s, FFT 256: 125 Hz per line, 1000 Hz on line 8.
  std::vector<int16_t> frame(256);
  for (int i = 0; i < 256; ++i) frame[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 1000 * i / 32000.0)));
  const int lines = Settings.YSIZE / 2 + 2;
  AnalyseFrame(frame.data(), 256, lines);
  ASSERT_EQ(TrackLine(SpectrumLine, lines, 40), 8);
  EXPECT_EQ(Track.peak_line, 8);
  EXPECT_EQ(Track.peak_value, SpectrumLine[8]);
  EXPECT_EQ(Track.pixel, 16);  // FFT 256 in the normal layout: 2B
  EXPECT_FLOAT_EQ(Track.hz, 1000);
  EXPECT_FLOAT_EQ(Track.level, 4.0f * SpectrumLine[8]);
  EXPECT_FLOAT_EQ(Track.db, std::trunc(200 * std::log10(4.0 * SpectrumLine[8])) / 10);
  EXPECT_FLOAT_EQ(Track.seconds, 40 * 256 / 32000.0f);
  // Silence has no peak: everything back to 0.
  std::fill(frame.begin(), frame.end(), int16_t{0});
  AnalyseFrame(frame.data(), 256, lines);
  EXPECT_EQ(TrackLine(SpectrumLine, lines, 41), 0);
  EXPECT_EQ(Track.pixel, 0);
  EXPECT_EQ(Track.hz, 0);
}

TEST_F(TrackTone, TracksetFromAboveToOrBeyondTheLinesShownStaysInTheLineArray) {
  const int lines = Settings.YSIZE / 2 + 2;  // 114 lines shown at FFT 256
  std::vector<int16_t> line(kMaxLinesForTest, 0);
  line[lines + 1] = 30000;  // past the lines shown
  line[100] = 500;
  // 20000 Hz is line 160, limited to FFT / 2 = 128, still past line 114.
  Settings.TrackFrom = 0;
  Settings.TrackTo = 20000;
  RefreshDerived();
  ASSERT_EQ(Settings.TrackBinHigh, 128);
  EXPECT_EQ(TrackLine(line.data(), lines, 0), 100);
  // From above to: the band becomes lines 1..8 and holds nothing here.
  Settings.TrackFrom = 5000;
  Settings.TrackTo = 1000;
  RefreshDerived();
  ASSERT_EQ(Settings.TrackBinLow, 1);
  EXPECT_EQ(TrackLine(line.data(), lines, 0), 0);
  line[5] = 700;
  EXPECT_EQ(TrackLine(line.data(), lines, 0), 5);
}

}  // namespace
}  // namespace velka
