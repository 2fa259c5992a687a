// What the CSV of a render says about each column: its time, the strongest
// line (of the whole column, or of the tracking band when tracking is on)
// as a frequency and a level in dB, and the frame's envelope value.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

struct ColumnRow {
  double time_s = 0;
  double peak_hz = 0;
  double peak_db = 0;
  bool has_peak = false;
  int32_t envelope = 0;
};

// The strongest of line(first..last) (1-based, the first maximum), as a row's
// peak fields; no peak when every value is 0 or below.
void FindPeak(const int16_t* line, int first, int last, ColumnRow* row);

// The envelope value of one frame as the envelope mode in the settings
// measures it (the middle half of the frame's samples for modes 0..2, the
// band of the spectrum line for mode 3): |min| + |max|, mode 2 taking the
// larger magnitude as its maximum. `line` may be null when the frame was
// not analysed.
int32_t FrameEnvelope(const int16_t* frame, int available, const int16_t* line, int lines);

// The header line and one row, with a dot as the decimal mark and CR LF
// line ends left to the caller.
inline constexpr const char* kCsvHeader = "time_s,peak_hz,peak_db,envelope";
std::string CsvRow(const ColumnRow& row);

}  // namespace velka
