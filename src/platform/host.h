// What the backend (an SDL window or the headless screen) does at the
// platform's poll points: take in window and key events, present the screen,
// step the virtual clock, and tell when the user asked to quit.
#pragma once

namespace velka {

class Host {
 public:
  virtual ~Host() = default;
  virtual void PollPoint() = 0;
  // The window was closed, or a headless key script has been used up: the
  // logic should finish its files and end.
  virtual bool QuitRequested() = 0;
};

}  // namespace velka
