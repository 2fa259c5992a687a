// Upper case and trimming of lines and names, as every source of command
// lines (the prompt, setup files, the start argument) prepares them.
#pragma once
#include <string>
#include <string_view>

namespace velka {

std::string UpperCased(std::string_view text);
// Without leading and trailing blanks.
std::string Trimmed(std::string_view text);
inline std::string UpperTrimmed(std::string_view text) { return UpperCased(Trimmed(text)); }

}  // namespace velka
