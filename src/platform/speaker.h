// The PC speaker: the beep after messages and the short clicks of key waits.
#pragma once

namespace velka {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Beep() = 0;
  // A square tone of `hz` for `seconds` (one clock tick is 1/18.2 s).
  virtual void Tone(double hz, double seconds) = 0;
};

}  // namespace velka
