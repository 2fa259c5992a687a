// What the backend (an SDL window or the headless screen) does at the
// platform's poll points: take in window and key events, present the screen,
// step the virtual clock, and tell when the user asked to quit.
#pragma once

#include "platform/card_wait.h"

namespace velka {

class Host {
 public:
  virtual ~Host() = default;
  virtual void PollPoint() = 0;
  // The window was closed, or a headless key script has been used up: the
  // logic should finish its files and end.
  virtual bool QuitRequested() = 0;
  // Nothing to do until a key comes: idle for at most `seconds`, or less when
  // input arrives first (a window sleeps on its events; a headless run moves
  // its clock to the key script's next key). false when the host cannot wait
  // by itself; the caller then sleeps on the platform clock.
  virtual bool WaitForInput(double seconds) {
    (void)seconds;
    return false;
  }
  // The longest the run may sleep between two poll points while it waits for
  // the sound card. A window takes in its events and shows its screen at its
  // poll points, and a headless run steps its clock there, so by default the
  // wait is cut at kMaxCardWaitSeconds; a host with nothing to serve between
  // blocks lets the card sleep once until the block is complete.
  virtual double LongestCardWait() { return kMaxCardWaitSeconds; }
};

}  // namespace velka
