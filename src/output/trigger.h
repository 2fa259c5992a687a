// The envelope trigger: frame by frame during a run of the normal layout, an
// envelope outside +-TrigThreshold registers an event, unless it comes
// within the reject time of the last one. Events are counted, timed, shown
// on text row 30, marked above the picture and, with TRIGACTION 1, appended
// to the event file with the lines the M and T run keys add.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace velka {

// What the trigger reads of one frame: the envelope's minimum and maximum in
// sample units as the envelope mode left them, the screen rows the envelope
// trace gives those two values, and the current display column.
struct TriggerFrame {
  int envelope_min = 0;
  int envelope_max = 0;
  int row_min = 0;
  int row_max = 0;
  int column = 0;
};

// The run state, reset by StartTrigger.
struct TriggerRunState {
  int32_t frame_count = 0;      // frames analysed in this run
  int32_t events = 0;           // N
  int32_t last_event_frame = 0;
  int32_t reject_frames = 0;
  int16_t marks = 0;            // M presses in this run
};
const TriggerRunState& TriggerState();
// The label of the most recent mark line (kept from run to run).
const std::string& TriggerLabel();

// Before every run and playback: installs the trigger's hook in the run's
// hook chain, resets the run state, works out the reject frames and, with
// TRIGACTION 1, opens the event file for appending ("TRIGGER.DAT" when
// TrigFile is empty) and writes the run heading and the column heading. The
// file stays open for the run's lines until CloseTriggerFile. A file that
// cannot be opened or written is reported once, in the line of the run's
// files (RunFileMessage), and the run goes on without it.
void StartTrigger();
// The run state and the reject frames alone, with no hook and no event file
// (the render tests its frames itself).
void ResetTriggerRun();
// Run end: closes the event file. Safe when none is open.
void CloseTriggerFile();
bool TriggerFileOpen();

// The test of one frame (TRIGGER 1, TRIGMODE 2); then the frame count goes
// up by one, whether or not the trigger is on.
void TestTrigger(const TriggerFrame& frame);
void CountTriggerFrame();

// The event file's name for the current settings.
std::string TriggerFileName();
// An event line as it is written (without its line end), into `out`,
// cleared first; nothing is allocated.
void WriteTriggerEventLine(FixedText& out, int32_t n, std::string_view label, int32_t count, int32_t dcount,
                           float times, float dtimems);

}  // namespace velka
