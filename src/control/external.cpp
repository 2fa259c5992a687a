#include "control/external.h"

#include <string>

#include "control/commands.h"
#include "control/line_text.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/wait_key.h"
#include "display/colour_map.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr const char* kHostTerminalNote = " - running in the host terminal";

std::string WithFinalSlash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// The program name of a command line: its first word.
std::string FirstWord(std::string_view command_line) {
  const size_t start = command_line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const size_t end = command_line.find(' ', start);
  return std::string(command_line.substr(start, end == std::string_view::npos ? end : end - start));
}

// Runs the line. A failure is reported on one line with a key wait, so that
// it stays readable before the menu page clears the screen: the DOS message
// (a missing program, DEL or REN that could not be done), or else the exit
// status of a command that did not end with 0 (what it wrote itself went to
// the host's terminal, not to this screen).
// A line the host-program gate refused (a setup file found on disk, its
// host programs not allowed) is not run and says nothing more here.
void Run(std::string_view command_line, Interpreter interpreter) {
  std::string message;
  int status = 0;
  if (interpreter == Interpreter::kShell) {
    status = Pc().dos.Shell(command_line);
    if (status == kHostProgramRefused) return;
    if (status != 0) message = "The command ended with status " + std::to_string(status);
  } else {
    status = Pc().dos.Execute(command_line, &message);
    if (status == kHostProgramRefused) return;
    if (message.empty() && status != 0) message = FirstWord(command_line) + " ended with status " + std::to_string(status);
  }
  if (message.empty()) return;
  TextScreen& screen = Pc().text;
  if (screen.Col() != 1) screen.NewLine();
  ReportAndWait(" " + message);
}

void SetGraphicsMode(bool graphics) {
  if (Pc().graphics != nullptr) Pc().graphics->SetGraphicsMode(graphics);
}

}  // namespace

void ExitProgram() {
  SetGraphicsMode(false);
  Program.EndRequested = true;
}

bool ProgramEnding() { return Program.EndRequested || QuitCommandGiven(); }

bool HostQuit() { return Pc().host != nullptr && Pc().host->QuitRequested(); }

namespace {

// Asked first, so that a line that may not run leaves the screen alone.
bool Allowed(std::string_view command_line, Interpreter interpreter) {
  return Pc().dos.HostProgramAllowed(command_line, interpreter == Interpreter::kShell);
}

}  // namespace

void ShellCommand(std::string_view command_line, Interpreter interpreter) {
  if (!Allowed(command_line, interpreter)) return;
  SetGraphicsMode(false);
  TextScreen& screen = Pc().text;
  screen.Clear();
  // Host programs write to the terminal the program was started from, not to
  // this screen: say where the command is, so that an editor or a shell
  // waiting there does not look like a frozen window.
  const std::string shown = Trimmed(command_line);
  screen.Print(" " + (shown.empty() ? std::string("An interactive shell") : shown) + kHostTerminalNote);
  screen.NewLine();
  Run(command_line, interpreter);
  SetGraphicsMode(true);
  Pc().text.Clear();
  LoadColourMap(Settings.LutNumber);
}

void RunExternal(std::string_view command_line) {
  if (Allowed(command_line, Interpreter::kProgram)) Run(command_line, Interpreter::kProgram);
  Program.CommandLine.clear();
}

void RunDirect(std::string_view command_line) {
  if (Allowed(command_line, Interpreter::kProgram)) Run(command_line, Interpreter::kProgram);
}

std::string ExeDir() { return WithFinalSlash(Pc().dos.ProgramDirectory()); }

std::string CurrentDir() { return WithFinalSlash(Pc().dos.CurrentDirectory()); }

}  // namespace velka
