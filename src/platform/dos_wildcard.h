// DOS file-name patterns: "*" and "?" within the name and within the
// extension, matched without case. Host names longer than 8.3 match by the
// same rules: the extension is what follows the last ".".
#pragma once
#include <string_view>

namespace velka {

// "*" matches any run of characters (none too) of its part; "?" matches one
// character, or none at the end of its part ("FILE?.TXT" matches
// "FILE.TXT"). A pattern without "." matches only names without an
// extension, except "*" alone, which matches everything, as "*.*" does.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

bool HasWildcards(std::string_view text);

}  // namespace velka
