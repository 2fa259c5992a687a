/*
 * Turns a BLASTER text into port, interrupt and DMA numbers. ParseBlasterFields cuts out each
 * field by its letter, converts it from hexadecimal or decimal text, and notes whether the letter
 * was there. An absent letter does not stop the parse: its number is then read from the start of
 * the text, so a caller has to look at the has_ flags or `missing` to know that a value was really
 * given.
 */
#include "platform/blaster.h"

#include "platform/number_text.h"

namespace velka {

namespace {

// The `length` characters after the first `letter`, or from the start of the
// text when the letter does not occur.
std::string_view FieldAfter(std::string_view text, char letter, size_t length, bool* found) {
  const size_t at = text.find(letter);
  *found = at != std::string_view::npos;
  const size_t start = *found ? at + 1 : 0;
  // A letter that ends the text has an empty field.
  if (start >= text.size()) return {};
  return text.substr(start, length);
}

uint16_t DecimalField(std::string_view text, char letter, bool* found) {
  return static_cast<uint16_t>(RoundHalfEven(TextValue(FieldAfter(text, letter, 2, found))));
}

}  // namespace

unsigned HexFieldValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  unsigned value = 0;
  for (; i < text.size(); ++i) {  // unsigned: a long text wraps
    const char c = text[i];
    if (c >= '0' && c <= '9')
      value = value * 16 + static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
    else
      break;
  }
  return value;
}

BlasterFields ParseBlasterFields(std::string_view text) {
  BlasterFields f;
  // "A220 I5" gives the field "220", which is 0x220 or 544.
  f.base_port = static_cast<uint16_t>(HexFieldValue(FieldAfter(text, 'A', 3, &f.has_a)));
  f.interrupt_line = DecimalField(text, 'I', &f.has_i);
  f.low_dma = DecimalField(text, 'D', &f.has_d);
  f.high_dma = DecimalField(text, 'H', &f.has_h);
  f.missing = !f.has_a ? 'A' : !f.has_i ? 'I' : !f.has_d ? 'D' : !f.has_h ? 'H' : 0;
  return f;
}

std::string MissingBlasterField(char letter) {
  return std::string("BLASTER has no ") + letter + " field; its letters are upper case, as in A220 I5 D1 H5";
}

}  // namespace velka
