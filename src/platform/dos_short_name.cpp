#include "platform/dos_short_name.h"

#include "platform/dos.h"

namespace velka {

std::string DosShortName(std::string_view name) {
  if (name.empty()) return {};
  if (IsHostPathName(name)) return std::string(name);  // a host file keeps its own name
  size_t file_start = 0;
  // Folders are separated by "\" or "/", as in every path the program takes.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    file_start = slash + 1;
  } else if (name.size() >= 2 && name[1] == ':') {
    file_start = 2;
  }
  const std::string_view directory = name.substr(0, file_start);
  const std::string_view file = name.substr(file_start);
  const size_t dot = file.find('.');
  const std::string_view base = file.substr(0, dot).substr(0, 8);
  std::string result(directory);
  result += base;
  if (dot != std::string_view::npos) {
    const std::string_view extension = file.substr(dot, 4);
    if (extension.size() > 1) result += extension;
  }
  return result;
}

}  // namespace velka
