// Keys from a key script. A {WAIT s} holds back the keys after it until s
// seconds have passed on the clock from the first poll that reached it; a
// {SHOT name} calls the screenshot callback at the first poll that reaches
// it, so the picture shows what the keys before it did.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/key_script.h"
#include "platform/keyboard.h"

namespace velka {

using ScreenshotCallback = std::function<void(const std::string& name)>;

class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard(std::vector<ScriptStep> steps, Clock* clock, ScreenshotCallback screenshot = {})
      : steps_(std::move(steps)), clock_(clock), screenshot_(std::move(screenshot)) {}

  // A poll point (the host's, when one is installed), then the next key.
  int Poll() override;

  // Seconds at `now` until a {WAIT} being waited out lets the next key
  // through; 0 when no wait holds the keys back.
  double WaitRemaining(double now) const { return waiting_ && wait_until_ > now ? wait_until_ - now : 0; }
  // Every step done, the last key taken.
  bool Exhausted() const { return next_ == steps_.size(); }
  // Keys appended later, for tests that type step by step.
  void Append(const std::vector<ScriptStep>& steps);

 private:
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  bool waiting_ = false;
  double wait_until_ = 0;
  Clock* clock_;
  ScreenshotCallback screenshot_;
};

}  // namespace velka
