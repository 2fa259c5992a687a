#include "acquisition/run_entries.h"

#include "acquisition/pause_keys.h"
#include "acquisition/run_keys.h"
#include "acquisition/run_loop.h"
#include "acquisition/time_log.h"
#include "display/layout.h"
#include "display/overlays.h"
#include "output/trigger.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

RecordingRun recording_run = nullptr;

constexpr int kMessageRow = 30;

void LoopOrRecord() {
  if (Settings.REC == 0) {
    RunLoop();
    return;
  }
  if (recording_run != nullptr) {
    recording_run();
    return;
  }
  TextScreen& text = Pc().text;
  text.Locate(kMessageRow, 1);
  text.Print(kNoRecordingYet);
  RunLoop();
}

// Strip and vertical entries start from a cleared screen (text and picture).
void ClearScreen() { Pc().text.Clear(); }

}  // namespace

void SetRecordingRun(RecordingRun run) { recording_run = run; }

void StartRun() {
  // The outputs of the run are prepared before the stopwatch starts: the
  // trigger's run state and event file headings here; the track and envelope
  // files join them when those parts arrive.
  StartTrigger();
  StartStopwatch();
  SetStripPauseHandler(PauseStrip);
  switch (Settings.DisplayMode) {
    case 1: RunStrip(); break;
    case 2: RunVertical(); break;
    default: RunNormal(); break;
  }
}

void RunNormal() {
  SetUpLayout();
  ShowRunKeyLine(kNormalKeyRow);
  DrawStatusBlock();
  LoopOrRecord();
}

void RunStrip() {
  ClearScreen();
  SetUpLayout();
  // The logo, when LogoFile is set, is drawn here by the image-file part.
  DrawStripAxes();
  ShowRunKeyLine(kStripKeyRow);
  DrawStatusBlock();
  LoopOrRecord();
}

void RunVertical() {
  ClearScreen();
  SetUpLayout();
  // The logo, when LogoFile is set, is drawn here by the image-file part.
  DrawVerticalAxes();
  ShowRunKeyLine(kVerticalKeyRow);
  DrawStatusBlock();
  LoopOrRecord();
}

}  // namespace velka
