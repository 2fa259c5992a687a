// Keywords of the program-control group: setup and menu files, the menu and
// information switches, the speed test, defaults, and the external tools.
#include <string>

#include "control/arguments.h"
#include "control/defaults.h"
#include "control/dos_short_name.h"
#include "control/external.h"
#include "control/help_screen.h"
#include "control/keyword_tables.h"
#include "control/line_text.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/setup_files.h"
#include "control/speed_test.h"
#include "control/toolpad.h"
#include "control/wait_key.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/user_file.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

// LOAD takes the rest of its line as typed: the raw line keeps a name such
// as ON or OFF that the argument would have turned into 1 or 0.
void Load(const Command& c) {
  const std::string& line = Settings.LastCommand;
  if (line.rfind("LOAD ", 0) == 0) {
    LoadSetup(line);
  } else {
    LoadSetup(c.argument.empty() ? std::string("LOAD") : "LOAD " + std::string(c.argument));
  }
}

// A menu file that is not there is said at once (the menu page would show
// only its prompt); the name is kept, so the file is shown once it exists.
void MenuLoad(const Command& c) {
  std::string name;
  ArgText(" Menu to load ", c.argument, name);
  S().MenuMode = 0;
  S().MenuFile = DosShortName(name);
  const std::string file = S().MenuFile + ".MYM";
  if (!S().MenuFile.empty() && !Pc().dos.Exists(file)) ReportAndWait(" " + UpperCased(file) + ": file not found ");
}

// The command after the keyword in the case it was typed in, when the line
// being executed is the one typed (or stored in a setup file), or LAST
// repeating such a line.
std::string TypedArgument(const Command& c) {
  std::string typed = Program.TypedLine;
  if (UpperCased(typed) == "LAST") typed = Program.LastTypedShellLine;
  if (c.argument.empty() || UpperCased(typed) + " " != Settings.LastCommand) return std::string(c.argument);
  Program.LastTypedShellLine = typed;
  return Trimmed(std::string_view(typed).substr(c.keyword.size()));
}

void Shell(const Command& c) {
  std::string text;
  const std::string typed = TypedArgument(c);
  ArgText(" DOS command ", typed, text);
  // A command half typed at the prompt when the window closed is not run.
  if (typed.empty() && HostQuit() && !ReplyEndedByEnter()) return;
  ShellCommand(text, Interpreter::kShell);
}

void Edit(const Command& c) {
  std::string text;
  ArgText(" File to edit ", c.argument, text);
  ShellCommand("EDIT " + text);
}

// The help file goes to the viewer only when it is a regular file: a FIFO
// or a device in its place would hang the viewer. Without a viewer to run
// (a window or a headless run with no $PAGER) it is shown on this screen.
void Help(const Command&) {
  std::string file = ExeDir() + "VELKA.HLP";
  if (!Pc().dos.Exists(file)) return;
  std::string message;
  if (CheckDosFile(file, &message) != kUserFileRead) {
    if (!message.empty()) ReportAndWait(" " + message + " ");
    return;
  }
  if (Pc().dos.CanRunViewer()) {
    ShellCommand("READ " + file);
  } else if (!ShowHelpPages(file)) {
    ReportAndWait(" " + file + ": cannot be read ");
  }
}

void Km2718(const Command&) { ShellCommand(S().REC > 0 ? "KM2718 " + S().RecFile : std::string("KM2718")); }

void Km3141(const Command&) {
  if (S().REC > 0) ShellCommand("KM3141 " + S().RecFile);
}

void Talk(const Command& c) {
  if (!c.argument.empty()) RunDirect("SPEAKX '" + std::string(c.argument) + "'");
}

void TalkFile(const Command& c) {
  if (!c.argument.empty()) RunDirect("SPEAKX F(" + std::string(c.argument) + ")");
}

constexpr KeywordEntry kProgramKeywords[] = {
    {"LOAD", Load},
    {"MENU", [](const Command& c) { ArgValue(c.argument, S().MenuMode); }},
    {"MENULOAD", MenuLoad},
    {"RUNMENU", [](const Command& c) { ArgValue(c.argument, S().RUNMENU); }},
    {"INFO", [](const Command& c) { ArgValue(c.argument, S().INFO); }},
    {"STATUS", [](const Command& c) { ArgValue(c.argument, S().STATUS); }},
    {"DEBUG", [](const Command& c) { ArgValue(c.argument, S().DEBUG); }},
    {"DEF", [](const Command&) { SetDefaults(); }},
    {"TEST", [](const Command&) { SpeedTest(); }},
    {"SPEED", [](const Command&) { SpeedTest(); }},
    {"SHELL", Shell},
    {"RUN", Shell},
    {"EDIT", Edit},
    {"HELP", Help},
    {"?", Help},
    {"KM2718", Km2718},
    {"KM3141", Km3141},
    {"IDSL", [](const Command&) { IdslCommand(); }},
    {"RPX", [](const Command&) { RunExternal(ExeDir() + "TOOLPAD LOOP" + NumberText(S().LutNumber)); }},
    {"CDPLAY", [](const Command& c) { RunExternal("DSQ P" + std::string(c.argument)); }},
    {"CDSTOP", [](const Command&) { RunExternal("DSQ S"); }},
    {"TALK", Talk},
    {"TALKFILE", TalkFile},
};

}  // namespace

KeywordTable ProgramKeywords() { return kProgramKeywords; }

}  // namespace velka
