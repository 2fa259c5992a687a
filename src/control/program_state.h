// The program's own state outside the settings block: the line being handled,
// the start argument, the end request that unwinds the command loop and any
// setup file being read, and the few values that later stages hand back to
// the menu page.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

struct ProgramState {
  std::string CommandLine;    // the line being handled
  std::string StartArgument;  // the DOS command line, until examined once
  // The line being handled as it was typed or stored, before upper-casing:
  // SHELL and RUN hand the host shell their command in its own case.
  std::string TypedLine;
  std::string LastTypedShellLine;  // the last SHELL/RUN line as typed, for LAST
  bool EndRequested = false;  // Q/QUIT: unwind and end
  std::string StartRefusal;   // the message of the start-up check that ended the program
  // Words of the capture ring used by the last run; 0 before the first run.
  // The run loop sets it (the menu offers BLOCK 4096 once a full ring ran).
  int32_t LastRunRingWords = 0;
  std::string PlaybackMessage;  // shown under the summary while set (playback)
  std::string LastPlayDir;      // directory of the file last opened by file playback
  std::string ToolTag;          // tool that started the file picker
  // SF and M08..M44 given since the state was cleared: a render keeps a
  // sound file's own rate unless one of them chose another.
  int32_t RateCommands = 0;
};

extern ProgramState Program;

// Back to the state at program start.
void ClearProgramState();

}  // namespace velka
