// The run's stopwatch and time log: the seconds since the run started and on
// a stopwatch that the 0 key restarts, shown at each keyboard poll and, with
// TIMELOG 1, written with the key that asked for it to "timelog.txt".
#pragma once
#include <string>
#include <string_view>

namespace velka {

inline constexpr const char* kTimeLogFile = "timelog.txt";

struct RunTimes {
  float run_start = 0;        // clock (seconds since midnight) at the run start
  float stopwatch_start = 0;  // at the run start or the last 0 key
  std::string key_label;      // "START", then the last key (upper case)
};
extern RunTimes RunClock;

// Run start: both times from the clock, label "START", then a log line.
void StartStopwatch();
// The 0 key: the stopwatch from the clock, label "0", then a log line.
void RestartStopwatch();
// With TIMELOG 1, at text row 30, column 1: the seconds since the run start
// (then the next print zone) and the stopwatch seconds, each to 3 decimals.
void ShowTimers();
// With TIMELOG 1: one line appended to timelog.txt in the current directory,
// "Key <label> at HH:MM:SS Timer (s) <run seconds> Stop Watch <stopwatch>",
// CR LF; the file is closed again.
void TimeLogEntry();

// The time of day of a clock reading (seconds since midnight), two digits
// each, the seconds rounded from the hundredths.
std::string TimeOfDayText(double seconds_since_midnight);
// Seconds rounded to 3 decimals, in single precision.
float ThreeDecimals(double seconds);

}  // namespace velka
