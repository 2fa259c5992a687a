#include "platform/dos_wildcard.h"

#include <cctype>

namespace velka {
namespace {

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// One part (name or extension) against its pattern.
bool MatchPart(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  const char head = pattern.front();
  if (head == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip) {
      if (MatchPart(pattern.substr(1), text.substr(skip))) return true;
    }
    return false;
  }
  if (head == '?') {
    if (!text.empty() && MatchPart(pattern.substr(1), text.substr(1))) return true;
    // A "?" may stand for nothing only where the rest of the pattern can too.
    return text.empty() && pattern.find_first_not_of("?*") == std::string_view::npos;
  }
  return !text.empty() && SameLetter(head, text.front()) && MatchPart(pattern.substr(1), text.substr(1));
}

void SplitExtension(std::string_view name, std::string_view* base, std::string_view* extension, bool* dotted) {
  const size_t dot = name.rfind('.');
  // A leading dot (a hidden host file) starts the name, not an extension.
  if (dot == std::string_view::npos || dot == 0) {
    *base = name;
    *extension = {};
    *dotted = false;
    return;
  }
  *base = name.substr(0, dot);
  *extension = name.substr(dot + 1);
  *dotted = true;
}

}  // namespace

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*") pattern = "*.*";
  std::string_view pattern_base, pattern_extension, name_base, name_extension;
  bool pattern_dotted = false, name_dotted = false;
  SplitExtension(pattern, &pattern_base, &pattern_extension, &pattern_dotted);
  SplitExtension(name, &name_base, &name_extension, &name_dotted);
  if (!pattern_dotted && name_dotted) return false;
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_extension, name_extension);
}

}  // namespace velka
