// The transform against a plain transcription of its rules, written here
// without any of the production code: every butterfly, rounding, guard and
// halving done the obvious way, in a butterfly order given as a list.
//
// With no halving the order cannot matter, so the output must be the same
// bit for bit in any valid order. Once the buffer is halved, the points
// where it happens depend on the order; run in the production's order, the
// plain code must still give the production output bit for bit. In the
// order by twiddle (group 0 of every stage, then group 1, then the pairs of
// groups with twiddles W and -iW) the scale may differ by one halving, and
// that order is the less accurate one: it halves while most of the buffer is
// still early in the transform, where the upward rounding of a halving is
// carried coherently into one bin by the stages still to come.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/fixed_fft.h"

namespace velka {
namespace {

using Frame = std::vector<int16_t>;

int Log2(int n) {
  int lg = 0;
  while ((1 << lg) < n) ++lg;
  return lg;
}

int Reverse(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) r |= ((v >> i) & 1) << (bits - 1 - i);
  return r;
}

// One butterfly (a, b) -> (a + W b, a - W b) with W = exp(-i pi angle / 1024).
struct Fly {
  int a, b, angle;
};

// Group g of a stage of `groups` groups: its points and its twiddle.
// The twiddle is exp(-2 pi i r / M), r = g bit-reversed over log2(M) - 1
// bits, so group 1 is -i, groups 2 and 3 are the eighth turns.
void AddGroup(std::vector<Fly>& out, int m, int groups, int g) {
  const int span = m / (2 * groups);
  const int r = Reverse(g, Log2(m) - 1);
  const int angle = 2048 * r / m;
  for (int k = g * 2 * span; k < g * 2 * span + span; ++k) out.push_back({k, k + span, angle});
}

// Group 0 of every stage, largest span first; then group 1 of every stage
// from the second on; then the groups in pairs (W, -iW), stage by stage.
std::vector<Fly> OrderByTwiddle(int m) {
  std::vector<Fly> out;
  const int stages = Log2(m);
  for (int st = 0; st < stages; ++st) AddGroup(out, m, 1 << st, 0);
  for (int st = 1; st < stages; ++st) AddGroup(out, m, 1 << st, 1);
  for (int g = 2; g < m / 2; g += 2)
    for (int st = 0; st < stages; ++st)
      if ((1 << st) > g) {
        AddGroup(out, m, 1 << st, g);
        AddGroup(out, m, 1 << st, g + 1);
      }
  return out;
}

// The production's documented order: whole stages down to span 8, group by
// group; then the last three stages in chunks of (up to) eight blocks of
// eight points, twelve steps, each step one butterfly in every block of the
// chunk; chunk c holds the blocks rev(8c + l).
std::vector<Fly> OrderByStageThenChunks(int m) {
  std::vector<Fly> out;
  const int lastSpan = m >= 8 ? 8 : 1;
  for (int groups = 1; m / (2 * groups) >= lastSpan; groups *= 2)
    for (int g = 0; g < groups; ++g) AddGroup(out, m, groups, g);
  if (m < 8) return out;
  struct Step {
    int pa, pb, groupsPerBlock, sub;
  };
  const Step steps[12] = {{0, 4, 1, 0}, {1, 5, 1, 0}, {2, 6, 1, 0}, {3, 7, 1, 0},
                          {0, 2, 2, 0}, {1, 3, 2, 0}, {4, 6, 2, 1}, {5, 7, 2, 1},
                          {0, 1, 4, 0}, {2, 3, 4, 1}, {4, 5, 4, 2}, {6, 7, 4, 3}};
  const int blocks = m / 8;
  for (int chunk = 0; chunk * 8 < blocks; ++chunk) {
    const int lanes = std::min(8, blocks - chunk * 8);
    for (const Step& st : steps)
      for (int lane = 0; lane < lanes; ++lane) {
        const int block = Reverse(8 * chunk + lane, Log2(blocks));
        const int g = block * st.groupsPerBlock + st.sub;
        const int angle = 2048 * Reverse(g, Log2(m) - 1) / m;
        out.push_back({8 * block + st.pa, 8 * block + st.pb, angle});
      }
  }
  return out;
}

// Every butterfly of every stage appears once, after the one that fed it.
bool IsValidOrder(const std::vector<Fly>& order, int m) {
  std::vector<int> touched(m, 0);  // butterflies done on each point
  for (const Fly& f : order) {
    if (touched[f.a] != touched[f.b]) return false;
    const int span = f.b - f.a;
    if (span != m >> (touched[f.a] + 1)) return false;
    ++touched[f.a];
    ++touched[f.b];
  }
  return std::all_of(touched.begin(), touched.end(), [&](int t) { return t == Log2(m); });
}

class PlainFft {
 public:
  PlainFft() {
    for (int k = 0; k <= 512; ++k) {
      long double v = std::nearbyintl(32768.0L * std::cos(static_cast<long double>(k) * std::numbers::pi_v<long double> / 1024.0L));
      table_[k] = static_cast<int>(std::min(v, 32767.0L));
    }
  }

