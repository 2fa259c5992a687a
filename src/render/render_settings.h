// The settings a render analyses with: the defaults, the file's own rate
// when it is one the system can analyse, MYVELKA.MY2 when it exists, LOAD
// name, then the command line, each through the command interpreter exactly
// as at start-up; a refused command or one that would ask for a value ends
// the render before anything is written.
#pragma once
#include <string>

namespace velka {

struct RenderRequest;

// False with a one-line `error` naming the refusal.
bool PrepareRenderSettings(const RenderRequest& request, int file_rate, std::string* error);

}  // namespace velka
