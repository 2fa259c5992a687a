// Whole-file rendering against a peer: a 60 s and a 3600 s, 44100 Hz mono
// WAV made here, rendered by the velka program with FFT 1024 and no overlap
// (on every core, its default), and by sox's spectrogram effect with the
// same number of columns, both as processes of their own, timed in the same
// run. For the hour, the peak memory of each as well: the proportional set
// size of the process and all its workers together, sampled every
// millisecond in a run of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_process.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr int kHourSeconds = 3600;
constexpr int kFft = 1024;

std::string Folder() { return velka::bench::BenchFolder("velka-render-bench"); }
std::string Input() { return Folder() + "/in.wav"; }
std::string HourInput() { return Folder() + "/hour.wav"; }

bool MakeInput(const std::string& path, int seconds) { return velka::bench::WriteGlidingTone(path, kRate, seconds); }

int Run(const std::vector<std::string>& words) { return velka::bench::RunProcess(words); }

// Proportional set size of a process and its children, in kB (0 when gone).
long TreePss(pid_t pid) {
  long total = 0;
  std::FILE* rollup = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
  if (rollup != nullptr) {
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, rollup) != nullptr)
      if (std::sscanf(line, "Pss: %ld kB", &kb) == 1) total += kb;
    std::fclose(rollup);
  }
  std::FILE* children =
      std::fopen(("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children").c_str(), "r");
  if (children != nullptr) {
    for (long child; std::fscanf(children, "%ld", &child) == 1;) total += TreePss(static_cast<pid_t>(child));
    std::fclose(children);
  }
  return total;
}

// The highest TreePss of a run, in MB; negative when it failed.
double PeakMegabytes(const std::vector<std::string>& words) {
  const pid_t pid = velka::bench::SpawnProcess(words);
  if (pid < 0) return -1;
  long peak = 0;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    peak = std::max(peak, TreePss(pid));
    usleep(1000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak / 1024.0 : -1;
}

std::vector<std::string> VelkaCommandFor(const std::string& input) {
  return {VELKA_PROGRAM, "--render", Folder() + "/velka.png", "--commands", "FFT 1024,OVL 0", "--input", "file:" + input};
}
std::vector<std::string> VelkaCommand() { return VelkaCommandFor(Input()); }
std::vector<std::string> VelkaHourCommand() { return VelkaCommandFor(HourInput()); }

// Columns of a render: whole frames of 1024 samples over the samples and
// the 9 words that lead the first block.
int Columns(int seconds) { return static_cast<int>((static_cast<int64_t>(kRate) * seconds + 9) / kFft); }

std::vector<std::string> SoxCommandFor(const std::string& input, int seconds) {
  return {"sox", input, "-n", "spectrogram", "-x", std::to_string(Columns(seconds)), "-y", "513",
          "-o", Folder() + "/sox.png"};
}
std::vector<std::string> SoxCommand() { return SoxCommandFor(Input(), kSeconds); }
std::vector<std::string> SoxHourCommand() { return SoxCommandFor(HourInput(), kHourSeconds); }

void Render(benchmark::State& state, std::vector<std::string> (*command)()) {
  const std::vector<std::string> words = command();
  for (auto _ : state) {
    if (Run(words) != 0) {
      state.SkipWithError(("failed: " + words[0]).c_str());
      break;
    }
  }
}

void BM_VelkaRender(benchmark::State& state) { Render(state, VelkaCommand); }
void BM_SoxSpectrogram(benchmark::State& state) { Render(state, SoxCommand); }
BENCHMARK(BM_VelkaRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SoxSpectrogram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
void BM_VelkaRenderHour(benchmark::State& state) { Render(state, VelkaHourCommand); }
void BM_SoxSpectrogramHour(benchmark::State& state) { Render(state, SoxHourCommand); }
BENCHMARK(BM_VelkaRenderHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SoxSpectrogramHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (!MakeInput(Input(), kSeconds) || !MakeInput(HourInput(), kHourSeconds)) {
    std::fprintf(stderr, "render bench: cannot write the sound files in %s\n", Folder().c_str());
    std::filesystem::remove_all(Folder());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  velka::bench::Collecting reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double velka = reporter.seconds["BM_VelkaRender/min_time:2.000/real_time"];
  const double sox = reporter.seconds["BM_SoxSpectrogram/min_time:2.000/real_time"];
  if (velka > 0 && sox > 0)
    std::printf("render 60 s 44100 Hz FFT 1024: velka %.3f s, sox %.3f s, sox/velka %.1f\n", velka, sox, sox / velka);
  else
    std::printf("render 60 s 44100 Hz FFT 1024: a program failed (velka %.3f s, sox %.3f s)\n", velka, sox);
  const double velka_hour = reporter.seconds["BM_VelkaRenderHour/iterations:5/real_time"];
  const double sox_hour = reporter.seconds["BM_SoxSpectrogramHour/iterations:2/real_time"];
  const double velka_mb = PeakMegabytes(VelkaHourCommand());
  const double sox_mb = PeakMegabytes(SoxHourCommand());
  if (velka_hour > 0 && sox_hour > 0 && velka_mb > 0 && sox_mb > 0)
    std::printf("render 3600 s 44100 Hz FFT 1024: velka %.2f s, sox %.2f s, sox/velka %.1f, peak velka %.1f MB, sox %.1f MB\n",
                velka_hour, sox_hour, sox_hour / velka_hour, velka_mb, sox_mb);
  else
    std::printf("render 3600 s 44100 Hz FFT 1024: a program failed (velka %.2f s, sox %.2f s)\n", velka_hour, sox_hour);
  std::filesystem::remove_all(Folder());
  return 0;
}
