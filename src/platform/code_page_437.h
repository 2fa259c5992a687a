// Code page 437, the character set of the PC's text and graphics fonts, as
// Unicode: for transcripts, and for picking glyphs out of a Unicode font.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

// The Unicode character shown for a code page 437 byte. 0x00 is a blank
// cell and is given as U+0020; 0x01..0x1F and 0x7F are their glyphs
// (smileys, arrows, the house), never control characters.
char32_t Cp437ToUnicode(uint8_t byte);

// UTF-8 of one byte's character into `out` (room for 4); returns the length.
int Cp437ToUtf8(uint8_t byte, char out[4]);

// The code page 437 byte that shows a Unicode character; '?' for one it
// does not have. U+0020 gives the blank 0x20.
uint8_t Cp437OrQuestionMark(char32_t code);

// A whole text converted.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace velka
