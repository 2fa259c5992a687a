/*
 * Feeds the clock's sleeps and step size through one conversion to whole nanoseconds.
 */
#include "platform/headless/virtual_clock.h"

#include <cmath>

namespace velka {

namespace {
// Zero, negative and NaN seconds give 0; 100e-6 gives 100000.
int64_t Nanoseconds(double seconds) { return seconds > 0 ? std::llround(seconds * 1e9) : 0; }
}  // namespace

void VirtualClock::Sleep(double seconds) { now_ns_ += Nanoseconds(seconds); }

void VirtualClock::SetStep(double seconds) { step_ns_ = Nanoseconds(seconds); }

}  // namespace velka
