// The program in a window: the SDL backend installed in Pc(), `run` called,
// and the backend taken out again. Returns run's status, or non-zero with a
// one-line message when no window can be made.
#pragma once
#include <functional>

#include "host_options.h"

namespace velka {

int RunInWindow(const HostOptions& options, const std::function<int()>& run);

}  // namespace velka
