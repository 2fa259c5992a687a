// A line for the person who started the program, on the host's error
// stream ("velka: " + text), besides what the screen shows: the real cause
// of a start that fails, for a terminal or a log.
#pragma once
#include <string_view>

namespace velka {

void HostNotice(std::string_view text);

}  // namespace velka
