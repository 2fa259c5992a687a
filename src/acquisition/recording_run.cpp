// The recording run around the run loop.
#include "acquisition/recording.h"
#include "acquisition/run_entries.h"
#include "acquisition/run_keys.h"
#include "acquisition/run_loop.h"
#include "settings/settings.h"

namespace velka {

void RecordingRun() {
  if (Settings.REC != 1) return;
  OpenRecording();
  RunLoop();
  FinishRecording(RunCommandLine());
}

void InstallRecording() {
  SetRecordingRun(RecordingRun);
  SetBlockRecorder(RecordBlock);
}

}  // namespace velka
