// The BLASTER description ("A220 I5 D1 H5 P330 T6"), read by one rule for
// the driver and for the emulated card, so that the two never disagree.
//
// For a letter L, the field after L is the text that follows the first L in
// the description, or the text from its start when there is no L (letters
// are upper case only). The base port is the 3 characters after A read as a
// hexadecimal number (nothing readable is 0); the interrupt line and the low
// and high DMA channels are the 2 characters after I, D and H read as
// decimal numbers (a trailing blank is ignored).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

struct BlasterFields {
  uint16_t base_port = 0;
  uint16_t interrupt_line = 0;
  uint16_t low_dma = 0;
  uint16_t high_dma = 0;
  bool has_a = false, has_i = false, has_d = false, has_h = false;
  // The first of A, I, D and H that the description lacks; 0 when it has
  // all four.
  char missing = 0;
};

BlasterFields ParseBlasterFields(std::string_view text);

// "BLASTER has no A field; its letters are upper case, as in A220 I5 D1 H5".
std::string MissingBlasterField(char letter);

// Hexadecimal digits from the start of a text, after leading blanks, as
// BASIC's VAL("&H" + text) reads them; nothing readable gives 0.
unsigned HexFieldValue(std::string_view text);

}  // namespace velka
