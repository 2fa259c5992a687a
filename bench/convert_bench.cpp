// The band-limited rate converter: 60 s of a 48 kHz recording brought to
// 32000 s/s on one core (the figure printed first, in x real time), the other
// conversions the program makes measured beside it, then what a conversion
// costs a whole-file render: the program on a 60 s, 48 kHz file at its own
// rate and with SF 32000, as processes of their own, in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "platform/rate_converter.h"

namespace {

constexpr int kSeconds = 60;

// `seconds` of a tone over noise at `rate`.
std::vector<int16_t> Sound(int rate, int seconds) {
  std::vector<int16_t> sound(static_cast<size_t>(rate) * seconds);
  uint32_t noise = 7;
  for (size_t i = 0; i < sound.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    sound[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 3000.0 * static_cast<double>(i) / rate) +
                                    static_cast<int>(noise >> 20) - 2048);
  }
  return sound;
}

// The whole sound through a converter set up beforehand, in the steps a run
// takes; the samples made (kept so that the work is not optimised away).
int64_t ConvertAll(velka::RateConverter& converter, const std::vector<int16_t>& sound) {
  int64_t made = 0;
  for (size_t at = 0; at < sound.size(); at += velka::RateConverter::kStepSamples) {
    const int n = static_cast<int>(std::min<size_t>(velka::RateConverter::kStepSamples, sound.size() - at));
    made += static_cast<int64_t>(converter.Convert(sound.data() + at, n).size());
  }
  for (std::span<const int16_t> rest; !(rest = converter.Flush()).empty();) made += static_cast<int64_t>(rest.size());
  return made;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Seconds of sound converted per second of this thread's processor time,
// the best of three passes over 60 s.
double TimesRealTime(int from, int to) {
  const std::vector<int16_t> sound = Sound(from, kSeconds);
  double best = 0;
  for (int pass = 0; pass < 3; ++pass) {
    velka::RateConverter converter;
    std::string message;
    if (!converter.Open(from, to, &message)) return 0;
    const double start = ThreadSeconds();
    benchmark::DoNotOptimize(ConvertAll(converter, sound));
    const double used = ThreadSeconds() - start;
    if (used > 0) best = std::max(best, kSeconds / used);
  }
  return best;
}

void BM_Convert(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
  const std::vector<int16_t> sound = Sound(from, 10);
  for (auto _ : state) {
    state.PauseTiming();
    velka::RateConverter converter;
    std::string message;
    converter.Open(from, to, &message);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ConvertAll(converter, sound));
  }
  state.counters["x_real_time"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Convert)
    ->Args({48000, 32000})
    ->Args({44100, 32000})
    ->Args({8000, 32000})
    ->Args({22050, 32000})
    ->Args({96000, 32000})
    ->Args({384000, 44100})
    ->Unit(benchmark::kMillisecond);

std::string Folder() { return velka::bench::BenchFolder("velka-convert-bench"); }

void Render(benchmark::State& state, const char* commands) {
  const std::vector<std::string> words = {VELKA_PROGRAM, "--render", Folder() + "/out.png", "--commands", commands,
                                          "--input", "file:" + Folder() + "/in.wav"};
  for (auto _ : state) {
    if (velka::bench::RunProcess(words) != 0) {
      state.SkipWithError("the render failed");
      break;
    }
  }
}
void BM_RenderOwnRate(benchmark::State& state) { Render(state, "FFT 1024,OVL 0"); }
void BM_RenderAtSf32000(benchmark::State& state) { Render(state, "FFT 1024,OVL 0,SF 32000"); }
BENCHMARK(BM_RenderOwnRate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderAtSf32000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::printf("convert 48000 -> 32000 s/s: %.1f x real time on one core\n", TimesRealTime(48000, 32000));
  std::fflush(stdout);
  if (!velka::bench::WriteGlidingTone(Folder() + "/in.wav", 48000, kSeconds)) {
    std::fprintf(stderr, "convert bench: cannot write %s/in.wav\n", Folder().c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  velka::bench::Collecting reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double own = reporter.seconds["BM_RenderOwnRate/min_time:2.000/real_time"];
  const double converted = reporter.seconds["BM_RenderAtSf32000/min_time:2.000/real_time"];
  if (own > 0 && converted > 0)
    std::printf("render 60 s 48000 Hz FFT 1024: own rate %.3f s, SF 32000 %.3f s, SF 32000/own %.2f\n", own, converted,
                converted / own);
  else
    std::printf("render 60 s 48000 Hz FFT 1024: a render failed (own rate %.3f s, SF 32000 %.3f s)\n", own, converted);
  std::filesystem::remove_all(Folder());
  return 0;
}
