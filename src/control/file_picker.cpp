/*
 * Runs a full-screen file chooser as a DOS built-in. FilePickerProgram takes a folder from its
 * arguments or the current directory, gathers the matching names and hands them to Choose, which
 * redraws the list as keys arrive until a pick or a cancel. The result travels through the text
 * screen, not the return value, which is 0 either way: a chosen name is written on row 30, and no
 * choice leaves the screen cleared.
 */
#include "control/file_picker.h"

#include <algorithm>
#include <string>

#include "control/line_text.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kHeadingColour = 11;
constexpr int kNormalColour = 15;
constexpr int kChosenColour = 14;
constexpr int kFirstListRow = 4;
constexpr int kListRows = 24;  // rows 4..27
constexpr int kNameRow = 30;
constexpr int kNameColumn = 30;
constexpr int kLongestName = 50;  // what the system reads back from row 30
constexpr const char* kExtensions[] = {"DAP", "M08", "M09", "M11", "M16", "M22", "M32", "M44", "WAV"};

bool IsFolder(const std::string& arg) { return !arg.empty() && (arg.back() == '\\' || arg.back() == ':'); }

std::string FolderOf(const std::vector<std::string>& args) {
  // Starts at 1 because args[0] is the tool tag. The first folder argument wins; a bare drive
  // gains a backslash, so "C:" becomes "C:\" and a file name can be appended directly.
  for (size_t i = 1; i < args.size(); ++i) {
    if (IsFolder(args[i])) return args[i].back() == ':' ? args[i] + "\\" : args[i];
  }
  std::string dir = Pc().dos.CurrentDirectory();
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

std::vector<std::string> SoundFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : Pc().dos.List(folder + "*.*")) {
    if (IsPickableSoundFile(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return UpperCased(a) < UpperCased(b); });
  return names;
}

void DrawList(const std::string& folder, const std::vector<std::string>& names, int chosen, int top) {
  TextScreen& screen = Pc().text;
  screen.Clear();
  screen.PrintAt(1, 1, " Pick a file to play from " + folder, kHeadingColour);
  screen.PrintAt(2, 1, " Up/Down PgUp/PgDn Home/End move, Enter plays, Esc ends", kHeadingColour);
  for (int i = 0; i < kListRows && top + i < static_cast<int>(names.size()); ++i) {
    bool is_chosen = top + i == chosen;
    screen.PrintAt(kFirstListRow + i, 2, (is_chosen ? "> " : "  ") + names[top + i], is_chosen ? kChosenColour : kNormalColour);
  }
}

// The index picked, or -1 for none.
int Choose(const std::string& folder, const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  int chosen = 0;
  int top = 0;
  while (true) {
    // Scrolls just enough to keep the chosen entry in view: with chosen 30 and top 0 the lower
    // bound is 30 - 24 + 1 = 7, so entries 7 to 30 show; moving up to 5 then pulls top down to 5.
    top = std::clamp(top, std::max(0, chosen - kListRows + 1), chosen);
    DrawList(folder, names, chosen, top);
    int k = WaitForKey();
    if (k == kNoKey || k == key::kEsc) return -1;
    if (k == key::kEnter) {
      // Upper-casing keeps the length, so the size tested here is that of the text written on row
      // 30 later.
      if (folder.size() + names[chosen].size() <= static_cast<size_t>(kLongestName)) return chosen;
      Pc().text.PrintAt(kNameRow - 1, 2, "The full name is longer than 50 characters: pick another", kNormalColour);
      WaitForKey();
      continue;
    }
    if (k == key::kUp) chosen -= 1;
    if (k == key::kDown) chosen += 1;
    if (k == key::kPgUp) chosen -= kListRows;
    if (k == key::kPgDn) chosen += kListRows;
    if (k == key::kHome) chosen = 0;
    if (k == key::kEnd) chosen = count - 1;
    // PgUp from entry 3 gives -21 and lands on 0. The clamp needs a count of at least 1, which
    // holds because Choose is called only with a non-empty list.
    chosen = std::clamp(chosen, 0, count - 1);
  }
}

}  // namespace

bool IsPickableSoundFile(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  // The part after the last dot decides: "a.b.wav" gives WAV and passes, while a name ending in a
  // dot gives an empty extension and fails.
  std::string extension = UpperCased(name.substr(dot + 1));
  return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

int FilePickerProgram(const std::vector<std::string>& args) {
  TextScreen& screen = Pc().text;
  const int colour = screen.Colour();
  const std::string folder = UpperCased(FolderOf(args));
  std::vector<std::string> names = SoundFiles(folder);
  int chosen = -1;
  if (names.empty()) {
    screen.Clear();
    screen.PrintAt(1, 1, " No sound files in " + folder + " - press a key", kHeadingColour);
    WaitForKey();
  } else {
    chosen = Choose(folder, names);
  }
  screen.Clear();
  if (chosen >= 0) screen.PrintAt(kNameRow, kNameColumn, folder + UpperCased(names[chosen]), kNormalColour);
  screen.SetColour(colour);
  return 0;
}

void InstallFilePicker() { Pc().dos.RegisterBuiltin("TOOLPAD", FilePickerProgram); }

}  // namespace velka
