/*
 * Plays a key script back through Poll, which walks the steps from next_, taking shots on the way,
 * until it meets a key or a wait that still runs.
 */
#include "platform/headless/scripted_keyboard.h"

#include "platform/platform.h"

namespace velka {

int ScriptedKeyboard::Poll() {
  if (Pc().host != nullptr) Pc().host->PollPoint();
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_];
    switch (step.kind) {
      case ScriptStep::Kind::kKey:
        ++next_;
        return step.key;
      case ScriptStep::Kind::kShot:
        ++next_;
        if (screenshot_) screenshot_(step.name);
        break;
      case ScriptStep::Kind::kWait: {
        const double now = clock_ != nullptr ? clock_->Seconds() : 0;
        // The deadline is set once: a 2 s wait first polled at 5.0 ends at 7.0, however many polls
        // come between.
        if (!waiting_) {
          waiting_ = true;
          wait_until_ = now + step.seconds;
        }
        if (now < wait_until_) return kNoKey;
        waiting_ = false;
        ++next_;
        break;
      }
    }
  }
  return kNoKey;
}

void ScriptedKeyboard::Append(const std::vector<ScriptStep>& steps) {
  steps_.insert(steps_.end(), steps.begin(), steps.end());
}

}  // namespace velka
