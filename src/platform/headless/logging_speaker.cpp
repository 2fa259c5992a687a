/*
 * Counts logged beeps by adding each comparison as 1 or 0.
 */
#include "platform/headless/logging_speaker.h"

namespace velka {

int LoggingSpeaker::Beeps() const {
  int beeps = 0;
  for (const SpeakerEvent& event : events_) beeps += event.kind == SpeakerEvent::Kind::kBeep;
  return beeps;
}

}  // namespace velka
