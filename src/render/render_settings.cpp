#include "render/render_settings.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "control/commands.h"
#include "control/item_reader.h"
#include "control/defaults.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "control/setup_files.h"
#include "control/wait_key.h"
#include "platform/line_input.h"
#include "platform/platform.h"
#include "render/render.h"
#include "settings/settings.h"

namespace velka {

namespace {

bool Run(const std::string& line, std::string* error) {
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

// "FFT 1024 OVL 75 L 3": keyword-value pairs one after the other, each
// keyword known to the interpreter, become one line each; anything else is
// one line, as typed.
std::vector<std::string> CommandPairs(const std::string& item) {
  std::vector<std::string> words;
  std::istringstream in(item);
  for (std::string word; in >> word;) words.push_back(word);
  if (words.size() < 4 || words.size() % 2 != 0) return {item};
  for (size_t i = 0; i < words.size(); i += 2) {
    std::string keyword = words[i];
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (FindKeyword(keyword) == nullptr) return {item};
  }
  std::vector<std::string> lines;
  for (size_t i = 0; i < words.size(); i += 2) lines.push_back(words[i] + " " + words[i + 1]);
  return lines;
}

}  // namespace

bool PrepareRenderSettings(const RenderRequest& request, int file_rate, std::string* error) {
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
