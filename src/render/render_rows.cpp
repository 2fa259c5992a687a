/*
 * Finds a column's strongest spectrum line, scaled by the settings in force at the call, and
 * formats finished rows as CSV text.
 */
#include "render/render_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "settings/settings.h"

namespace velka {

void FindPeak(const int16_t* line, int first, int last, ColumnRow* row) {
  int best = 0;
  int16_t value = 0;
  // Starting at 1 or above leaves 0 free to mean that no peak was found.
  for (int i = std::max(first, 1); i <= last; ++i)
    if (line[i] > value) {
      value = line[i];
      best = i;
    }
  row->has_peak = best > 0;
  if (!row->has_peak) {
    row->peak_hz = 0;
    row->peak_db = 0;
    return;
  }
  const SettingsBlock& st = Settings;
  row->peak_hz = static_cast<double>(best) / st.FFT * st.EffectiveRate;
  // As the tracking reports it: 20 log10 of four times the value, cut
  // toward zero to one decimal.
  row->peak_db = std::trunc(200.0 * std::log10(4.0 * value)) / 10.0;
}

std::string CsvRow(const ColumnRow& row) {
  // The lone comma keeps four fields without a peak: "0.500000,,,".
  char time[32], peak[64] = ",", envelope[16] = "";
  std::snprintf(time, sizeof time, "%.6f", row.time_s);
  if (row.has_peak) std::snprintf(peak, sizeof peak, "%.3f,%.1f", row.peak_hz, row.peak_db);
  if (row.has_envelope) std::snprintf(envelope, sizeof envelope, "%d", row.envelope);
  return std::string(time) + "," + peak + "," + envelope;
}

}  // namespace velka
