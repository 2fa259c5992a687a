// Ctrl+C and SIGTERM for headless runs: instead of killing the process in the
// middle of a run or a file, the signal becomes the host's quit request, so
// the run ends as Q ends it (transfer stopped, files closed) and the program
// exits with status 0. A window run gets the same from SDL.
#pragma once

namespace velka {

// Installs the handlers for SIGINT and SIGTERM.
void CatchQuitSignals();
// A quit signal has arrived since the handlers were installed.
bool QuitSignalled();

}  // namespace velka
