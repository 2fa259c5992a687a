// The program in a window: once a display is known to be there,
// `open_input` opens what the card hears and names it for the title (false
// with a one-line message: the program ends with status 1); then the SDL
// backend is installed in Pc(), `run` called, and the backend taken out
// again. Returns run's status, or 1 with a one-line message when no window
// can be made.
#pragma once
#include <functional>
#include <string>

#include "host_options.h"

namespace velka {

using InputOpener = std::function<bool(std::string* heard, std::string* message)>;

int RunInWindow(const HostOptions& options, const InputOpener& open_input, const std::function<int()>& run);

}  // namespace velka
