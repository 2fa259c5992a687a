// Host programs from a setup file nobody named. MYVELKA.MY2 is replayed at
// start from the folder the program runs in, whoever put it there, and a
// sound file picked in the file picker brings its companion setup file
// (A.WAV -> A.MY2) with it; the first of such a file's lines that would start
// a host program (SHELL, RUN, EDIT, the help viewer, any external program) is
// shown and the user is asked once whether the lines of that file may run
// host programs. No skips them and the file goes on. Files the user names
// (LOAD X, the start argument, a typed name) run as they are: naming them is
// the consent. A render asks nobody: it starts no host program at all, and
// each line that would is named on stderr and skipped.
//
// Every check is the one gate of the DOS services (Dos::SetHostProgramGate),
// which every way of starting a host program passes; a gate set while
// another is in force asks the outer one first, so a setup file loaded
// inside a render or inside a found file is never freer than its caller.
#pragma once
#include <string>
#include <string_view>

namespace velka {

inline constexpr std::string_view kConsentQuestion = " Let the lines of MYVELKA.MY2 run host programs (Y/N) ? ";

// The question for a setup file that was found, not named, in DOS form
// ("MYVELKA.MY2", "C:\SOUNDS\A.MY2").
std::string ConsentQuestion(std::string_view setup_file);

// LOAD of the default setup file found at start, with the question above
// before any host program it would start.
void LoadFoundSetupFile(std::string_view command_line);

// LOAD of the setup file that came with a picked sound file (`setup_file`
// is its DOS name, `command_line` the LOAD line), with the same question.
void LoadCompanionSetupFile(std::string_view setup_file, std::string_view command_line);

// While set, no host program starts: each line that would start one is
// skipped with one line on stderr naming it. For the render, which has
// nobody to ask. Turned off by the matching call with false.
void RefuseHostPrograms(bool refuse);

}  // namespace velka
