#include "control/setup_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control/line_text.h"
#include "control/commands.h"
#include "control/external.h"
#include "control/file_listing.h"
#include "control/item_reader.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "settings/settings.h"
#include "control/summary.h"
#include "control/wait_key.h"
#include "platform/line_input.h"
#include "platform/platform.h"
#include "platform/user_file.h"

namespace velka {

namespace {

constexpr int kEchoColour = 12;
constexpr int kNormalColour = 15;
// Deeper nesting than this is a loop through differently spelled names.
constexpr int kMaxSetupDepth = 16;

// Host paths of the setup files being read, outermost first.
std::vector<std::string> open_setups;

// A file that is not read is reported as an unknown command is: the line,
// a key wait and a beep, so that it can be read before the page goes on.
void Message(const std::string& text) {
  if (Pc().text.Col() != 1) Pc().text.NewLine();
  ReportAndWait(text);
}

// Replays the items of one setup file; false when it was not read: missing,
// not a file that can be read, or being read already (each said on one
// line). Only a name the user gave can be missing: the start-up, a typed
// base name and the file picker load only files that are there.
bool ReplaySetupFile(const std::string& file) {
  std::error_code error;
  const std::string host = std::filesystem::weakly_canonical(Pc().dos.HostPath(file), error).string();
  if (std::find(open_setups.begin(), open_setups.end(), host) != open_setups.end()) {
    Message(" " + file + " is being read already: not loaded again ");
    return false;
  }
  if (static_cast<int>(open_setups.size()) >= kMaxSetupDepth) {
    Message(" " + file + ": setup files nested too deep: not loaded ");
    return false;
  }
  ItemReader reader;
  std::string message;
  const int status = OpenItemFile(file, &reader, &message);
  if (status != kUserFileRead) {
    Message(" " + (status == kUserFileRefused ? message : file + ": file not found") + " ");
    return false;
  }
  open_setups.push_back(host);
  TextScreen& screen = Pc().text;
  std::string item;
  while (!ProgramEnding() && reader.Next(&item)) {
    Program.TypedLine = Trimmed(item);
    item = UpperCased(item);
    screen.SetColour(kEchoColour);
    screen.Print(" >> " + item);
    screen.NewLine();
    if (!item.empty()) ExecuteCommand(item);
  }
  open_setups.pop_back();
  screen.SetColour(kNormalColour);
  return true;
}

}  // namespace

int OpenItemFile(std::string_view dos_path, ItemReader* reader, std::string* message) {
  std::string text;
  const int status = ReadDosFile(dos_path, &text, message);
  *reader = ItemReader(status == kUserFileRead ? std::move(text) : std::string());
  return status;
}

int SetupDepth() { return static_cast<int>(open_setups.size()); }

void LoadSetup(std::string_view command_line) {
  std::string line(command_line);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::string name;
  if (line == "LOAD") {
    ListFilesInColumns("*.MY2");
    name = InputText(" Setup File ");
  } else {
    name = line.size() > 4 ? line.substr(4) : "";
  }
  Program.CommandLine.clear();
  Settings.LastCommand.clear();
  name = UpperTrimmed(name);
  if (name.empty()) return;
  if (!ReplaySetupFile(name + ".MY2") || ProgramEnding()) return;
  RefreshDerived();
  SummaryIfInfo();
}

void ShowMenuFile() {
  TextScreen& screen = Pc().text;
  ItemReader reader;
  std::string message;
  if (Settings.MenuMode != 1 && !Settings.MenuFile.empty()) {
    if (OpenItemFile(Settings.MenuFile + ".MYM", &reader, &message) == kUserFileRefused) {
      screen.Print(" " + message);
      screen.NewLine();
    }
    std::string item;
    while (reader.Next(&item)) {
      screen.Print(" " + UpperCased(item));
      screen.NewLine();
    }
  }
  screen.NewLine();
  screen.Print(" Enter a command  ");
}

}  // namespace velka
