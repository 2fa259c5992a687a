/*
 * Checks the environment, clock and random number calls against values worked out by hand. The
 * environment tests change real process variables, so a SavedVariable puts them back at the end of
 * its scope. The clock tests install the headless platform, give Dos a start time in Unix seconds
 * and move the clock with Sleep. The Rnd tests call Randomize first, because the numbers that
 * follow depend on the seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/dos.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka {
namespace {

// Keeps one environment variable as it was.
class SavedVariable {
 public:
  // The value is copied, because a later setenv may invalidate what getenv returned; an empty
  // optional records that the variable was unset. The name is kept as a bare pointer and must
  // outlive the object.
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(DosEnvironment, TellsAMissingVariableFromAnEmptyOne) {
  SavedVariable saved("VELKA_TEST_VARIABLE");
  Dos dos;
  // Starts true, so the false expected below shows that GetEnv writes the flag.
  bool present = true;
  unsetenv("VELKA_TEST_VARIABLE");
  EXPECT_EQ(dos.GetEnv("VELKA_TEST_VARIABLE", &present), "");
  EXPECT_FALSE(present);
  dos.SetEnv("VELKA_TEST_VARIABLE", "");
  EXPECT_EQ(dos.GetEnv("VELKA_TEST_VARIABLE", &present), "");
  EXPECT_TRUE(present);
  dos.SetEnv("VELKA_TEST_VARIABLE", "A240 H7");
  EXPECT_EQ(dos.GetEnv("VELKA_TEST_VARIABLE", &present), "A240 H7");
  EXPECT_TRUE(present);
}

TEST(DosEnvironment, DefaultBlasterOnlyWhenTheHostHasNone) {
  SavedVariable saved("BLASTER");
  struct Case { std::optional<std::string> before; std::string after; };
  // A variable that is set but empty counts as present, so the second case stays empty and gets no
  // default.
  const Case cases[] = {{std::nullopt, "A220 I5 D1 H5 P330 T6"}, {"", ""}, {"A240 I7 D3 H6", "A240 I7 D3 H6"}};
  for (const Case& c : cases) {
    if (c.before) {
      setenv("BLASTER", c.before->c_str(), 1);
    } else {
      unsetenv("BLASTER");
    }
    Dos dos;
    dos.SupplyDefaultBlaster();
    bool present = false;
    EXPECT_EQ(dos.GetEnv("BLASTER", &present), c.after);
    EXPECT_TRUE(present);
  }
}

class DosClock : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
    platform_ = InstallHeadlessPlatform();
    ASSERT_NE(platform_, nullptr);
  }
  void TearDown() override { tzset(); }
  // Rounds down to whole ticks: 1 second is 18.2 ticks, which gives 18 / 18.2, about 0.989.
  static double Ticks(double seconds) { return std::floor(seconds * 18.2) / 18.2; }
  // Built before SetUp changes TZ, so it holds the earlier value.
  SavedVariable saved_tz_{"TZ"};
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(DosClock, DateTimeAndTimerFollowTheClockPastMidnight) {
  Dos& dos = Pc().dos;
  dos.SetStartTime(1798761590);  // 12-31-2026 23:59:50 UTC
  EXPECT_EQ(dos.Date(), "12-31-2026");
  EXPECT_EQ(dos.Time(), "23:59:50");
  Pc().clock->Sleep(5.5);
  EXPECT_EQ(dos.Time(), "23:59:55");
  const double before = Pc().clock->Seconds();
  // 86390 is 23:59:50 counted in seconds from midnight.
  EXPECT_NEAR(dos.Timer(), Ticks(86390 + before + 1e-4), 1e-9);  // the read is a poll point itself
  Pc().clock->Sleep(10);
  EXPECT_EQ(dos.Date(), "01-01-2027");
  EXPECT_EQ(dos.Time(), "00:00:05");
  const double after = Pc().clock->Seconds() + 1e-4;
  // About 15.5 seconds after the start the count has wrapped: 86390 + 15.5 - 86400 = 5.5.
  EXPECT_NEAR(dos.Timer(), Ticks(86390 + after - 86400), 1e-9);
  EXPECT_LT(dos.Timer(), 6);
}

TEST_F(DosClock, TimerMovesInTicksOfOneEighteenPointTwoth) {
  Dos& dos = Pc().dos;
  dos.SetStartTime(1772870709);  // 03-07-2026 08:05:09 UTC
  EXPECT_EQ(dos.Date(), "03-07-2026");
  EXPECT_EQ(dos.Time(), "08:05:09");
  double last = dos.Timer();
  int changes = 0;
  for (int i = 0; i < 20000; ++i) {  // two virtual seconds of timer reads
    const double now = dos.Timer();
    const double ticks = now * 18.2;
    ASSERT_NEAR(ticks, std::round(ticks), 1e-6) << now;
    if (now != last) ++changes;
    ASSERT_GE(now, last);
    last = now;
  }
  // One read before the loop and 20000 in it; Date and Time add no poll points.
  EXPECT_EQ(platform_->host().PollPoints(), 20001);
  EXPECT_GE(changes, 36);  // 2 s x 18.2, less one for where the count started
  EXPECT_LE(changes, 37);
}

TEST(Rnd, RepeatsForASeedAndStaysInTheUnitInterval) {
  Randomize(7);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(Rnd());
  Randomize(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Rnd(), first[i]);
  Randomize(8);
  EXPECT_NE(Rnd(), first[0]);
}

TEST(Rnd, IsUniform) {
  Randomize(12345);
  constexpr int kDraws = 100000;
  int bins[10] = {};
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // The asserts above keep the index within 0 to 9.
    ++bins[static_cast<int>(r * 10)];
    sum += r;
  }
  // The mean has a standard deviation of 0.289 / sqrt(100000), about 0.0009, so this too allows
  // about 5 of them.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  for (int count : bins) EXPECT_NEAR(count, kDraws / 10, 500);  // about 5 standard deviations
}

}  // namespace
}  // namespace velka
