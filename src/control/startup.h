// The program's main line: the start-up steps from the banner to the start
// argument, then the command loop until Q/QUIT or the host asks to quit.
#pragma once
#include <string>

namespace velka {

// Start-up and the command loop. `start_argument` is the DOS command line
// given to the program. Returns 0 when the program ended by Q/QUIT, at the
// ENTER prompt or at the end of the keys; kStartRefused when a start-up check
// ended it (Program.StartRefusal says which).
inline constexpr int kStartRefused = 2;
int RunProgram(const std::string& start_argument);

// Whether a start argument does something: empty (nothing to do), OK or GO,
// or LOAD and a name, in any case and with blanks around; any other is
// ignored.
bool StartArgumentUsed(const std::string& start_argument);

enum class StartResult {
  kStarted,  // on to the command loop
  kEnded,    // Q at the ENTER prompt, or Q/QUIT in the default setup file
  kRefused,  // a start-up check failed
};
// The start-up steps; `run_at_once` is set for the start argument OK or GO.
StartResult StartUp(const std::string& start_argument, bool* run_at_once);

// The command loop; starts with a run when `run_first` is set.
void CommandLoop(bool run_first);

// A run of the real-time loop for the current display mode (trigger, track
// and envelope files, stopwatch, the run itself). Installed by the run
// module; while none is installed, OK and GO say so on one line.
using RunStarter = void (*)();
void SetRunStarter(RunStarter starter);

// The banner lines after the title line.
inline constexpr const char* kBannerLines[] = {
    "A true SoundBlaster 16, 32 or 64 with the high DMA channel",
    "set as 5, 6 or 7 is required",
    "Thanks to SDL2 for the window, the keyboard and the sound devices,",
    "to libsndfile and libpng for sound files and screenshots,",
    "and to GNU Unifont for the 8 x 16 text font.",
    "",
    "WARNING : software under development ",
    "To set input/output levels use SHELL MIXERSET (or any other DOS utility",
    "supplied with your sound board)",
    "Contact: the Velka Spectrograph developers, through the project's repository",
};

}  // namespace velka
