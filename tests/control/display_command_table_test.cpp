// Each display command through the interpreter: its value, its fallback,
// what else it sets, its prompt byte for byte; the refresh's bounds; and a
// setup file that sets every display command in turn.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "control/control_fixture.h"
#include "control/picture_bounds.h"
#include "control/refresh.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

// Runs the display commands against tables of expected settings, first one by one and then from
// setup files. Each table row goes through the interpreter into the shared Settings block, and
// DisplayField and DisplayText read the result back by name. The single-command tables look at
// what a command stores before any refresh; the bounds test and the LOAD tests look at the values
// after it, which may be smaller or moved. Because Settings is global, rows that depend on a known
// start reset it themselves.
double DisplayField(const std::string& name) {
  const SettingsBlock& s = Settings;
  const std::map<std::string, double> fields = {
      {"DisplayMode", s.DisplayMode}, {"StripMode", s.StripMode}, {"VertiStep", s.VertiStep},
      {"PictureHeight", s.PictureHeight}, {"VertiX", s.VertiX}, {"VertiY", s.VertiY},
      {"VertiYSize", s.VertiYSize}, {"VertiTop", s.VertiTop}, {"XORG", s.XORG}, {"XSIZE", s.XSIZE},
      {"YSIZE", s.YSIZE}, {"YPOS", s.YPOS}, {"YBase", s.YBase}, {"FRAME", s.FRAME},
      {"FRAMETIC", s.FRAMETIC}, {"CUTLOW", s.CUTLOW}, {"CUTHIGH", s.CUTHIGH}, {"GRID", s.GRID},
      {"GRIDX", s.GRIDX}, {"GRIDY", s.GRIDY}, {"GRIDC", s.GRIDC}, {"TimeTicStep", s.TimeTicStep},
      {"BACKC", s.BACKC}, {"MARK", s.MARK}, {"MARK1", s.MARK1}, {"MARK2", s.MARK2},
      {"MARK3", s.MARK3}, {"MARK4", s.MARK4}, {"MARKC", s.MARKC}, {"ScrollStep", s.ScrollStep},
      {"WRAPMODE", s.WRAPMODE}, {"LogoX", s.LogoX}, {"LogoY", s.LogoY}, {"EnveBase", s.EnveBase},
      {"ENVES", s.ENVES}, {"ENVEMODE", s.ENVEMODE}, {"ENVEP", s.ENVEP}, {"ENVEC", s.ENVEC},
      {"ENVESAVE", s.ENVESAVE}, {"ZoomFactor", s.ZoomFactor}, {"ThresholdColour", s.ThresholdColour},
      {"SPECMODE", s.SPECMODE}, {"CEPS", s.CEPS}, {"PACK", s.PACK}, {"PACKMODE", s.PACKMODE},
      {"LutNumber", s.LutNumber}, {"FFT", s.FFT},
  };
  const auto it = fields.find(name);
  EXPECT_NE(it, fields.end()) << "no field " << name;
  // NumericField returns NAN here; this one returns a number that no table expects, so an unknown
  // name fails the comparison as well as the check above.
  return it == fields.end() ? -99999 : it->second;
}

std::string DisplayText(const std::string& name) {
  const SettingsBlock& s = Settings;
  const std::map<std::string, std::string> fields = {
      {"HeadingText", s.HeadingText}, {"ProgName", s.ProgName}, {"ProgAuthor", s.ProgAuthor},
      {"LogoFile", s.LogoFile}, {"ShowFile", s.ShowFile}, {"EnveFile", s.EnveFile},
  };
  const auto it = fields.find(name);
  EXPECT_NE(it, fields.end()) << "no field " << name;
  // "?" differs from the empty text that the LOGO row without a name expects.
  return it == fields.end() ? "?" : it->second;
}

using Numbers = std::vector<std::pair<const char*, double>>;
using Texts = std::vector<std::pair<const char*, const char*>>;

// One row of a table. The lines in before only prepare the state and get no replies; line is the
// command under test, and replies answer its prompts in order. Only the listed fields are
// compared, so a side effect that matters must be named in the row. texts has a default, so rows
// without text can leave it out.
struct DisplayCase {
  std::vector<std::string> before;  // lines run first
  std::string line;
  std::vector<const char*> replies;
  Numbers numbers;
  Texts texts = {};
};

// Every field SetDisplayDefaults sets, at its default.
const Numbers kDisplayDefaults = {
    {"DisplayMode", 0}, {"FRAME", 1}, {"FRAMETIC", 32}, {"XSIZE", 640}, {"YSIZE", 224},
    {"YBase", 400}, {"YPOS", 0}, {"ScrollStep", 0}, {"XORG", 0}, {"GRID", 1}, {"GRIDX", 8},
    {"GRIDY", 32}, {"GRIDC", 5}, {"TimeTicStep", 32}, {"ZoomFactor", 1}, {"ThresholdColour", 0},
    {"BACKC", 4}, {"SPECMODE", 1}, {"CEPS", 0}, {"ENVEMODE", 1}, {"ENVEP", 1}, {"ENVEC", 15},
    {"ENVESAVE", 0}, {"PACK", 1}, {"PACKMODE", 0}, {"CUTLOW", 0}, {"CUTHIGH", 0},
};

