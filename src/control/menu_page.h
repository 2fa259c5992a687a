// The menu page shown between runs: the settings summary, the built-in
// command menu (MenuMode 1) or a menu file, and the ">> " prompt.
#pragma once
#include <string>
#include <vector>

namespace velka {

// Clears the screen, shows the page and reads a line at ">> ": returned
// upper-cased, without leading and trailing blanks.
std::string MenuPage();

// The page without the prompt.
void ShowMenuPage();

// The built-in menu's text lines in code page 437 (0xFB marks a default).
// The last line is written without a line end. The headings and their rules
// come before the first line and before `kProcessingFirstLine`.
std::vector<std::string> BuiltInMenuLines(bool rec_on, bool full_ring_ran);
inline constexpr int kProcessingFirstLine = 10;

}  // namespace velka
