// Our 16-bit real FFT against KissFFT's real transform (float) and FFTW's
// float r2c plan (FFTW_MEASURE), on the same frames in the same run, then a
// table of the times and ratios per length and input.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_vector.h"
#include "bench/frame_bench.h"
#include "bench/median_reporter.h"

namespace {

// Each contender is registered under a string made by Name, and the closing table fetches its
// medians by the same strings, so both loops in main have to build them alike. MakeFrames seeds
// its generator from length and input alone; contenders therefore get identical samples although
// each builds its own set. Our transforms work on a buffer refilled inside the timed loop, while
// the peers read float frames laid out before timing starts. The whole-frame benchmarks join the
// same run and print last.
constexpr int kFrames = 16;  // frames cycled through, so no single frame stays hot

// The values index kInputName and enter the random seed, so order and numbering must match that
// array.
enum Input { kLoud, kQuiet };
const char* const kInputName[] = {"loud", "quiet"};

// A full-scale tone plus noise (drives the halvings) or a quiet one.
std::vector<std::vector<int16_t>> MakeFrames(int n, Input input) {
  // The seed differs for each length and input: 256 gives 512 for loud and 513 for quiet, 512
  // gives 1024 and 1025.
  std::mt19937 gen(static_cast<unsigned>(n * 2 + input));
  std::normal_distribution<double> noise(0.0, input == kLoud ? 2000.0 : 20.0);
  const double amp = input == kLoud ? 30000.0 : 300.0;
  std::vector<std::vector<int16_t>> frames(kFrames, std::vector<int16_t>(n));
  for (int f = 0; f < kFrames; ++f) {
    // Runs from 10.5 to 57 cycles per frame, below the 128 that the shortest length can represent.
    const double bin = 10.5 + 3.1 * f;
    for (int j = 0; j < n; ++j) {
      const double v = amp * std::sin(2 * std::numbers::pi * bin * j / n) + noise(gen);
      // A loud peak of 30000 plus noise can pass 32767; without the clamp the cast would wrap it
      // to the opposite sign.
      frames[f][j] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
    }
  }
  return frames;
}

template <int (*Fft)(int16_t*, int)>
void Ours(benchmark::State& state, int n, Input input) {
  const auto frames = MakeFrames(n, input);
  std::vector<int16_t> buf(n + 2);
  int f = 0;
  for (auto _ : state) {
    // Fft gets a writable buffer, so the frame is copied in afresh each time; that copy counts in
    // the time of all our paths.
    std::copy(frames[f].begin(), frames[f].end(), buf.begin());
    benchmark::DoNotOptimize(Fft(buf.data(), n));
    benchmark::ClobberMemory();
    f = (f + 1) % kFrames;
  }
}

void Kiss(benchmark::State& state, int n, Input input) {
  const auto frames = MakeFrames(n, input);
  std::vector<std::vector<float>> in(kFrames, std::vector<float>(n));
  for (int f = 0; f < kFrames; ++f) std::copy(frames[f].begin(), frames[f].end(), in[f].begin());
  std::vector<kiss_fft_cpx> out(n / 2 + 1);
  // With no memory passed in, KissFFT allocates the configuration itself, hence the free at the
  // end. Its real transform needs an even n.
  kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  int f = 0;
  for (auto _ : state) {
    kiss_fftr(cfg, in[f].data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    f = (f + 1) % kFrames;
  }
  kiss_fftr_free(cfg);
}

void Fftw(benchmark::State& state, int n, Input input) {
  const auto frames = MakeFrames(n, input);
  float* in = fftwf_alloc_real(static_cast<size_t>(n) * kFrames);
  fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);  // may overwrite `in`
  // Has to stay after planning, since measuring runs trial transforms on these arrays and would
  // destroy the frames.
  for (int f = 0; f < kFrames; ++f) std::copy(frames[f].begin(), frames[f].end(), in + f * n);
  int f = 0;
  for (auto _ : state) {
    // Running a plan on another array requires the alignment it was planned with. Frames start n
    // floats apart, at least 1024 bytes, so each keeps the alignment of the first.
    fftwf_execute_dft_r2c(plan, in + f * n, out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    f = (f + 1) % kFrames;
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}

std::string Name(const char* who, int n, Input input) {
  return std::string(who) + "/" + std::to_string(n) + "/" + kInputName[input];
}

}  // namespace

int main(int argc, char** argv) {
  const int lengths[] = {256, 512, 1024, 2048};
  for (int n : lengths) {
    for (Input input : {kLoud, kQuiet}) {
      benchmark::RegisterBenchmark(Name("velka", n, input).c_str(), Ours<velka::RealFft>, n, input);
      benchmark::RegisterBenchmark(Name("velka_avx2", n, input).c_str(), Ours<velka::fft_detail::RealFftAvx2>, n, input);
      benchmark::RegisterBenchmark(Name("velka_sse2", n, input).c_str(), Ours<velka::fft_detail::RealFftSse2>, n, input);
      benchmark::RegisterBenchmark(Name("velka_scalar", n, input).c_str(), Ours<velka::RealFftScalar>, n, input);
      benchmark::RegisterBenchmark(Name("kissfft", n, input).c_str(), Kiss, n, input);
      benchmark::RegisterBenchmark(Name("fftw", n, input).c_str(), Fftw, n, input);
    }
  }
  // Registration must come before RunSpecifiedBenchmarks, or PrintFrameTable would have no medians
  // to look up.
  RegisterFrameBenchmarks();
  InitializeWithRepetitions(argc, argv, 7);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nReal FFT, ns per frame (median; same run, same frames); kiss/velka and fftw/velka = peer time /\n"
              "our time (above 1: ours is faster), velka/kiss and velka/fftw = our time / peer time.\n"
              "velka is the path the program uses: %s\n",
              velka::fft_detail::VectorPathName());
  std::printf("%6s %-6s %10s %10s %10s %10s %10s %10s %11s %11s %11s %11s\n", "N", "input", "velka", "avx2", "sse2",
              "scalar", "kissfft", "fftw", "kiss/velka", "fftw/velka", "velka/kiss", "velka/fftw");
  for (int n : lengths) {
    for (Input input : {kLoud, kQuiet}) {
      const double ours = reporter.Time(Name("velka", n, input));
      const double avx2 = reporter.Time(Name("velka_avx2", n, input));
      const double sse2 = reporter.Time(Name("velka_sse2", n, input));
      const double scalar = reporter.Time(Name("velka_scalar", n, input));
      const double kiss = reporter.Time(Name("kissfft", n, input));
      const double fftw = reporter.Time(Name("fftw", n, input));
      // With kiss at 6000 ns and ours at 2000 ns, kiss/velka prints 3.00 and velka/kiss 0.33.
      std::printf("%6d %-6s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %11.2f %11.2f %11.2f %11.2f\n", n,
                  kInputName[input], ours, avx2, sse2, scalar, kiss, fftw, kiss / ours, fftw / ours, ours / kiss,
                  ours / fftw);
    }
  }
  PrintFrameTable([&](const std::string& name) { return reporter.Time(name); });
  benchmark::Shutdown();
  return 0;
}
