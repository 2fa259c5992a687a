#include "render/render_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "settings/settings.h"

namespace velka {

void FindPeak(const int16_t* line, int first, int last, ColumnRow* row) {
  int best = 0;
  int16_t value = 0;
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

int32_t FrameEnvelope(const int16_t* frame, int available, const int16_t* line, int lines) {
  const SettingsBlock& st = Settings;
  int32_t low = 0, high = 0;
  if (st.ENVEMODE == 3) {
    if (line == nullptr) return 0;
    const int first = std::max<int>(st.EnveFrom, 1);
    const int last = std::min<int>(first + st.EnveTo - 1, lines);
    bool any = false;
    for (int i = first; i <= last; ++i) {
      if (!any || line[i] < low) low = line[i];
      if (!any || line[i] > high) high = line[i];
      any = true;
    }
    low = static_cast<int32_t>(std::lround(std::fabs(st.FFT * static_cast<double>(low) / 2)));
    high = static_cast<int32_t>(std::lround(std::fabs(st.FFT * static_cast<double>(high) / 2)));
    return std::abs(low) + std::abs(high);
  }
  const int start = st.WSIZE / 4, count = st.WSIZE / 2;
  bool any = false;
  for (int i = start; i < start + count && i < available; ++i) {
    if (!any || frame[i] < low) low = frame[i];
    if (!any || frame[i] > high) high = frame[i];
    any = true;
  }
  if (st.ENVEMODE == 2) return std::abs(low) + std::max(std::abs(low), std::abs(high));
  return std::abs(low) + std::abs(high);
}

std::string CsvRow(const ColumnRow& row) {
  char text[96];
  if (row.has_peak)
    std::snprintf(text, sizeof text, "%.6f,%.3f,%.1f,%d", row.time_s, row.peak_hz, row.peak_db, row.envelope);
  else
    std::snprintf(text, sizeof text, "%.6f,,,%d", row.time_s, row.envelope);
  return text;
}

}  // namespace velka
