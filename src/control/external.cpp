#include "control/external.h"

#include "control/commands.h"
#include "control/program_state.h"
#include "control/settings.h"
#include "display/colour_map.h"
#include "platform/platform.h"

namespace velka {

namespace {

std::string WithFinalSlash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// Runs the line; a program that is not there is reported on one line.
void Run(std::string_view command_line, Interpreter interpreter) {
  if (interpreter == Interpreter::kShell) {
    Pc().dos.Shell(command_line);
    return;
  }
  std::string message;
  Pc().dos.Execute(command_line, &message);
  if (!message.empty()) {
    Pc().text.Print(" " + message);
    Pc().text.NewLine();
  }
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

void ShellCommand(std::string_view command_line, Interpreter interpreter) {
  SetGraphicsMode(false);
  Pc().text.Clear();
  Run(command_line, interpreter);
  SetGraphicsMode(true);
  Pc().text.Clear();
  LoadColourMap(Settings.LutNumber);
}

void RunExternal(std::string_view command_line) {
  Run(command_line, Interpreter::kProgram);
  Program.CommandLine.clear();
}

void RunDirect(std::string_view command_line) { Run(command_line, Interpreter::kProgram); }

std::string ExeDir() { return WithFinalSlash(Pc().dos.ProgramDirectory()); }

std::string CurrentDir() { return WithFinalSlash(Pc().dos.CurrentDirectory()); }

}  // namespace velka
