#include "acquisition/run_entries.h"

#include "acquisition/pause_keys.h"
#include "acquisition/run_keys.h"
#include "acquisition/run_loop.h"
#include "acquisition/time_log.h"
#include "display/layout.h"
#include "display/overlays.h"
#include "output/run_files.h"
#include "output/trigger.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

RecordingRunEntry recording_run = nullptr;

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

void SetRecordingRun(RecordingRunEntry run) { recording_run = run; }

void StartRun() {
  // The outputs of the run are prepared before the stopwatch starts: the
  // track and envelope files, then the trigger's run state and its event
  // file headings. A file that cannot be opened is reported on row 30 and
  // the run goes on without it.
  PrepareRunOutputs();
  StartStopwatch();
  SetStripPauseHandler(PauseStrip);
  switch (Settings.DisplayMode) {
    case 1: RunStrip(); break;
    case 2: RunVertical(); break;
    default: RunNormal(); break;
  }
  CloseRunFiles();
}

void RunNormal() {
  SetUpLayout();
  // The status block first: its title row is the key line's row, and the key
  // line must stay readable during the run.
  DrawStatusBlock();
  ShowRunKeyLine(kNormalKeyRow);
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
