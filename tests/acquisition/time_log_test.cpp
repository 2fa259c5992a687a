// The run's stopwatch and "timelog.txt": the lines appended with CR LF, the
// two times to three decimals in the system's number form, and TIMELOG 0.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "acquisition/time_log.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

// 10:20:30 local time on a fixed day.
std::time_t MorningStart() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 6;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class TimeLog : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    pc_->clock().SetStep(0);  // the clock moves only when the test moves it
    Pc().dos.MapDrive('C', folder.path());
    Pc().dos.SetStartTime(MorningStart());
    ClearSettings();
    Settings.TIMELOG = 1;
  }
  void Advance(double seconds) { pc_->clock().Sleep(seconds); }

  test::TempFolder folder;
};

TEST(TimeOfDay, TwoDigitFieldsWithTheSecondsRoundedFromHundredths) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},
      {3661.5, "01:01:02"},        // 1.5 s rounds to the even 2
      {3662.5, "01:01:02"},        // 2.5 s rounds to the even 2
      {59.994, "00:01:00"},        // 59.99 rounds up into the next minute
      {10 * 3600 + 20 * 60 + 30.4, "10:20:30"},
      {86399.996, "00:00:00"},     // the last hundredth of the day rounds to midnight
  };
  for (const Case& c : cases) EXPECT_EQ(TimeOfDayText(c.seconds), c.text) << c.seconds;
}

TEST_F(TimeLog, RunStartKeysAndZeroAppendLinesWithBothTimes) {
  folder.Write("timelog.txt", "earlier run\r\n");
  StartStopwatch();
  Advance(2.5);
  RunClock.key_label = "7";
  TimeLogEntry();
  Advance(1.25);
  RestartStopwatch();
  Advance(0.5);
  RunClock.key_label = "3";
  TimeLogEntry();

  // The clock of the time log is the DOS timer: seconds since midnight in
  // ticks of 1/18.2 s. The run starts at 10:20:30 exactly.
  const double start = 10 * 3600 + 20 * 60 + 30;
  auto ticked = [](double seconds) { return std::floor(seconds * 18.2) / 18.2; };
  const double t1 = ticked(start + 2.5);
  const double t2 = ticked(start + 3.75);
  const double t3 = ticked(start + 4.25);
  auto three = [](double s) { return PrintNumber(static_cast<float>(std::round(s * 1000) / 1000)); };
  const float run_start = static_cast<float>(start);
  const float zero_at = static_cast<float>(t2);
  const std::string expected =
      "earlier run\r\n"
      "Key START at 10:20:30 Timer (s) 0  Stop Watch 0 \r\n"
      "Key 7 at 10:20:32 Timer (s)" + three(static_cast<float>(t1) - run_start) + " Stop Watch" +
      three(static_cast<float>(t1) - run_start) + "\r\n" +
      "Key 0 at 10:20:34 Timer (s)" + three(static_cast<float>(t2) - run_start) + " Stop Watch 0 \r\n" +
      "Key 3 at 10:20:34 Timer (s)" + three(static_cast<float>(t3) - run_start) + " Stop Watch" +
      three(static_cast<float>(t3) - zero_at) + "\r\n";
  EXPECT_EQ(folder.Read("timelog.txt"), expected);
  // The figures themselves, written out: 2.5 s is 45 ticks (2.473 s).
  EXPECT_NE(expected.find("Key 7 at 10:20:32 Timer (s) 2.473  Stop Watch 2.473 \r\n"), std::string::npos);
}

TEST_F(TimeLog, TimelogZeroWritesNothingButZeroStillRestartsTheStopwatch) {
  Settings.TIMELOG = 0;
  StartStopwatch();
  Advance(3);
  const float before = RunClock.stopwatch_start;
  RestartStopwatch();
  EXPECT_GT(RunClock.stopwatch_start, before + 2.9f);
  EXPECT_EQ(RunClock.key_label, "0");
  ClearScreen();
  ShowTimers();
  EXPECT_EQ(RowText(30), "");
  EXPECT_FALSE(folder.Has("timelog.txt"));
}

TEST_F(TimeLog, TimersShownAtRowThirtyInTwoPrintZones) {
  StartStopwatch();
  Advance(1);
  RestartStopwatch();
  Advance(2);
  ClearScreen();
  ShowTimers();
  // 3 s and 2 s in DOS ticks from 10:20:30: the readings differ by 2.967 s
  // and 1.978 s, but the times are single precision, whose steps near
  // 37,000 s are 1/256 s, so the first shows as 2.969.
  const double start = 10 * 3600 + 20 * 60 + 30;
  auto ticked = [](double seconds) { return std::floor(seconds * 18.2) / 18.2; };
  const float now = static_cast<float>(ticked(start + 3));
  const float zero_at = static_cast<float>(ticked(start + 1));
  std::string first = PrintNumber(static_cast<float>(std::round((now - static_cast<float>(start)) * 1000) / 1000));
  std::string second = PrintNumber(static_cast<float>(std::round((now - zero_at) * 1000) / 1000));
  std::string row = first + std::string(14 - first.size(), ' ') + second;
  EXPECT_EQ(RowText(30), row.substr(0, row.find_last_not_of(' ') + 1));
  EXPECT_EQ(RowText(30).substr(0, 6), " 2.969");
}

TEST_F(TimeLog, AnUnwritableFolderIsReportedOnOneLineAndNothingStops) {
  Pc().dos.MapDrive('C', folder.path() + "/missing");
  ClearScreen();
  StartStopwatch();
  EXPECT_NE(RowText(30).find("timelog.txt cannot be written"), std::string::npos) << ScreenText();
}

}  // namespace
}  // namespace velka
