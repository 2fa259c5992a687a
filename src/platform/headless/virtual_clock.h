// The clock of headless runs: it moves only at poll points (a fixed step each)
// and when the logic sleeps, so a run gives the same times on every machine.
// Time is counted in whole nanoseconds so that millions of steps add up
// exactly.
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace velka {

inline constexpr double kDefaultPollStep = 100e-6;

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double step_seconds = kDefaultPollStep) { SetStep(step_seconds); }
  double Seconds() override { return static_cast<double>(now_ns_) * 1e-9; }
  void PollPoint() override { now_ns_ += step_ns_; }
  void Sleep(double seconds) override;

  // Negative steps count as 0.
  void SetStep(double seconds);
  double Step() const { return static_cast<double>(step_ns_) * 1e-9; }

 private:
  int64_t now_ns_ = 0;
  int64_t step_ns_ = 0;
};

}  // namespace velka
