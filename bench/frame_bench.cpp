// Whole-frame benchmark at FFT 1024: window, FFT, magnitudes, levels and
// the column, through the same per-block routine the run loop calls.
#include "bench/frame_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "analysis/frame_schedule.h"
#include "analysis/levels.h"
#include "analysis/spectrum.h"
#include "analysis/window.h"
#include "settings/settings.h"

namespace {

// Times ProcessBlock on blocks synthesised beforehand, with a sink that draws nothing but marks
// its arguments as used, so the column's levels count as needed while no screen cost enters.
// SetUpAnalysis fills the program-wide settings and tables first, and WholeFrame repeats that on
// each call rather than rely on what ran before. The results come back by benchmark name through a
// callback, so the printing needs no knowledge of the reporter.
struct NullSink : velka::ColumnSink {
  void DrawColumn(int x, const int16_t* levels, int count) override {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(levels[count - 1]);
  }
};

void SetUpAnalysis() {
  using velka::Settings;
  velka::ClearSettings();
  Settings.FFT = 1024;
  Settings.WSIZE = 1024;
  // A step equal to the block length gives one frame per block, so the time per iteration is the
  // time per frame.
  Settings.Xstep = 1024;
  Settings.BLOCK = 1024;
  Settings.SPECMODE = 1;
  Settings.SPECGAIN = 1.0f;
  Settings.PACK = 1;
  Settings.ZoomFactor = 1;
  Settings.YSIZE = 256;
  velka::BuildWindow(1, 1024);
  velka::BuildLevelTable(1, 0);
  velka::ResetFrameSchedule();
}

void WholeFrame(benchmark::State& state, bool loud) {
  SetUpAnalysis();
  std::mt19937 gen(loud ? 3 : 4);
  std::normal_distribution<double> noise(0.0, loud ? 2000.0 : 20.0);
  std::vector<std::vector<int16_t>> blocks(16, std::vector<int16_t>(1024));
  for (size_t b = 0; b < blocks.size(); ++b)
    for (int j = 0; j < 1024; ++j) {
      // The tones make 20.5 to 35.5 cycles per block, midway between bins, so their energy spreads
      // over neighbouring bins.
      const double v = (loud ? 30000.0 : 300.0) * std::sin(2 * std::numbers::pi * (20.5 + b) * j / 1024) + noise(gen);
      blocks[b][j] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
  NullSink sink;
  velka::FrameHook hook;
  const int lines = velka::NormalLayoutLines(1024, 256);
  size_t b = 0;
  for (auto _ : state) {
    velka::ProcessBlock(blocks[b].data(), 1024, lines, 256, sink, hook);
    b = (b + 1) % blocks.size();
  }
}

}  // namespace

void RegisterFrameBenchmarks() {
  benchmark::RegisterBenchmark("frame1024/loud", WholeFrame, true);
  benchmark::RegisterBenchmark("frame1024/quiet", WholeFrame, false);
}

// The names asked for must match those registered above exactly.
void PrintFrameTable(const std::function<double(const std::string&)>& timeOf) {
  std::printf("\nWhole frame at FFT 1024 (window, FFT, magnitudes, levels, column), ns per frame\n");
  for (const char* input : {"loud", "quiet"}) {
    const double t = timeOf(std::string("frame1024/") + input);
    // OVL 93.75 advances 1024 * 0.0625 = 64 samples per frame, and 44100 / 64 is about 689.1,
    // rounded up to 690.
    std::printf("  %-6s %10.1f ns  (%.0f frames/s; 44100 samples/s at OVL 93.75 needs 690)\n", input, t, 1e9 / t);
  }
}