  // Returns s, or -2 for a bad length (buffer untouched).
  int Run(Frame& buf, int n, const std::vector<Fly>& order) {
    bool valid = false;
    for (int p = 2; p <= 2048; p *= 2) valid |= n == p;
    if (!valid) return -2;
    m_ = n / 2;
    s_ = 0;
    re_.assign(m_, 0);
    im_.assign(m_, 0);
    for (int i = 0; i < m_; ++i) {
      re_[i] = buf[2 * i];
      im_[i] = buf[2 * i + 1];
    }
    for (const Fly& f : order) Butterfly(f);
    for (int i = 1; i <= m_ - 2; ++i) {
      const int r = Reverse(i, Log2(m_));
      if (r > i) {
        std::swap(re_[i], re_[r]);
        std::swap(im_[i], im_[r]);
      }
    }
    Split();
    for (int i = 0; i < m_; ++i) {
      buf[2 * i] = static_cast<int16_t>(re_[i]);
      buf[2 * i + 1] = static_cast<int16_t>(im_[i]);
    }
    buf[n] = static_cast<int16_t>(im_[0]);  // X[M] was held in Im z[0]
    buf[n + 1] = 0;
    buf[1] = 0;
    return s_;
  }

 private:
  // floor(P / 2^15) + bit 14 of P, and the same one place further.
  static int64_t R15(int64_t p) {
    return static_cast<int64_t>(std::floor(static_cast<double>(p) / 32768.0)) + ((static_cast<uint64_t>(p) >> 14) & 1);
  }
  static int64_t R16(int64_t p) {
    return static_cast<int64_t>(std::floor(static_cast<double>(p) / 65536.0)) + ((static_cast<uint64_t>(p) >> 15) & 1);
  }
  static int64_t InvSqrt2(int64_t v) { return v + R16(v * -19195); }

  void Halve() {
    for (int i = 0; i < m_; ++i) {
      re_[i] = static_cast<int64_t>(std::floor((re_[i] + 1) / 2.0));
      im_[i] = static_cast<int64_t>(std::floor((im_[i] + 1) / 2.0));
    }
    ++s_;
  }

  void Butterfly(const Fly& f) {
    for (;;) {
      ok_ = true;
      const int64_t ar = re_[f.a], ai = im_[f.a], u = re_[f.b], v = im_[f.b];
      int64_t xr, xi, yr, yi;
      if (f.angle == 0) {
        xr = G(ar + u); xi = G(ai + v); yr = G(ar - u); yi = G(ai - v);
      } else if (f.angle == 512) {
        xr = G(ar + v); xi = G(ai - u); yr = G(ar - v); yi = G(ai + u);
      } else {
        int64_t wr, wi;
        if (f.angle == 256 || f.angle == 768) {
          const int64_t ut = InvSqrt2(u), vt = InvSqrt2(v);
          if (f.angle == 256) {
            wr = G(ut + vt); wi = G(vt - ut);
          } else {
            wr = G(vt - ut); wi = G(-G(ut + vt));
          }
        } else if (f.angle < 512) {
          const int64_t c = table_[f.angle], t = table_[512 - f.angle];
          const int64_t q1 = R15((u - v) * (c - t)), q2 = R15(u * t), q3 = R15(v * c);
          wr = G(q1 + q2 + q3); wi = G(q3 - q2);
        } else {  // -i times the twiddle of angle - 512
          const int64_t c = table_[f.angle - 512], t = table_[1024 - f.angle];
          const int64_t q1 = R15((u + v) * (c - t)), q2 = R15(u * c), q3 = R15(v * t);
          wr = G(q1 - q2 + q3); wi = G(-G(q2 + q3));
        }
        xr = G(ar + wr); xi = G(ai + wi); yr = G(ar - wr); yi = G(ai - wi);
      }
      if (ok_) {
        re_[f.a] = xr; im_[f.a] = xi; re_[f.b] = yr; im_[f.b] = yi;
        return;
      }
      Halve();
    }
  }

