#include "control/external.h"

#include <string>

#include "control/commands.h"
#include "control/line_text.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/wait_key.h"
#include "display/colour_map.h"
#include "platform/platform.h"
#include "platform/code_page_437.h"

namespace velka {

namespace {

constexpr const char* kHostTerminalNote = " - running in the host terminal";
constexpr const char* kBackToTheMenu = " Press a key to go back";
constexpr int kTabWidth = 8;

// A host command's UTF-8 output on the text screen, as DOS output scrolls
// on the PC's: line ends start a new line, a tab goes to the next multiple
// of eight columns, characters without a code page 437 form show as "?".
class ScreenOutput {
 public:
  void Take(std::string_view bytes) {
    for (char ch : bytes) Byte(static_cast<uint8_t>(ch));
  }
  bool Wrote() const { return wrote_; }

 private:
  void Byte(uint8_t byte) {
    if (pending_ > 0 && (byte & 0xC0) == 0x80) {
      code_ = code_ << 6 | (byte & 0x3F);
      if (--pending_ == 0) Character(code_);
      return;
    }
    if (pending_ > 0) {  // a sequence cut short
      pending_ = 0;
      Character(U'?');
    }
    if (byte >= 0xF0) {
      code_ = byte & 0x07;
      pending_ = 3;
    } else if (byte >= 0xE0) {
      code_ = byte & 0x0F;
      pending_ = 2;
    } else if (byte >= 0xC0) {
      code_ = byte & 0x1F;
      pending_ = 1;
    } else {
      Character(byte < 0x80 ? byte : U'?');
    }
  }
  void Character(char32_t code) {
    TextScreen& screen = Pc().text;
    wrote_ = true;
    if (code == U'\n') {
      screen.NewLine();
    } else if (code == U'\t') {
      do {
        screen.Print(" ");
      } while ((screen.Col() - 1) % kTabWidth != 0 && screen.Col() < kTextColumns);
    } else if (code >= 0x20 && code != 0x7F) {
      const char byte = static_cast<char>(Cp437OrQuestionMark(code));
      screen.Print(std::string_view(&byte, 1));
    }  // other control characters (CR, escape sequences' ESC) are not shown
  }
  char32_t code_ = 0;
  int pending_ = 0;
  bool wrote_ = false;
};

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
    status = Pc().dos.Shell(command_line, {}, &message);
    if (status == kHostProgramRefused) return;
    if (message.empty() && status != 0) message = "The command ended with status " + std::to_string(status);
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

// SHELL/RUN in a window: what the command writes appears on this screen
// while it runs (the window kept alive meanwhile); then a key wait, so that
// it can be read before the menu page comes back. Closing the window stops
// the command.
void RunShown(std::string_view command_line) {
  ScreenOutput shown;
  std::string message;
  const int status = Pc().dos.Shell(
      command_line,
      [&shown](std::string_view bytes) {
        shown.Take(bytes);
        Host* host = Pc().host;
        if (host == nullptr) return true;
        host->PollPoint();
        return !host->QuitRequested();
      },
      &message);
  if (message.empty() && status != 0) message = "The command ended with status " + std::to_string(status);
  TextScreen& screen = Pc().text;
  if (screen.Col() != 1) screen.NewLine();
  if (!message.empty()) {
    ReportAndWait(" " + message);
  } else if (shown.Wrote()) {
    screen.Print(kBackToTheMenu);
    screen.NewLine();
    WaitKey();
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
  const std::string shown = Trimmed(command_line);
  if (interpreter == Interpreter::kShell && !shown.empty() && Pc().dos.OutputOnScreen()) {
    RunShown(command_line);
  } else {
    // Host programs write to the terminal the program was started from, not
    // to this screen: say where the command is, so that an editor or a shell
    // waiting there does not look like a frozen window.
    screen.Print(" " + (shown.empty() ? std::string("An interactive shell") : shown) + kHostTerminalNote);
    screen.NewLine();
    Run(command_line, interpreter);
  }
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
