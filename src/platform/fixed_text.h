// A line of text built in storage of its own, for the text a run writes to
// the screen and to its files frame after frame: nothing is allocated. Text
// beyond the capacity is dropped.
#pragma once
#include <string_view>

namespace velka {

class FixedText {
 public:
  static constexpr int kCapacity = 200;

  FixedText() = default;
  explicit FixedText(std::string_view text) { Add(text); }

  FixedText& Add(std::string_view text);
  FixedText& AddBlanks(int count);
  // A number as printed on its own (PrintNumber, PrintInt): its text form
  // and a trailing blank.
  FixedText& AddNumber(float value);
  FixedText& AddInt(long value);
  // An integer without the leading blank of a positive number.
  FixedText& AddCount(long value);

  void Clear() { length_ = 0; }
  std::string_view View() const { return {text_, static_cast<std::size_t>(length_)}; }

 private:
  char text_[kCapacity];
  int length_ = 0;
};

}  // namespace velka
