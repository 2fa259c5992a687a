// Display commands: geometry, grid and marks, colour maps, scrolling and
// wrapping. The display modes, heading and logo are in
// display_mode_commands.cpp; both groups share the display keyword table.
//
// The commands store values with the fallbacks of their rows; the settings
// refresh keeps the picture on the screen.
#include <string>

#include "control/arguments.h"
#include "control/display_mode_commands.h"
#include "control/dos_short_name.h"
#include "control/file_listing.h"
#include "control/keyword_tables.h"
#include "control/line_text.h"
#include "control/wait_key.h"
#include "settings/settings.h"
#include "display/colour_map.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

constexpr std::string_view kThresholdPrompt = " Treshold Colour ";

// Geometry

void XSize(const Command& c) {
  int16_t size = S().XSIZE;
  if (!ArgInt(" X-size in pixels (128..640 default 640\xFB) ", c.argument, size)) return;
  size = static_cast<int16_t>(size / 8 * 8);  // truncated towards zero
  S().XSIZE = size < 128 ? int16_t{640} : size;
}

void Frame(const Command& c) {
  if (!ArgValue(c.argument, S().FRAME)) return;
  if (S().FRAME == 1) {
    S().XORG = 96;
    S().XSIZE = 512;
  }
}

void SetYSize(int16_t rows) {
  S().YSIZE = rows < 50 ? int16_t{224} : rows > 256 ? int16_t{256} : rows;
  S().EnveBase = static_cast<int16_t>(S().YSIZE - S().ENVES - 1);
}

void YSize(const Command& c) {
  int16_t rows = S().YSIZE;
  if (ArgInt(" Y size (100..256 default 224\xFB) ", c.argument, rows)) SetYSize(rows);
}

// A base row the band does not fit above, or one below row 430, gives the
// base row in use.
void YPos(const Command& c) {
  int16_t row = S().YPOS;
  if (!ArgInt(" Y base   (default 400) ", c.argument, row)) return;
  S().YPOS = (S().YSIZE > row || row > 430) ? S().YBase : row;
}

// Grid, marks and colours

void AtLeastOne(const Command& c, std::string_view prompt, int16_t& setting, int16_t fallback) {
  if (ArgInt(prompt, c.argument, setting) && setting < 1) setting = fallback;
}

void MarkColour(const Command& c) {
  if (ArgValue(c.argument, S().MARKC) && S().MARKC < 1) S().MARKC = 7;
}

// The map itself is applied by the settings refresh, which also turns
// numbers above 11 into 0.
void Lut(const Command& c) {
  if (!ArgInt(" LUT number", c.argument, S().LutNumber)) return;
  if (S().LutNumber == 10 || S().LutNumber == 11) AskInt(kThresholdPrompt, S().ThresholdColour);
}

// A missing file or one that is not readable leaves the palette as it is
// and is said on one line (an empty reply says nothing). LutNumber -1 keeps
// the refresh from replacing the file's colours.
void LutFile(const Command& c) {
  S().LutNumber = -1;
  if (c.argument.empty()) ListFilesInColumns("*.LUT");
  std::string name;
  ArgText(" LUT file ", c.argument, name);
  const std::string file = DosShortName(name + ".lut");
  std::string message;
  if (LoadLutFile(file, &message) || Trimmed(name).empty()) return;
  ReportAndWait(" " + (message.empty() ? UpperCased(file) + ": file not found" : message) + " ");
}

// Scrolling and wrapping

template <int16_t kStep>
void ScrollBy(const Command&) {
  S().ScrollStep = kStep;
}