// Lines that move every one of those fields away from its default.
const std::vector<std::string> kEveryDisplayFieldChanged = {
    "XORG 64", "XSIZE 320", "FRAME 0", "FRAMETIC 16", "YSIZE 128", "YPOS 300", "S64",
    "GRIDX 4", "GRIDY 8", "GRIDC 9", "LLEV 3", "BACKC 2", "SPEC 2", "CEPS 1", "ENVEMODE 2",
    "ENVEP 2", "ENVEC 3", "PACK 4", "PACKMODE 1", "CUTLOW 5", "CUTHIGH 90", "GRID 0",
};

// numbers is taken by value, so the shared tables stay unchanged. The additions are appended and
// replace nothing: a name present in both lists is checked against both values, so more must not
// contradict the base list.
Numbers With(Numbers numbers, const Numbers& more) {
  numbers.insert(numbers.end(), more.begin(), more.end());
  return numbers;
}

// Runs each row from fresh defaults, so rows can be added, moved or removed without affecting one
// another.
class DisplayCommandTable : public testing::ControlTest {
 protected:
  void Check(const std::vector<DisplayCase>& cases) {
    for (const DisplayCase& c : cases) {
      SCOPED_TRACE("\"" + c.line + "\"");
      // SetUp runs once per test and not once per row, so the reset is repeated here in the same
      // order. Without it a value such as GRIDX 4 would reach the rows that follow.
      ClearSettings();
      Settings.MaxBlock = kMaxBlock;
      SetDefaults();
      for (const std::string& line : c.before) ExecuteCommand(line);
      // Beeps from the preparing lines are dropped, so the count below belongs to the command
      // under test.
      ClearSpeaker();
      Run(c.line, c.replies);
      // Run reports unused replies but does not stop, so they are thrown away here before they can
      // answer the next row's prompt.
      DropKeys();
      // No refresh has run at this point, so these are the values as the command stored them. XORG
      // 10, for example, is not yet weighed against XSIZE.
      for (const auto& [name, value] : c.numbers) EXPECT_EQ(DisplayField(name), value) << name;
      for (const auto& [name, value] : c.texts) EXPECT_EQ(DisplayText(name), value) << name;
      // Even a value that falls back to its default must do so silently, as XSIZE 100 does when it
      // becomes 640.
      EXPECT_EQ(Beeps(), 0);
    }
  }
};

// XSIZE falls back to 640 below 128 and is otherwise cut down to a multiple of 8: 300 gives 37 * 8
// = 296, and a typed 263 gives 256. YSIZE falls back to 224 below 50 and stops at 256 above it, so
// 49 gives 224 while 300 gives 256. FRAME 1 also forces XORG 96 and XSIZE 512, whereas FRAME 0
// leaves both as they were.
TEST_F(DisplayCommandTable, Geometry) {
  // YPOS is taken only from the current YSIZE up to 430, and anything else becomes 400. Row 100 is
  // therefore refused at the default height 224 but accepted after YSIZE 60. YSIZE also moves
  // EnveBase to YSIZE - ENVES - 1, using the height after the fallback: YSIZE 40 with ENVES 32
  // gives 224 - 32 - 1 = 191.
  Check({
      {{}, "XORG 320", {}, {{"XORG", 320}}},
      {{}, "XORG", {"48"}, {{"XORG", 48}}},
      {{}, "XSIZE 300", {}, {{"XSIZE", 296}}},
      {{}, "XSIZE 100", {}, {{"XSIZE", 640}}},
      {{}, "XSIZE 900", {}, {{"XSIZE", 896}}},  // 900 / 8 * 8; the refresh cuts it
      {{}, "XSIZE 128", {}, {{"XSIZE", 128}}},
      {{}, "XSIZE 127", {}, {{"XSIZE", 640}}},
      {{}, "XSIZE -200", {}, {{"XSIZE", 640}}},
      {{}, "XSIZE", {"263"}, {{"XSIZE", 256}}},
      {{"XORG 10", "XSIZE 320"}, "FRAME 1", {}, {{"FRAME", 1}, {"XORG", 96}, {"XSIZE", 512}}},
      {{"XORG 10", "XSIZE 320"}, "FRAME 0", {}, {{"FRAME", 0}, {"XORG", 10}, {"XSIZE", 320}}},
      {{"XORG 10"}, "FRAME", {}, {{"FRAME", 0}, {"XORG", 10}}},  // a direct value: empty is 0
      {{}, "FRAMETIC 12", {}, {{"FRAMETIC", 12}}},
      {{"ENVES 32"}, "YSIZE 60", {}, {{"YSIZE", 60}, {"EnveBase", 60 - 32 - 1}}},
      {{"ENVES 32"}, "YSIZE 40", {}, {{"YSIZE", 224}, {"EnveBase", 224 - 32 - 1}}},
      {{}, "YSIZE 300", {}, {{"YSIZE", 256}}},
      {{}, "YSIZE 50", {}, {{"YSIZE", 50}}},
      {{}, "YSIZE 49", {}, {{"YSIZE", 224}}},
      {{}, "YSIZE", {"200"}, {{"YSIZE", 200}}},
      {{}, "YPOS 100", {}, {{"YPOS", 400}}},  // YSIZE 224 is above 100
      {{}, "YPOS 0", {}, {{"YPOS", 400}}},
      {{}, "YPOS 224", {}, {{"YPOS", 224}}},
      {{}, "YPOS 430", {}, {{"YPOS", 430}}},
      {{}, "YPOS 431", {}, {{"YPOS", 400}}},
      {{"YSIZE 60"}, "YPOS 100", {}, {{"YPOS", 100}}},
      {{}, "YPOS", {"350"}, {{"YPOS", 350}}},
      {{"Y256"}, "Y200", {}, {{"YSIZE", 200}}},
      {{"Y256"}, "Y224", {}, {{"YSIZE", 224}}},
      {{}, "Y225", {}, {{"YSIZE", 225}}},
      {{}, "Y240", {}, {{"YSIZE", 240}}},
      {{}, "Y256", {}, {{"YSIZE", 256}}},
      {{}, "NYQ", {}, {{"YSIZE", 256}}},
      {{}, "CUTLOW 5", {}, {{"CUTLOW", 5}}},
      {{}, "CUTHIGH", {"100"}, {{"CUTHIGH", 100}}},
  });
}

