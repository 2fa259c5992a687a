#include "control/commands.h"

#include <string>

#include "control/arguments.h"
#include "control/keyword_tables.h"
#include "control/refresh.h"
#include "settings/settings.h"
#include "control/wait_key.h"
#include "platform/platform.h"

namespace velka {

namespace {

bool quit_given = false;
std::string current_keyword;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A setup file named like the keyword, in the current directory only: a
// keyword with a drive, a folder or a wildcard never reaches another file.
bool NamesSetupFile(std::string_view keyword) {
  if (keyword.empty() || keyword.find_first_of(":\\/*?") != std::string_view::npos) return false;
  return Pc().dos.Exists(std::string(keyword) + ".MY2");
}

}  // namespace

std::span<const KeywordTable> AllKeywordTables() {
  // Every group's table; one line per group.
  static const KeywordTable tables[] = {
      AcquisitionKeywords(),
      AnalysisKeywords(),
      DisplayKeywords(),
      EnvelopeTrackTriggerKeywords(),
      ProgramKeywords(),
      StorageKeywords(),
      PlaybackKeywords(),
  };
  return tables;
}

const KeywordEntry* FindKeyword(std::string_view keyword) {
  for (KeywordTable table : AllKeywordTables()) {
    for (const KeywordEntry& entry : table) {
      if (entry.keyword == keyword) return &entry;
    }
  }
  return nullptr;
}

bool RunKeyword(std::string_view keyword, std::string_view argument) {
  const KeywordEntry* entry = FindKeyword(keyword);
  if (entry == nullptr) return false;
  const std::string saved = current_keyword;
  current_keyword = std::string(keyword);
  // A value that makes the derived rates or times infinite or NaN is out of
  // range as surely as one that does not fit its setting: the settings go
  // back to what they were and the value is refused.
  const bool finite_before = DerivedValuesFinite();
  SettingsBlock before;
  if (finite_before) before = Settings;
  entry->action(Command{keyword, argument});
  if (finite_before && !DerivedValuesFinite()) {
    Settings = before;
    RefuseArgument(argument);
  }
  current_keyword = saved;
  return true;
}

std::string_view CurrentKeyword() { return current_keyword; }
bool QuitCommandGiven() { return quit_given; }
void ClearQuitCommand() { quit_given = false; }

int ExecuteCommand(std::string_view text) {
  // Sources trim their lines; trimming here too keeps "LAST " exact.
  std::string line = std::string(TrimBlanks(text)) + ' ';

  if (line == "LAST ") {
    if (Settings.LastCommand.empty()) return kCommandDone;
    line = Settings.LastCommand;
  } else {
    Settings.LastCommand = line;
  }

  const size_t blank = line.find(' ');
  const std::string keyword = UpperCase(std::string_view(line).substr(0, blank));
  std::string argument = UpperCase(TrimBlanks(std::string_view(line).substr(blank)));
  if (argument == "ON") argument = "1";
  if (argument == "OFF") argument = "0";

  if (RunKeyword(keyword, argument)) return quit_given ? kCommandQuit : kCommandDone;

  if (keyword == "Q" || keyword == "QUIT") {
    quit_given = true;
    return kCommandQuit;
  }
  if (NamesSetupFile(keyword) && RunKeyword("LOAD", keyword)) {
    return quit_given ? kCommandQuit : kCommandDone;
  }
  ReportAndWait(" " + keyword + ": Unrecognized command ! ");
  return kCommandDone;
}

}  // namespace velka
