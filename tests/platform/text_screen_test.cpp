/*
 * Exercises a grid of 30 rows by 80 columns that holds a character and a colour per cell, with a
 * one-based cursor and a current colour. Printed text goes to the grid and, where attached, to a
 * graphics surface as drawn glyphs and to a transcript as UTF-8 lines. The cursor rules are tested
 * first, because wrapping, scrolling and the transcript's line ends all follow from them. The
 * outputs are attached before the printing they are meant to observe. The last tests cover the
 * code page 437 conversion that gives the transcript its characters.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/code_page_437.h"
#include "platform/recording_graphics.h"

namespace velka {
namespace {

// Trailing blanks are cut, so an empty row gives "" and a printed space at the end looks like a
// cell never written; ColourAt can tell those two apart.
std::string RowText(const TextScreen& screen, int row) {
  std::string text;
  for (int col = 1; col <= kTextColumns; ++col) text += static_cast<char>(screen.CharAt(row, col));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A transcript held in memory.
class MemoryTranscript {
 public:
  MemoryTranscript() : file_(open_memstream(&buffer_, &size_)) {}
  // The order matters: fclose may still write to the buffer, and only after it is the memory ours
  // to free.
  ~MemoryTranscript() {
    std::fclose(file_);
    std::free(buffer_);
  }
  std::FILE* file() { return file_; }
  std::string Text() {
    // buffer_ and size_ are brought up to date only by a flush or a close. The stream stays open,
    // so more can be printed and Text called again.
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  // These two must stand before file_: members are initialised in declaration order, and
  // open_memstream stores through their addresses. With file_ first, the initialisers here would
  // overwrite what it had stored.
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

TEST(TextScreen, StartsBlankWithTheCursorHomeInWhite) {
  TextScreen screen;
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
  EXPECT_EQ(screen.Colour(), 15);
  for (int row = 1; row <= kTextRows; ++row) EXPECT_EQ(RowText(screen, row), "");
}

TEST(TextScreen, PrintWritesAtTheOneBasedCursorInTheCurrentColour) {
  TextScreen screen;
  screen.Locate(3, 10);
  screen.SetColour(11);
  screen.Print(">> ");
  EXPECT_EQ(screen.CharAt(3, 10), '>');
  // The space in ">> " is a printed cell like the others. Column 13 would read as a blank either
  // way, so its colour 0 is what shows that printing stopped after three cells.
  EXPECT_EQ(screen.CharAt(3, 12), ' ');
  EXPECT_EQ(screen.ColourAt(3, 11), 11);
  EXPECT_EQ(screen.ColourAt(3, 13), 0);  // not written
  EXPECT_EQ(screen.Row(), 3);
  EXPECT_EQ(screen.Col(), 13);
}

TEST(TextScreen, LocateClampsToTheGrid) {
  struct Case { int row, col, want_row, want_col; };
  // Row and column are clamped separately: (-5, 40) keeps its column and only the row moves to 1.
  const Case cases[] = {{0, 0, 1, 1}, {31, 81, 30, 80}, {-5, 40, 1, 40}, {30, 80, 30, 80}};
  for (const Case& c : cases) {
    TextScreen screen;
    screen.Locate(c.row, c.col);
    EXPECT_EQ(screen.Row(), c.want_row) << c.row << "," << c.col;
    EXPECT_EQ(screen.Col(), c.want_col) << c.row << "," << c.col;
  }
}

TEST(TextScreen, OutOfRangeCellsReadAsBlank) {
  TextScreen screen;
  EXPECT_EQ(screen.CharAt(0, 1), ' ');
  EXPECT_EQ(screen.CharAt(1, 81), ' ');
  EXPECT_EQ(screen.ColourAt(31, 1), 0);
}

TEST(TextScreen, TextWrapsAtColumn80) {
  TextScreen screen;
  screen.Locate(5, 78);
  // "abc" fills columns 78 to 80 and "de" takes columns 1 and 2 of row 6, which leaves the cursor
  // in column 3.
  screen.Print("abcde");
  EXPECT_EQ(screen.CharAt(5, 80), 'c');
  EXPECT_EQ(RowText(screen, 6), "de");
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 3);
}

TEST(TextScreen, AFullRowThenNewLineMovesDownOnce) {
  TextScreen screen;
  screen.Print(std::string(kTextColumns, 'x'));
  EXPECT_EQ(screen.Row(), 1);  // wrap pending, not yet taken
  // NewLine uses up the pending wrap. If both moved the cursor, a full row would be followed by an
  // empty one and this would be row 3.
  screen.NewLine();
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(TextScreen, NewLineAtTheBottomScrollsCharactersAndColours) {
  TextScreen screen;
  // Row 1 gets 'A' in colour 1, row 2 'B' in colour 2, and so on. One character per row never
  // wraps, so nothing scrolls until the NewLine below, after which row 1 must hold 'B' in colour
  // 2.
  for (int row = 1; row <= kTextRows; ++row) {
    screen.Locate(row, 1);
    screen.SetColour(row % 16);
    screen.Print(std::string(1, static_cast<char>('@' + row)));
  }
  screen.NewLine();
  for (int row = 1; row < kTextRows; ++row) {
    EXPECT_EQ(screen.CharAt(row, 1), '@' + row + 1) << row;
    EXPECT_EQ(screen.ColourAt(row, 1), (row + 1) % 16) << row;
  }
  EXPECT_EQ(RowText(screen, kTextRows), "");
  EXPECT_EQ(screen.Row(), kTextRows);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(TextScreen, WrapInTheLastCellScrolls) {
  TextScreen screen;
  screen.Locate(kTextRows, kTextColumns);
  // 'y' fills the last cell and leaves a wrap pending. 'z' then needs a row below the bottom, so
  // the grid scrolls, 'y' moves up with its row and 'z' starts the new one.
  screen.Print("yz");
  EXPECT_EQ(screen.CharAt(kTextRows - 1, kTextColumns), 'y');
  EXPECT_EQ(screen.CharAt(kTextRows, 1), 'z');
}

TEST(TextScreen, NextZoneMovesToTheNextFourteenColumnZone) {
  struct Case { int from_col, want_row, want_col; };
  // Zones start at 1, 15, 29, 43, 57 and 71; past the last, the next row.
  const Case cases[] = {{1, 10, 15},  {2, 10, 15},  {14, 10, 15}, {15, 10, 29},
                        {56, 10, 57}, {70, 10, 71}, {71, 11, 1},  {80, 11, 1}};
  // A cursor already on a zone start still moves on: 15 goes to 29, just as 14 goes to 15. From 71
  // the next start would be 85, past column 80, so the next row is taken.
  for (const Case& c : cases) {
    TextScreen screen;
    screen.Locate(10, c.from_col);
    screen.NextZone();
    EXPECT_EQ(screen.Row(), c.want_row) << c.from_col;
    EXPECT_EQ(screen.Col(), c.want_col) << c.from_col;
  }
}

TEST(TextScreen, NextZoneWritesBlanksOverOldText) {
  TextScreen screen;
  screen.Print(std::string(20, '#'));
  screen.Locate(1, 1);
  screen.Print("A220");
  // The cursor is in column 5, so blanks cover columns 5 to 14 and "(" lands in 15. The old marks
  // in 16 to 20 are not touched.
  screen.NextZone();
  screen.Print("(");
  EXPECT_EQ(RowText(screen, 1), "A220          (#####");
}

TEST(TextScreen, NextZoneAfterAFullRowGoesToTheNextRowStart) {
  TextScreen screen;
  screen.Print(std::string(kTextColumns, 'x'));
  // The pending wrap and the zone move together make one step. Taking the wrap first and then a
  // zone would end in column 15 of row 2.
  screen.NextZone();
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 1);
}

TEST(TextScreen, PrintAtUsesItsColourAndKeepsTheCurrentOne) {
  TextScreen screen;
  screen.SetColour(15);
  screen.PrintAt(26, 1, "LOST", 12);
  EXPECT_EQ(RowText(screen, 26), "LOST");
  EXPECT_EQ(screen.ColourAt(26, 4), 12);
  EXPECT_EQ(screen.Colour(), 15);
  // Only the colour is kept. The cursor stays behind the printed text, so a caller that needs its
  // old position must Locate again.
  EXPECT_EQ(screen.Row(), 26);
  EXPECT_EQ(screen.Col(), 5);
}

TEST(TextScreen, ClearRowBlanksOneRowAndLeavesTheCursor) {
  TextScreen screen;
  screen.PrintAt(4, 1, "keep", 15);
  screen.PrintAt(5, 1, "gone", 15);
  screen.Locate(7, 7);
  screen.ClearRow(5);
  EXPECT_EQ(RowText(screen, 4), "keep");
  EXPECT_EQ(RowText(screen, 5), "");
  EXPECT_EQ(screen.ColourAt(5, 1), 0);
  EXPECT_EQ(screen.Row(), 7);
  EXPECT_EQ(screen.Col(), 7);
}

TEST(TextScreen, LastCharacterColumnIsTheLastNonBlankCellOfTheRow) {
  struct Case {
    int col;
    const char* text;
    int expected;  // the row's last non-blank column after PrintAt(row, col, text)
  };
  // Leading blanks count towards the column and trailing ones do not: " x  " gives 2, and "ab cd"
  // from column 5 gives 9. A row of blanks gives 0, and a byte above 0x7F counts as a character.
  const Case cases[] = {
      {1, "", 0},          {1, "x", 1},     {1, " x  ", 2},   {5, "ab cd", 9},
      {1, "    ", 0},      {80, "z", 80},   {79, "yz", 80},   {40, "\xDB", 40},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.PrintAt(3, c.col, c.text, 15);
    EXPECT_EQ(screen.LastCharacterColumn(3), c.expected) << c.col << " '" << c.text << "'";
    EXPECT_EQ(static_cast<int>(RowText(screen, 3).size()), c.expected);
    EXPECT_EQ(screen.LastCharacterColumn(2), 0);
    EXPECT_EQ(screen.LastCharacterColumn(4), 0);
  }
  TextScreen screen;
  screen.PrintAt(kTextRows, 1, "bottom", 15);
  EXPECT_EQ(screen.LastCharacterColumn(kTextRows), 6);
  // Rows outside the grid answer 0, the same as an empty row.
  EXPECT_EQ(screen.LastCharacterColumn(0), 0);
  EXPECT_EQ(screen.LastCharacterColumn(kTextRows + 1), 0);
  // A scroll moves the row up; a cleared row has none.
  screen.Locate(kTextRows, 1);
  screen.NewLine();
  EXPECT_EQ(screen.LastCharacterColumn(kTextRows - 1), 6);
  EXPECT_EQ(screen.LastCharacterColumn(kTextRows), 0);
  screen.ClearRow(kTextRows - 1);
  EXPECT_EQ(screen.LastCharacterColumn(kTextRows - 1), 0);
}

TEST(TextScreen, ClearBlanksEverythingAndHomesTheCursor) {
  test::RecordingGraphics graphics;
  TextScreen screen;
  screen.SetGraphics(&graphics);
  screen.PrintAt(12, 30, "text", 14);
  // A pixel set directly, not through text, shows that Clear wipes the whole surface and not just
  // the cells that were printed.
  graphics.SetPixel(5, 5, 9);
  screen.Clear();
  EXPECT_EQ(RowText(screen, 12), "");
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 1);
  EXPECT_EQ(graphics.clears, 1);
  EXPECT_EQ(graphics.GetPixel(5, 5), 0);
}

TEST(TextScreen, SwitchModeSetsTheModeAndBlanksTheGrid) {
  test::RecordingGraphics graphics;
  TextScreen screen;
  screen.SetGraphics(&graphics);
  // The banner is printed again in each pass, so blanking is checked for the switch into graphics
  // mode and for the one back.
  for (bool mode : {true, false}) {
    screen.PrintAt(20, 3, "banner", 15);
    screen.SwitchMode(mode);
    EXPECT_EQ(graphics.graphics_mode, mode);
    EXPECT_EQ(RowText(screen, 20), "");
    EXPECT_EQ(screen.Row(), 1);
    EXPECT_EQ(screen.Col(), 1);
  }
}

TEST(TextScreen, GlyphsAreDrawnOnAnAttachedGraphicsWithBackgroundZero) {
  test::RecordingGraphics graphics;
  TextScreen screen;
  screen.SetGraphics(&graphics);
  screen.Locate(2, 79);
  screen.SetColour(11);
  // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
  // \xFB escape. Starting in column 79, the third glyph is drawn in row 3, so drawing follows the
  // wrap.
  screen.Print("a\xFB" "b");
  const std::vector<test::DrawnCell> want = {
      {2, 79, 'a', 11, 0}, {2, 80, 0xFB, 11, 0}, {3, 1, 'b', 11, 0}};
  EXPECT_EQ(graphics.cells, want);
}

TEST(TextScreen, ScrollMovesThePixelsUpOneCellAndClearsTheBottom) {
  test::RecordingGraphics graphics;
  TextScreen screen;
  screen.SetGraphics(&graphics);
  // A cell is 16 pixels high, so y 20 moves to 4 and y 479 to 463. The pixel at (3, 2) ends as 0
  // because it takes the value of (3, 18), which was never set.
  graphics.SetPixel(100, 20, 7);                 // row 2 of text
  graphics.SetPixel(639, 479, 4);                // bottom right pixel
  graphics.SetPixel(3, 2, 5);                    // row 1: scrolled away
  screen.Locate(kTextRows, 1);
  screen.NewLine();
  EXPECT_EQ(graphics.GetPixel(100, 20 - kCellHeight), 7);
  EXPECT_EQ(graphics.GetPixel(100, 20), 0);
  EXPECT_EQ(graphics.GetPixel(639, 479 - kCellHeight), 4);
  EXPECT_EQ(graphics.GetPixel(639, 479), 0);
  EXPECT_EQ(graphics.GetPixel(3, 2), 0);
}

TEST(TextScreen, ClearRowClearsThePixelsOfThatRowOnly) {
  test::RecordingGraphics graphics;
  TextScreen screen;
  screen.SetGraphics(&graphics);
  // With every pixel at 3, any overrun shows. Row 2 covers y 16 to 31, so 15 and 32 are its
  // nearest neighbours.
  graphics.FillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 3);
  screen.ClearRow(2);
  EXPECT_EQ(graphics.GetPixel(0, 15), 3);
  EXPECT_EQ(graphics.GetPixel(0, 16), 0);
  EXPECT_EQ(graphics.GetPixel(639, 31), 0);
  EXPECT_EQ(graphics.GetPixel(0, 32), 3);
}

TEST(TextScreenTranscript, PromptSequenceReadsAsTheUserSawIt) {
  MemoryTranscript transcript;
  TextScreen screen;
  screen.SetTranscript(transcript.file());
  screen.Print(" Sampling Frequency (4600-44100) ");
  screen.Print(" ? ");
  screen.Print("abc");  // the echo of a reply that is not a number
  screen.NewLine();
  screen.Print("Redo from start");
  screen.NewLine();
  screen.Print(" Sampling Frequency (4600-44100) ");
  screen.Print(" ? ");
  screen.Print("8000");
  screen.NewLine();
  // NewLine has already ended the line, so this move to another row adds no second line end.
  screen.Locate(20, 1);
  screen.Print(" 1 Hanning \xFB");
  screen.Locate(20, 5);  // same row: no line end
  // On the grid this overwrites column 5, but the transcript follows the order of printing, so the
  // x comes after the root sign.
  screen.Print("x");
  screen.Locate(22, 1);
  screen.SetColour(11);
  screen.Print(">> ");
  EXPECT_EQ(transcript.Text(),
            " Sampling Frequency (4600-44100)  ? abc\n"
            "Redo from start\n"
            " Sampling Frequency (4600-44100)  ? 8000\n"
            " 1 Hanning \u221Ax\n"
            ">> ");
}

TEST(TextScreenTranscript, LineEndsAtNewLineWrapLocateAndClear) {
  MemoryTranscript transcript;
  TextScreen screen;
  screen.SetTranscript(transcript.file());
  screen.NewLine();                             // an empty PRINT is an empty line
  screen.Print(std::string(81, 'w'));           // wraps once
  screen.Locate(9, 1);                          // another row
  screen.Locate(12, 1);                         // nothing printed since: no empty line
  screen.Print("q");
  screen.Clear();
  screen.Print("r");
  // The zone's blanks are written to the transcript too: 'r' is in column 1 and 's' in column 15,
  // with 13 spaces between them.
  screen.NextZone();
  screen.Print("s");
  EXPECT_EQ(transcript.Text(), "\n" + std::string(80, 'w') + "\nw\nq\nr             s");
}

TEST(TextScreenTranscript, ScrolledAwayTextStaysInTheTranscript) {
  MemoryTranscript transcript;
  TextScreen screen;
  screen.SetTranscript(transcript.file());
  std::string want;
  for (int line = 0; line < 40; ++line) {
    const std::string text = "line " + std::to_string(line);
    screen.Print(text);
    screen.NewLine();
    want += text + "\n";
  }
  EXPECT_EQ(transcript.Text(), want);
  EXPECT_EQ(RowText(screen, kTextRows - 1), "line 39");
}

// The host's iconv converts code page 437 independently of our table; it
// gives control characters for 0x00..0x1F and 0x7F, where the PC shows glyphs.
TEST(CodePage437, PrintableBytesMatchTheHostsConverter) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    // iconv moves the pointers and lowers the counts as it converts, so all four are set afresh
    // for each byte. The distance outp has moved is the length of the UTF-8 result.
    size_t in_left = 1, out_left = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &in_left, &outp, &out_left), static_cast<size_t>(-1)) << byte;
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(byte))), std::string(out, outp - out))
        << "byte " << byte;
  }
  iconv_close(cd);
}

TEST(CodePage437, GlyphBytesAndMenuMarks) {
  struct Case { uint8_t byte; char32_t unicode; const char* utf8; };
  // Byte 0x00 becomes a space, so no NUL gets into converted text, while 0xFF stays a no-break
  // space and is not turned into a plain one.
  const Case cases[] = {
      {0x00, U' ', " "},        {0x01, U'\u263A', "\u263A"}, {0x0D, U'\u266A', "\u266A"},
      {0x1A, U'\u2192', "\u2192"}, {0x1F, U'\u25BC', "\u25BC"}, {0x7F, U'\u2302', "\u2302"},
      {0xFB, U'\u221A', "\u221A"}, {0xFD, U'\u00B2', "\u00B2"}, {0xFF, U'\u00A0', "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int{c.byte};
    // The string is built with an explicit length of 1, because byte 0x00 passed as a C string
    // would give an empty one.
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int{c.byte};
  }
}

}  // namespace
}  // namespace velka