// The preparing lines move a field off its default first, because a fallback could not be seen
// otherwise. GRIDX, GRIDY and MARKC take zero or a negative value as a request for the default, so
// GRIDY 0 gives 32 and MARKC 0 gives 7. BACKC differs: 0 is a valid colour there and is stored.
// Setting one mark leaves the others alone.
TEST_F(DisplayCommandTable, GridMarksAndColours) {
  Check({
      {{}, "GRID OFF", {}, {{"GRID", 0}}},
      {{"GRID 0"}, "GRID ON", {}, {{"GRID", 1}}},
      {{}, "GRIDY 16", {}, {{"GRIDY", 16}}},
      {{"GRIDY 16"}, "GRIDY 0", {}, {{"GRIDY", 32}}},
      {{}, "GRIDX 4", {}, {{"GRIDX", 4}}},
      {{"GRIDX 4"}, "GRIDX -1", {}, {{"GRIDX", 8}}},
      {{}, "GRIDC 9", {}, {{"GRIDC", 9}}},
      {{"GRIDC 9"}, "GRIDC", {""}, {{"GRIDC", 5}}},
      {{}, "BACKC 2", {}, {{"BACKC", 2}}},
      {{}, "BACKC", {"0"}, {{"BACKC", 0}}},
      {{}, "MARK ON", {}, {{"MARK", 1}}},
      {{}, "MARKC 3", {}, {{"MARKC", 3}}},
      {{"MARKC 3"}, "MARKC 0", {}, {{"MARKC", 7}}},
      {{}, "MARKC", {}, {{"MARKC", 7}}},  // a direct value: empty is 0
      {{}, "MARK1 10", {}, {{"MARK1", 10}, {"MARK2", 0}}},
      {{}, "MARK2 20", {}, {{"MARK2", 20}, {"MARK1", 0}}},
      {{}, "MARK3 30", {}, {{"MARK3", 30}}},
      {{}, "MARK4 40", {}, {{"MARK4", 40}}},
      {{"MARK4 40"}, "MARK4", {}, {{"MARK4", 0}}},
  });
}

// ScrollStep 0 stands for wrapping, which is why W, WRAP and S0 end in the same state. S64 comes
// first in those rows because 0 is also the default. S followed by a space takes a free value,
// whereas S8 to S320 are commands of their own.
TEST_F(DisplayCommandTable, ScrollingAndWrapping) {
  Check({
      {{"S64"}, "W", {}, {{"ScrollStep", 0}}},
      {{"S64"}, "WRAP", {}, {{"ScrollStep", 0}}},
      {{"S64"}, "S0", {}, {{"ScrollStep", 0}}},
      {{}, "S 50", {}, {{"ScrollStep", 50}}},  // not offered, accepted
      {{}, "S", {"16"}, {{"ScrollStep", 16}}},
      {{}, "SCROLL 128", {}, {{"ScrollStep", 128}}},
      {{}, "SCROLL", {"32"}, {{"ScrollStep", 32}}},
      {{}, "S8", {}, {{"ScrollStep", 8}}},
      {{}, "S16", {}, {{"ScrollStep", 16}}},
      {{}, "S32", {}, {{"ScrollStep", 32}}},
      {{}, "S64", {}, {{"ScrollStep", 64}}},
      {{}, "S128", {}, {{"ScrollStep", 128}}},
      {{}, "S160", {}, {{"ScrollStep", 160}}},
      {{}, "S320", {}, {{"ScrollStep", 320}}},
      {{}, "WRAPMODE 2", {}, {{"WRAPMODE", 2}}},
      {{}, "WRAPMODE", {"1"}, {{"WRAPMODE", 1}}},
  });
}

