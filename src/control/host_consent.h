// Host programs from a setup file found on disk. MYVELKA.MY2 is replayed at
// start from the folder the program runs in, whoever put it there; the
// first of its lines that would start a host program (SHELL, RUN, EDIT, the
// help viewer, any external program) is shown and the user is asked once
// whether the lines of that file may run host programs. No skips them and
// the file goes on. Files the user names (LOAD X, the start argument, a
// typed name) run as they are: naming them is the consent.
#pragma once
#include <string_view>

namespace velka {

inline constexpr std::string_view kConsentQuestion = " Let the lines of MYVELKA.MY2 run host programs (Y/N) ? ";

// LOAD of the default setup file found at start, with the question above
// before any host program it would start.
void LoadFoundSetupFile(std::string_view command_line);

}  // namespace velka
