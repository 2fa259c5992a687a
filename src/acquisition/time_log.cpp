/*
 * Keeps two elapsed times, one from the run start and one from a restartable stopwatch, by
 * subtracting stored clock readings from the current one. Starting and restarting store the times
 * and a label in RunClock, which the screen display and the log line then read. With TIMELOG other
 * than 1 the times are still kept, but nothing is shown or written.
 */
#include "acquisition/time_log.h"

#include <cmath>
#include <cstdio>

#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

RunTimes RunClock;

namespace {

constexpr int kTimerRow = 30;
constexpr int kSecondsPerDay = 24 * 3600;

float Now() { return static_cast<float>(Pc().dos.Timer()); }

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

float ThreeDecimals(double seconds) { return static_cast<float>(RoundHalfEven(seconds * 1000.0) / 1000.0); }

std::string TimeOfDayText(double seconds_since_midnight) {
  const int64_t hundredths = RoundHalfEven(seconds_since_midnight * 100.0);
  // The day wrap comes after the rounding: 86399.6 rounds to 86400 and gives 00:00:00, not
  // 24:00:00.
  int64_t total = RoundHalfEven(static_cast<double>(hundredths) / 100.0) % kSecondsPerDay;
  if (total < 0) total += kSecondsPerDay;
  const int hours = static_cast<int>(total / 3600);
  const int minutes = static_cast<int>(total / 60 % 60);
  const int seconds = static_cast<int>(total % 60);
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void StartStopwatch() {
  RunClock.run_start = RunClock.stopwatch_start = Now();
  // Set before the call, because TimeLogEntry takes the label from RunClock.
  RunClock.key_label = "START";
  TimeLogEntry();
}

// Leaves run_start alone. The line is logged after the reset, so its stopwatch reads about 0, not
// the time that had elapsed.
void RestartStopwatch() {
  RunClock.stopwatch_start = Now();
  RunClock.key_label = "0";
  TimeLogEntry();
}

void ShowTimers() {
  if (Settings.TIMELOG != 1) return;
  const float now = Now();
  TextScreen& text = Pc().text;
  text.Locate(kTimerRow, 1);
  text.Print(PrintNumber(ThreeDecimals(now - RunClock.run_start)));
  text.NextZone();
  text.Print(PrintNumber(ThreeDecimals(now - RunClock.stopwatch_start)));
}

void TimeLogEntry() {
  if (Settings.TIMELOG != 1) return;
  // One reading serves both the time of day and the elapsed times, so they agree within a line.
  const double clock = Pc().dos.Timer();
  const float now = static_cast<float>(clock);
  const std::string line = "Key " + RunClock.key_label + " at " + TimeOfDayText(clock) + " Timer (s)" +
                           PrintNumber(ThreeDecimals(now - RunClock.run_start)) + " Stop Watch" +
                           PrintNumber(ThreeDecimals(now - RunClock.stopwatch_start)) + "\r\n";
  std::FILE* file = Pc().dos.Open(kTimeLogFile, OpenMode::kAppend);
  if (file == nullptr) {
    TextScreen& text = Pc().text;
    text.Locate(kTimerRow, 1);
    text.Print(std::string(" ") + kTimeLogFile + " cannot be written: the time log is not kept ");
    return;
  }
  const bool written = std::fputs(line.c_str(), file) >= 0;
  // fclose comes first in the test so that the file is closed even after a failed fputs; buffered
  // text may also fail only here.
  if (std::fclose(file) != 0 || !written) {
    TextScreen& text = Pc().text;
    text.Locate(kTimerRow, 1);
    text.Print(std::string(" ") + kTimeLogFile + ": the line could not be written (disk full?) ");
  }
}

}  // namespace velka
