// The text files the program writes (track, trigger, clip and time logs)
// read back: lines ended by CR LF, fields separated by commas.
#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace velka::test {

// The lines of `text`, each without its CR LF. What follows the last CR LF
// is no line; it goes to `rest` when asked for.
inline std::vector<std::string> CrLfLines(const std::string& text, std::string* rest = nullptr) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
  if (rest != nullptr) *rest = text.substr(at);
  return lines;
}

// The comma-separated fields of one line as they stand, blanks kept; a
// trailing comma gives no empty field.
inline std::vector<std::string> CommaFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
  return fields;
}

}  // namespace velka::test
