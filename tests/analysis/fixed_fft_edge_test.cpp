// Edge cases of the fixed-point FFT and its constant table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_core.h"

namespace velka {
namespace {

TEST(FixedFftTable, CosineTableFollowsItsFormula) {
  const int16_t* t = FftCosineTable();
  for (int k = 1; k <= 511; ++k) {
    double v = std::round(32768.0 * std::cos(k * std::numbers::pi / 1024.0));
    if (v > 32767) v = 32767;
    ASSERT_EQ(t[k], static_cast<int16_t>(v)) << "k=" << k;
  }
  EXPECT_EQ(t[1], 32767);
  EXPECT_EQ(t[256], 23170);  // cos(pi/4)
  EXPECT_EQ(t[511], 101);
}

TEST(FixedFft, EdgeCasesOfTheTransform) {
  // Constant 100 at N = 256: DC = 25600, nothing else, no halving.
  std::vector<int16_t> buf(258, 100);
  buf[256] = buf[257] = 777;
  EXPECT_EQ(RealFftScalar(buf.data(), 256), 0);
  EXPECT_EQ(buf[0], 25600);
  for (int w = 1; w < 258; ++w) ASSERT_EQ(buf[w], 0) << "word " << w;

  // All zeros.
  std::vector<int16_t> zeros(1026, 0);
  EXPECT_EQ(RealFftScalar(zeros.data(), 1024), 0);
  for (int16_t v : zeros) ASSERT_EQ(v, 0);
}

TEST(FixedFft, BadLengthsLeaveTheBufferUntouched) {
  for (int n : {768, 0, -4, 1, 3, 4096, 1000}) {
    std::vector<int16_t> buf(4100);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<int16_t>(i * 37);
    const std::vector<int16_t> before = buf;
    EXPECT_EQ(RealFftScalar(buf.data(), n), -2) << n;
    EXPECT_EQ(RealFft(buf.data(), n), -2) << n;
    EXPECT_EQ(buf, before) << n;
  }
}

TEST(FixedFft, HalvingRoundsUpWithoutWrap) {
  // N = 2: X[0] = x0 + x1 overflows and halves first: 32767 -> 16384 and
  // 1 -> 1, so X[0] = 16385, X[1] = 16383, s = 1.
  std::vector<int16_t> buf = {32767, 1, 0, 0};
  EXPECT_EQ(RealFftScalar(buf.data(), 2), 1);
  EXPECT_EQ(buf[0], 16385);
  EXPECT_EQ(buf[2], 16383);
  EXPECT_EQ(buf[1], 0);
  EXPECT_EQ(buf[3], 0);

  // -32768 halves to -16384: X[0] = -16384 + -16384 = -32768, X[1] = 0.
  buf = {-32768, -32768, 5, 5};
  EXPECT_EQ(RealFftScalar(buf.data(), 2), 1);
  EXPECT_EQ(buf[0], -32768);
  EXPECT_EQ(buf[2], 0);
}

TEST(FixedFft, FullScaleSineOnABin) {
  const int n = 1024, bin = 100;
  std::vector<int16_t> buf(n + 2);
  for (int j = 0; j < n; ++j)
    buf[j] = static_cast<int16_t>(std::lround(32767 * std::sin(2 * std::numbers::pi * bin * j / n)));
  const int s = RealFftScalar(buf.data(), n);
  EXPECT_GT(s, 0);
  const double mag = std::hypot(buf[2 * bin], buf[2 * bin + 1]) * std::ldexp(1.0, s);
  EXPECT_NEAR(mag, 32767.0 * 512, 32767.0 * 512 * 1e-3);
  // Elsewhere only rounding noise: more than 60 dB below the peak.
  for (int k = 0; k <= n / 2; ++k) {
    if (k == bin) continue;
    ASSERT_LT(std::hypot(buf[2 * k], buf[2 * k + 1]) * std::ldexp(1.0, s), mag * 1e-3) << k;
  }
  EXPECT_EQ(buf[n + 1], 0);
}

TEST(FixedFft, NyquistBinInTheLastTwoWords) {
  // Alternating +-1000 at N = 16 is all Nyquist: X[8] = 16000.
  std::vector<int16_t> buf(18);
  for (int j = 0; j < 16; ++j) buf[j] = j % 2 ? -1000 : 1000;
  EXPECT_EQ(RealFftScalar(buf.data(), 16), 0);
  EXPECT_EQ(buf[16], 16000);
  EXPECT_EQ(buf[17], 0);
  for (int w = 0; w < 16; ++w) ASSERT_EQ(buf[w], 0) << w;
}

// Full-scale bins k and M - k of opposite signs: their differences do not fit
// 16 bits, so the split step halves the working set first. The result is the
// step on the halved bins, one halving counted, and every other point halved.
TEST(FixedFft, SplitOfFullScaleBinsHalvesBeforeTheStep) {
  using namespace fft_detail;
  constexpr int kPoints = 64, kBin = 1;
  const int16_t c = Cos[kBin * 1024 / kPoints], t = Cos[512 - kBin * 1024 / kPoints];
  std::vector<int16_t> full(2 * kPoints), halved(2 * kPoints);
  for (int n = 0; n < 2 * kPoints; ++n) full[n] = static_cast<int16_t>(n * 211 % 2001 - 1000);
  full[2 * kBin] = 32767;                          // Re[k]
  full[2 * kBin + 1] = -32767;                     // Im[k]
  full[2 * (kPoints - kBin)] = -32767;             // Re[M - k]
  full[2 * (kPoints - kBin) + 1] = -32767;         // Im[M - k]
  for (int n = 0; n < 2 * kPoints; ++n) halved[n] = static_cast<int16_t>((full[n] + 1) >> 1);  // halves round up

  LoadFrame(halved.data(), kPoints);
  SplitBin(kBin, c, t);
  ASSERT_EQ(Scale, 0) << "the halved bins fit at once";
  std::vector<int16_t> re_expected(Re, Re + kPoints), im_expected(Im, Im + kPoints);

  LoadFrame(full.data(), kPoints);
  SplitBin(kBin, c, t);
  EXPECT_EQ(Scale, 1);
  for (int n = 0; n < kPoints; ++n) {
    ASSERT_EQ(Re[n], re_expected[n]) << n;
    ASSERT_EQ(Im[n], im_expected[n]) << n;
  }
}

}  // namespace
}  // namespace velka
