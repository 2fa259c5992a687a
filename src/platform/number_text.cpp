#include "platform/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velka {

namespace {

constexpr int kSingleDigits = 7;

std::string Magnitude(float magnitude) {
  // Seven significant digits of the float's exact value, correctly rounded.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*e", kSingleDigits - 1, static_cast<double>(magnitude));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;  // value = d.ddd x 10^exponent
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  const bool scaled = exponent >= kSingleDigits || n - exponent > kSingleDigits + 1;
  std::string out;
  if (scaled) {
    out += digits[0];
    if (n > 1) out += "." + digits.substr(1);
    const int e = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (e < 10) out += '0';
    out += std::to_string(e);
  } else if (exponent >= 0) {
    const int whole = exponent + 1;
    if (n <= whole) {
      out = digits + std::string(whole - n, '0');
    } else {
      out = digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    out = "." + std::string(-exponent - 1, '0') + digits;
  }
  return out;
}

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
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  if (value == 0) return " 0";
  return (value < 0 ? "-" : " ") + Magnitude(std::fabs(value));
}

std::string IntText(long value) {
  if (value < 0) return std::to_string(value);
  return " " + std::to_string(value);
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
