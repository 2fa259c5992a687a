// Frequency tracking: the strongest spectrum line inside the tracked band,
// where it shows in the column, and what it measures.
#pragma once
#include <cstdint>
#include <string>

#include "platform/fixed_text.h"

namespace velka {

struct TrackResult {
  int16_t peak_line = 0;   // 0 = no peak above the threshold
  int16_t peak_value = 0;
  int pixel = 0;           // pixel of the peak in the column, 1 = bottom
  float hz = 0;
  float level = 0;         // 4 x peak value
  float db = 0;            // 20 log10(level), cut toward zero to one decimal
  float seconds = 0;       // time of the frame since the count was reset
};

// The result of the last tracked frame.
extern TrackResult Track;

// Searches line(from + 1) .. line(to + 1) (the line array is indexed from 1
// and holds `lines` values; the search never leaves it) for the first
// maximum. Returns the peak line and sets `value`, or returns 0 when the
// maximum is on the first line searched, the band is empty, or the value is
// not above `threshold`.
int FindTrackPeak(const int16_t* line, int lines, int from, int to, int threshold, int16_t* value);

// Pixel of peak line `b` in the column: by layout (0 normal, 1 strip,
// 2 vertical), FFT and zoom (factor and offset in lines).
int TrackPixel(int display_mode, int fft, int zoom_factor, int zoom_offset, int b);

// Tracks one line for the current settings into Track: the band, the
// threshold, the pixel, frequency, level, dB and the time of frame
// `spectra_count`. Returns the peak line (0 for none, Track then all 0).
int TrackLine(const int16_t* line, int lines, int32_t spectra_count);

// One record of the track file, without its line end: count, time,
// frequency, level, dB and EnvePP in their ordinary text form, separated by
// commas. The first form writes it into `out` (cleared first) and allocates
// nothing: the run writes one per frame.
void WriteTrackRecord(FixedText& out, int32_t count, float seconds, float hz, float level, float db,
                      int32_t enve_pp);
std::string TrackRecord(int32_t count, float seconds, float hz, float level, float db, int32_t enve_pp);

}  // namespace velka
