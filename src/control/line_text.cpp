/*
 * Returns changed copies of lines and names, upper-cased byte by byte or without their outer
 * spaces; tabs are not trimmed.
 */
#include "control/line_text.h"

#include <cctype>

namespace velka {

std::string UpperCased(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace velka
