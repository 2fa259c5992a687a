#include "control/menu_page.h"


#include "control/line_text.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/setup_files.h"
#include "control/summary.h"
#include "platform/line_input.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kHeadingColour = 11;
constexpr int kNormalColour = 15;
constexpr int kFullRingWords = 16384;

// A double rule through the current row with the heading over it at
// column 30.
void Heading(const char* text) {
  TextScreen& screen = Pc().text;
  int row = screen.Row();
  screen.SetColour(kHeadingColour);
  if (Pc().graphics != nullptr) Pc().graphics->Box(4, 16 * row - 9, 635, 16 * row - 7, kHeadingColour);
  screen.Locate(row, 30);
  screen.Print(text);
  screen.NewLine();
  screen.SetColour(kNormalColour);
}

// The input in use, on the bottom row. It is written before the summary, so
// that in the transcript it is a line of its own and the menu's last line
// and the prompt stay on one line.
void ShowInputName() {
  const std::string& name = Pc().input_name;
  if (name.empty()) return;
  TextScreen& screen = Pc().text;
  std::string line = "Input: " + name;
  constexpr size_t kRoom = kTextColumns - 2;
  // A long host path loses folders from its middle, so that the file's own
  // name and what follows it stay on the row.
  const size_t slash = line.rfind('/');
  const std::string tail = slash == std::string::npos ? std::string() : line.substr(slash);
  if (line.size() > kRoom && !tail.empty() && tail.size() + 4 < kRoom / 2) {
    line = line.substr(0, kRoom - 3 - tail.size()) + "..." + tail;
  }
  if (line.size() > kRoom) line.resize(kRoom);
  screen.PrintAt(kTextRows, 2, line, kHeadingColour);
  screen.Locate(1, 1);
}

}  // namespace

void ShowMenuPage() {
  TextScreen& screen = Pc().text;
  screen.Clear();
  ShowInputName();
  Summary();
  if (Settings.MenuMode != 1) {
    ShowMenuFile();
    return;
  }
  std::vector<std::string> lines =
      BuiltInMenuLines(Settings.REC != 0, Program.LastRunRingWords == kFullRingWords);
  Heading(" Acquisition & Storage ");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (static_cast<int>(i) == kProcessingFirstLine) Heading(" Processing & Display ");
    screen.Print(lines[i]);
    if (i + 1 < lines.size()) screen.NewLine();
  }
}

std::string MenuPage() {
  ShowMenuPage();
  TextScreen& screen = Pc().text;
  screen.SetColour(kHeadingColour);
  screen.Print(">> ");
  std::string line = ReadReply();
  screen.SetColour(kNormalColour);
  Program.TypedLine = Trimmed(line);
  return UpperCased(Program.TypedLine);
}

}  // namespace velka
