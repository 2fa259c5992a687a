#include "platform/emulated/rounded_sine.h"

#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velka {

namespace {

constexpr double kShift = 32768.5;
constexpr int kBatch = 256;

bool InRange(double amplitude, double phase) {
  return phase >= 0.0 && phase < 1.0 && std::fabs(amplitude) <= 32767.0;
}

// amplitude * sin(2 pi phase) + kShift for 0 <= phase < 1. The quarter of the
// turn is taken out exactly (phase * 4 and its integer part); in the odd
// quarters sin(pi/2 (q + f)) = sin(pi/2 (1 - f)), and 1 - f is rounded by at
// most 1.2e-16. sin(x) for 0 <= x <= pi/2 by its Taylor series to x^17: the
// truncation error is below 5e-14, the rounding of the evaluation a few
// 1e-16. Times an amplitude of at most 32767 the error stays below 1e-8,
// far inside kHalfMargin. Written without branches, so that a loop over it
// runs on the vector registers.
inline double ShiftedProduct(double amplitude, double phase) {
  const double quarters = phase * 4.0;
  const int quarter = static_cast<int>(quarters);
  const double f = quarters - quarter;
  const double x = ((quarter & 1) != 0 ? 1.0 - f : f) * (std::numbers::pi / 2);
  const double z = x * x;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * z - 1.0 / 1307674368000.0;    // 1/15!
  p = p * z + 1.0 / 6227020800.0;       // 1/13!
  p = p * z - 1.0 / 39916800.0;         // 1/11!
  p = p * z + 1.0 / 362880.0;           // 1/9!
  p = p * z - 1.0 / 5040.0;             // 1/7!
  p = p * z + 1.0 / 120.0;              // 1/5!
  p = p * z - 1.0 / 6.0;                // 1/3!
  const double s = x + x * z * p;
  return (quarter >= 2 ? -amplitude : amplitude) * s + kShift;
}

// The rounded value from a shifted product: its integer part is
// round(value) + 32768 (the sum is positive), and its fraction says how near
// a rounding point the value is; near one the libm expression decides.
inline long FromShifted(double shifted, double amplitude, double phase) {
  const long whole = static_cast<long>(shifted);
  const double fraction = shifted - static_cast<double>(whole);
  if (fraction < kHalfMargin || fraction > 1.0 - kHalfMargin) return RoundedSineReference(amplitude, phase);
  return whole - 32768;
}

// ShiftedProduct for `n` phases into `shifted`, phases out of range taken as
// 0 (the caller gives those to the libm expression). Two at a time on SSE2
// with the same steps; the products may differ from the scalar ones in the
// last bits, well inside the error bound above.
void ShiftedProducts(double amplitude, const double* phases, double* shifted, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0), four = _mm_set1_pd(4.0);
  const __m128d half_pi = _mm_set1_pd(std::numbers::pi / 2), shift = _mm_set1_pd(kShift);
  const __m128d plus = _mm_set1_pd(amplitude), minus = _mm_set1_pd(-amplitude);
  const __m128i bit0 = _mm_set1_epi32(1), bit1 = _mm_set1_epi32(2);
  for (; i + 2 <= n; i += 2) {
    __m128d phase = _mm_loadu_pd(phases + i);
    phase = _mm_and_pd(phase, _mm_and_pd(_mm_cmpge_pd(phase, zero), _mm_cmplt_pd(phase, one)));
    const __m128d quarters = _mm_mul_pd(phase, four);
    const __m128i quarter = _mm_cvttpd_epi32(quarters);
    const __m128d f = _mm_sub_pd(quarters, _mm_cvtepi32_pd(quarter));
    // Each quarter's bits as a mask over its 64-bit lane.
    const __m128i spread = _mm_shuffle_epi32(quarter, _MM_SHUFFLE(1, 1, 0, 0));
    const __m128d odd = _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(spread, bit0), bit0));
    const __m128d second_half = _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(spread, bit1), bit1));
    const __m128d g = _mm_or_pd(_mm_and_pd(odd, _mm_sub_pd(one, f)), _mm_andnot_pd(odd, f));
    const __m128d x = _mm_mul_pd(g, half_pi);
    const __m128d z = _mm_mul_pd(x, x);
    __m128d p = _mm_set1_pd(1.0 / 355687428096000.0);
    p = _mm_sub_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 1307674368000.0));
    p = _mm_add_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 6227020800.0));
    p = _mm_sub_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 39916800.0));
    p = _mm_add_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 362880.0));
    p = _mm_sub_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 5040.0));
    p = _mm_add_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 120.0));
    p = _mm_sub_pd(_mm_mul_pd(p, z), _mm_set1_pd(1.0 / 6.0));
    const __m128d sine = _mm_add_pd(x, _mm_mul_pd(_mm_mul_pd(x, z), p));
    const __m128d a = _mm_or_pd(_mm_and_pd(second_half, minus), _mm_andnot_pd(second_half, plus));
    _mm_storeu_pd(shifted + i, _mm_add_pd(_mm_mul_pd(a, sine), shift));
  }
#endif
  for (; i < n; ++i) shifted[i] = ShiftedProduct(amplitude, phases[i] >= 0.0 && phases[i] < 1.0 ? phases[i] : 0.0);
}

}  // namespace

long RoundedSineReference(double amplitude, double phase) {
  return std::lround(amplitude * std::sin(2 * std::numbers::pi * phase));
}

long RoundedSine(double amplitude, double phase) {
  if (!InRange(amplitude, phase)) return RoundedSineReference(amplitude, phase);
  return FromShifted(ShiftedProduct(amplitude, phase), amplitude, phase);
}

void RoundedSines(double amplitude, const double* phases, int16_t* out, int count) {
  const bool amplitude_in_range = std::fabs(amplitude) <= 32767.0;
  double shifted[kBatch];
  for (int start = 0; start < count; start += kBatch) {
    const int n = count - start < kBatch ? count - start : kBatch;
    const double* phase = phases + start;
    ShiftedProducts(amplitude, phase, shifted, n);
    for (int i = 0; i < n; ++i) {
      const long value = amplitude_in_range && phase[i] >= 0.0 && phase[i] < 1.0
                             ? FromShifted(shifted[i], amplitude, phase[i])
                             : RoundedSineReference(amplitude, phase[i]);
      out[start + i] = static_cast<int16_t>(value);
    }
  }
}

}  // namespace velka
