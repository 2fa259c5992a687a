// The one-line report of a failure the user can meet while a picture is
// shown: text row 30, cleared first, the text cut to the row, a beep.
#pragma once
#include <string_view>

namespace velka {

void ShowMessageLine(std::string_view text);

}  // namespace velka
