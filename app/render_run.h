// The --render form of the program: checks what goes with it and runs the
// batch render.
#pragma once
#include "host_options.h"

namespace velka {

// The exit status: 0 when the picture (and the CSV) were written, 1 with a
// one-line message on stderr otherwise.
int RunRenderCommand(const HostOptions& options);

}  // namespace velka
