// Cursor measurement on the paused picture: a cross moved over the frozen
// spectrogram, with the time, frequency (or quefrency) and level under it
// shown on one text line, absolute or relative to a time and a frequency
// reference; points and free text go to the notebook "MYCURSOR.TXT", and the
// picture can be saved, loaded and printed from inside the mode.
#pragma once
#include <string>

namespace velka {

inline constexpr const char* kCursorNotebook = "MYCURSOR.TXT";

// Where the cross may go. Normal layout: x from left to right (the last
// column), y from base - YSIZE + 1 to base. Strip layout: x from left to
// right - 1 (right is the strip's right bound), y from 0 to base - 1.
struct CursorArea {
  int left = 0;
  int right = 0;
  int base = 0;
};

// The readout of one cross position (what the loop shows and "P" writes).
struct CursorReading {
  int col = 0;  // 1-based display column
  int row = 0;  // normal layout: 1-based row above the base line
  float time = 0;
  float frequency = 0;  // Hz, or the quefrency in ms with CEPS
  float level = 0;
};

// Run until F10 or "Q" (or the host asks to quit).
void CursorModeNormal(const CursorArea& area);
void CursorModeStrip(const CursorArea& area);

// The cross row the normal layout starts from next time (0: none yet).
int RememberedCursorRow();
void ForgetCursorRow();

// The notebook's point line for a reading.
std::string CursorPointLine(float time, float frequency, float level);

}  // namespace velka
