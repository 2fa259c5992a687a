// Time as the logic sees it. Interactive runs use the wall clock; headless
// runs a virtual clock that moves a fixed step at every poll point, so that a
// test gives the same picture and the same files every time.
#pragma once

namespace velka {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the platform started; monotonic.
  virtual double Seconds() = 0;
  // One poll point passed (a key poll, a timer read, a DMA count read).
  virtual void PollPoint() = 0;
  // Idle until `seconds` later (a key wait with nothing to do).
  virtual void Sleep(double seconds) = 0;
};

}  // namespace velka
