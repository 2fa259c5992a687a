// A speaker that keeps a log of what it was asked to sound, with the time on
// the platform clock, so tests can check beeps and clicks.
#pragma once
#include <vector>

#include "platform/clock.h"
#include "platform/speaker.h"

namespace velka {

struct SpeakerEvent {
  enum class Kind { kBeep, kTone };
  Kind kind = Kind::kBeep;
  double hz = 0;       // kTone
  double seconds = 0;  // kTone
  double at = 0;       // clock seconds when it was asked for
};

class LoggingSpeaker : public Speaker {
 public:
  explicit LoggingSpeaker(Clock* clock = nullptr) : clock_(clock) {}
  void Beep() override { events_.push_back({SpeakerEvent::Kind::kBeep, 0, 0, Now()}); }
  void Tone(double hz, double seconds) override {
    events_.push_back({SpeakerEvent::Kind::kTone, hz, seconds, Now()});
  }
  const std::vector<SpeakerEvent>& Events() const { return events_; }
  int Beeps() const;
  void ClearLog() { events_.clear(); }

 private:
  double Now() const { return clock_ != nullptr ? clock_->Seconds() : 0; }
  Clock* clock_;
  std::vector<SpeakerEvent> events_;
};

}  // namespace velka
