// The line syntax, LAST, the failure paths and the argument readers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "control/arguments.h"
#include "control/commands.h"
#include "control/control_fixture.h"
#include "control/dos_short_name.h"
#include "control/keyword_tables.h"

namespace velka {
namespace {

using testing::ControlTest;

class InterpreterTest : public ControlTest {};

// The two fields are zeroed between the runs, so only a real replay can bring 100 and 7 back. The
// stored line carries one added blank at its end, and LAST leaves it alone: if LAST stored itself,
// a second LAST would have nothing to repeat.
TEST_F(InterpreterTest, LastRepeatsThePreviousLine) {
  Run("TRACKSET 100,2000,7");
  EXPECT_EQ(Settings.LastCommand, "TRACKSET 100,2000,7 ");
  Settings.TrackFrom = 0;
  Settings.TrackThreshold = 0;
  Run("LAST");
  EXPECT_EQ(Settings.TrackFrom, 100);
  EXPECT_EQ(Settings.TrackThreshold, 7);
  EXPECT_EQ(Settings.LastCommand, "TRACKSET 100,2000,7 ");
  Run("  LAST  ");  // sources trim their lines
  EXPECT_EQ(Settings.LastCommand, "TRACKSET 100,2000,7 ");
}

// An empty stored line must not go through as a command: no message, no beep and no wait for a
// key.
TEST_F(InterpreterTest, LastWithNothingBeforeDoesNothing) {
  Run("LAST");
  EXPECT_EQ(Settings.LastCommand, "");
  EXPECT_EQ(ScreenText(), "");
  EXPECT_EQ(Beeps(), 0);
}

// The message names the first word only, in upper case, while LastCommand keeps the whole line as
// typed: "fft2" is reported as FFT2 but remembered as "fft2 ".
TEST_F(InterpreterTest, UnknownKeywordsAreReportedAndRemembered) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"FOO 12", " FOO: Unrecognized command !"},
      {"LAST 1", " LAST: Unrecognized command !"},  // LAST with anything after it
      {"SCROLLX", " SCROLLX: Unrecognized command !"},
      {"FF 512", " FF: Unrecognized command !"},    // no prefix matching
      {"fft2", " FFT2: Unrecognized command !"},
  };
  for (const auto& c : cases) {
    ClearScreen();
    ClearSpeaker();
    // Kept so that "FF 512" and "fft2" can be shown not to reach the FFT setting.
    const int16_t fft = Settings.FFT;
    Type("x");  // the key that ends the wait
    EXPECT_EQ(ExecuteCommand(c.line), kCommandDone);
    EXPECT_EQ(RowText(1), c.message);
    // Written as a line, its final blank included.
    const std::string transcript = Transcript();
    // The 2 counts the final blank and the line feed: the FOO message has 28 characters, so the
    // last 30 of the transcript are compared.
    EXPECT_EQ(transcript.substr(transcript.size() - std::string(c.message).size() - 2),
              std::string(c.message) + " \n");
    EXPECT_TRUE(KeysUsed()) << "the key wait took its key";
    ASSERT_EQ(Tones().size(), 1u);
    EXPECT_DOUBLE_EQ(Tones()[0].first, 2000);
    EXPECT_DOUBLE_EQ(Tones()[0].second, 1 / 18.2);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Settings.FFT, fft);
    EXPECT_EQ(Settings.LastCommand, std::string(c.line) + " ");
  }
}

// "quit now" shows that case does not matter and that text after the keyword does not stop it. The
// flag is cleared before each line, since one left set by the line before would satisfy the check
// by itself.
TEST_F(InterpreterTest, QuitEndsTheProgramThroughItsCaller) {
  for (const char* line : {"Q", "QUIT", "quit now"}) {
    ClearQuitCommand();
    EXPECT_EQ(ExecuteCommand(line), kCommandQuit) << line;
    EXPECT_TRUE(QuitCommandGiven());
  }
  ClearQuitCommand();
  EXPECT_EQ(ExecuteCommand("FFT 512"), kCommandDone);
  EXPECT_FALSE(QuitCommandGiven());
}

