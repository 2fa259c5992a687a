#include "analysis/window.h"

#include <cmath>

#include "settings/settings.h"

namespace velka {

float WindowTable[kWindowTableSize + 1];

namespace {

struct WindowKind {
  const char* name;
  float bandwidth;
};

// Type 5 ends in code page 437 byte 0xFD, the superscript two.
const WindowKind kKinds[kWindowTypes] = {
    {"Linear", 1.0f},   {"Hanning", 1.44f},       {"Hamming", 1.3f},
    {"K-Bessel", 1.71f}, {"Gaussian", 1.79f},     {"Hanning\xFD", 1.83f},
    {"FlatTop 33%", 1.22f},
};

int ValidType(int wtype) { return (wtype < 0 || wtype >= kWindowTypes) ? 1 : wtype; }

// Half-to-even rounding of a non-negative real, as the conversions do.
int RoundEven(long double v) { return static_cast<int>(std::nearbyintl(v)); }

void FillShape(int type, int n) {
  // pi is the single-precision constant; 2*pi is that value doubled in single.
  const float pi = 3.1415927f;
  const float twoPi = pi + pi;
  const long double omega = static_cast<long double>(twoPi) / n;
  for (int i = 1; i <= n; ++i) {
    const long double j = i - 1;
    long double w = 0;
    switch (type) {
      case 0: w = 1.0L; break;
      case 1: w = 0.5L * (1.0L - cosl(j * omega)); break;
      case 2: w = 0.54L - 0.46L * cosl(j * omega); break;
      case 3:
        w = 0.4L * (1.0L - 1.24L * cosl(j * omega) + 0.244L * cosl(2 * j * omega) -
                    0.00305L * cosl(3 * j * omega));
        break;
      case 4: {
        const long double x = 8.0L * (j - n / 2.0L) / n;
        w = expl(-0.5L * x * x);
        break;
      }
      case 5: {
        const long double h = 1.0L - cosl(j * omega);
        w = 0.5L * h * h;
        break;
      }
      default: break;  // the flat-top is filled below
    }
    WindowTable[i] = static_cast<float>(w);
  }
  if (type != 6) return;
  // Tukey window: cosine tapers over the first and last third, flat between.
  const int m = RoundEven(n / 3.0L);
  const float omegaTaper = static_cast<float>(omega * 1.5L);
  for (int i = 1; i <= m; ++i) {
    const long double j = i - 1;
    const float w = static_cast<float>(0.5L * (1.0L - cosl(j * omegaTaper)));
    WindowTable[i] = w;
    WindowTable[n + 1 - i] = w;
  }
  const int flatFrom = RoundEven(n / 3.0L + 1);
  const int flatTo = RoundEven(n - n / 3.0L);
  for (int i = flatFrom; i <= flatTo; ++i) WindowTable[i] = 1.0f;
}

}  // namespace

const char* WindowTypeName(int wtype) { return kKinds[ValidType(wtype)].name; }

float WindowTypeBandwidth(int wtype) { return kKinds[ValidType(wtype)].bandwidth; }

void BuildWindow(int wtype, int wsize) {
  const int type = ValidType(wtype);
  int n = wsize;
  if (n < 1) n = 1;
  if (n > kWindowTableSize) n = kWindowTableSize;
  for (float& w : WindowTable) w = 0.0f;
  FillShape(type, n);

  // The correction makes levels independent of the shape; the sum is kept
  // in single precision, each partial sum rounded. The mean times 0.96 is
  // worked out at extended precision and rounded once into the same
  // single-precision variable (two single roundings and the single 0.96
  // would move c by an ulp for about one length in four).
  float sum = 0.0f;
  for (int i = 1; i <= n; ++i) sum += WindowTable[i];
  sum = static_cast<float>(static_cast<long double>(sum) / n * 0.96L);
  const float correction = static_cast<float>(1.0L / sum);

  Settings.WindowName = kKinds[type].name;
  Settings.WindowBandwidthFactor = kKinds[type].bandwidth;
  Settings.WindowPowerFactor = correction;
  Settings.WindowGain = correction / static_cast<float>(n);
}

void ApplyWindow(const int16_t* samples, const float* table, float* out, int count,
                 int total) {
  for (int k = 0; k < count; ++k) out[k] = static_cast<float>(samples[k]) * table[k + 1];
  for (int k = count; k < total; ++k) out[k] = 0.0f;
}

}  // namespace velka
