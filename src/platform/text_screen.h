// The 80 x 30 text layer over the graphics screen: a cursor, a colour, print
// zones of 14 columns, and a character memory so that text at a cell can be
// read back. Every character printed also goes to the transcript, if one is
// open, in UTF-8, with a line end wherever the cursor moves to a new line:
// at every NewLine (an empty PRINT gives an empty line), at a wrap, and at a
// Locate, Clear or SwitchMode to another row when something was written
// since the last line end.
//
// Every byte printed is a glyph: no control codes are interpreted (callers
// use NewLine). A character written in column 80 leaves the cursor there with
// a wrap pending; the next character, or NewLine, goes to the next row, so a
// full row followed by NewLine makes one line, not two. Moving down from row
// 30 scrolls: the grid moves up one row and, when a Graphics is attached, the
// screen's pixels move up one cell height (16 pixels) and the bottom row is
// cleared to colour 0, as the PC's scroll does in graphics mode. Cleared
// cells hold a blank (32) of colour 0.
//
// While a line input is typed (HoldTranscriptLine), the transcript keeps
// each line back until its line end, so that a character taken back
// (EraseBack) is taken back there too; otherwise characters go out as they
// are written. A line held when the transcript is changed or closed is
// written as it stands, without a line end.
//
// A row rewritten in place (PrintAt at the same row and column, each time
// within a second of the time before, from the fourth time on; a run's
// status rows are rewritten at every frame; ClearRow or Clear ends the
// streak) goes to the
// transcript only when its text differs from what the transcript last got
// there, and then at most once a second by the platform's clock (without
// one, at every change), so that a day-long run's transcript stays small.
// The screen itself always shows every write.
//
// The input cursor is an underline over the cell at the text cursor, drawn
// over the picture and put back when it goes; it is not a character, so the
// character memory and the transcript never see it. Anything written to the
// screen takes it away first.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace velka {

inline constexpr int kPrintZoneWidth = 14;

class TextScreen {
 public:
  TextScreen();  // all cells blank, cursor at 1,1, colour 15
  // Cursor position, 1-based as LOCATE takes it; clamped to the grid.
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
  // LOCATE row, col and PRINT in `colour`; the cursor stays after the text,
  // the current colour is kept.
  void PrintAt(int row, int col, std::string_view bytes, int colour);
  // Blanks one row (cells and pixels); the cursor does not move.
  void ClearRow(int row);
  // CLS: every cell blank, the screen cleared to colour 0, cursor at 1,1.
  void Clear();
  // A screen mode set (graphics 640 x 480 with 30 rows, or text): the
  // attached Graphics changes mode, which clears the picture, and the grid is
  // blanked with the cursor at 1,1, as a mode set leaves the PC's screen.
  void SwitchMode(bool graphics);

  // true: the transcript holds each line back until its line end, until
  // released with false (which writes what is held).
  void HoldTranscriptLine(bool hold);
  // Takes back a character written at row, col: the cell blank again, the
  // cursor there, and the character gone from the transcript's held line.
  void EraseBack(int row, int col);

  // The input cursor at the text cursor's cell, in the current colour.
  void ShowCursor();
  void HideCursor();
  bool CursorShown() const { return cursor_shown_; }

  // Out-of-range cells read as a blank of colour 0.
  uint8_t CharAt(int row, int col) const;
  int ColourAt(int row, int col) const;
  // The last column of `row` that holds a character other than a blank;
  // 0 when none does or the row is out of range.
  int LastCharacterColumn(int row) const;

  // Where glyphs are drawn; none in tests that only read the grid back.
  void SetGraphics(Graphics* graphics) { graphics_ = graphics; }
  void SetTranscript(std::FILE* transcript);

 private:
  void PutChar(uint8_t ch);
  void TranscriptByte(uint8_t ch);
  void TranscriptLineEnd();
  void MoveDown();  // to column 1 of the next row, scrolling at the bottom
  void ScrollUp();
  void BlankRow(int row);
  // The scan lines of a cell the underline cursor covers (0 = the top one).
  static constexpr int kCursorFirstLine = 13;
  static constexpr int kCursorLines = 2;
  void TranscriptFlushOpenLine();
  uint8_t chars_[kTextRows][kTextColumns];
  uint8_t colours_[kTextRows][kTextColumns] = {};
  int row_ = 1;
  int col_ = 1;
  int colour_ = 15;
  bool wrap_pending_ = false;       // column 80 written; next character goes to the next row
  bool transcript_line_open_ = false;  // characters written since the last line end
  Graphics* graphics_ = nullptr;
  std::FILE* transcript_ = nullptr;
  std::string transcript_line_;  // UTF-8 of the held line, not yet written
  bool hold_line_ = false;
  bool cursor_shown_ = false;
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  int8_t under_cursor_[kCursorLines][kCellWidth] = {};  // the pixels the cursor covers
  // The last PrintAt of each row, for the rewrite rule above.
  struct RowWrite {
    bool valid = false;
    int col = 0;
    int streak = 0;             // writes at that place in a row, each within a second of the one before
    double drawn_at = 0;        // when it was last drawn
    double transcribed_at = 0;  // when the transcript last got it
    int length = 0;
    char text[kTextColumns * 4];  // what the transcript last got (at most a wrapped row or so)
  };
  bool TranscribeRewrite(int row, int col, std::string_view bytes);
  RowWrite rewrites_[kTextRows];
  bool transcript_muted_ = false;
};

}  // namespace velka