TEST_F(InterpreterTest, OnAndOffAsWholeArguments) {
  const struct {
    const char* line;
    int16_t track;
  } cases[] = {{"TRACK ON", 1}, {"TRACK OFF", 0}, {"TRACK 1", 1}, {"TRACK", 0},
               {"TRACK on", 1}, {"TRACK ONE", 0}, {"TRACK   ON  ", 1}};
  for (const auto& c : cases) {
    // No case expects 5, so a command that left the field untouched would fail. "TRACK ONE" gives
    // 0 because ON has to be the whole argument, not its beginning.
    Settings.TRACK = 5;
    Run(c.line);
    EXPECT_EQ(Settings.TRACK, c.track) << c.line;
  }
}

// The values sit just outside or far outside what a field holds. 65538 cut to 16 bits would become
// 2, 32767.6 rounds to 32768, one past the 16-bit maximum, and 1E39 exceeds a float and so shows
// as INF. DITHER names 40000 for a typed 20000: the value reported is twice the one typed.
TEST_F(InterpreterTest, ValuesThatDoNotFitAreRefused) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"FFT 99999", " FFT: 99999 is out of range, setting unchanged !"},
      {"BLOCK -40000", " BLOCK: -40000 is out of range, setting unchanged !"},
      {"ZOOM 65538", " ZOOM: 65538 is out of range, setting unchanged !"},
      {"DITHER 20000", " DITHER: 40000 is out of range, setting unchanged !"},
      {"KEYPOLL 3E9", " KEYPOLL: 3E+09 is out of range, setting unchanged !"},
      {"SF 1E39", " SF: INF is out of range, setting unchanged !"},
      {"TRACKSET 1,99999,3", " TRACKSET: 99999 is out of range, setting unchanged !"},
      // A field names the value as typed, however large.
      {"TRACKSET 1,1E30,3", " TRACKSET: 1E+30 is out of range, setting unchanged !"},
      {"TRIGMODE 1,-4E20", " TRIGMODE: -4E+20 is out of range, setting unchanged !"},
      {"WS 32767.6", " WS: 32767.6 is out of range, setting unchanged !"},
  };
  for (const auto& c : cases) {
    // Each case starts again from the defaults, so a value changed by one case cannot become the
    // reference copy of the next.
    ClearSettings();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    const SettingsBlock before = Settings;
    ClearScreen();
    ClearSpeaker();
    Type(" ");
    ExecuteCommand(c.line);
    EXPECT_EQ(RowText(1), c.message);
    EXPECT_EQ(Beeps(), 1) << c.line;
    EXPECT_TRUE(KeysUsed());
    EXPECT_EQ(Settings.FFT, before.FFT);
    EXPECT_EQ(Settings.WSIZE, before.WSIZE);
    EXPECT_EQ(Settings.BLOCK, before.BLOCK);
    EXPECT_EQ(Settings.ZoomStart, before.ZoomStart);
    EXPECT_EQ(Settings.DITHER, before.DITHER);
    EXPECT_EQ(Settings.KEYPOLL, before.KEYPOLL);
    EXPECT_EQ(Settings.SF, before.SF);
    EXPECT_EQ(Settings.RateCode, before.RateCode);
    // Only the second TRACKSET field is out of range here. The first and third are accepted, so
    // TrackTo is the one that must equal its old value.
    EXPECT_EQ(Settings.TrackTo, before.TrackTo);
  }
  // The other fields of a field list still take their values.
  Type(" ");
  Run("TRACKSET 1,99999,3");
  EXPECT_EQ(Settings.TrackFrom, 1);
  EXPECT_EQ(Settings.TrackThreshold, 3);
}

// Without an argument FFT asks, and the reply meets the same range check as a typed argument. The
// prompt occupies row 1, which puts the message on row 2.
TEST_F(InterpreterTest, RefusedReplyAtAPrompt) {
  Reply("70000");
  Type(" ");
  Run("FFT");
  EXPECT_EQ(Settings.FFT, 256);
  EXPECT_EQ(RowText(2), " FFT: 70000 is out of range, setting unchanged !");
}

// The line has 7 + 1000 + 1000 = 2007 characters and is stored as 2008 with the added blank, so
// neither running nor remembering it may cut it. The X's after the blanks do not spoil the 512.
TEST_F(InterpreterTest, ALongLineIsOneCommand) {
  const std::string line = "FFT 512" + std::string(1000, ' ') + std::string(1000, 'X');
  Run(line);
  EXPECT_EQ(Settings.FFT, 512);
  EXPECT_EQ(Settings.LastCommand.size(), line.size() + 1);
}

