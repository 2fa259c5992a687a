/*
 * Puts a blank before the text, cuts the line one column short of the row, and beeps only where a
 * speaker exists.
 */
#include "output/message_line.h"

#include <string>

#include "platform/graphics.h"
#include "platform/platform.h"

namespace velka {

void ShowMessageLine(std::string_view text) {
  TextScreen& screen = Pc().text;
  screen.ClearRow(kTextRows);
  std::string line(" ");
  line += text;
  if (line.size() > kTextColumns - 1) line.resize(kTextColumns - 1);
  screen.PrintAt(kTextRows, 1, line, 15);
  if (Pc().speaker != nullptr) Pc().speaker->Beep();
}

}  // namespace velka
