// The pause handlers of the three display modes. Each shows its key line,
// waits for keys (a click after each) and returns when the run is to go on
// or the stop flag has been set; on leaving it puts the run key line back.
// The card keeps filling the ring meanwhile, so the first block after a
// pause is usually reported "LOST".
#pragma once

namespace velka {

inline constexpr const char* kPauseKeyLine = " PAUSE: SPACE continue  Cursor coLours saVe Hardcopy Text Quit";
inline constexpr const char* kSwapKeys = "  Swapdisplay";

// Rows of the pause's text entry (T).
inline constexpr int kNormalTextRow = 8;
inline constexpr int kStripTextRow = 29;
inline constexpr int kVerticalTextRow = 28;

void PauseNormal();
void PauseStrip();
void PauseVertical();

}  // namespace velka
