/*
 * Appends text and numbers to a fixed buffer; every append stops at the capacity, so a long line
 * is cut short.
 */
#include "platform/fixed_text.h"

#include "platform/number_text.h"

namespace velka {

FixedText& FixedText::Add(std::string_view text) {
  for (char c : text) {
    if (length_ >= kCapacity) break;
    text_[length_++] = c;
  }
  return *this;
}

FixedText& FixedText::AddBlanks(int count) {
  for (int i = 0; i < count && length_ < kCapacity; ++i) text_[length_++] = ' ';
  return *this;
}

FixedText& FixedText::AddNumber(float value) {
  char number[kNumberTextSize];
  Add(std::string_view(number, static_cast<std::size_t>(WriteNumberText(value, number))));
  return Add(" ");
}

FixedText& FixedText::AddInt(long value) {
  char number[kNumberTextSize];
  Add(std::string_view(number, static_cast<std::size_t>(WriteIntText(value, number))));
  return Add(" ");
}

FixedText& FixedText::AddCount(long value) {
  char number[kNumberTextSize];
  const int length = WriteIntText(value, number);
  // WriteIntText puts a blank before a number that is not negative: 42 comes as " 42" and its
  // first character is skipped, while -7 starts with its sign and is kept whole.
  const int skip = value >= 0 ? 1 : 0;
  return Add(std::string_view(number + skip, static_cast<std::size_t>(length - skip)));
}

}  // namespace velka
