// Ending the program and handing command lines to the DOS command
// interpreter. DEL and REN are file-system calls; other lines run a program
// with an argument list, never through a shell; only SHELL and RUN, whose
// job is to run what the user typed, go through the host shell. A program
// that is not there gives a one-line message and the caller goes on.
#pragma once
#include <string>
#include <string_view>

namespace velka {

// Q and QUIT: text mode, then the program ends (the command loop and any
// setup file being read unwind).
void ExitProgram();

// True once the program is ending: Q/QUIT, also from a setup file.
bool ProgramEnding();
// The host asks to quit: the window was closed or the key script is used up.
// Waits for keys end at once then; the command loop ends at its prompt.
bool HostQuit();

enum class Interpreter {
  kProgram,  // a program and its arguments
  kShell,    // the host shell, for SHELL and RUN only
};

// Text mode during the command, then the graphics mode and the colour table
// again.
void ShellCommand(std::string_view command_line, Interpreter interpreter = Interpreter::kProgram);
// The screen stays as it is; the command line is cleared afterwards.
void RunExternal(std::string_view command_line);
// The screen stays as it is; what the command writes goes over the picture.
void RunDirect(std::string_view command_line);

// The program's own directory and the current directory, in DOS form with a
// final "\".
std::string ExeDir();
std::string CurrentDir();

}  // namespace velka
