// A clock for device tests: it stands still until told to move, or moves a
// fixed step at every poll point, so the samples a test sees are exact.
#pragma once
#include "platform/clock.h"
#include "platform/host.h"

namespace velka::testing {

class StepClock : public Clock {
 public:
  double Seconds() override { return now; }
  void PollPoint() override { now += step; }
  void Sleep(double seconds) override { now += seconds; }
  double now = 0;
  double step = 0;
};

class StepHost : public Host {
 public:
  explicit StepHost(StepClock* clock) : clock_(clock) {}
  void PollPoint() override {
    ++polls;
    clock_->PollPoint();
  }
  bool QuitRequested() override { return false; }
  long polls = 0;

 private:
  StepClock* clock_;
};

}  // namespace velka::testing
