#include "analysis/spectrum.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/fixed_fft.h"
#include "analysis/levels.h"
#include "analysis/window.h"
#include "settings/settings.h"

namespace velka {

int16_t FftBuffer[kMaxFft + 2];
float FrameValues[kMaxFft + 1];
float SpecAverage[kMaxLines + 1];
int16_t SpectrumLine[kMaxLines + 1];
int16_t Column[kMaxColumn + 1];

namespace {

// Real to integer: nearest, ties to even, held to the 16-bit range (a
// Hanning-squared peak of 2.0 or a large gain could otherwise wrap).
// (The conversion instruction rounds to nearest even in the default mode.)
int16_t ToWord(float v) {
  if (!(v > -32768.0f)) return -32768;  // also NaN, as the vector loop does
  if (v >= 32767.0f) return 32767;
#if defined(__SSE2__)
  return static_cast<int16_t>(_mm_cvtss_si32(_mm_set_ss(v)));
#else
  return static_cast<int16_t>(std::nearbyint(v));
#endif
}

// ToWord over from[0..count-1] into to[0..count-1].
void RoundToWords(const float* from, int16_t* to, int count) {
  int k = 0;
#if defined(__SSE2__)
  const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
  for (; k + 8 <= count; k += 8) {
    // max/min return their second operand for NaN, so NaN ends up at -32768
    // as in ToWord; the conversion rounds to nearest even like cvtss2si.
    const __m128 a = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(from + k), lo), hi);
    const __m128 b = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(from + 4 + k), lo), hi);
    const __m128i words = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), words);
  }
#endif
  for (; k < count; ++k) to[k] = ToWord(from[k]);
}

// S(1..count) into FftBuffer[0..count-1].
void RoundIntoBuffer(int count) { RoundToWords(FrameValues + 1, FftBuffer, count); }

int16_t Saturate(int32_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

// Raw or pre-filtered frame into FftBuffer[0..fft-1].
void FillFrame(const int16_t* x, int available, int fft, int wsize, int dsp) {
  auto at = [&](int j) -> int32_t { return j < available ? x[j] : 0; };
  if (dsp == 1) {
    // value k = x[c+k+1] - x[c+k], k = 1..WSIZE-1; value WSIZE = 0.
    for (int k = 1; k < wsize; ++k) FftBuffer[k - 1] = Saturate(at(k + 1) - at(k));
    FftBuffer[wsize - 1] = 0;
  } else if (dsp == 2) {
    // value k = x/4 + x/2 + x/4 around c+k, truncating divisions.
    FftBuffer[0] = 0;
    for (int k = 2; k < wsize; ++k)
      FftBuffer[k - 1] = static_cast<int16_t>(at(k - 1) / 4 + at(k) / 2 + at(k + 1) / 4);
    if (wsize > 1) FftBuffer[wsize - 1] = 0;
  } else {
    for (int k = 0; k < fft; ++k) FftBuffer[k] = static_cast<int16_t>(at(k));
  }
}

// S(1..fft) = frame x window, then rounded into the transform buffer.
int WindowAndTransform(int fft) {
  ApplyWindow(FftBuffer, WindowTable, FrameValues + 1, fft, fft);
  RoundIntoBuffer(fft);
  return RealFft(FftBuffer, fft);
}

float Magnitude(int bin) {
  const float re = FftBuffer[2 * bin], im = FftBuffer[2 * bin + 1];
  return std::sqrt(re * re + im * im);
}

void Cepstrum(int fft, int lines) {
  const int m = fft / 2 - 8;
  const int s = WindowAndTransform(fft);
  // Magnitudes for 1..M+1: line M takes its value from bin M+1.
  SpectrumMagnitudes(fft, m + 1, s, Settings.WindowGain, Settings.SPECGAIN);
  for (int i = 1; i <= m + 1; ++i) {
    if (FrameValues[i] < 0.0001f) FrameValues[i] = 0.0001f;
    FrameValues[i] = 20.0f * std::log10(FrameValues[i]);
  }
  float sum = 0.0f;
  for (int i = 1; i <= m; ++i) {
    FrameValues[i] = 10.0f * FrameValues[i + 1];
    sum += FrameValues[i];
  }
  const float mean = sum / static_cast<float>(m - 2);
  for (int i = 1; i <= m - 2; ++i) FrameValues[i] -= mean;
  // Everything above line M-2 is cleared, so no windowed samples of the
  // frame reach the second transform.
  for (int i = m - 1; i <= fft; ++i) FrameValues[i] = 0.0f;
  RoundIntoBuffer(fft);
  const int s2 = RealFft(FftBuffer, fft);
  const int count = lines < m ? lines : m;
  const float power = std::ldexp(1.0f, s2 + 1), gain = Settings.WindowGain;
  for (int i = 1; i <= count; ++i) SpectrumLine[i] = ToWord(Magnitude(i) * power * gain);
  for (int i = count + 1; i <= lines; ++i) SpectrumLine[i] = 0;
}

void SpectrumOptions(int lines) {
  const SettingsBlock& st = Settings;
  if (st.CUTLOW > 0)
    for (int i = 1; i <= st.CUTLOW && i <= lines; ++i) FrameValues[i] = 0.0f;
  if (st.CUTHIGH > 0)
    for (int i = st.CUTHIGH; i <= lines; ++i) FrameValues[i] = 0.0f;
  if (st.SPECMODE == 2 || st.SPECMODE == 3) {
    // A negative count would make k + 1 zero or negative; it counts as 0.
    const float k = std::max(0.0f, std::nearbyint(static_cast<float>(st.SPECAVG) / 100.0f));
    for (int i = 1; i <= lines; ++i) {
      SpecAverage[i] = (SpecAverage[i] * k + FrameValues[i]) / (k + 1.0f);
      if (st.SPECMODE == 2) {
        FrameValues[i] = SpecAverage[i];
      } else {
        const float d = FrameValues[i] - SpecAverage[i];
        FrameValues[i] = d < 0.0f ? 0.0f : d;
      }
    }
  } else if (st.SPECMODE == 4) {
    for (int i = 1; i <= lines; ++i) {
      if (FrameValues[i] > SpecAverage[i]) SpecAverage[i] = FrameValues[i];
      FrameValues[i] = SpecAverage[i];
    }
  }
}

}  // namespace

