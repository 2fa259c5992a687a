/*
 * Carries out the commands that choose the screen layout and place the vertical display, heading
 * and logo. Layout commands store a mode in Settings, then apply the fields belonging to that
 * layout through shared helpers. DISPLAY and STRIP both set DisplayMode and StripMode, so the two
 * fields have to be kept in step. Multi-part commands prompt for each part when the argument is
 * empty and otherwise cut it at commas.
 */
#include "control/display_mode_commands.h"

#include <string>

#include "control/arguments.h"
#include "control/defaults.h"
#include "control/line_text.h"
#include "settings/settings.h"
#include "settings/strip_settings.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

// Back to the normal layout with every display default.
void NormalDisplay() {
  S().DisplayMode = 0;
  // SetDisplayDefaults does not touch StripMode, so it is cleared here.
  S().StripMode = 0;
  S().GRID = 1;
  SetDisplayDefaults();
}

void VerticalDisplay() {
  S().DisplayMode = 2;
  S().YSIZE = 240;
  S().PictureHeight = 240;
}

bool EndsWith(const std::string& text, std::string_view end) {
  // The length test must come first: for a shorter text the unsigned subtraction would wrap and
  // compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void DisplayCommand(const Command& c) {
  // Read into a copy, so a refused value returns before any part of the layout changes.
  int16_t mode = S().DisplayMode;
  if (!ArgInt(" Display (0\xFB:normal 1:strip  2:vertical) ", c.argument, mode)) return;
  S().DisplayMode = mode;
  switch (mode) {
    case 0:
      NormalDisplay();
      break;
    case 1:
      S().StripMode = 1;
      SetStripSettings();
      break;
    case 2:
      S().StripMode = 0;
      VerticalDisplay();
      S().VertiStep = 2;
      break;
    default:
      break;  // stored; the refresh takes the normal layout for it
  }
}

void StripCommand(const Command& c) {
  int16_t mode = S().StripMode;
  if (!ArgInt(" Strip Mode  (0\xFB:off  1: full display  2,3: with freq. axes) ", c.argument, mode)) return;
  S().StripMode = mode;
  if (mode == 0) {
    NormalDisplay();
  } else if (mode > 0) {
    // STRIP 2 gives DisplayMode 1 and StripMode 2, whereas DISPLAY 1 selects StripMode 1.
    S().DisplayMode = 1;
    SetStripSettings();
  }
}

void VertiCommand(const Command& c) {
  if (!ArgInt(" Verti scroll  (1..16) ", c.argument, S().VertiStep)) return;
  if (S().VertiStep == 0) {
    // Only the mode goes back; unlike DISPLAY 0, this does not restore the display defaults, so
    // YSIZE stays as it is.
    S().DisplayMode = 0;
  } else {
    VerticalDisplay();
  }
}

void VertiPosCommand(const Command& c) {
  SettingsBlock& s = S();
  if (c.argument.empty()) {
    AskInt(" X origin ", s.VertiX, Question::kNone);
    AskInt(" Y origin  ", s.VertiY, Question::kNone);
    AskInt(" Y size    ", s.VertiYSize, Question::kNone);
  } else {
    StoreField(c.argument, 1, s.VertiX);
    StoreField(c.argument, 2, s.VertiY);
    StoreField(c.argument, 3, s.VertiYSize);
  }
  // Worked out from the stored values, so a refused part takes its old value. "0,300,240" gives
  // 300 - 240 = 60.
  s.VertiTop = static_cast<int16_t>(s.VertiY - s.VertiYSize);
}

void HeadingTextCommand(const Command& c) {
  ArgText(" Heading Text (max 50 chars) ", c.argument, S().HeadingText);
}

// An empty name stays empty: no logo, rather than a file called ".PCX".
void LogoCommand(const Command& c) {
  SettingsBlock& s = S();
  std::string name;
  int16_t x = s.LogoX, y = s.LogoY;
  if (c.argument.empty()) {
    name = InputText(" Logo file (.pcx) ", Question::kNone);
    AskInt(" x  ", x, Question::kNone);
    AskInt(" y  ", y, Question::kNone);
  } else {
    name = Field(c.argument, 1);
    StoreField(c.argument, 2, x);
    StoreField(c.argument, 3, y);
  }
  // Upper-cased before the ending is tested, so "pic.pcx" is not given a second ".PCX".
  // "LOGO1,10,20" becomes LOGO1.PCX at 10, 20.
  name = UpperTrimmed(name);
  if (!name.empty() && !EndsWith(name, ".PCX")) name += ".PCX";
  s.LogoFile = name;
  s.LogoX = x;
  s.LogoY = y;
}

}  // namespace velka
