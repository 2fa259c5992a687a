// The 80 x 30 text layer over the graphics screen: a cursor, a colour, print
// zones of 14 columns, and a character memory so that text at a cell can be
// read back. Every character printed also goes to the transcript, if one is
// open, with a line end wherever the cursor moves to a new line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/graphics.h"

namespace velka {

inline constexpr int kPrintZoneWidth = 14;

class TextScreen {
 public:
  // Cursor position, 1-based as LOCATE takes it.
  void Locate(int row, int col);
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetColour(int colour) { colour_ = colour; }
  int Colour() const { return colour_; }

  // Code page 437 bytes at the cursor in the current colour; wraps at
  // column 80, scrolls the text rows at the bottom.
  void Print(std::string_view bytes);
  void NewLine();
  // The comma of a PRINT list: move to the start of the next print zone.
  void NextZone();
  void PrintAt(int row, int col, std::string_view bytes, int colour);
  void ClearRow(int row);
  void Clear();

  uint8_t CharAt(int row, int col) const;
  int ColourAt(int row, int col) const;

  // Where glyphs are drawn; none in tests that only read the grid back.
  void SetGraphics(Graphics* graphics) { graphics_ = graphics; }
  void SetTranscript(std::FILE* transcript) { transcript_ = transcript; }

 private:
  void PutChar(uint8_t ch);
  void TranscriptByte(uint8_t ch);
  uint8_t chars_[kTextRows][kTextColumns] = {};
  uint8_t colours_[kTextRows][kTextColumns] = {};
  int row_ = 1;
  int col_ = 1;
  int colour_ = 15;
  Graphics* graphics_ = nullptr;
  std::FILE* transcript_ = nullptr;
};

}  // namespace velka
