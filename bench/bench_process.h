// What the benchmarks that run the program share: a sound file to work on
// and a program run as a process of its own.
#pragma once
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace velka::bench {

// A tone gliding over the lower half of the band with a little noise, so
// the picture has content: `seconds` of it at `rate`, 16-bit mono WAV.
inline bool WriteGlidingTone(const std::string& path, int rate, int seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<short> chunk(static_cast<size_t>(rate));
  double phase = 0;
  uint32_t noise = 1;
  for (int s = 0; s < seconds; ++s) {
    for (int i = 0; i < rate; ++i) {
      const double t = s + static_cast<double>(i) / rate;
      phase += 2 * M_PI * (200 + 9000 * (0.5 + 0.5 * std::sin(t / 7))) / rate;
      noise = noise * 1664525u + 1013904223u;
      chunk[static_cast<size_t>(i)] = static_cast<short>(9000 * std::sin(phase) + static_cast<int>(noise >> 24) - 128);
    }
    sf_write_short(file, chunk.data(), rate);
  }
  return sf_close(file) == 0;
}

// Starts `words` (the program first, found on PATH) with stdout to
// /dev/null; its process id, or -1.
inline pid_t SpawnProcess(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Runs `words` as SpawnProcess starts them; the exit status, or -1.
inline int RunProcess(const std::vector<std::string>& words) {
  const pid_t pid = SpawnProcess(words);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder of its own under the temporary folder, made on the first call.
inline std::string BenchFolder(const char* name) {
  static const std::string folder = [name] {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return std::string(mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp");
  }();
  return folder;
}

// Keeps the mean real time of each benchmark, in seconds, for a summary.
// Plain text: a reporter of our own is coloured by default, whatever the
// terminal, and the summary lines after it are read by scripts.
class Collecting : public benchmark::ConsoleReporter {
 public:
  Collecting() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace velka::bench
