/*
 * Prints each matching name, moves on to the next zone, and ends the line only if the cursor has
 * left column 1.
 */
#include "platform/file_listing.h"

#include <string>

#include "platform/platform.h"

namespace velka {

void ListFilesInColumns(std::string_view pattern) {
  TextScreen& screen = Pc().text;
  for (const std::string& name : Pc().dos.List(pattern)) {
    screen.Print(name);
    screen.NextZone();
  }
  if (screen.Col() != 1) screen.NewLine();
}

}  // namespace velka
