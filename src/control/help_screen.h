// The help file on the program's own text screen, a page at a time: for a
// window or a headless run, where no terminal pager can be used.
#pragma once
#include <string>

namespace velka {

// Space, Enter or PgDn show the next page (after the last one: back),
// PgUp or Backspace the one before, Esc (or Q) goes back. The screen is cleared
// afterwards. False when the file cannot be read.
bool ShowHelpPages(const std::string& dos_file);

}  // namespace velka