TEST_F(DisplayCommandTable, DisplayModes) {
  // What the strip display changes whatever its mode: no grid, no envelope and a band of 100 rows.
  // Rows add the fields that depend on the mode or on FFT.
  const Numbers strip = {{"DisplayMode", 1}, {"GRID", 0}, {"ENVEMODE", 0}, {"YSIZE", 100}};
  // In the strip rows PictureHeight follows FFT (256 gives 101, 512 gives 202, 1024 gives 408) and
  // XSIZE follows the mode (1 gives 640, 2 gives 625, 3 gives 600). DISPLAY 0 and STRIP 0 restore
  // the full display defaults, but VERTI 0 only leaves the vertical mode, so YSIZE stays at 240.
  // VERTIPOS sets VertiTop to VertiY - VertiYSize, here 300 - 200 = 100, and an omitted number
  // counts as 0.
  Check({
      {{}, "DISPLAY 1", {}, With(strip, {{"StripMode", 1}, {"XSIZE", 640}, {"PictureHeight", 101}})},
      {{"FFT 512"}, "DISPLAY 1", {}, With(strip, {{"PictureHeight", 202}})},
      {{"FFT 1024"}, "DISPLAY 1", {}, With(strip, {{"PictureHeight", 408}})},
      {{}, "DISPLAY", {"1"}, With(strip, {{"StripMode", 1}})},
      {{}, "DISPLAY 2", {},
       {{"DisplayMode", 2}, {"StripMode", 0}, {"YSIZE", 240}, {"PictureHeight", 240}, {"VertiStep", 2}}},
      {{"STRIP 3"}, "DISPLAY 2", {}, {{"DisplayMode", 2}, {"StripMode", 0}}},
      {kEveryDisplayFieldChanged, "DISPLAY 0", {}, With(kDisplayDefaults, {{"StripMode", 0}})},
      {{"DISPLAY 1"}, "DISPLAY 0", {}, With(kDisplayDefaults, {{"StripMode", 0}})},
      {{}, "STRIP 1", {}, With(strip, {{"StripMode", 1}, {"XSIZE", 640}})},
      {{}, "STRIP 2", {}, With(strip, {{"StripMode", 2}, {"XSIZE", 625}})},
      {{"FFT 1024"}, "STRIP 3", {}, With(strip, {{"StripMode", 3}, {"XSIZE", 600}, {"PictureHeight", 408}})},
      {{}, "STRIP", {"2"}, With(strip, {{"StripMode", 2}})},
      {kEveryDisplayFieldChanged, "STRIP 0", {}, With(kDisplayDefaults, {{"StripMode", 0}})},
      {{}, "VERTI 4", {}, {{"VertiStep", 4}, {"DisplayMode", 2}, {"YSIZE", 240}, {"PictureHeight", 240}}},
      {{}, "VERTI", {"16"}, {{"VertiStep", 16}, {"DisplayMode", 2}}},
      {{"VERTI 4"}, "VERTI 0", {}, {{"VertiStep", 0}, {"DisplayMode", 0}, {"YSIZE", 240}}},
      {{"Y200"}, "VERTI 0", {}, {{"DisplayMode", 0}, {"YSIZE", 200}}},  // nothing else changes
      {{}, "VERTIPOS 20,300,200", {}, {{"VertiX", 20}, {"VertiY", 300}, {"VertiYSize", 200}, {"VertiTop", 100}}},
      {{}, "VERTIPOS 30", {}, {{"VertiX", 30}, {"VertiY", 0}, {"VertiYSize", 0}, {"VertiTop", 0}}},
      {{}, "VERTIPOS", {"40", "320", "256"}, {{"VertiX", 40}, {"VertiY", 320}, {"VertiYSize", 256}, {"VertiTop", 64}}},
  });
}

