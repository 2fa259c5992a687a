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

// Initialises the library with `repetitions` repetitions of every
// benchmark, interleaved at random so that a busy spell of the machine falls
// on every contender alike, aggregates only, unless the command line gives
// its own repetitions.
inline void InitializeWithRepetitions(int argc, char** argv, int repetitions) {
  std::vector<char*> args(argv, argv + argc);
  bool given = false;
  for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  static std::string count_option, aggregates = "--benchmark_report_aggregates_only=true",
                                   interleave = "--benchmark_enable_random_interleaving=true";
  count_option = "--benchmark_repetitions=" + std::to_string(repetitions);
  if (!given) {
    args.push_back(count_option.data());
    args.push_back(aggregates.data());
    args.push_back(interleave.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}
