// Analysis windows: the table of weights applied to every frame before the
// transform, and the figures of merit that go with each shape.
//
// The table is built only when the settings are re-derived; the run loop
// only applies it. Entries are single precision, indexed 1..1024; entries
// beyond the window length are 0.0 so that a window shorter than the
// transform zero-pads the frame.
#pragma once
#include <cstdint>

namespace velka {

constexpr int kWindowTableSize = 1024;
constexpr int kWindowTypes = 7;

// Entry 0 is unused; 1..WSIZE hold the shape, the rest 0.0.
extern float WindowTable[kWindowTableSize + 1];

// Fills WindowTable with window type `wtype` (0..6, anything else is the
// Hanning window) of length `wsize` (1..1024; values outside are clipped),
// and sets Settings.WindowName, WindowBandwidthFactor, WindowPowerFactor and
// WindowGain (= WindowPowerFactor / wsize).
void BuildWindow(int wtype, int wsize);

// The name and bandwidth factor of a window type (after the fallback to 1).
const char* WindowTypeName(int wtype);
float WindowTypeBandwidth(int wtype);

// out[k] = sample[k] * table[k + 1] for k < count, then 0.0 up to total.
// `table` is 1-based like WindowTable.
void ApplyWindow(const int16_t* samples, const float* table, float* out,
                 int count, int total);

}  // namespace velka
