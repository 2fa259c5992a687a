// The rounded samples of a sine generator, lround(amplitude * sin(2 pi phase)),
// worked out without a libm sine for nearly every phase: a polynomial gives
// the product to within far less than 1e-6, and only when that product lies
// within kHalfMargin of a rounding point (n + 0.5) is the libm sine called.
// The results are therefore the ones the libm expression gives, bit for bit.
#pragma once

#include <cstdint>

namespace velka {

// Distance from n + 0.5 inside which the polynomial is not trusted.
inline constexpr double kHalfMargin = 1e-4;

// std::lround(amplitude * std::sin(2 * std::numbers::pi * phase)), for
// 0 <= phase < 1 and |amplitude| <= 32767 (other arguments take the libm
// expression itself).
long RoundedSine(double amplitude, double phase);

// The same for `count` phases, each result cast to int16_t: the loop over
// the polynomial runs on the vector registers.
void RoundedSines(double amplitude, const double* phases, int16_t* out, int count);

// The libm expression itself: the reference the fast paths keep.
long RoundedSineReference(double amplitude, double phase);

}  // namespace velka
