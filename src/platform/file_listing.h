// The names of the files matching a DOS pattern, written across the screen
// in 14-column zones as a DOS file listing shows them, ending on a new line.
#pragma once
#include <string_view>

namespace velka {

void ListFilesInColumns(std::string_view pattern);

}  // namespace velka
