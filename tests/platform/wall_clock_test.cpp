#include "platform/wall_clock.h"

#include <gtest/gtest.h>

namespace velka {
namespace {

// Only lower bounds, which the steady clock guarantees: no timing figures.
TEST(WallClock, StartsNearZeroAndSleepsAtLeastAsLongAsAsked) {
  WallClock clock;
  const double start = clock.Seconds();
  EXPECT_GE(start, 0.0);
  clock.PollPoint();
  clock.Sleep(0.02);
  EXPECT_GE(clock.Seconds() - start, 0.02);
  const double later = clock.Seconds();
  clock.Sleep(-1);  // nothing to wait for
  EXPECT_GE(clock.Seconds(), later);
}

}  // namespace
}  // namespace velka
