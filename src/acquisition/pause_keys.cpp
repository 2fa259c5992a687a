/*
 * Runs one key loop for all three display modes, with PauseMode choosing the rows and which keys
 * act. The loop returns nothing: Run.stop_flag, set to 1, is how it tells the run to end.
 */
#include "acquisition/pause_keys.h"

#include <string>

#include "acquisition/capture_ring.h"
#include "acquisition/run_keys.h"
#include "display/overlays.h"
#include "output/run_functions.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/platform.h"

namespace velka {

namespace {

enum class PauseMode { kNormal, kStrip, kVertical };

struct PauseRows {
  int key_row;
  int text_row;
};

PauseRows RowsOf(PauseMode mode) {
  switch (mode) {
    case PauseMode::kStrip: return {kStripKeyRow, kStripTextRow};
    case PauseMode::kVertical: return {kVerticalKeyRow, kVerticalTextRow};
    default: return {kNormalKeyRow, kNormalTextRow};
  }
}

// The swap hint is added only in the normal layout, the one where S acts.
void ShowPauseKeyLine(PauseMode mode) {
  TextScreen& text = Pc().text;
  const int row = RowsOf(mode).key_row;
  text.ClearRow(row);
  text.Locate(row, 1);
  text.SetColour(kKeyLineColour);
  text.Print(kPauseKeyLine);
  if (mode == PauseMode::kNormal) text.Print(kSwapKeys);
  text.SetColour(kTextColour);
}

// T: a line typed in colour 11 after a one-blank prompt on a cleared row; it
// becomes the command-line text and stays on the screen.
void TextEntry(int row) {
  TextScreen& text = Pc().text;
  text.ClearRow(row);
  text.Locate(row, 1);
  text.SetColour(kKeyLineColour);
  text.Print(" ");
  RunCommandLine() = ReadReply();
  text.SetColour(kTextColour);
}

// Keys that leave the pause are tested before the switch, where a break would only end the switch
// and not the loop. Every way out reaches ShowRunKeyLine, quitting included.
void Pause(PauseMode mode) {
  ShowPauseKeyLine(mode);
  for (;;) {
    int key = WaitForKey();
    // Tested before the click and UpperKey, as there is no key to handle.
    if (key == kNoKey) {
      // The window closed or the key script ended: the run ends as Q ends it.
      Run.stop_flag = 1;
      break;
    }
    KeyClick();
    key = UpperKey(key);
    if (key == 'Q') {
      Run.stop_flag = 1;
      break;
    }
    if (key == key::kSpace || key == 'G' || key == key::kEnter || key == key::kEsc) break;
    switch (key) {
      case 'C':
        // C acts in the normal and strip layouts only. The key line or the strip axes are drawn
        // again once CursorMode returns.
        if (mode == PauseMode::kNormal) {
          CursorMode(CursorLayout::kNormal);
          ShowPauseKeyLine(mode);
        } else if (mode == PauseMode::kStrip) {
          CursorMode(CursorLayout::kStrip);
          DrawStripAxes();
        }
        break;
      case 'L': NextColourMap(); break;
      case 'H': Hardcopy(); break;
      case 'V': SaveScreenImage(); break;
      case 'T': TextEntry(RowsOf(mode).text_row); break;
      case 'S':
        if (mode == PauseMode::kNormal) RotateBands();
        break;
      default: break;
    }
  }
  ShowRunKeyLine(RowsOf(mode).key_row);
}

}  // namespace

void PauseNormal() { Pause(PauseMode::kNormal); }
void PauseStrip() { Pause(PauseMode::kStrip); }
void PauseVertical() { Pause(PauseMode::kVertical); }

}  // namespace velka