TEST_F(InterpreterTest, EveryKeywordOccursOnce) {
  std::set<std::string> seen;
  for (KeywordTable table : AllKeywordTables()) {
    // The entry has to stay a reference: its address is compared below, and a copy would have a
    // different one. That comparison also shows that the lookup ends at this very row and not at
    // an equal keyword in another table.
    for (const KeywordEntry& entry : table) {
      EXPECT_TRUE(seen.insert(std::string(entry.keyword)).second) << entry.keyword;
      EXPECT_EQ(FindKeyword(entry.keyword), &entry);
      EXPECT_NE(entry.action, nullptr);
    }
  }
  EXPECT_EQ(FindKeyword(""), nullptr);
  EXPECT_EQ(FindKeyword("Q"), nullptr);  // handled after the tables
}

// Fields count from 1, and 0 or a number past the last gives an empty text and the value 0. The
// text keeps its blanks, but the number reader skips them, so "1 0" is 10. Halves go to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(Fields, PiecesOfAnArgument) {
  const struct {
    const char* argument;
    int k;
    const char* field;
    int64_t value;
  } cases[] = {
      {"100,2000", 1, "100", 100},   {"100,2000", 2, "2000", 2000}, {"100,2000", 3, "", 0},
      {"A, B ,C", 2, " B ", 0},      {",,7", 3, "7", 7},            {",,7", 1, "", 0},
      {"", 1, "", 0},                {"5", 0, "", 0},               {"2.5,3.5", 1, "2.5", 2},
      {"2.5,3.5", 2, "3.5", 4},      {"1 0,2", 1, "1 0", 10},       {"X,", 2, "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Field(c.argument, c.k), c.field) << c.argument << " " << c.k;
    EXPECT_EQ(FieldInt(c.argument, c.k), c.value) << c.argument << " " << c.k;
  }
}

// The file part is cut to 8 characters and its extension to 3, so LONGNAME1.TEXT becomes
// LONGNAME.TEX. A dot with nothing after it is dropped, and a name that starts with a dot counts
// as extension only: .HIDDEN gives .HID.
TEST(DosShortName, EightDotThree) {
  const struct {
    const char* name;
    const char* short_name;
  } cases[] = {
      {"", ""},
      {"C:\\DATA\\LONGNAME1.TEXT", "C:\\DATA\\LONGNAME.TEX"},
      {"TRACK.DAT", "TRACK.DAT"},
      {"VERYLONGNAME", "VERYLONG"},
      {"NAME.", "NAME"},
      {"A:LONGERNAME.WAVE", "A:LONGERNA.WAV"},
      {"A.B.C", "A.B.C"},
      {"..\\X.TXT", "..\\X.TXT"},
      {"C:\\", "C:\\"},
      {"C:", "C:"},
      {"D:\\DIR.EXT\\FILE", "D:\\DIR.EXT\\FILE"},
      {".HIDDEN", ".HID"},
      // "/" separates folders as a backslash does: only the file part is cut.
      {"C:/DATA/LONGNAME1.TEXT", "C:/DATA/LONGNAME.TEX"},
      {"DATA/SUB.DIR/LONGFILENAME.DATA", "DATA/SUB.DIR/LONGFILE.DAT"},
      {"C:\\DATA/X/ABCDEFGHIJ", "C:\\DATA/X/ABCDEFGH"},
  };
  for (const auto& c : cases) EXPECT_EQ(DosShortName(c.name), c.short_name) << c.name;
}

// A given argument replaces the text without a prompt, which is why the prompt of the second call
// is still on row 1. The reply is stored trimmed, though the screen shows it with the leading
// blanks as typed.
TEST_F(InterpreterTest, ArgTextTakesTheArgumentOrAsks) {
  std::string text = "OLD";
  ArgText(" Name ", "GIVEN", text);
  EXPECT_EQ(text, "GIVEN");
  Reply("  typed  ");
  ArgText(" Name ", "", text);
  EXPECT_EQ(text, "typed");
  EXPECT_EQ(RowText(1), " Name  ?   typed");
}

}  // namespace
}  // namespace velka
