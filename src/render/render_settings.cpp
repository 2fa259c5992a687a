#include "render/render_settings.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "control/commands.h"
#include "control/item_reader.h"
#include "control/defaults.h"
#include "control/host_consent.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "control/setup_files.h"
#include "control/wait_key.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "render/render.h"
#include "settings/settings.h"

namespace velka {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "FFT 1024 OVL 75 NYQ": keywords one after the other, each with the words
// up to the next keyword as its value (none for NYQ), become one line each.
// An item with one keyword, one not starting with a keyword, or one whose
// command takes free text (a heading) is one line as typed.
std::vector<std::string> CommandPairs(const std::string& item) {
  std::vector<std::string> words;
  std::istringstream in(item);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<size_t> starts;
  for (size_t i = 0; i < words.size(); ++i)
    if (FindKeyword(Upper(words[i])) != nullptr) starts.push_back(i);
  if (starts.size() < 2 || starts[0] != 0) return {item};
  // A command whose value is free text takes the rest of the item.
  static constexpr const char* kTextCommands[] = {"T", "MYNAME", "MYAUTHOR", "TALK", "TALKFILE", "SHELL",
                                                  "RUN", "EDIT", "LOAD", "SHOW", "MENULOAD"};
  for (const char* text_command : kTextCommands)
    if (Upper(words[0]) == text_command) return {item};
  std::vector<std::string> lines;
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : words.size();
    std::string line = words[starts[k]];
    for (size_t i = starts[k] + 1; i < end; ++i) line += " " + words[i];
    lines.push_back(line);
  }
  return lines;
}

// The values a command takes without replacing them. At the prompt a value
// outside them is replaced quietly (or with a beep for SF), as the command
// language does; a render has nobody to notice, so it refuses the command.
struct AcceptedValues {
  const char* keyword;
  bool (*accepts)(double value);
  const char* what;  // "takes ..."
};

bool OneOf(double value, std::initializer_list<double> accepted) {
  for (double a : accepted)
    if (value == a) return true;
  return false;
}

constexpr AcceptedValues kAccepted[] = {
    {"FFT", [](double v) { return OneOf(v, {256, 512, 1024}); }, "256, 512 or 1024"},
    {"SF", [](double v) { return v >= 4600 && v <= 44100; }, "a rate from 4600 to 44100"},
    {"WT", [](double v) { return OneOf(v, {0, 1, 2, 3, 4, 5, 6}); }, "a window type from 0 to 6"},
    {"WTYPE", [](double v) { return OneOf(v, {0, 1, 2, 3, 4, 5, 6}); }, "a window type from 0 to 6"},
    {"OVL", [](double v) { return OneOf(v, {0, 12.5, 25, 31.25, 37.5, 50, 62.5, 75, 87.5, 93.75}); },
     "0, 12.5, 25, 31.25, 37.5, 50, 62.5, 75, 87.5 or 93.75"},
    {"SKIP", [](double v) { return OneOf(v, {0, 50, 75}); }, "0, 50 or 75"},
    {"BLOCK", [](double v) { return OneOf(v, {256, 512, 1024, 2048, 4096}); }, "256, 512, 1024, 2048 or 4096"},
    {"DECIMATE", [](double v) { return v >= 1 && v <= 32767 && v == static_cast<int>(v); }, "a whole number from 1"},
    {"PACK", [](double v) { return v >= 1 && v <= 32767 && v == static_cast<int>(v); }, "a whole number from 1"},
    {"KEYPOLL", [](double v) { return v >= 1 && v <= 32; }, "1 to 32"},
    {"ENVEC", [](double v) { return v >= 1 && v <= 15; }, "a colour from 1 to 15"},
    {"ENVES", [](double v) { return v >= 16 && v <= 64; }, "16 to 64 pixels"},
    {"TAPESPEED", [](double v) { return v > 0; }, "a ratio above 0"},
    {"DSP", [](double v) { return OneOf(v, {0, 1, 2}); }, "0, 1 or 2"},
    {"ZOOM", [](double v) { return OneOf(v, {0, 1}) || (v >= 2 && v <= 256); }, "0, 1 or a line from 2 to 256"},
};

// False with `error` when the line's value is one its command would replace.
bool ValueAccepted(const std::string& line, std::string* error) {
  const size_t blank = line.find(' ');
  const std::string keyword = Upper(line.substr(0, blank));
  for (const AcceptedValues& a : kAccepted) {
    if (keyword != a.keyword) continue;
    std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    const size_t first = value.find_first_not_of(' ');
    value = first == std::string::npos ? std::string() : value.substr(first, value.find_last_not_of(' ') - first + 1);
    if (value.empty()) return true;  // asked for: the interpreter's own path refuses it
    // A value beyond the setting's 16 bits the interpreter refuses itself.
    if (IsNumberText(value) && std::abs(TextValue(value)) > 32767 && keyword != "SF") return true;
    if (IsNumberText(value) && a.accepts(TextValue(value))) return true;
    *error = "the command " + line + " is refused: " + a.keyword + " takes " + a.what;
    return false;
  }
  return true;
}

bool Run(const std::string& line, std::string* error) {
  if (!ValueAccepted(line, error)) return false;
  const int reports = ReportCount();
  const int replies = ReplyCount();
  Program.CommandLine = line;
  Program.TypedLine = line;
  const int status = ExecuteCommand(line);
  if (ReportCount() != reports) {
    // The interpreter's own message, without the blanks around it.
    const std::string& report = LastReport();
    const size_t first = report.find_first_not_of(' ');
    const size_t last = report.find_last_not_of(' ');
    *error = first == std::string::npos ? "the command " + line + " was refused"
                                        : report.substr(first, last - first + 1);
    return false;
  }
  // With no keyboard a question would get an empty reply: the value must
  // come with the command.
  if (ReplyCount() != replies) {
    *error = "the command " + line + " asks for a value: give it on the line";
    return false;
  }
  if (status == kCommandQuit || QuitCommandGiven()) {
    *error = "the command " + line + " ends the program; nothing to render";
    return false;
  }
  return true;
}

}  // namespace

bool PrepareRenderSettings(const RenderRequest& request, int file_rate, std::string* error) {
  // A render starts no host program, whatever file its lines come from:
  // each such line is named on stderr and skipped.
  struct NoHostPrograms {
    NoHostPrograms() { RefuseHostPrograms(true); }
    ~NoHostPrograms() { RefuseHostPrograms(false); }
  } no_host_programs;
  ClearProgramState();
  ClearQuitCommand();
  Settings.ProgName = kDefaultProgName;
  Settings.ProgAuthor = kDefaultProgAuthor;
  SetDefaults();
  Settings.MaxBlock = kMaxBlock;
  if (Pc().dos.Exists("MYVELKA.MY2") && !Run("LOAD MYVELKA", error)) return false;
  if (!request.load_name.empty() && !Run("LOAD " + request.load_name, error)) return false;
  // The command text is read as a setup file is, item by item (commas
  // separate commands, double quotes keep a comma inside one).
  ItemReader items(request.commands);
  for (std::string item; items.Next(&item);) {
    if (item.find_first_not_of(' ') == std::string::npos) continue;
    for (const std::string& line : CommandPairs(item))
      if (!Run(line, error)) return false;
  }
  // The file's own rate, whatever it is, so that its whole band is analysed
  // at its own times, unless a setup file or the command line chose a rate:
  // the file is then converted to that one.
  if (Program.RateCommands == 0) {
    Settings.SF = static_cast<float>(file_rate);
    Settings.RateCode = "DAP";
  }
  RefreshDerived();
  return true;
}

}  // namespace velka
