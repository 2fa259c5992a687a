/*
 * Checks that FixedText builds the same text as PrintNumber and PrintInt, and that it stops at its
 * fixed capacity.
 */
#include "platform/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/number_text.h"

namespace velka {
namespace {

TEST(FixedText, NumbersAsPrintedOnTheirOwnAndCountsWithoutTheSignBlank) {
  FixedText text;
  text.Add("TRIG").AddInt(3).AddInt(-12).AddNumber(0.5f).AddNumber(-2.5e7f).Add("|").AddCount(7).AddCount(-7);
  // Numbers carry a sign position and a trailing blank, so -12 and .5 stand two blanks apart;
  // AddCount writes neither blank.
  EXPECT_EQ(text.View(), "TRIG 3 -12  .5 -2.5E+07 |7-7");
  // The same text as the string forms give.
  const float values[] = {0, 1.0f / 3, 1e-8f, 9999999, 12345678, -0.25f, 440};
  for (float v : values) {
    text.Clear();
    text.AddNumber(v);
    EXPECT_EQ(text.View(), PrintNumber(v)) << v;
  }
  const long ints[] = {0, 1, -1, 2147483647L, -2147483647L - 1};
  for (long v : ints) {
    text.Clear();
    text.AddInt(v);
    EXPECT_EQ(text.View(), PrintInt(v)) << v;
  }
}

TEST(FixedText, TextBeyondTheCapacityIsDropped) {
  FixedText text;
  text.AddBlanks(FixedText::kCapacity - 2).Add("abc").AddInt(5).AddBlanks(3);
  EXPECT_EQ(text.View().size(), static_cast<size_t>(FixedText::kCapacity));
  // Two places were left, so "abc" is cut to "ab" and the later additions vanish.
  EXPECT_EQ(text.View().substr(FixedText::kCapacity - 3), " ab");
  text.Clear();
  EXPECT_TRUE(text.View().empty());
}

}  // namespace
}  // namespace velka
