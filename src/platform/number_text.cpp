#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velka {

namespace {

constexpr int kSingleDigits = 7;

// Writes the magnitude (> 0, finite) in the seven-digit form at `out`;
// returns the length (at most 13).
int WriteMagnitude(float magnitude, char* out) {
  // Seven significant digits of the float's exact value, correctly rounded.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*e", kSingleDigits - 1, static_cast<double>(magnitude));
  char digits[kSingleDigits + 1];
  int n = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && n < kSingleDigits) digits[n++] = *p;
  }
  const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;  // value = d.ddd x 10^exponent
  while (n > 1 && digits[n - 1] == '0') --n;

  int length = 0;
  auto put = [&](char c) { out[length++] = c; };
  const bool scaled = exponent >= kSingleDigits || n - exponent > kSingleDigits + 1;
  if (scaled) {
    put(digits[0]);
    if (n > 1) {
      put('.');
      for (int i = 1; i < n; ++i) put(digits[i]);
    }
    const int e = std::abs(exponent);
    put('E');
    put(exponent < 0 ? '-' : '+');
    if (e >= 100) put(static_cast<char>('0' + e / 100));
    put(static_cast<char>('0' + e / 10 % 10));
    put(static_cast<char>('0' + e % 10));
  } else if (exponent >= 0) {
    const int whole = exponent + 1;
    for (int i = 0; i < n && i < whole; ++i) put(digits[i]);
    for (int i = n; i < whole; ++i) put('0');
    if (n > whole) {
      put('.');
      for (int i = whole; i < n; ++i) put(digits[i]);
    }
  } else {
    put('.');
    for (int i = 0; i < -exponent - 1; ++i) put('0');
    for (int i = 0; i < n; ++i) put(digits[i]);
  }
  return length;
}

int Copy(const char* text, char* out) {
  int length = 0;
  for (; text[length] != 0; ++length) out[length] = text[length];
  return length;
}

}  // namespace

int WriteNumberText(float value, char* out) {
  if (std::isnan(value)) return Copy(" NAN", out);
  if (std::isinf(value)) return Copy(value < 0 ? "-INF" : " INF", out);
  if (value == 0) return Copy(" 0", out);
  out[0] = value < 0 ? '-' : ' ';
  return 1 + WriteMagnitude(std::fabs(value), out + 1);
}

int WriteIntText(long value, char* out) {
  char buf[kNumberTextSize];
  const int length = std::snprintf(buf, sizeof buf, value < 0 ? "%ld" : " %ld", value);
  for (int i = 0; i < length; ++i) out[i] = buf[i];
  return length;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the number at the start of `text`, blanks inside skipped, into a
// plain form that strtod takes. Returns the index just after the last
// character that belonged to the number (blanks after it included) and sets
// `digits` when at least one mantissa digit was seen.
size_t ScanNumber(std::string_view text, std::string* plain, bool* digits) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  *digits = false;
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    *plain += text[i++];
    skip_blanks();
  }
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      *plain += c;
      *digits = true;
    } else if (c == '.' && !point) {
      *plain += c;
      point = true;
    } else if (!IsBlank(c)) {
      break;
    }
  }
  if (*digits && i < text.size() &&
      (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    while (j < text.size() && IsBlank(text[j])) ++j;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exponent_digits = false;
    for (; j < text.size(); ++j) {
      if (IsDigit(text[j])) {
        exponent += text[j];
        exponent_digits = true;
      } else if (!IsBlank(text[j])) {
        break;
      }
    }
    // "1E" alone is 1: the letter belongs to the number, the value has no
    // exponent.
    if (exponent_digits) *plain += exponent;
    i = j;
  }
  return i;
}

}  // namespace

std::string NumberText(float value) {
  char text[kNumberTextSize];
  return std::string(text, WriteNumberText(value, text));
}

std::string IntText(long value) {
  char text[kNumberTextSize];
  return std::string(text, WriteIntText(value, text));
}

std::string PrintNumber(float value) { return NumberText(value) + " "; }
std::string PrintInt(long value) { return IntText(value) + " "; }

double TextValue(std::string_view text) {
  std::string plain;
  bool digits = false;
  ScanNumber(text, &plain, &digits);
  if (!digits) return 0;
  return std::strtod(plain.c_str(), nullptr);
}

bool IsNumberText(std::string_view text) {
  std::string plain;
  bool digits = false;
  const size_t end = ScanNumber(text, &plain, &digits);
  if (plain.empty() && end == text.size()) return true;  // empty or blanks only
  return digits && end == text.size();
}

int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return INT64_MAX;
  if (value <= -9.2e18) return INT64_MIN;
  const double floor = std::floor(value);
  const double diff = value - floor;
  int64_t r = static_cast<int64_t>(floor);
  if (diff > 0.5 || (diff == 0.5 && (r % 2) != 0)) ++r;
  return r;
}

}  // namespace velka
