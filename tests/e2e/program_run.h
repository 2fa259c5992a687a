// Runs the built velka program headless in a folder of its own, with a key
// script, and reads back what it wrote: the transcript, the exit status and
// what it said on stderr.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/temp_folder.h"

namespace velka::test {

struct ProgramRun {
  int status = -1;
  std::string transcript;
  std::string errors;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command line in `folder` that writes transcript.txt and
// errors.txt there, and reads them back with its exit status.
inline ProgramRun RunInFolder(const TempFolder& folder, const std::string& command_line) {
  ProgramRun run;
  int raw = std::system(("cd " + ShellQuoted(folder.path()) + " && " + command_line).c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.transcript = ReadAll(folder / "transcript.txt");
  run.errors = ReadAll(folder / "errors.txt");
  return run;
}

// Runs the program with `arguments` (a shell command line's words) in
// `folder`, its stderr to errors.txt there.
inline ProgramRun RunProgram(const TempFolder& folder, const std::string& arguments) {
  return RunInFolder(folder, ShellQuoted(VELKA_PROGRAM) + " " + arguments + " 2>errors.txt >/dev/null");
}

// `blaster` unset when null; `extra` goes between the options and the DOS
// start argument.
inline ProgramRun RunVelka(const TempFolder& folder, const std::string& keys, const std::string& start_argument = "",
                           const char* blaster = nullptr, const std::string& extra = "") {
  folder.Write("keys.txt", keys);
  std::string command = blaster == nullptr ? std::string("env -u BLASTER ") : "env BLASTER=" + ShellQuoted(blaster) + " ";
  command += ShellQuoted(VELKA_PROGRAM) + " --headless --keys @keys.txt --transcript transcript.txt " + extra;
  if (!start_argument.empty()) command += " -- " + start_argument;
  return RunInFolder(folder, command + " 2>errors.txt >/dev/null");
}

// Whether the transcript has a line that is exactly `line`.
inline bool HasLine(const ProgramRun& run, const std::string& line) {
  return ("\n" + run.transcript).find("\n" + line + "\n") != std::string::npos;
}

inline bool Has(const ProgramRun& run, const std::string& text) { return run.transcript.find(text) != std::string::npos; }

}  // namespace velka::test