// Text given on the command line arrives in capitals, while a typed reply keeps its case, except
// for the logo name: "crest" becomes CREST.PCX. LOGO adds .PCX only where the extension is absent,
// and coordinates left out return to 0 instead of keeping their old values. SHOW stores the name
// without adding an extension.
TEST_F(DisplayCommandTable, HeadingTitlesAndLogo) {
  Check({
      {{}, "TEXT Night of 12 May", {}, {}, {{"HeadingText", "NIGHT OF 12 MAY"}}},
      {{}, "T bat", {}, {}, {{"HeadingText", "BAT"}}},
      {{}, "T", {"Owl at the pond"}, {}, {{"HeadingText", "Owl at the pond"}}},
      {{"T BAT"}, "ORV", {}, {}, {{"HeadingText", "Orvane Laboratory"}}},
      {{}, "MYNAME Field Unit 2", {}, {}, {{"ProgName", "FIELD UNIT 2"}}},
      {{}, "MYNAME", {"Desk"}, {}, {{"ProgName", "Desk"}}},
      {{}, "MYAUTHOR A. Nonymous", {}, {}, {{"ProgAuthor", "A. NONYMOUS"}}},
      {{}, "LOGO MYPIC,10,20", {}, {{"LogoX", 10}, {"LogoY", 20}}, {{"LogoFile", "MYPIC.PCX"}}},
      {{}, "LOGO A.PCX", {}, {{"LogoX", 0}, {"LogoY", 0}}, {{"LogoFile", "A.PCX"}}},
      {{"LOGO MYPIC,10,20"}, "LOGO B", {}, {{"LogoX", 0}, {"LogoY", 0}}, {{"LogoFile", "B.PCX"}}},
      {{}, "LOGO C:\\PICS\\SEAL.PCX,5", {}, {{"LogoX", 5}}, {{"LogoFile", "C:\\PICS\\SEAL.PCX"}}},
      {{}, "LOGO", {"crest", "100", "200"}, {{"LogoX", 100}, {"LogoY", 200}}, {{"LogoFile", "CREST.PCX"}}},
      {{}, "LOGO", {"", "0", "0"}, {}, {{"LogoFile", ""}}},  // no name, no logo
      {{}, "SHOW SPLASH", {}, {}, {{"ShowFile", "SPLASH"}}},
      {{}, "SHOW", {"intro.pcx"}, {}, {{"ShowFile", "intro.pcx"}}},
  });
}

