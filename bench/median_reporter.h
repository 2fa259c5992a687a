// A console reporter that also keeps the time per iteration of every
// benchmark, the median over the repetitions when there are several, for
// the table a benchmark program prints at its end.
#pragma once
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

// Plain text, as the summary lines after it are read by scripts (a
// reporter of our own is coloured by default, whatever the terminal).
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") times_[name] = run.GetAdjustedRealTime();
      } else if (!times_.count(name)) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? NAN : it->second;
  }

 private:
  std::map<std::string, double> times_;
};
