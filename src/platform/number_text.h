// Numbers as text, the way the system's BASIC-like environment wrote and read
// them, so that the screen, built command lines and text files look as the
// system shows them.
//
// Writing: a leading blank for values >= 0, a minus sign otherwise. Integers
// in full. Reals (single precision) with up to seven significant digits, no
// trailing zeros, no trailing "." and no 0 before the point (0.5 is " .5").
// A real is written unscaled when that form needs at most seven digits and
// scaled otherwise: 1E-07 is " .0000001", 1E-08 is " 1E-08", 9999999 is
// " 9999999", 1E+07 is " 1E+07", .0123456 stays, .01234567 is
// " 1.234567E-02".
//
// The Text forms are what STR$ gives; the Print forms add the blank that
// follows a number printed on its own.
//
// Reading (TextValue): the decimal number at the start of a text: leading
// blanks, a sign, digits, a point and an exponent (E or D), with blanks inside
// the number skipped. An empty or non-numeric text reads as 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

std::string NumberText(float value);
std::string IntText(long value);
std::string PrintNumber(float value);
std::string PrintInt(long value);

// The same Text forms written at `out`, which has room for kNumberTextSize
// bytes (no terminating zero is written); they return the length and
// allocate nothing, for text built while a run goes on.
inline constexpr int kNumberTextSize = 24;
int WriteNumberText(float value, char* out);
int WriteIntText(long value, char* out);

double TextValue(std::string_view text);

// True when `text` (blanks around it allowed) is one whole number in the
// form TextValue reads, or empty: what a numeric INPUT reply must be.
bool IsNumberText(std::string_view text);

// Nearest integer, halves to the even neighbour (how a real becomes an
// integer setting). Values beyond the range of int64 saturate.
int64_t RoundHalfEven(double value);

}  // namespace velka
