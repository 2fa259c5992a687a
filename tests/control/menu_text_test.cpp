/*
 * Compares the built-in menu lines byte for byte with a stored copy, for each combination of the
 * two flags that alter them. The table holds the text with both flags off, and a case swaps in its
 * own version of the two lines that can differ. A last test ties the index where the second menu
 * block starts to the line that must stand there. A change to the menu wording therefore has to be
 * made in the table and, for those two lines, in the cases as well.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "control/menu_page.h"

namespace velka {
namespace {

// The built-in menu as the system shows it; "\xFB" is the code page 437
// check mark after each default choice.
const std::vector<std::string> kMenuRecOffNoFullRing = {
    " Frequency Ranges:            Normal Display      Strip Display",
    " M08)   8000 s/s              0 -  3500 Hz        0 -  3125 Hz",
    " M09)   9600 s/s              0 -  4200 Hz        0 -  3750 Hz",
    " M11)  11025 s/s              0 -  4800 Hz        0 -  4300 Hz",
    " M16)  16000 s/s              0 -  7000 Hz        0 -  6250 Hz",
    " M22)  22050 s/s              0 -  9600 Hz        0 -  8600 Hz",
    " M32)\xFB 32000 s/s              0 - 14000 Hz        0 - 12500 Hz",
    " M44)  44100 s/s  CD          0 - 19200 Hz        0 - 17200 Hz",
    " SF n) sampling frequency     Offset On/Off\xFB) Offset   GainUp n) Software Gain",
    " Rec On/Off\xFB) Recording",
    " FFT n, WS n, WT n, WX n) FFT, Win size, Type, Step   OVL n, Skip n, Pack n) ",
    " Y200,Y224\xFB,Y225,Y240,NYQ,Ysize n) Heigth         Xsize n, Xorg n) size and pos",
    " Wrap\xFB,S32,S64,S128,S160,S320) Wrap or Scroll     dB96\xFB,dB80,dB64,dB48,LIN) dB",
    " Grid On\xFB/Off,GridX n,GridY n,GridC n) Grid       L n,Llev n,Lfile) Colours",
    " Enve On\xFB/Off,EnveP n,EnveS n,EnveC n) Envelope   Spec On\xFB/Off)    SpecMode n)",
    " Display n) Display Mode                          Track On/Off\xFB) Track Freq",
    " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048)",
    " Def) Default (\xFB)      Test) Speed Test           SHELL) Shell",
    " OK,GO) Start          Q) Quit                 ",
};
constexpr size_t kRecLine = 9;
constexpr size_t kBlockLine = 16;

struct MenuCase {
  bool rec_on;
  bool full_ring;
  const char* rec_line;
  const char* block_line;
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << (c.rec_on ? "rec on" : "rec off"); }

class MenuTextCases : public ::testing::TestWithParam<MenuCase> {};

// Works on a copy of the table, so the cases do not affect each other. Comparing whole vectors
// also catches a missing or extra line.
TEST_P(MenuTextCases, LinesMatchByteForByte) {
  const MenuCase& c = GetParam();
  std::vector<std::string> expected = kMenuRecOffNoFullRing;
  expected[kRecLine] = c.rec_line;
  expected[kBlockLine] = c.block_line;
  EXPECT_EQ(BuiltInMenuLines(c.rec_on, c.full_ring), expected);
}

// The flags act independently: the first changes only the Rec line, the second only adds /4096 to
// the Block sizes. In these strings a character that is no hex digit must follow "\xFB", or it
// would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Variants, MenuTextCases,
    ::testing::Values(
        MenuCase{false, false, " Rec On/Off\xFB) Recording",
                 " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048)"},
        MenuCase{true, false, " Rec On/Off\xFB,BufferPath,RecPath,RecSize,RecMode,Save,SaveWav) Recording",
                 " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048)"},
        MenuCase{false, true, " Rec On/Off\xFB) Recording",
                 " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048/4096)"},
        MenuCase{true, true, " Rec On/Off\xFB,BufferPath,RecPath,RecSize,RecMode,Save,SaveWav) Recording",
                 " T) Heading Text       Printer n) Set Printer     Block 512/1024\xFB/2048/4096)"}));

// The size is asserted first, so a short list ends the test before the index is used. Searching
// backwards from position 0 can match only at the start, which makes this a prefix test. In the
// table above the FFT line has index 10.
TEST(MenuText, ProcessingHeadingComesBeforeTheFftLine) {
  std::vector<std::string> lines = BuiltInMenuLines(false, false);
  ASSERT_GT(lines.size(), static_cast<size_t>(kProcessingFirstLine));
  EXPECT_EQ(lines[kProcessingFirstLine].rfind(" FFT n,", 0), 0u);
}

}  // namespace
}  // namespace velka