int NormalLayoutLines(int fft, int ysize) {
  if (fft == 1024) return 2 * ysize + 1;
  if (fft == 512) return ysize + 1;
  return ysize / 2 + 2;
}

void ClearSpecAverage() {
  for (float& a : SpecAverage) a = 0.0f;
}

void SpectrumMagnitudes(int fft, int count, int s, float gain, float specGain) {
  const int top = count < fft / 2 ? count : fft / 2;
  const float power = std::ldexp(1.0f, s);
  int i = 1;
#if defined(__SSE2__)
  // Four bins at a time with the scalar loop's operations in its order, each
  // rounded the same (products, sum, square root: all correctly rounded).
  const __m128 p = _mm_set1_ps(power), g = _mm_set1_ps(gain), sg = _mm_set1_ps(specGain);
  for (; i + 3 <= top; i += 4) {
    const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FftBuffer + 2 * i));
    const __m128 re = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16));
    const __m128 im = _mm_cvtepi32_ps(_mm_srai_epi32(pairs, 16));
    const __m128 magnitude = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im)));
    _mm_storeu_ps(FrameValues + i, _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(magnitude, p), g), sg));
  }
#endif
  for (; i <= top; ++i) FrameValues[i] = Magnitude(i) * power * gain * specGain;
  for (i = top + 1; i <= count; ++i) FrameValues[i] = 0.0f;
}

void AnalyseFrame(const int16_t* frame, int available, int lines) {
  const SettingsBlock& st = Settings;
  const int fft = st.FFT;
  if (fft != 256 && fft != 512 && fft != 1024) {
    // Only reachable before the settings are refreshed: no spectrum.
    for (int i = 1; i <= lines && i <= kMaxLines; ++i) SpectrumLine[i] = 0;
    return;
  }
  if (lines > kMaxLines) lines = kMaxLines;
  const int wsize = st.WSIZE < 1 ? 1 : (st.WSIZE > fft ? fft : st.WSIZE);
  FillFrame(frame, available, fft, wsize, (st.DSP == 1 || st.DSP == 2) ? st.DSP : 0);
  if (st.CEPS == 1) {
    Cepstrum(fft, lines);
    return;
  }
  const int s = WindowAndTransform(fft);
  SpectrumMagnitudes(fft, lines, s, st.WindowGain, st.SPECGAIN);
  SpectrumOptions(lines);
  RoundToWords(FrameValues + 1, SpectrumLine + 1, lines);
}

void LineToColumn(const int16_t* line, int ysize) {
  const SettingsBlock& st = Settings;
  if (ysize > kMaxColumn) ysize = kMaxColumn;
  if (st.FFT == 1024 && st.ZoomFactor == 2) {
    for (int i = 1; i <= ysize; ++i) Column[i] = LevelOf(line[i + st.ZoomStart]);
  } else if (st.FFT == 1024) {
    for (int i = 1; i <= ysize; ++i) Column[i] = LevelOf(line[2 * i - 1] / 2 + line[2 * i] / 2);
  } else if (st.FFT == 512) {
    for (int i = 1; i <= ysize; ++i) Column[i] = LevelOf(line[i]);
  } else {
    Column[1] = 0;
    for (int m = 1; 2 * m <= ysize; ++m) {
      Column[2 * m] = LevelOf(line[m]);
      if (2 * m + 1 <= ysize) Column[2 * m + 1] = LevelOf(line[m] / 2 + line[m + 1] / 2);
    }
  }
}

}  // namespace velka