  void Split() {
    for (;;) {
      ok_ = true;
      const int64_t x0 = G(re_[0] + im_[0]), xm = G(re_[0] - im_[0]);
      if (ok_) {
        re_[0] = x0; im_[0] = xm;
        break;
      }
      Halve();
    }
    if (m_ >= 2) {
      for (;;) {
        ok_ = true;
        const int64_t neg = G(-im_[m_ / 2]);
        if (ok_) {
          im_[m_ / 2] = neg;
          break;
        }
        Halve();
      }
    }
    for (int k = 1; k <= m_ / 2 - 1; ++k) {
      const int j = k * 2048 / (2 * m_);
      const int64_t c = table_[j], t = table_[512 - j];
      for (;;) {
        ok_ = true;
        const int64_t rea = re_[k], ima = im_[k], reb = re_[m_ - k], imb = im_[m_ - k];
        const int64_t hr = (G(rea + reb) + 1) >> 1, hi = (G(ima - imb) + 1) >> 1;
        const int64_t dr = G(rea - reb), su = G(ima + imb);
        const int64_t p1 = R16((dr - su) * (c - t)), p2 = R16(dr * t), p3 = R16(su * c);
        const int64_t e = G(p1 + p2 + p3), d = G(p3 - p2);
        const int64_t kr = G(hr + d), ki = G(hi - e), mr = G(hr - d), mi = G(-G(hi + e));
        if (ok_) {
          re_[k] = kr; im_[k] = ki; re_[m_ - k] = mr; im_[m_ - k] = mi;
          break;
        }
        Halve();
      }
    }
  }

  // A guarded result: marks the butterfly for a restart when it leaves 16 bits.
  int64_t G(int64_t v) {
    if (v < -32768 || v > 32767) ok_ = false;
    return v;
  }

