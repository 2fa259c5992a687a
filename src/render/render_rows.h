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
  bool has_envelope = false;  // the envelope is off: the field stays empty
};

// The strongest of line(first..last) (1-based, the first maximum), as a row's
// peak fields; no peak when every value is 0 or below.
void FindPeak(const int16_t* line, int first, int last, ColumnRow* row);

// The header line and one row, with a dot as the decimal mark; a field
// with no value is empty. CR LF line ends are left to the caller.
inline constexpr const char* kCsvHeader = "time_s,peak_hz,peak_db,envelope";
std::string CsvRow(const ColumnRow& row);

}  // namespace velka
