// Every window entry and the correction, bit for bit, against the formulas
// worked out here at extended precision and rounded once to single.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/window.h"
#include "settings/settings.h"

namespace velka {
namespace {

// w(i) of type `type` and length n, as a single-precision value; 0.0 for
// an index the shape does not write.
float Expected(int type, int n, int i) {
  const long double twoPi = static_cast<long double>(3.1415927f + 3.1415927f);
  const long double omega = twoPi / n, j = i - 1;
  switch (type) {
    case 0: return 1.0f;
    case 1: return static_cast<float>(0.5L * (1 - cosl(j * omega)));
    case 2: return static_cast<float>(0.54L - 0.46L * cosl(j * omega));
    case 3:
      return static_cast<float>(0.4L * (1 - 1.24L * cosl(j * omega) + 0.244L * cosl(2 * j * omega) -
                                        0.00305L * cosl(3 * j * omega)));
    case 4: {
      const long double x = 8 * (j - n / 2.0L) / n;
      return static_cast<float>(expl(-0.5L * x * x));
    }
    case 5: return static_cast<float>(0.5L * powl(1 - cosl(j * omega), 2));
    default: break;
  }
  // Tukey: tapers over 1..m and their mirror, flat from round(N/3 + 1) to
  // round(N - N/3).
  const long m = lrintl(n / 3.0L);
  const float omegaTaper = static_cast<float>(omega * 1.5L);
  const long mirror = n + 1 - i;
  if (i <= m) return static_cast<float>(0.5L * (1 - cosl(j * omegaTaper)));
  if (i >= lrintl(n / 3.0L + 1) && i <= lrintl(n - n / 3.0L)) return 1.0f;
  if (mirror >= 1 && mirror <= m) return static_cast<float>(0.5L * (1 - cosl((mirror - 1) * static_cast<long double>(omegaTaper))));
  return 0.0f;
}

TEST(WindowExact, EveryEntryAndTheCorrectionForEveryTypeAndLength) {
  const int lengths[] = {1, 2, 3, 5, 7, 17, 29, 200, 255, 256, 300, 511, 512, 777, 1000, 1023, 1024};
  int corrections = 0;
  for (int type = 0; type < 7; ++type) {
    for (int n : lengths) {
      BuildWindow(type, n);
      float sum = 0.0f;
      for (int i = 1; i <= kWindowTableSize; ++i) {
        const float want = i <= n ? Expected(type, n, i) : 0.0f;
        ASSERT_EQ(WindowTable[i], want) << "type " << type << " N=" << n << " i=" << i;
        if (i <= n) sum += want;
      }
      // s = s / N x 0.96 into the single variable, then c = 1 / s.
      const float s = static_cast<float>(static_cast<long double>(sum) / n * 0.96L);
      const float c = static_cast<float>(1.0L / s);
      EXPECT_EQ(Settings.WindowPowerFactor, c) << "type " << type << " N=" << n;
      EXPECT_EQ(Settings.WindowGain, static_cast<float>(static_cast<long double>(c) / n))
          << "type " << type << " N=" << n;
      ++corrections;
    }
  }
  EXPECT_EQ(corrections, 7 * 17);
}

}  // namespace
}  // namespace velka