  int table_[513];
  int m_ = 0, s_ = 0;
  bool ok_ = true;
  std::vector<int64_t> re_, im_;
};

// Frames whose first halving comes at different points: none, in the split
// only, in the last stages, in the first stages, several times over.
std::vector<Frame> TestFrames(int n, std::mt19937& gen) {
  std::vector<Frame> frames;
  auto add = [&](auto value) {
    Frame f(n + 2, 0);
    for (int j = 0; j < n; ++j) f[j] = static_cast<int16_t>(std::clamp<long>(std::lround(value(j)), -32768, 32767));
    frames.push_back(f);
  };
  for (int amp : {3, 40, 300, 2000, 9000, 32767}) {
    std::uniform_int_distribution<int> dist(-amp - 1, amp);
    for (int t = 0; t < 12; ++t) add([&](int) { return dist(gen); });
  }
  std::uniform_real_distribution<double> freq(0.0, n / 2.0), phase(0.0, 6.3);
  for (int t = 0; t < 24; ++t) {
    const double k = t % 3 == 0 ? std::floor(freq(gen)) : freq(gen), p = phase(gen);
    const double amp = t % 2 ? 32767.0 : 32767.0 * 8 / n;
    std::uniform_int_distribution<int> noise(-500, 500);
    add([&](int j) { return amp * std::cos(2 * std::numbers::pi * k * j / n + p) + noise(gen); });
  }
  for (int c : {1, 100, 32767 * 2 / n, 32767 * 4 / n, 32767 * 16 / n, 12345, 32767, -32768})
    add([&](int) { return c; });
  for (int period : {2, 4, 16, 64})
    add([&](int j) { return (j % period) < period / 2 ? 32767 : -32768; });
  add([&](int j) { return j == 0 ? 32767 : 0; });
  add([&](int j) { return j % 2 ? -32768 : 32767; });
  return frames;
}

std::vector<std::complex<double>> Dft(const Frame& x, int n) {
  std::vector<std::complex<double>> root(n), out(n / 2 + 1);
  for (int j = 0; j < n; ++j) root[j] = std::polar(1.0, -2.0 * std::numbers::pi * j / n);
  for (int k = 0; k <= n / 2; ++k)
    for (int j = 0; j < n; ++j) out[k] += static_cast<double>(x[j]) * root[(static_cast<long>(k) * j) % n];
  return out;
}

// Largest distance to the exact transform over bins first..n/2, in output units.
double WorstError(const Frame& out, int s, const std::vector<std::complex<double>>& dft, int n,
                  int first = 0) {
  double worst = 0;
  for (int k = first; k <= n / 2; ++k) {
    const std::complex<double> got(std::ldexp(out[2 * k], s), std::ldexp(out[2 * k + 1], s));
    worst = std::max(worst, std::abs(got - dft[k]) / std::ldexp(1.0, s));
  }
  return worst;
}

TEST(FixedFftReference, OrdersUsedHereAreValid) {
  for (int m = 1; m <= 1024; m *= 2) {
    EXPECT_TRUE(IsValidOrder(OrderByTwiddle(m), m)) << m;
    EXPECT_TRUE(IsValidOrder(OrderByStageThenChunks(m), m)) << m;
  }
  // The check itself refuses a butterfly done before the one feeding it.
  std::vector<Fly> swapped = OrderByTwiddle(8);
  std::swap(swapped.front(), swapped.back());
  EXPECT_FALSE(IsValidOrder(swapped, 8));
}

TEST(FixedFftReference, ProductionEqualsThePlainRulesBitForBit) {
  PlainFft plain;
  std::mt19937 gen(77);
  int halved = 0, quiet = 0;
  for (int n = 2; n <= 2048; n *= 2) {
    const auto byStage = OrderByStageThenChunks(n / 2), byTwiddle = OrderByTwiddle(n / 2);
    double worstProduction = 0, worstByTwiddle = 0, worstDc = 0, worstOther = 0;
    for (const Frame& frame : TestFrames(n, gen)) {
      Frame production = frame, vectors = frame, sameOrder = frame, twiddleOrder = frame;
      const int s = RealFftScalar(production.data(), n);
      const int sVec = RealFft(vectors.data(), n);
      const int sSame = plain.Run(sameOrder, n, byStage);
      const int sTw = plain.Run(twiddleOrder, n, byTwiddle);
      ASSERT_EQ(s, sSame) << "N=" << n;
      ASSERT_EQ(production, sameOrder) << "N=" << n << " s=" << s;
      ASSERT_EQ(sVec, s) << "N=" << n;
      ASSERT_EQ(vectors, production) << "N=" << n;
      if (sTw == 0) {
        ++quiet;
        ASSERT_EQ(s, 0) << "N=" << n;
        ASSERT_EQ(production, twiddleOrder) << "N=" << n;
      } else {
        // A halving at another point: the scale differs by at most one.
        ASSERT_LE(std::abs(s - sTw), 1) << "N=" << n;
      }
      const auto dft = Dft(frame, n);
      worstProduction = std::max(worstProduction, WorstError(production, s, dft, n));
      worstByTwiddle = std::max(worstByTwiddle, WorstError(twiddleOrder, sTw, dft, n));
      worstDc = std::max(worstDc, std::abs(std::ldexp(production[0], s) - dft[0].real()) / std::ldexp(1.0, s));
      worstOther = std::max(worstOther, WorstError(production, s, dft, n, 1));
      if (s > 0) ++halved;
    }
    // The error against the exact transform comes from the rounding rules
    // (largest on DC, where the halvings' upward rounding adds up); the
    // production order is no less accurate than the order by twiddle.
    EXPECT_LE(worstProduction, 1.5 * worstByTwiddle + 2) << "N=" << n;
    RecordProperty("worst_error_N" + std::to_string(n),
                   "production " + std::to_string(worstProduction) + " (DC " + std::to_string(worstDc) +
                       ", other bins " + std::to_string(worstOther) + "), by twiddle " +
                       std::to_string(worstByTwiddle));
  }
  EXPECT_GT(halved, 300);
  EXPECT_GT(quiet, 300);
}

TEST(FixedFftReference, BadLengthIsRefusedByBoth) {
  PlainFft plain;
  Frame a(770, 9), b(770, 9);
  EXPECT_EQ(plain.Run(a, 768, {}), -2);
  EXPECT_EQ(RealFftScalar(b.data(), 768), -2);
  EXPECT_EQ(a, b);
  EXPECT_EQ(b, Frame(770, 9));
}

}  // namespace
}  // namespace velka
