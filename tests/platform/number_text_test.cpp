/*
 * Checks number formatting, number reading and rounding against tables of exact results.
 * NumberText and IntText give a sign column followed by the digits, and the Print forms add one
 * trailing blank. TextValue reads in the other direction and takes what it can from the start of a
 * text, while IsNumberText judges the whole text.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace velka {
namespace {

struct RealCase {
  float value;
  const char* text;
};

TEST(NumberText, RealsAsTheEnvironmentWroteThem) {
  // A non-negative value has a blank where the minus would stand, and negative zero prints as
  // plain zero. At most seven significant digits appear, with no zero before the point. Below 1,
  // plain notation is kept while the digits fit in seven decimal places: .0123456 fits, but
  // 0.01234567 needs eight and becomes 1.234567E-02. Large values switch at eight whole digits, so
  // 10000000 becomes 1E+07.
  const RealCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},
      {125.0f, " 125"},
      {32000.0f, " 32000"},
      {44100.0f, " 44100"},
      {31.25f, " 31.25"},
      {93.75f, " 93.75"},
      {1.5f, " 1.5"},
      {-100.0f, "-100"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {125.0f / 3.0f, " 41.66667"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-25000000.0f, "-2.5E+07"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {1.234567e-8f, " 1.234567E-08"},
      {0.0123456f, " .0123456"},
      {0.01234567f, " 1.234567E-02"},
      {1.0f / 32.0f, " .03125"},
      {0.0001f, " .0001"},
      {0.0625f, " .0625"},
      {1.0e20f, " 1E+20"},
      {3.0e-20f, " 3E-20"},
      {100000.0f, " 100000"},
      {44100.0f / 1024, " 43.06641"},    // 43.06640625
      {10000001.0f, " 1E+07"},           // eight digits round to seven
      {9.9999997e-7f, " .000001"},       // seven digits carry into the next power of ten
      {0.99999994f, " .9999999"},        // the float below 1 keeps its seven nines
      {1.5e-7f, " 1.5E-07"},             // .00000015 would need eight digits
      {-1.0e-20f, "-1E-20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
    EXPECT_EQ(PrintNumber(c.value), std::string(c.text) + " ") << "value " << c.value;
  }
}

TEST(NumberText, IntegersInFull) {
  // The LONG_MIN row expects a 64-bit long. Its magnitude does not fit in a positive long, so
  // formatting by plain negation would overflow.
  const struct {
    long value;
    const char* text;
  } cases[] = {
      {0, " 0"}, {6, " 6"}, {-1, "-1"}, {32767, " 32767"}, {-32768, "-32768"},
      {123456789, " 123456789"}, {LONG_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntText(c.value), c.text);
    EXPECT_EQ(PrintInt(c.value), std::string(c.text) + " ");
  }
}

TEST(TextValue, ReadsTheNumberAtTheStart) {
  // Blanks inside a number are skipped, so "1 2 3" is 123, and reading stops at the first
  // character that cannot continue it: "512 WS 256" gives 512. D works as an exponent letter like
  // E, and an exponent without digits counts as zero.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},          {"ABC", 0},         {"512", 512},        {" 512 ", 512},
      {"-3", -3},       {"+7", 7},          {"1 2 3", 123},      {"- 4", -4},
      {"12.5", 12.5},   {".25", 0.25},      {"1E3", 1000},       {"1.5E-2", 0.015},
      {"2D2", 200},     {"1 E 2", 100},     {"1E", 1},           {"3E+", 3},
      {"512 WS 256", 512}, {"100,2000", 100}, {"7X", 7},         {"1.2.3", 1.2},
      {"-", 0},         {".", 0},           {"ON", 0},           {"E5", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TextValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextValue, WholeNumberCheckForReplies) {
  // An empty or blank reply passes as a number, but a sign or point without digits does not.
  // "1.2.3" fails here even though TextValue reads 1.2 from it.
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"", true},     {"   ", true},  {"12", true},   {" -12.5 ", true}, {"1 2", true},
      {"1E5", true},  {"ABC", false}, {"12X", false}, {"-", false},      {".", false},
      {"1,2", false}, {"1E", true},   {"1.2.3", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNumberText(c.text), c.number) << "text \"" << c.text << "\"";
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // A tie goes to the even side, so 1.5 and 2.5 both give 2. Values beyond the int64_t range stop
  // at its limits; a bare cast of 1e30 would be undefined behaviour.
  const struct {
    double value;
    int64_t rounded;
  } cases[] = {
      {0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4, 2},  {2.6, 3},   {-2.6, -3}, {0, 0},    {1e30, INT64_MAX}, {-1e30, INT64_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << "value " << c.value;
  }
}

}  // namespace
}  // namespace velka
