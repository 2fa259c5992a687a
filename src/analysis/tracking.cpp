/*
 * Finds the strongest spectrum line in a band and turns it into a pixel, a frequency, a level and
 * a time. TrackLine drives the work: it clears the shared Track, asks FindTrackPeak for the line,
 * and fills Track from the settings only when a peak was found. The record writers take their
 * values as arguments and do not read Track.
 */
#include "analysis/tracking.h"

#include <algorithm>
#include <cmath>

#include "settings/settings.h"
#include "platform/number_text.h"

namespace velka {

TrackResult Track;

namespace {

int Half(int b) { return static_cast<int>(RoundHalfEven(b / 2.0)); }
// Dividing by 4.0 keeps the fraction for the rounding: 7 gives 1.75 and so 2, where integer
// division would give 1.
int Quarter(int b) { return static_cast<int>(RoundHalfEven(b / 4.0)); }

}  // namespace

int FindTrackPeak(const int16_t* line, int lines, int from, int to, int threshold, int16_t* value) {
  *value = 0;
  const int first = std::max(from + 1, 1);
  const int last = std::min(to + 1, lines);
  int position = -1;
  int maximum = -32767;
  for (int i = first; i <= last; ++i) {
    // The strict comparison keeps the lowest of several equal maxima.
    if (line[i] > maximum) {
      maximum = line[i];
      position = i - first;
    }
  }
  // A maximum on the band's first line counts as no peak.
  if (position < 1) return 0;
  if (threshold >= maximum) return 0;
  *value = static_cast<int16_t>(maximum);
  return first + position;
}

int TrackPixel(int display_mode, int fft, int zoom_factor, int zoom_offset, int b) {
  if (display_mode == 2) return b;
  const bool zoomed = zoom_factor != 1;
  const int z = zoom_offset;
  if (display_mode == 1) {
    if (fft == 1024) return zoomed ? Half(b) - z : Quarter(b);
    if (fft == 512) return zoomed ? b - z : Half(b);
    return zoomed ? 2 * b - z : b;
  }
  if (fft == 1024) return zoomed ? b - z : Half(b);
  if (fft == 512) return zoomed ? 2 * b - z : b;
  return zoomed ? 4 * b - z : 2 * b;
}

int TrackLine(const int16_t* line, int lines, int32_t spectra_count) {
  const SettingsBlock& s = Settings;
  Track = TrackResult{};
  int16_t value = 0;
  const int b = FindTrackPeak(line, lines, s.TrackBinLow, s.TrackBinHigh, s.TrackThreshold, &value);
  if (b == 0) return 0;
  Track.peak_line = static_cast<int16_t>(b);
  Track.peak_value = value;
  Track.pixel = TrackPixel(s.DisplayMode, s.FFT, s.ZoomFactor, s.ZoomStart, b);
  Track.hz = static_cast<float>(b) / static_cast<float>(s.FFT) * s.EffectiveRate;
  Track.level = 4.0f * static_cast<float>(value);
  // Scaling by 10 around the truncation keeps one decimal: a value of 1000 gives level 4000, 72.04
  // dB, stored as 72.0.
  Track.db = std::trunc(20.0f * std::log10(Track.level) * 10.0f) / 10.0f;
  Track.seconds = s.EffectiveRate != 0
                      ? static_cast<float>(spectra_count) * static_cast<float>(s.Xstep) / s.EffectiveRate
                      : 0.0f;
  return b;
}

void WriteTrackRecord(FixedText& out, int32_t count, float seconds, float hz, float level, float db,
                      int32_t enve_pp) {
  out.Clear();
  out.AddInt(count).Add(",").AddNumber(seconds).Add(",").AddNumber(hz).Add(",").AddNumber(level).Add(",");
  out.AddNumber(db).Add(",").AddInt(enve_pp);
}

std::string TrackRecord(int32_t count, float seconds, float hz, float level, float db, int32_t enve_pp) {
  FixedText record;
  WriteTrackRecord(record, count, seconds, hz, level, db, enve_pp);
  return std::string(record.View());
}

}  // namespace velka
