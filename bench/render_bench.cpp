// Whole-file rendering against a peer: a 60 s, 44100 Hz mono WAV made here,
// rendered by the velka program with FFT 1024 and no overlap, and by sox's
// spectrogram effect with the same number of columns, both as processes of
// their own, timed in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
constexpr int kFft = 1024;

std::string Folder() { return velka::bench::BenchFolder("velka-render-bench"); }
std::string Input() { return Folder() + "/in.wav"; }

bool MakeInput() { return velka::bench::WriteGlidingTone(Input(), kRate, kSeconds); }

int Run(const std::vector<std::string>& words) { return velka::bench::RunProcess(words); }

std::vector<std::string> VelkaCommand() {
  return {VELKA_PROGRAM, "--render", Folder() + "/velka.png", "--commands", "FFT 1024,OVL 0",
          "--input", "file:" + Input()};
}

// Columns of a render: whole frames of 1024 samples over the samples and
// the 9 words that lead the first block.
int Columns() { return (kRate * kSeconds + 9) / kFft; }

std::vector<std::string> SoxCommand() {
  return {"sox", Input(), "-n", "spectrogram", "-x", std::to_string(Columns()), "-y", "513",
          "-o", Folder() + "/sox.png"};
}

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

}  // namespace

int main(int argc, char** argv) {
  if (!MakeInput()) {
    std::fprintf(stderr, "render bench: cannot write %s\n", Input().c_str());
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
  std::filesystem::remove_all(Folder());
  return 0;
}
