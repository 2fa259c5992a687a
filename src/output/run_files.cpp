/*
 * Starts and ends a run's output. The tracking and envelope hooks go in, old results and files are
 * cleared away, then each file the settings ask for is opened; a failed open does not stop
 * PrepareRunOutputs, which goes on to the trigger.
 */
#include "output/run_files.h"

#include "analysis/envelope.h"
#include "analysis/run_hooks.h"
#include "analysis/tracking.h"
#include "output/envelope_file.h"
#include "output/event_clips.h"
#include "output/run_file_message.h"
#include "output/run_hooks_output.h"
#include "output/track_file.h"
#include "output/trigger.h"
#include "settings/settings.h"

namespace velka {

int OpenRunFiles() {
  const SettingsBlock& s = Settings;
  SetRunHook(HookSlot::kTracking, &TrackingRunHook());
  SetRunHook(HookSlot::kEnvelope, &EnvelopeRunHook());
  Track = TrackResult{};
  Envelope = EnvelopeResult{};
  ResetPackedEnvelope();
  ClearRunFileMessage();
  // Comes after the message is cleared, so a failed close of the previous run's track file is
  // still reported.
  CloseRunFiles();
  int status = 0;
  if (s.TRACK == 1 && s.TRACKMODE >= 1 && s.TrackFileOn == 1 && OpenTrackFile() != 0) status = -1;
  if (s.ENVESAVE == 1 && s.ENVEMODE >= 1 && s.ENVEMODE <= 3 && OpenEnvelopeFile() != 0) status = -1;
  return status;
}

void CloseRunFiles() {
  CloseTrackFile();
  CloseEnvelopeFile();
  CloseTriggerFile();
  FinishEventClips();
}

void PrepareRunOutputs() {
  OpenRunFiles();
  StartTrigger();
}

}  // namespace velka