// Prompts exactly as the commands show them, on the screen rows from the
// top: the text, " ? " unless the command asks without, the reply's echo.
TEST_F(DisplayCommandTable, PromptTexts) {
  // A \x escape takes in all the hex digits that follow it, so \xFB must stand before a character
  // such as a bracket, comma or colon. A digit or a letter from A to F right after it would change
  // the byte.
  const struct {
    const char* line;
    std::vector<const char*> replies;
    std::vector<const char*> rows;
  } cases[] = {
      {"XORG", {"0"}, {" X-org in pixels (0..320 default 0\xFB)  ? 0"}},
      {"XSIZE", {"640"}, {" X-size in pixels (128..640 default 640\xFB)  ? 640"}},
      {"FRAMETIC", {"8"}, {" Frame ytic  ? 8"}},
      {"YSIZE", {"224"}, {" Y size (100..256 default 224\xFB)  ? 224"}},
      {"YPOS", {"400"}, {" Y base   (default 400)  ? 400"}},
      {"CUTLOW", {"1"}, {" Cut Low  ? 1"}},
      {"CUTHIGH", {"2"}, {" Cut High  ? 2"}},
      {"GRIDY", {"3"}, {" Grid y step  ? 3"}},
      {"GRIDX", {"4"}, {" Grid x step  ? 4"}},
      {"GRIDC", {"5"}, {" Grid colour  ? 5"}},
      {"BACKC", {"6"}, {" Background colour  ? 6"}},
      {"S", {"16"}, {" Scroll Step  (8,16\xFB,32,64,128,160,320)  ? 16"}},
      {"SCROLL", {"16"}, {" Scroll Step  (8,16\xFB,32,64,128,160,320)  ? 16"}},
      {"WRAPMODE", {"0"}, {" Wrap Mode  (0\xFB: full display  1,2: with freq. axis)  ? 0"}},
      {"DISPLAY", {"2"}, {" Display (0\xFB:normal 1:strip  2:vertical)  ? 2"}},
      {"STRIP", {"1"}, {" Strip Mode  (0\xFB:off  1: full display  2,3: with freq. axes)  ? 1"}},
      {"VERTI", {"4"}, {" Verti scroll  (1..16)  ? 4"}},
      {"VERTIPOS", {"16", "336", "320"}, {" X origin 16", " Y origin  336", " Y size    320"}},
      {"TEXT", {"HI"}, {" Heading Text (max 50 chars)  ? HI"}},
      {"T", {"HI"}, {" Heading Text (max 50 chars)  ? HI"}},
      {"MYNAME", {"N"}, {" Prog Name  ? N"}},
      {"MYAUTHOR", {"A"}, {" Author  ? A"}},
      {"LOGO", {"P", "1", "2"}, {" Logo file (.pcx) P", " x  1", " y  2"}},
      {"SHOW", {"S"}, {" Show .PCX  ? S"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each prompt is expected from row 1 down, so the screen is emptied for each case. The
    // settings are not reset here, so an expected prompt must not depend on what earlier cases
    // stored.
    ClearScreen();
    Run(c.line, c.replies);
    // RowText counts rows from 1 while the vector counts from 0.
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(RowText(static_cast<int>(i) + 1), c.rows[i]);
    // The row below the last prompt must be blank, so a command that asks one question too many is
    // caught.
    EXPECT_EQ(RowText(static_cast<int>(c.rows.size()) + 1), "");
  }
  // Commands with a value on the line, and those without an argument, ask
  // nothing.
  ClearScreen();
  // No replies are queued for these lines. The screen is cleared once before the loop, so output
  // from any one of them is still there for the check at the end.
  for (const char* line : {"XORG 0", "DISPLAY 0", "STRIP 0", "FRAME 1", "Y240", "S16", "W", "ORV",
                           "GRID 1", "MARK 0", "MARKC 7", "MARK1 5", "LOGO A,1,2", "VERTIPOS 1,2,3"}) {
    Run(line);
  }
  EXPECT_EQ(ScreenText(), "");
}

// After the refresh: the picture lies on the screen, and values the
// commands store as given are bounded to their nearest drawable value.
TEST_F(DisplayCommandTable, RefreshBoundsTheGeometry) {
  // The lines run in order from fresh defaults; numbers holds the fields expected after the
  // refresh that follows them.
  struct Case {
    std::vector<std::string> lines;
    Numbers numbers;
  };
  // XORG is held to 0..632 and XSIZE then to the 640 - XORG columns left: XORG 700 gives 632 and
  // 8, XORG 631 gives 9, so the refresh does not round to 8 again. ScrollStep stops at 639 and at
  // XSIZE, so S64 with 40 columns gives 40. The base row moves down when the band is taller than
  // YPOS, while YPOS itself stays 100. For VERTIPOS the band's top stays at row 16 or below: 463 -
  // 447 = 16 and 32 - 16 = 16.
  const Case cases[] = {
      {{"XSIZE 900"}, {{"XSIZE", 640}}},
      {{"XORG 96", "XSIZE 900"}, {{"XSIZE", 640 - 96}}},
      {{"XORG 320"}, {{"XSIZE", 320}}},
      {{"XORG -50"}, {{"XORG", 0}, {"XSIZE", 640}}},
      {{"XORG 700"}, {{"XORG", 632}, {"XSIZE", 8}}},
      {{"XORG 32767", "XSIZE 32767"}, {{"XORG", 632}, {"XSIZE", 8}}},
      {{"XORG 633"}, {{"XORG", 632}, {"XSIZE", 8}}},
      {{"XORG 631"}, {{"XORG", 631}, {"XSIZE", 9}}},
      // An accepted base row, then a taller band: the base row moves down.
      {{"YSIZE 60", "YPOS 100", "Y256"}, {{"YPOS", 100}, {"YBase", 256}, {"YSIZE", 256}}},
      {{"YSIZE 60", "YPOS 100"}, {{"YBase", 100}}},
      {{"ENVEP 2"}, {{"YBase", 430}}},
      {{"S 1000"}, {{"ScrollStep", 639}}},
      {{"XORG 320", "S320"}, {{"ScrollStep", 320}}},
      {{"XORG 600", "S64"}, {{"XSIZE", 40}, {"ScrollStep", 40}}},
      {{"S -5"}, {{"ScrollStep", 0}}},
      {{"S 50"}, {{"ScrollStep", 50}}},
      {{"VERTI 99"}, {{"DisplayMode", 2}, {"VertiStep", 16}}},
      {{"VERTI -3"}, {{"DisplayMode", 2}, {"VertiStep", 1}}},
      {{"VERTI 4"}, {{"VertiStep", 4}}},
      {{"DISPLAY 7"}, {{"DisplayMode", 0}}},
      {{"DISPLAY -1"}, {{"DisplayMode", 0}}},
      {{"STRIP 9"}, {{"DisplayMode", 1}, {"StripMode", 3}, {"XSIZE", 600}}},
      {{"STRIP -2"}, {{"StripMode", 0}}},
      {{"MARK1 500", "MARK2 -7", "MARK3 100"}, {{"MARK1", 224}, {"MARK2", 0}, {"MARK3", 100}}},
      {{"MARK1 200", "DISPLAY 1"}, {{"MARK1", 200}}},  // the strip layout draws no marks
      {{"LOGO X,-5,9999"}, {{"LogoX", 0}, {"LogoY", 479}}},
      {{"LOGO X,639,479"}, {{"LogoX", 639}, {"LogoY", 479}}},
      {{"VERTI 4", "VERTIPOS 16,336,320"}, {{"VertiX", 16}, {"VertiY", 336}, {"VertiYSize", 320}, {"VertiTop", 16}}},
      {{"VERTI 16", "VERTIPOS 600,5000,9000"},
       // L = 120 lines at FFT 256 and 240 rows: VertiX at most 639 - 120.
       {{"VertiX", 519}, {"VertiY", 463}, {"VertiYSize", 447}, {"VertiTop", 16}}},
      {{"FFT 1024", "VERTI 2", "VERTIPOS -4,10,300"},
       {{"VertiX", 0}, {"VertiY", 32}, {"VertiYSize", 16}, {"VertiTop", 16}}},
      {{"FFT 1024", "VERTI 2", "VERTIPOS 500,200,50"}, {{"VertiX", 639 - 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.lines.back() + "\"");
    // The same reset as in Check. The cases push values far out of range, and a leftover XORG
    // would change the width expected by the next one.
    ClearSettings();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    for (const std::string& line : c.lines) ExecuteCommand(line);
    // Executing a line only stores its value, so the refresh is called here by hand. XSIZE 900 is
    // 896 up to this point and 640 after it.
    RefreshDerived();
    for (const auto& [name, value] : c.numbers) EXPECT_EQ(DisplayField(name), value) << name;
    // Single fields can be in range and still not fit together, so the picture as a whole is
    // checked for each case too.
    testing::ExpectPictureOnScreen();
  }
}

// Gives LOAD a drive C that is a temporary folder, so a test can write a setup file and replay it
// through the interpreter.
class DisplaySetupFile : public testing::ControlTest {
 protected:
  void SetUp() override {
    testing::ControlTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no setup file is written or
    // loaded without a folder.
    ASSERT_FALSE(folder_.path().empty());
    // The mapping comes after the base SetUp, which prepares the scripted PC that it changes.
    Pc().dos.MapDrive('C', folder_.path());
  }
  // Held as a member so that the folder object lasts for the whole test, as long as drive C points
  // to it.
  test::TempFolder folder_;
};

// Every display command in turn, each with a value on its line, replayed
// by LOAD. Later lines overwrite earlier ones where two set one field.
TEST_F(DisplaySetupFile, EveryDisplayCommandInTurn) {
  // The two lines with commas are in quotes, and each is expected to reach the interpreter whole:
  // VERTIPOS sets three fields and LOGO sets a name and two numbers. The file also holds values
  // that trigger fallbacks, GRIDX 0 and MARKC 0. YSIZE 120 stands before YPOS 350 because the
  // height in force decides which base rows are accepted.
  folder_.Write("DISPLAYS.MY2",
                "XORG 64\r\nXSIZE 300\r\nFRAMETIC 16\r\nYSIZE 120\r\nYPOS 350\r\n"
                "CUTLOW 3\r\nCUTHIGH 90\r\nGRID OFF\r\nGRIDY 12\r\nGRIDX 0\r\nGRIDC 6\r\n"
                "BACKC 1\r\nMARK ON\r\nMARKC 0\r\nMARK1 10\r\nMARK2 20\r\nMARK3 30\r\nMARK4 40\r\n"
                "L 2\r\nLLEV 4\r\nS 50\r\nWRAPMODE 1\r\n\"VERTIPOS 20,300,200\"\r\n"
                "TEXT Night Survey\r\nMYNAME Field Unit\r\nMYAUTHOR Pond Team\r\n"
                "\"LOGO MYPIC,10,20\"\r\nSHOW SPLASH\r\n");
  // The name is given without its extension; LOAD finds the .MY2 file.
  ExecuteCommand("LOAD DISPLAYS");
  // A refused line would beep, so silence shows that the file was accepted throughout. The screen
  // text is added to the failure message to show which line was at fault.
  EXPECT_EQ(Beeps(), 0) << ScreenText();
  // Values after conversion, not as written in the file: XSIZE 300 is 296, GRIDX 0 is 8 and MARKC
  // 0 is 7. YBase has followed YPOS to 350. DisplayMode is still 0, because VERTIPOS places the
  // vertical picture without switching to it.
  const Numbers numbers = {
      {"XORG", 64}, {"XSIZE", 296}, {"FRAMETIC", 16}, {"YSIZE", 120}, {"YPOS", 350},
      {"YBase", 350}, {"CUTLOW", 3}, {"CUTHIGH", 90}, {"GRID", 0}, {"GRIDY", 12}, {"GRIDX", 8},
      {"GRIDC", 6}, {"BACKC", 1}, {"MARK", 1}, {"MARKC", 7}, {"MARK1", 10}, {"MARK2", 20},
      {"MARK3", 30}, {"MARK4", 40}, {"LutNumber", 2}, {"ThresholdColour", 4}, {"ScrollStep", 50},
      {"WRAPMODE", 1}, {"VertiX", 20}, {"VertiY", 300}, {"VertiYSize", 200}, {"VertiTop", 100},
      {"LogoX", 10}, {"LogoY", 20}, {"DisplayMode", 0},
  };
  for (const auto& [name, value] : numbers) EXPECT_EQ(DisplayField(name), value) << name;
  const Texts texts = {{"HeadingText", "NIGHT SURVEY"}, {"ProgName", "FIELD UNIT"},
                       {"ProgAuthor", "POND TEAM"}, {"LogoFile", "MYPIC.PCX"}, {"ShowFile", "SPLASH"}};
  for (const auto& [name, value] : texts) EXPECT_EQ(DisplayText(name), value) << name;
  testing::ExpectPictureOnScreen();

  // The mode commands and the fixed heights, in a second file.
  folder_.Write("MODES.MY2", "Y200\r\nY224\r\nY225\r\nY240\r\nNYQ\r\nY256\r\nFRAME 1\r\nS8\r\nS320\r\n"
                             "WRAP\r\nSCROLL 16\r\nORV\r\nSTRIP 2\r\nVERTI 6\r\n");
  // Settings are not reset between the files, so this one works on what the first left behind.
  // FRAME 1, for example, replaces XORG 64 with 96.
  ExecuteCommand("LOAD MODES");
  EXPECT_EQ(Beeps(), 0) << ScreenText();
  for (const auto& [name, value] : Numbers{{"XORG", 96}, {"ScrollStep", 16}, {"StripMode", 2},
                                           {"DisplayMode", 2}, {"VertiStep", 6}, {"YSIZE", 240},
                                           {"PictureHeight", 240}, {"GRID", 0}, {"ENVEMODE", 0}}) {
    // The last two lines decide the mode. STRIP 2 turns off the grid and the envelope, and VERTI 6
    // then switches to the vertical mode with 240 rows but leaves StripMode, GRID and ENVEMODE as
    // they are. The heights set earlier in the file are therefore gone, while SCROLL 16 survives
    // as the last scroll command.
    EXPECT_EQ(DisplayField(name), value) << name;
  }
  EXPECT_EQ(Settings.HeadingText, "Orvane Laboratory");
  testing::ExpectPictureOnScreen();

  folder_.Write("NORMAL.MY2", "DISPLAY 0\r\n");
  // One DISPLAY 0 has to undo the changes of both files to the display fields.
  ExecuteCommand("LOAD NORMAL");
  // LOAD ends with the refresh, which puts the base row of ENVEP 1 at 388.
  for (const auto& [name, value] : kDisplayDefaults) {
    // name is a const char*, so it is wrapped in a string to compare the characters and not the
    // addresses.
    if (std::string(name) != "YBase") {
      EXPECT_EQ(DisplayField(name), value) << name;
    }
  }
  EXPECT_EQ(Settings.YBase, 388);
  testing::ExpectPictureOnScreen();
}

// Absurd values from a setup file: a value beyond 16 bits is refused with
// a message and the setting kept; the others are bounded by the refresh, so
// nothing is drawn outside the screen.
TEST_F(DisplaySetupFile, AbsurdValuesAreRefusedOrBounded) {
  // Two kinds of bad value are mixed. 99999, 100000 and 40000 do not fit in 16 bits and are
  // refused, so DISPLAY 40000 leaves the vertical mode set by VERTI 300. The others fit and are
  // handled by the command or the refresh: XSIZE -7 falls back to 640, both YPOS lines give 400,
  // and 300 is cut to VertiStep 16.
  folder_.Write("WILD.MY2",
                "XORG 99999\r\nXORG 2000\r\nXSIZE -7\r\nYSIZE 32767\r\nYPOS 479\r\nYPOS -300\r\n"
                "S 32767\r\nMARK1 -32768\r\nMARK2 100000\r\nMARK3 9999\r\nVERTI 300\r\n"
                "\"VERTIPOS 32767,-32768,32767\"\r\n\"LOGO Z,1000,-1000\"\r\nDISPLAY 40000\r\n");
  ExecuteCommand("LOAD WILD");
  const std::string shown = Transcript();
  // The message names the command and the refused number, so each refusal can be told apart in the
  // collected output.
  EXPECT_NE(shown.find(" XORG: 99999 is out of range, setting unchanged ! "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" MARK2: 100000 is out of range, setting unchanged ! "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" DISPLAY: 40000 is out of range, setting unchanged ! "), std::string::npos) << shown;
  // The refused MARK2 keeps the 0 it had before the file was loaded.
  EXPECT_EQ(Settings.MARK2, 0);
  // LOAD ends with the refresh: XORG 2000, the next line's value, is bounded.
  for (const auto& [name, value] : Numbers{{"XORG", 632}, {"XSIZE", 8}, {"YSIZE", 240}, {"VertiStep", 16},
                                           {"DisplayMode", 2}, {"YPOS", 400}, {"MARK3", 9999}}) {
    // XSIZE 8 is what remains right of column 632. YSIZE is 240 because VERTI replaced the height
    // set earlier. MARK3 still holds 9999, since marks are bounded only in the layout that draws
    // them.
    EXPECT_EQ(DisplayField(name), value) << name;
  }
  testing::ExpectPictureOnScreen();

  // Back in the normal layout the marks come inside the band.
  ExecuteCommand("VERTI 0");
  // VERTI 0 is executed directly and not through LOAD, so nothing has refreshed the marks yet.
  RefreshDerived();
  // MARK1 was stored as -32768, which fits in 16 bits, and is now raised to the lower limit.
  EXPECT_EQ(Settings.MARK1, 0);
  // The upper limit for a mark is the band height in force, which VERTI 0 leaves at 240 and does
  // not return to 224.
  EXPECT_EQ(Settings.MARK3, Settings.YSIZE);
  testing::ExpectPictureOnScreen();
}

}  // namespace
}  // namespace velka
