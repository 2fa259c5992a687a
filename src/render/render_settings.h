// The settings a render analyses with: the defaults, MYVELKA.MY2 when it
// exists, LOAD name, then the command line, each through the command
// interpreter exactly as at start-up; a refused command or one that would ask
// for a value ends the render before anything is written. The rate is the
// file's own unless one of them set SF (or M08..M44).
#pragma once
#include <string>

namespace velka {

struct RenderRequest;

// False with a one-line `error` naming the refusal.
bool PrepareRenderSettings(const RenderRequest& request, int file_rate, std::string* error);

}  // namespace velka
