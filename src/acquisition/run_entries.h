// Starting a run: the files of the run, the stopwatch, and the run entry of
// the display mode, which prepares its layout, shows the run key line and
// enters the run loop (or the recording run when REC is on).
#pragma once

namespace velka {

// What OK and GO start. Returns when the run has ended; the command loop then
// closes the open files and shows the menu again.
void StartRun();

// The run entries of the normal, strip and vertical display modes.
void RunNormal();
void RunStrip();
void RunVertical();

// A recording run: opens the record file, calls RunLoop, closes the file.
// The recording part installs it; while none is installed a run with REC on
// says so on one line and runs without recording.
using RecordingRunEntry = void (*)();
void SetRecordingRun(RecordingRunEntry run);

inline constexpr const char* kNoRecordingYet = " Recording is not in this build yet: the run goes on without it ";

}  // namespace velka
