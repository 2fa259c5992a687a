// The host of headless runs: each poll point steps the virtual clock; the run
// is over once the key script is used up or a quit signal has come.
#pragma once
#include "platform/headless/quit_signal.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/host.h"

namespace velka {

class HeadlessHost : public Host {
 public:
  HeadlessHost(VirtualClock* clock, const ScriptedKeyboard* keyboard) : clock_(clock), keyboard_(keyboard) {}
  void PollPoint() override {
    ++poll_points_;
    clock_->PollPoint();
  }
  bool QuitRequested() override {
    return quit_ || QuitSignalled() || keyboard_ == nullptr || keyboard_->Exhausted();
  }
  // A key wait: the clock goes at once to the end of the script's {WAIT},
  // the only time a key script holds no key ready.
  bool WaitForInput(double seconds) override {
    const double rest = keyboard_ != nullptr ? keyboard_->WaitRemaining(clock_->Seconds()) : 0;
    clock_->Sleep(rest > 0 ? rest + 1e-9 : seconds);
    return true;
  }
  void RequestQuit() { quit_ = true; }
  long long PollPoints() const { return poll_points_; }

 private:
  VirtualClock* clock_;
  const ScriptedKeyboard* keyboard_;
  long long poll_points_ = 0;
  bool quit_ = false;
};

}  // namespace velka
