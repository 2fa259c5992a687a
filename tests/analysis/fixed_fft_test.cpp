// The fixed-point FFT against a double-precision DFT computed here.
#include "analysis/fixed_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace velka {
namespace {

using Frame = std::vector<int16_t>;

std::vector<std::complex<double>> ReferenceDft(const Frame& x, int n) {
  // Angles reduced mod n so that they stay exact for large k * j.
  std::vector<std::complex<double>> root(n);
  for (int j = 0; j < n; ++j) root[j] = std::polar(1.0, -2.0 * std::numbers::pi * j / n);
  std::vector<std::complex<double>> out(n / 2 + 1);
  for (int k = 0; k <= n / 2; ++k) {
    std::complex<double> sum = 0;
    for (int j = 0; j < n; ++j) sum += static_cast<double>(x[j]) * root[(static_cast<long>(k) * j) % n];
    out[k] = sum;
  }
  return out;
}

struct Signal {
  std::string name;
  Frame (*make)(int n);
};

Frame Zeros(int n) { return Frame(n, 0); }
Frame Constant(int n) { return Frame(n, 1234); }
Frame FullNegative(int n) { return Frame(n, -32768); }
Frame ToneOnBin(int n) {
  Frame f(n);
  const int k = n >= 8 ? n / 8 : 1;
  for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(std::lround(32767 * std::sin(2 * std::numbers::pi * k * j / n)));
  return f;
}
Frame ToneBetweenBins(int n) {
  Frame f(n);
  const double k = n >= 8 ? n / 8 + 0.5 : 0.5;
  for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(std::lround(30000 * std::cos(2 * std::numbers::pi * k * j / n + 0.3)));
  return f;
}
Frame Square(int n) {
  Frame f(n);
  const int period = n >= 16 ? 16 : n;
  for (int j = 0; j < n; ++j) f[j] = (j % period) < period / 2 ? 32767 : -32768;
  return f;
}
Frame Random(int n) {
  std::mt19937 gen(static_cast<unsigned>(n));
  std::uniform_int_distribution<int> dist(-32768, 32767);
  Frame f(n);
  for (auto& v : f) v = static_cast<int16_t>(dist(gen));
  return f;
}
Frame Quiet(int n) {
  std::mt19937 gen(static_cast<unsigned>(n) + 7);
  std::uniform_int_distribution<int> dist(-40, 40);
  Frame f(n);
  for (auto& v : f) v = static_cast<int16_t>(dist(gen));
  return f;
}

const Signal kSignals[] = {
    {"zeros", Zeros}, {"constant", Constant}, {"full negative", FullNegative},
    {"tone on bin", ToneOnBin}, {"tone between bins", ToneBetweenBins},
    {"square", Square}, {"random", Random}, {"quiet", Quiet},
};

// Error bound, in units of the output's last place (one unit = 2^s):
//   |X[k] * 2^s - DFT[k]| <= 2^s * (1.5 * sqrt(N) + 2) + |DFT[k]| * log2(N) * 2^-15.
// Why: every product rounding and every halving puts at most half a unit
// (of the scale at that moment) into one node of the flow graph, and the
// butterflies pass errors on with gain one. A bin collects the errors of
// about N nodes, which are uncorrelated roundings, so they add like a random
// walk: about sqrt(N) half-units, and a few times that at worst over many
// bins and frames (a strict worst case adds them all, about 1.5 * N, but
// that needs every rounding to fall the same way). The relative term is the
// Q15 quantisation of the twiddles, at most 2^-16 per level in each of the
// two components. Measured worst over thousands of frames: 1 unit at N = 2,
// 15 at N = 256, 33 at N = 1024, 34 at N = 2048 (largest on the DC bin, where
// the upward rounding of the halvings adds up coherently).
double ErrorBound(int n, double unit, double magnitude) {
  const int lg = static_cast<int>(std::lround(std::log2(n)));
  return unit * (1.5 * std::sqrt(n) + 2.0) + magnitude * lg * std::ldexp(1.0, -15);
}

void ExpectCloseToDft(const Frame& x, const std::string& what) {
  const int n = static_cast<int>(x.size());
  Frame buf(x);
  buf.resize(n + 2, 0);
  const int s = RealFftScalar(buf.data(), n);
  ASSERT_GE(s, 0) << what;
  const auto ref = ReferenceDft(x, n);
  const double unit = std::ldexp(1.0, s);
  for (int k = 0; k <= n / 2; ++k) {
    const std::complex<double> got(buf[2 * k] * unit, buf[2 * k + 1] * unit);
    ASSERT_LE(std::abs(got - ref[k]), ErrorBound(n, unit, std::abs(ref[k])))
        << what << " N=" << n << " k=" << k << " s=" << s;
  }
  EXPECT_EQ(buf[1], 0) << what;
  EXPECT_EQ(buf[n + 1], 0) << what;
}

TEST(FixedFft, MatchesReferenceDftForEveryLengthAndSignal) {
  for (int lg = 1; lg <= 11; ++lg) {
    const int n = 1 << lg;
    for (const Signal& signal : kSignals) ExpectCloseToDft(signal.make(n), signal.name);
  }
}

TEST(FixedFft, MatchesReferenceDftOnManyRandomFrames) {
  std::mt19937 gen(42);
  for (int lg = 1; lg <= 11; ++lg) {
    const int n = 1 << lg;
    for (int trial = 0; trial < 6; ++trial) {
      const int amp = trial % 2 ? 32767 : 200;
      std::uniform_int_distribution<int> dist(-amp - 1, amp);
      Frame x(n);
      for (auto& v : x) v = static_cast<int16_t>(dist(gen));
      ExpectCloseToDft(x, "random amplitude " + std::to_string(amp));
    }
  }
}

}  // namespace
}  // namespace velka
