// One frame to one spectrum line, step by step as the analysis defines it,
// worked out here in plain code (the transform itself is checked on its
// own) and compared value for value with AnalyseFrame over many frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/fixed_fft.h"
#include "analysis/spectrum.h"
#include "analysis/window.h"
#include "settings/settings.h"

namespace velka {
namespace {

struct Options {
  int fft, wtype, wsize, dsp, specmode, specavg, cutlow, cuthigh;
  float specgain;
};

float RoundEven(float v) { return std::nearbyint(v); }

// Steps 1-8 for one frame x[0..] (pre-filter, window, round, transform,
// magnitudes, scale, cuts, mode, round), with the average A kept by the caller.
// `gainsFirst` multiplies the two gains together first: the other order,
// used only to show that the order is seen.
std::vector<int16_t> ExpectedLine(const std::vector<int16_t>& x, int lines, const Options& o,
                                  std::vector<float>& average, bool gainsFirst = false) {
  std::vector<int16_t> frame(o.fft + 2, 0);
  for (int k = 1; k <= o.fft; ++k) {
    int v = x[k - 1];
    if (o.dsp == 1) v = k < o.wsize ? x[k + 1] - x[k] : 0;
    if (o.dsp == 2) v = (k >= 2 && k < o.wsize) ? x[k - 1] / 4 + x[k] / 2 + x[k + 1] / 4 : 0;
    if (o.dsp != 0 && k > o.wsize) v = 0;  // beyond the window: weight 0.0 anyway
    frame[k - 1] = static_cast<int16_t>(v);
  }
  std::vector<float> s(o.fft + 1);
  for (int k = 1; k <= o.fft; ++k) s[k] = static_cast<float>(frame[k - 1]) * WindowTable[k];
  std::vector<int16_t> buf(o.fft + 2, 0);
  for (int k = 1; k <= o.fft; ++k) buf[k - 1] = static_cast<int16_t>(RoundEven(s[k]));
  const int shift = RealFftScalar(buf.data(), o.fft);
  for (int i = 1; i <= lines; ++i) {
    const float re = buf[2 * i], im = buf[2 * i + 1];
    s[i] = std::sqrt(re * re + im * im);
    s[i] = s[i] * std::ldexp(1.0f, shift);
    if (gainsFirst) {
      s[i] = s[i] * (Settings.WindowGain * o.specgain);
    } else {
      s[i] = s[i] * Settings.WindowGain;
      s[i] = s[i] * o.specgain;
    }
  }
  if (o.cutlow > 0)
    for (int i = 1; i <= o.cutlow; ++i) s[i] = 0;
  if (o.cuthigh > 0)
    for (int i = o.cuthigh; i <= lines; ++i) s[i] = 0;
  const float k = RoundEven(static_cast<float>(o.specavg) / 100);
  for (int i = 1; i <= lines; ++i) {
    if (o.specmode == 2 || o.specmode == 3) {
      average[i] = (average[i] * k + s[i]) / (k + 1);
      s[i] = o.specmode == 2 ? average[i] : std::max(0.0f, s[i] - average[i]);
    } else if (o.specmode == 4) {
      if (s[i] > average[i]) average[i] = s[i];
      s[i] = average[i];
    }
  }
  std::vector<int16_t> line(lines + 1, 0);
  for (int i = 1; i <= lines; ++i) line[i] = static_cast<int16_t>(RoundEven(s[i]));
  return line;
}

TEST(SpectrumSteps, AnalyseFrameFollowsEveryStepExactly) {
  const Options cases[] = {
      {256, 1, 256, 0, 1, 0, 0, 0, 1.0f},     {512, 2, 512, 0, 1, 0, 3, 200, 1.37f},
      {1024, 3, 1024, 0, 2, 400, 0, 0, 0.73f}, {512, 4, 400, 0, 3, 250, 0, 0, 1.9f},
      {1024, 0, 1024, 0, 4, 0, 5, 0, 1.11f},   {256, 1, 256, 1, 1, 0, 0, 0, 2.3f},
      {512, 1, 300, 2, 1, 0, 0, 0, 1.0f},      {1024, 6, 1024, 2, 2, 150, 0, 500, 1.7f},
  };
  std::mt19937 gen(5);
  int compared = 0;
  for (const Options& o : cases) {
    ClearSettings();
    Settings.FFT = static_cast<int16_t>(o.fft);
    Settings.WSIZE = static_cast<int16_t>(o.wsize);
    Settings.DSP = static_cast<int16_t>(o.dsp);
    Settings.SPECMODE = static_cast<int16_t>(o.specmode);
    Settings.SPECAVG = static_cast<int16_t>(o.specavg);
    Settings.CUTLOW = static_cast<int16_t>(o.cutlow);
    Settings.CUTHIGH = static_cast<int16_t>(o.cuthigh);
    Settings.SPECGAIN = o.specgain;
    BuildWindow(o.wtype, o.wsize);
    ClearSpecAverage();
    std::vector<float> average(kMaxLines + 1, 0.0f);
    const int lines = o.fft / 2;
    for (int f = 0; f < 40; ++f) {
      // Loud and quiet frames, tones and noise; the derivative stays in range.
      const int amp = (f % 4 == 0 ? 16000 : (f % 4 == 1 ? 900 : 60)) / (o.dsp == 1 ? 2 : 1);
      std::uniform_int_distribution<int> noise(-amp, amp);
      const double bin = 3 + f * 1.37;
      std::vector<int16_t> x(o.fft + 2);
      for (int j = 0; j < o.fft + 2; ++j)
        x[j] = static_cast<int16_t>(std::lround(amp * std::cos(2 * 3.14159265358979 * bin * j / o.fft) / 2) +
                                    noise(gen) / 2);
      const auto want = ExpectedLine(x, lines, o, average);
      AnalyseFrame(x.data(), o.fft + 2, lines);
      for (int i = 1; i <= lines; ++i) {
        ASSERT_EQ(SpectrumLine[i], want[i]) << "FFT " << o.fft << " mode " << o.specmode << " dsp " << o.dsp
                                            << " frame " << f << " line " << i;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 40 * (128 + 256 + 512 + 256 + 512 + 128 + 256 + 512));
}

TEST(SpectrumSteps, GainsAreAppliedInTheirOrder) {
  // S x 2^s x gain x SPECGAIN rounds differently from S x 2^s x (gain x
  // SPECGAIN) now and then; loud frames find such lines.
  const Options o{1024, 1, 1024, 0, 1, 0, 0, 0, 1.37f};
  ClearSettings();
  Settings.FFT = 1024;
  Settings.WSIZE = 1024;
  Settings.SPECMODE = 1;
  Settings.SPECGAIN = o.specgain;
  BuildWindow(1, 1024);
  std::mt19937 gen(9);
  std::uniform_int_distribution<int> noise(-30000, 30000);
  std::vector<float> unused(kMaxLines + 1, 0.0f);
  int told = 0;
  for (int f = 0; f < 200; ++f) {
    std::vector<int16_t> x(1026);
    for (int16_t& v : x) v = static_cast<int16_t>(noise(gen));
    const auto want = ExpectedLine(x, 512, o, unused);
    const auto other = ExpectedLine(x, 512, o, unused, true);
    AnalyseFrame(x.data(), 1026, 512);
    for (int i = 1; i <= 512; ++i) {
      ASSERT_EQ(SpectrumLine[i], want[i]) << "frame " << f << " line " << i;
      told += want[i] != other[i];
    }
  }
  EXPECT_GT(told, 0);
}

// The cepstrum from its steps. Two details the analysis leaves open are
// taken as the program takes them: line M reads bin M + 1, whose magnitude
// is worked out like the others, and everything above line M - 2 is cleared
// before the second transform.
std::vector<int16_t> ExpectedCepstrum(const std::vector<int16_t>& x, int fft, int lines, float specgain) {
  const int m = fft / 2 - 8;
  std::vector<int16_t> buf(fft + 2, 0);
  for (int k = 1; k <= fft; ++k) buf[k - 1] = static_cast<int16_t>(RoundEven(static_cast<float>(x[k - 1]) * WindowTable[k]));
  const int s1 = RealFftScalar(buf.data(), fft);
  std::vector<float> s(fft + 2, 0.0f);
  for (int i = 1; i <= m + 1; ++i) {
    const float re = buf[2 * i], im = buf[2 * i + 1];
    s[i] = std::sqrt(re * re + im * im) * std::ldexp(1.0f, s1) * Settings.WindowGain * specgain;
    if (s[i] < 0.0001f) s[i] = 0.0001f;
    s[i] = 20.0f * std::log10(s[i]);
  }
  float sum = 0.0f;
  for (int i = 1; i <= m; ++i) {
    s[i] = 10.0f * s[i + 1];
    sum += s[i];
  }
  const float mean = sum / static_cast<float>(m - 2);
  for (int i = 1; i <= m - 2; ++i) s[i] -= mean;
  for (int i = m - 1; i <= fft; ++i) s[i] = 0.0f;
  std::fill(buf.begin(), buf.end(), int16_t{0});
  for (int k = 1; k <= fft; ++k) buf[k - 1] = static_cast<int16_t>(RoundEven(s[k]));
  const int s2 = RealFftScalar(buf.data(), fft);
  std::vector<int16_t> line(lines + 1, 0);
  for (int i = 1; i <= std::min(lines, m); ++i) {
    const float re = buf[2 * i], im = buf[2 * i + 1];
    line[i] = static_cast<int16_t>(RoundEven(std::sqrt(re * re + im * im) * std::ldexp(1.0f, s2 + 1) * Settings.WindowGain));
  }
  return line;
}

TEST(SpectrumSteps, CepstrumFollowsItsStepsExactly) {
  std::mt19937 gen(11);
  int compared = 0;
  for (int fft : {256, 512, 1024}) {
    ClearSettings();
    Settings.FFT = static_cast<int16_t>(fft);
    Settings.WSIZE = static_cast<int16_t>(fft);
    Settings.SPECMODE = 2;  // no averaging, cuts or gain reach the cepstrum
    Settings.SPECAVG = 400;
    Settings.CUTLOW = 10;
    Settings.SPECGAIN = 1.5f;
    Settings.CEPS = 1;
    BuildWindow(1, fft);
    const int lines = NormalLayoutLines(fft, 256);
    for (int f = 0; f < 12; ++f) {
      std::uniform_int_distribution<int> noise(-2000, 2000);
      std::vector<int16_t> x(fft + 2, 0);
      const int period = 8 + 5 * f;
      for (int j = 0; j < fft; ++j) x[j] = static_cast<int16_t>((j % period == 0 ? 20000 : 0) + (f % 3) * noise(gen) / 2);
      const auto want = ExpectedCepstrum(x, fft, lines, 1.5f);
      AnalyseFrame(x.data(), fft + 2, lines);
      for (int i = 1; i <= lines; ++i) {
        ASSERT_EQ(SpectrumLine[i], want[i]) << "FFT " << fft << " frame " << f << " line " << i;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 12 * (130 + 257 + 513));
}

}  // namespace
}  // namespace velka
