// Frame analysis and the mapping of lines to columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/levels.h"
#include "analysis/spectrum.h"
#include "analysis/window.h"
#include "settings/settings.h"

namespace velka {
namespace {

void PrepareAnalysis(int fft, int wtype) {
  ClearSettings();
  Settings.FFT = static_cast<int16_t>(fft);
  Settings.WSIZE = static_cast<int16_t>(fft);
  Settings.SPECMODE = 1;
  Settings.SPECGAIN = 1.0f;
  Settings.ZoomFactor = 1;
  BuildWindow(wtype, fft);
  BuildLevelTable(6, 0);  // 1 dB per level, no limit: distinct values stay distinct
  ClearSpecAverage();
}

std::vector<int16_t> Tone(int n, double bin, double amplitude) {
  std::vector<int16_t> f(n + 2);
  for (int j = 0; j < n; ++j)
    f[j] = static_cast<int16_t>(std::lround(amplitude * std::cos(2 * std::numbers::pi * bin * j / n)));
  return f;
}

TEST(Spectrum, ToneAmplitudeThroughTheWindowCorrection) {
  // A cosine of amplitude A on bin k has |X[k]| = A N / 2; the per-frame
  // scale c / WSIZE with c = 1 / 0.96 (rectangular) gives A / 1.92.
  for (int fft : {256, 512, 1024}) {
    PrepareAnalysis(fft, 0);
    const auto frame = Tone(fft, 20, 10000);
    AnalyseFrame(frame.data(), fft, fft / 2);
    EXPECT_NEAR(SpectrumLine[20], 10000 / 1.92, 10000 / 1.92 * 0.002) << fft;
    EXPECT_LE(SpectrumLine[19], 2) << fft;
    EXPECT_LE(SpectrumLine[21], 2) << fft;
  }
  // Hanning: the correction c = 1 / (0.96 * 0.5) restores the same peak.
  PrepareAnalysis(512, 1);
  const auto frame = Tone(512, 40, 10000);
  AnalyseFrame(frame.data(), 512, 256);
  EXPECT_NEAR(SpectrumLine[40], 10000 / 1.92, 10000 / 1.92 * 0.002);
}

TEST(Spectrum, FrameValuesAboveSixteenBitsSaturate) {
  // Hanning squared peaks at 2.0: a constant 30000 frame reaches 60000 in
  // the middle. Saturated, the frame stays a smooth hump (energy in the
  // lowest lines); wrapped, it would jump to negative values and spread
  // over the whole spectrum.
  PrepareAnalysis(512, 5);
  const std::vector<int16_t> loud(514, 30000);
  AnalyseFrame(loud.data(), 512, 256);
  int high = 0;
  for (int i = 40; i <= 256; ++i) high = std::max<int>(high, SpectrumLine[i]);
  EXPECT_GT(SpectrumLine[1], 5000);
  EXPECT_LT(high, SpectrumLine[1] / 100);
}

TEST(Spectrum, CutLowAndCutHigh) {
  PrepareAnalysis(512, 0);
  std::vector<int16_t> noise(514);
  for (int j = 0; j < 512; ++j) noise[j] = static_cast<int16_t>((j * 7919) % 4001 - 2000);
  Settings.CUTLOW = 5;
  Settings.CUTHIGH = 200;
  AnalyseFrame(noise.data(), 512, 225);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(SpectrumLine[i], 0) << i;
  for (int i = 200; i <= 225; ++i) EXPECT_EQ(SpectrumLine[i], 0) << i;
  int nonzero = 0;
  for (int i = 6; i < 200; ++i) nonzero += SpectrumLine[i] > 0;
  EXPECT_GT(nonzero, 150);
}

TEST(Spectrum, SubtractedAverageRemovesASteadyTone) {
  PrepareAnalysis(512, 1);
  Settings.SPECMODE = 3;
  Settings.SPECAVG = 400;  // k = 4
  const auto frame = Tone(512, 30, 8000);
  AnalyseFrame(frame.data(), 512, 225);
  const int first = SpectrumLine[30];
  EXPECT_GT(first, 1000);  // (1 - 1/5) of the tone on the first frame
  for (int i = 0; i < 60; ++i) AnalyseFrame(frame.data(), 512, 225);
  EXPECT_EQ(SpectrumLine[30], 0);
  EXPECT_EQ(SpectrumLine[29], 0);
}

TEST(Spectrum, AverageWithSmallCountIsTheCurrentFrame) {
  PrepareAnalysis(512, 1);
  Settings.SPECMODE = 2;
  Settings.SPECAVG = 50;  // k = round(0.5) = 0
  const auto loud = Tone(512, 30, 8000), quiet = Tone(512, 30, 800);
  AnalyseFrame(loud.data(), 512, 225);
  AnalyseFrame(quiet.data(), 512, 225);
  const int averaged = SpectrumLine[30];
  Settings.SPECMODE = 1;
  AnalyseFrame(quiet.data(), 512, 225);
  EXPECT_EQ(averaged, SpectrumLine[30]);
}

TEST(Spectrum, MaxHoldKeepsABurstUntilCleared) {
  PrepareAnalysis(512, 1);
  Settings.SPECMODE = 4;
  const auto burst = Tone(512, 50, 20000);
  const std::vector<int16_t> silence(514, 0);
  AnalyseFrame(burst.data(), 512, 225);
  const int held = SpectrumLine[50];
  EXPECT_GT(held, 5000);
  for (int i = 0; i < 5; ++i) {
    AnalyseFrame(silence.data(), 512, 225);
    EXPECT_EQ(SpectrumLine[50], held);
  }
  ClearSpecAverage();
  AnalyseFrame(silence.data(), 512, 225);
  EXPECT_EQ(SpectrumLine[50], 0);
}

TEST(Spectrum, PreFilters) {
  // The derivative of a constant frame is zero.
  PrepareAnalysis(256, 0);
  Settings.DSP = 1;
  const std::vector<int16_t> constant(300, 5000);
  AnalyseFrame(constant.data(), 300, 129);
  for (int i = 1; i <= 128; ++i) ASSERT_EQ(SpectrumLine[i], 0) << i;
  // Smoothing x/4 + x/2 + x/4 removes a tone at half the sampling rate,
  // which the raw frame shows at full strength on the top bin.
  std::vector<int16_t> alternate(300);
  for (int j = 0; j < 300; ++j) alternate[j] = j % 2 ? -8000 : 8000;
  Settings.DSP = 0;
  AnalyseFrame(alternate.data(), 300, 128);
  const int raw = SpectrumLine[127] + SpectrumLine[128];
  Settings.DSP = 2;
  AnalyseFrame(alternate.data(), 300, 128);
  EXPECT_GT(raw, 100);
  // Only the two zeroed end values remain: small against the raw tone.
  EXPECT_LT(SpectrumLine[127] + SpectrumLine[128], raw / 50);
  // DSP values above 2 select no filter.
  Settings.DSP = 3;
  AnalyseFrame(alternate.data(), 300, 128);
  EXPECT_EQ(SpectrumLine[127] + SpectrumLine[128], raw);
}

TEST(Spectrum, CepstrumFindsThePeriodOfAPulseTrain) {
  PrepareAnalysis(1024, 1);
  Settings.CEPS = 1;
  std::vector<int16_t> pulses(1026, 0);
  for (int j = 0; j < 1024; j += 32) pulses[j] = 20000;
  AnalyseFrame(pulses.data(), 1024, 513);
  const int m = 1024 / 2 - 8;
  int peak = 10;
  for (int i = 10; i <= m - 2; ++i)
    if (SpectrumLine[i] > SpectrumLine[peak]) peak = i;
  EXPECT_NEAR(peak, 32, 1);
  for (int i = m + 1; i <= 513; ++i) ASSERT_EQ(SpectrumLine[i], 0) << i;
}

TEST(LineToColumn, PixelsPerTransformLength) {
  std::vector<int16_t> line(1025);
  for (int i = 1; i <= 1024; ++i) line[i] = static_cast<int16_t>(i * 10);
  BuildLevelTable(7, 1);  // LIN, one amplitude per level: level = value
  struct Case {
    int fft, zoom, zoomStart, pixel, value;
  };
  const Case cases[] = {
      {1024, 1, 0, 256, 5110 / 2 + 5120 / 2},  // bins 511 and 512
      {1024, 1, 0, 1, 10 / 2 + 20 / 2},
      {1024, 2, 100, 1, 1010},
      {1024, 2, 100, 256, 3560},
      {512, 1, 0, 37, 370},
      {256, 1, 0, 1, 0},
      {256, 1, 0, 2, 10},                      // bin 1
      {256, 1, 0, 3, 10 / 2 + 20 / 2},         // mean of bins 1 and 2
      {256, 1, 0, 256, 1280},                  // bin 128
  };
  for (const Case& c : cases) {
    Settings.FFT = static_cast<int16_t>(c.fft);
    Settings.ZoomFactor = static_cast<int16_t>(c.zoom);
    Settings.ZoomStart = static_cast<int16_t>(c.zoomStart);
    LineToColumn(line.data(), 256);
    EXPECT_EQ(Column[c.pixel], c.value) << "FFT " << c.fft << " zoom " << c.zoom << " pixel " << c.pixel;
  }
  EXPECT_EQ(NormalLayoutLines(1024, 256), 513);
  EXPECT_EQ(NormalLayoutLines(512, 224), 225);
  EXPECT_EQ(NormalLayoutLines(256, 256), 130);
}

}  // namespace
}  // namespace velka