constexpr KeywordEntry kTable[] = {
    // Geometry
    {"XORG", [](const Command& c) { ArgInt(" X-org in pixels (0..320 default 0\xFB) ", c.argument, S().XORG); }},
    {"XSIZE", XSize},
    {"FRAME", Frame},
    {"FRAMETIC", [](const Command& c) { ArgInt(" Frame ytic ", c.argument, S().FRAMETIC); }},
    {"YSIZE", YSize},
    {"YPOS", YPos},
    {"Y200", [](const Command&) { S().YSIZE = 200; }},
    {"Y224", [](const Command&) { S().YSIZE = 224; }},
    {"Y225", [](const Command&) { S().YSIZE = 225; }},
    {"Y240", [](const Command&) { S().YSIZE = 240; }},
    {"Y256", [](const Command&) { S().YSIZE = 256; }},
    {"NYQ", [](const Command&) { S().YSIZE = 256; }},
    {"CUTLOW", [](const Command& c) { ArgInt(" Cut Low ", c.argument, S().CUTLOW); }},
    {"CUTHIGH", [](const Command& c) { ArgInt(" Cut High ", c.argument, S().CUTHIGH); }},
    // Grid, marks and colours
    {"GRID", [](const Command& c) { ArgValue(c.argument, S().GRID); }},
    {"GRIDY", [](const Command& c) { AtLeastOne(c, " Grid y step ", S().GRIDY, 32); }},
    {"GRIDX", [](const Command& c) { AtLeastOne(c, " Grid x step ", S().GRIDX, 8); }},
    {"GRIDC", [](const Command& c) { AtLeastOne(c, " Grid colour ", S().GRIDC, 5); }},
    {"BACKC", [](const Command& c) { ArgInt(" Background colour ", c.argument, S().BACKC); }},
    {"MARK", [](const Command& c) { ArgValue(c.argument, S().MARK); }},
    {"MARKC", MarkColour},
    {"MARK1", [](const Command& c) { ArgValue(c.argument, S().MARK1); }},
    {"MARK2", [](const Command& c) { ArgValue(c.argument, S().MARK2); }},
    {"MARK3", [](const Command& c) { ArgValue(c.argument, S().MARK3); }},
    {"MARK4", [](const Command& c) { ArgValue(c.argument, S().MARK4); }},
    {"L", Lut},
    {"LFILE", LutFile},
    {"LLEV", [](const Command& c) { ArgInt(kThresholdPrompt, c.argument, S().ThresholdColour); }},
    // Scrolling and wrapping
    {"W", ScrollBy<0>},
    {"WRAP", ScrollBy<0>},
    {"S0", ScrollBy<0>},
    {"S", [](const Command& c) { ArgInt(" Scroll Step  (8,16\xFB,32,64,128,160,320) ", c.argument, S().ScrollStep); }},
    {"SCROLL", [](const Command& c) { ArgInt(" Scroll Step  (8,16\xFB,32,64,128,160,320) ", c.argument, S().ScrollStep); }},
    {"S8", ScrollBy<8>},
    {"S16", ScrollBy<16>},
    {"S32", ScrollBy<32>},
    {"S64", ScrollBy<64>},
    {"S128", ScrollBy<128>},
    {"S160", ScrollBy<160>},
    {"S320", ScrollBy<320>},
    {"WRAPMODE", [](const Command& c) { ArgInt(" Wrap Mode  (0\xFB: full display  1,2: with freq. axis) ", c.argument, S().WRAPMODE); }},
    // Display modes
    {"DISPLAY", DisplayCommand},
    {"STRIP", StripCommand},
    {"VERTI", VertiCommand},
    {"VERTIPOS", VertiPosCommand},
    // Heading, titles and logo
    {"TEXT", HeadingTextCommand},
    {"T", HeadingTextCommand},
    {"ORV", [](const Command&) { S().HeadingText = "Orvane Laboratory"; }},
    {"MYNAME", [](const Command& c) { ArgText(" Prog Name ", c.argument, S().ProgName); }},
    {"MYAUTHOR", [](const Command& c) { ArgText(" Author ", c.argument, S().ProgAuthor); }},
    {"LOGO", LogoCommand},
    {"SHOW", [](const Command& c) { ArgText(" Show .PCX ", c.argument, S().ShowFile); }},
};

}  // namespace

KeywordTable DisplayKeywords() { return kTable; }

}  // namespace velka
