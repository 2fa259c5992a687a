/*
 * Runs key scripts against a clock that moves only when told to, and checks which key a poll hands
 * out and when. The VirtualClock and ScriptedKeyboard tests build the objects by hand and advance
 * time themselves through PollPoint and Sleep, so waits can be checked to the step. The
 * HeadlessHost tests install a whole platform and reach it through Pc(), where a key poll also
 * moves the clock, and ask the host whether the script is finished.
 */
#include "platform/headless/scripted_keyboard.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka {
namespace {

std::vector<ScriptStep> Parse(const char* script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, &steps, &error)) << error;
  return steps;
}

TEST(VirtualClock, MovesAFixedStepPerPollPointAndJumpsOnSleep) {
  VirtualClock clock;
  EXPECT_EQ(clock.Seconds(), 0.0);
  // Adding 0.0001 to a double a million times would gather more rounding error than the 4 units in
  // the last place that EXPECT_DOUBLE_EQ allows.
  for (int i = 0; i < 1000000; ++i) clock.PollPoint();
  EXPECT_DOUBLE_EQ(clock.Seconds(), 100.0);  // a million steps of 100 microseconds, no drift
  clock.Sleep(0.25);
  EXPECT_DOUBLE_EQ(clock.Seconds(), 100.25);
  clock.Sleep(-3);  // never backwards
  EXPECT_DOUBLE_EQ(clock.Seconds(), 100.25);
  // A new step applies only to later poll points: 100.25 + 0.001, with the million earlier steps
  // left as they were.
  clock.SetStep(0.001);
  clock.PollPoint();
  EXPECT_DOUBLE_EQ(clock.Seconds(), 100.251);
}

TEST(ScriptedKeyboard, DeliversKeysInOrderThenNothing) {
  VirtualClock clock;
  ScriptedKeyboard keyboard(Parse("a{F2}"), &clock);
  EXPECT_FALSE(keyboard.Exhausted());
  EXPECT_EQ(keyboard.Poll(), 'a');
  EXPECT_EQ(keyboard.Poll(), key::F(2));
  EXPECT_TRUE(keyboard.Exhausted());
  EXPECT_EQ(keyboard.Poll(), kNoKey);
}

// The wait counts from the first poll that reaches it, on the program's clock.
TEST(ScriptedKeyboard, WaitHoldsTheNextKeyUntilItsTimeHasPassed) {
  VirtualClock clock(0.01);
  ScriptedKeyboard keyboard(Parse("x{WAIT 0.5}y"), &clock);
  clock.Sleep(3);  // time before the first key does not count against the wait
  EXPECT_EQ(keyboard.Poll(), 'x');
  clock.Sleep(1);  // the wait starts at the next poll, at t = 4
  int polls = 0;
  int got = kNoKey;
  // The poll at t = 4 starts the wait and is counted; fifty poll points later, at t = 4.5, the
  // next poll returns the key uncounted. The limit of 1000 ends the loop if the key never comes.
  while ((got = keyboard.Poll()) == kNoKey && polls < 1000) {
    ++polls;
    clock.PollPoint();
  }
  EXPECT_EQ(got, 'y');
  EXPECT_EQ(polls, 50);  // 0.5 s in steps of 0.01 s
  EXPECT_NEAR(clock.Seconds(), 4.5, 1e-9);
}

TEST(ScriptedKeyboard, ConsecutiveWaitsAddUp) {
  VirtualClock clock;
  ScriptedKeyboard keyboard(Parse("{WAIT 1}{WAIT 2}z"), &clock);
  EXPECT_EQ(keyboard.Poll(), kNoKey);
  clock.Sleep(0.999);
  EXPECT_EQ(keyboard.Poll(), kNoKey);
  clock.Sleep(0.001);
  EXPECT_EQ(keyboard.Poll(), kNoKey);  // the first wait is over; the second starts now
  // The second wait runs from t = 1 to t = 3, so it still holds at 2.5 and is over at 3.0.
  clock.Sleep(1.5);
  EXPECT_EQ(keyboard.Poll(), kNoKey);
  clock.Sleep(0.5);
  EXPECT_EQ(keyboard.Poll(), 'z');
}

TEST(ScriptedKeyboard, ShotIsTakenAtThePollAfterTheKeysBeforeIt) {
  VirtualClock clock;
  std::vector<std::string> shots;
  ScriptedKeyboard keyboard(Parse("a{SHOT one.png}{SHOT two.png}b"), &clock,
                            [&](const std::string& name) { shots.push_back(name); });
  EXPECT_EQ(keyboard.Poll(), 'a');
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(keyboard.Poll(), 'b');
  EXPECT_EQ(shots, (std::vector<std::string>{"one.png", "two.png"}));
}

TEST(HeadlessHost, QuitsOnceTheScriptIsUsedUp) {
  HeadlessOptions options;
  options.keys = "Q{WAIT 1}";
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(options);
  ASSERT_NE(platform, nullptr);
  Host* host = Pc().host;
  EXPECT_FALSE(host->QuitRequested());
  EXPECT_EQ(Pc().keyboard->Poll(), 'Q');
  EXPECT_FALSE(host->QuitRequested());  // the wait is still to come
  // Each poll moves the virtual clock, so the empty body still gets through the one-second wait.
  while (Pc().keyboard->Poll() == kNoKey && !host->QuitRequested()) {
  }
  EXPECT_TRUE(host->QuitRequested());
  EXPECT_GE(Pc().clock->Seconds(), 1.0);
}

TEST(HeadlessHost, AnEmptyScriptQuitsAtOnce) {
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform();
  ASSERT_NE(platform, nullptr);
  EXPECT_TRUE(Pc().host->QuitRequested());
  EXPECT_EQ(Pc().keyboard->Poll(), kNoKey);
}

TEST(HeadlessHost, EveryKeyPollIsAPollPointOfTheVirtualClock) {
  HeadlessOptions options;
  options.poll_step = 0.002;
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(options);
  ASSERT_NE(platform, nullptr);
  for (int i = 0; i < 500; ++i) Pc().keyboard->Poll();
  EXPECT_EQ(platform->host().PollPoints(), 500);
  EXPECT_DOUBLE_EQ(Pc().clock->Seconds(), 1.0);
}

}  // namespace
}  // namespace velka
