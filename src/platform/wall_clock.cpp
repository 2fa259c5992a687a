/*
 * Counts seconds on the steady clock, which changes to the system time don't move, and skips
 * sleeps that aren't positive.
 */
#include "platform/wall_clock.h"

#include <thread>

namespace velka {

double WallClock::Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void WallClock::Sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace velka
