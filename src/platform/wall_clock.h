// The clock of interactive runs: real time since the clock was made.
#pragma once
#include <chrono>

#include "platform/clock.h"

namespace velka {

class WallClock : public Clock {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() override;
  void PollPoint() override {}
  void Sleep(double seconds) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace velka
