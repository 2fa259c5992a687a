// Display commands: colour maps and the threshold colour.
#include <string>

#include "control/arguments.h"
#include "control/dos_short_name.h"
#include "control/file_listing.h"
#include "control/keyword_tables.h"
#include "control/wait_key.h"
#include "settings/settings.h"
#include "display/colour_map.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

constexpr std::string_view kThresholdPrompt = " Treshold Colour ";

// The map itself is applied by the settings refresh, which also turns
// numbers above 11 into 0.
void Lut(const Command& c) {
  if (!ArgInt(" LUT number", c.argument, S().LutNumber)) return;
  if (S().LutNumber == 10 || S().LutNumber == 11) AskInt(kThresholdPrompt, S().ThresholdColour);
}

// A missing file leaves the palette as it is, without a message; a name that
// is not a readable file is said on one line. LutNumber -1 keeps the refresh
// from replacing the file's colours.
void LutFile(const Command& c) {
  S().LutNumber = -1;
  if (c.argument.empty()) ListFilesInColumns("*.LUT");
  std::string name;
  ArgText(" LUT file ", c.argument, name);
  std::string message;
  if (!LoadLutFile(DosShortName(name + ".lut"), &message) && !message.empty()) ReportAndWait(" " + message + " ");
}

constexpr KeywordEntry kTable[] = {
    {"L", Lut},
    {"LFILE", LutFile},
    {"LLEV", [](const Command& c) { ArgInt(kThresholdPrompt, c.argument, S().ThresholdColour); }},
};

}  // namespace

KeywordTable DisplayKeywords() { return kTable; }

}  // namespace velka
