// The live loop on the wall clock: 44100 s/s, FFT 1024, OVL 93.75, the sweep
// generator through the emulated card and DMA into the capture ring, the
// normal layout on the emulated (headless) screen, for 10 s. Prints the share
// of one core the process used over the span (getrusage), the frames analysed
// per second and the blocks lost; then the heap allocations made on the run
// path once the run has started, and a Google Benchmark of one block's work
// (copy, conditioning, analysis, drawing). A second span does the same with
// the trigger firing once a second and an event clip of 1 s written for each
// event (TRIGCLIP 0.5,0.5 into a temporary folder), printed in the same form
// after the prefix "clips ".
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "acquisition/run_entries.h"
#include "acquisition/run_loop.h"
#include "acquisition/sound_card_driver.h"
#include "analysis/frame_schedule.h"
#include "control/commands.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "display/layout.h"
#include "output/event_clips.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/emulated/sample_generators.h"
#include "platform/emulated/sound_card.h"
#include "platform/platform.h"
#include "platform/wall_clock.h"
#include "settings/settings.h"

// Every heap allocation of the process is counted.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace velka;

constexpr double kSpanSeconds = 10.0;

// The host of the measured run: quits once the span has passed, and notes the
// allocation count the first time the loop asks after a frame has been
// analysed (the run loop asks before every block). It has no window to serve
// and no keys to take in, so the card sleeps once until each block is in, or
// until the span ends.
class TimedHost : public Host {
 public:
  TimedHost(Clock* clock, double seconds) : clock_(clock), end_(clock->Seconds() + seconds) {}
  void PollPoint() override {}
  double LongestCardWait() override { return end_ - clock_->Seconds(); }
  bool QuitRequested() override {
    if (!seen_first_frame && SpectraCount > 0) {
      seen_first_frame = true;
      at_first_frame = allocations.load(std::memory_order_relaxed);
    }
    return clock_->Seconds() >= end_;
  }
  bool seen_first_frame = false;
  long long at_first_frame = 0;

 private:
  Clock* clock_;
  double end_;
};

class NoKeys : public Keyboard {
 public:
  int Poll() override { return kNoKey; }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct LivePc {
  WallClock clock;
  NoKeys keys;
  EmulatedScreen screen;
  std::unique_ptr<EmulatedSoundCard> card;
};

bool SetUpLivePc(LivePc& live) {
  Platform& pc = Pc();
  pc.clock = &live.clock;
  pc.keyboard = &live.keys;
  if (!live.screen.Install(pc)) return false;
  live.card = InstallSoundCard(pc, "A220 I5 D1 H5 P330 T6", std::make_unique<SweepSource>());
  ParseBlasterText("A220 I5 D1 H5 P330 T6");
  ResetDsp();
  Settings.MaxBlock = kMaxBlockSize;
  if (LocateRing() == kNoRingSpace) return false;
  FillTestNoise();
  SetDefaults();
  for (const char* command : {"M44", "FFT 1024", "OVL 93.75"}) ExecuteCommand(command);
  RefreshDerived();
  return true;
}

// One block on the run path, repeated: copy and conditioning of a block the
// card wrote, analysis and drawing.
void OneBlock(benchmark::State& state) {
  int block = 0;
  const int blocks = kRingWords / Settings.BLOCK;
  const long long before = allocations.load();
  for (auto _ : state) {
    TakeBlock(block);
    LayoutBlock(BlockBuffer, ConditionedSamples());
    block = (block + 1) % blocks;
  }
  state.counters["allocations/block"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["frames/block"] = static_cast<double>(Settings.BLOCK) / Settings.Xstep;
}

}  // namespace

// What one timed run measured.
struct Span {
  double cpu = 0;
  double wall = 0;
  int32_t frames = 0;
  int32_t lost = 0;
  // Heap allocations from the first analysed frame to the end of the run.
  long long allocations_after_first_frame = 0;
};

// A run of kSpanSeconds on the wall clock, as StartRun makes it.
Span TimedRun(LivePc& live) {
  TimedHost host(&live.clock, kSpanSeconds);
  Pc().host = &host;
  Span span;
  const double wall_start = live.clock.Seconds();
  const double cpu_start = CpuSeconds();
  StartRun();
  span.cpu = CpuSeconds() - cpu_start;
  span.wall = live.clock.Seconds() - wall_start;
  span.frames = SpectraCount;
  span.lost = velka::Run.lost_count;
  span.allocations_after_first_frame = host.seen_first_frame ? allocations.load() - host.at_first_frame : 0;
  Pc().host = nullptr;
  return span;
}

void PrintSpan(const char* prefix, const Span& span) {
  std::printf("%slive 44100 s/s FFT 1024 OVL 93.75: cpu %.2f %% of one core, %.0f frames/s, %d blocks lost\n", prefix,
              100.0 * span.cpu / span.wall, span.frames / span.wall, span.lost);
}

// The live run again, the trigger firing on every frame a second apart
// (a negative threshold, a reject time of 1000 ms), each event writing a clip
// of 0.5 s before and after it into a temporary folder, removed afterwards.
void ClipsSpan(LivePc& live) {
  std::error_code failure;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(failure) / ("velka-bench-clips-" + std::to_string(getpid()));
  if (failure || !std::filesystem::create_directory(folder, failure)) {
    std::fprintf(stderr, "bench_live: no temporary folder for the clips\n");
    return;
  }
  Pc().dos.MapDrive('C', folder.string());
  for (const char* command : {"RECPATH C:\\", "TRIGMODE 2,-1,1000", "TRIGGER 1", "TRIGCLIP 0.5,0.5"})
    ExecuteCommand(command);
  RefreshDerived();
  const Span span = TimedRun(live);
  PrintSpan("clips ", span);
  std::printf("clips span %.2f s: %d clips of 1 s written%s%s\n", span.wall, ClipsWritten(),
              ClipsMessage().empty() ? "" : "; ", ClipsMessage().c_str());
  std::fflush(stdout);
  std::filesystem::remove_all(folder, failure);
  ExecuteCommand("TRIGCLIP 0,0");
  ExecuteCommand("TRIGGER 0");
}

int main(int argc, char** argv) {
  LivePc live;
  if (!SetUpLivePc(live)) {
    std::fprintf(stderr, "bench_live: the emulated PC could not be set up\n");
    return 1;
  }
  const Span span = TimedRun(live);
  const long long after_start = span.allocations_after_first_frame;
  const double wall = span.wall;
  const int32_t frames = span.frames;

  PrintSpan("", span);
  const double blocks = frames * static_cast<double>(Settings.Xstep) / Settings.BLOCK;
  std::printf("span %.2f s, %d frames (%d per block of %d), about %.0f blocks; "
              "heap allocations after the first frame: %lld in all, %.3f per block\n",
              wall, frames, Settings.BLOCK / Settings.Xstep, Settings.BLOCK, blocks, after_start,
              blocks > 0 ? static_cast<double>(after_start) / blocks : 0.0);
  std::fflush(stdout);
  ClipsSpan(live);

  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("one block on the run path (FFT 1024, OVL 93.75)", OneBlock)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
