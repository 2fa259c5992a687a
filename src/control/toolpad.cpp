/*
 * Lets the user pick data files in the external TOOLPAD program and plays them. The picker's
 * answer comes back as text on the screen, so row 30 must stay untouched between its run and
 * PickedName. IDSL repeats the exchange, and each picked file's directory goes into LastPlayDir
 * for the next picker command line. PLAYFILE does it once and hands the name to its caller.
 */
#include "control/toolpad.h"

#include <algorithm>

#include "control/external.h"
#include "control/host_consent.h"
#include "control/item_reader.h"
#include "control/line_text.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/setup_files.h"
#include "control/smart_tune.h"
#include "control/wait_key.h"
#include "display/colour_map.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/user_file.h"

namespace velka {

namespace {

constexpr int kNameRow = 30;
constexpr int kNameColumn = 30;
constexpr int kNameLength = 50;
// A name from column 30 with 50 characters ends exactly here: 30 + 50 - 1 = 79.
constexpr int kLastReadColumn = 79;

PickedFilePlayback playback;

// The directory part of a DOS name, up to and including its last "\".
std::string DirectoryPart(const std::string& name) {
  size_t slash = name.rfind('\\');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// The file name without directory and extension.
std::string BaseName(const std::string& name) {
  // The directory is taken off first, so a dot in a directory name cannot cut the result:
  // "C:\D.1\TEST.A" gives "TEST".
  std::string file = name.substr(DirectoryPart(name).size());
  size_t dot = file.find('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string PickedName() { return ReadScreenText(kNameRow, kNameColumn, kNameLength); }

// The first item of the message file becomes the playback message.
void ShowPlaybackMessageOf(const std::string& file) {
  ItemReader reader;
  std::string item, message;
  // A message file that cannot be read or holds no item is passed over without a report, and
  // PlaybackMessage stays as it was.
  if (OpenItemFile(file, &reader, &message) == kUserFileRead && reader.Next(&item)) Program.PlaybackMessage = item;
}

}  // namespace

void SetPickedFilePlayback(PickedFilePlayback p) { playback = p; }

std::string ReadScreenText(int row, int col, int length) {
  std::string text;
  int last = std::min(col + length - 1, kLastReadColumn);
  for (int c = col; c <= last; ++c) text.push_back(static_cast<char>(Pc().text.CharAt(row, c)));
  return Trimmed(text);
}

std::string ToolpadCommandLine() {
  // No separator is written before the number, because NumberText puts a blank in front of a value
  // >= 0.
  return ExeDir() + "TOOLPAD " + Program.ToolTag + " " + Program.LastPlayDir + NumberText(Settings.LutNumber);
}

// The window is set to the full FFT length and stays so after the command. Every way out of
// ToolpadLoop returns here, so IdslLoopActive is cleared again.
void IdslCommand() {
  Program.ToolTag = "IDSL";
  Settings.WSIZE = Settings.FFT;
  IdslLoopActive = true;
  Pc().text.Clear();
  RunExternal(ToolpadCommandLine());
  ToolpadLoop();
  IdslLoopActive = false;
}

void ToolpadLoop() {
  while (!ProgramEnding()) {
    LoadColourMap(Settings.LutNumber);
    std::string name = PickedName();
    // A blank row or a name that does not exist both count as nothing picked and end the loop.
    if (name.empty() || !Pc().dos.Exists(name)) return;
    Program.LastPlayDir = DirectoryPart(name);
    std::string base = Program.LastPlayDir + BaseName(name);
    if (playback.read_header == nullptr || playback.play == nullptr) {
      TextScreen& screen = Pc().text;
      if (screen.Col() != 1) screen.NewLine();
      screen.Print(" " + name + ": playback is not built yet");
      screen.NewLine();
      WaitKey();
      return;
    }
    // The header is read before the companion setup file, so a setting that both write ends up
    // with the setup file's value.
    if (!playback.read_header(name)) return;
    // The companion setup file was named by nobody: its host programs need
    // the user's consent, as those of a found MYVELKA.MY2 do.
    if (Pc().dos.Exists(base + ".MY2")) LoadCompanionSetupFile(base + ".MY2", "LOAD " + base);
    if (Pc().dos.Exists(base + ".MSG")) ShowPlaybackMessageOf(base + ".MSG");
    playback.play(name);
    WaitKey();
    // Without this, a next file that has no .MSG would be played under the message of this one.
    Program.PlaybackMessage.clear();
    // Clears row 30 too; if the picker then leaves nothing there, an old name cannot be read again
    // as a new choice.
    Pc().text.Clear();
    RunExternal(ToolpadCommandLine());
  }
}

// Uses a fixed tag and passes no directory. Whether the returned name exists is not checked here.
std::string PickWithToolpad() {
  RunExternal(ExeDir() + "TOOLPAD PLAYFILE" + NumberText(Settings.LutNumber));
  return PickedName();
}

}  // namespace velka
