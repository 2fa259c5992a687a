// Setup files (".MY2": command lines replayed as if typed) and menu files
// (".MYM": the lines of a menu page).
#pragma once
#include <string_view>

#include "control/item_reader.h"

namespace velka {

// The items of a text file named in DOS form (read whole, regular files of
// up to kUserFileLimit only). The status of ReadDosFile (user_file.h): a
// missing file leaves `message` empty, a refused one names the reason; the
// reader is then empty.
int OpenItemFile(std::string_view dos_path, ItemReader* reader, std::string* message);

// The LOAD command: "LOAD" alone lists the setup files and asks for a name;
// otherwise the name follows "LOAD". Setup files may load others; the outer
// file goes on when the inner one ends, and a file already being read is not
// read again.
void LoadSetup(std::string_view command_line);

// How many setup files are being read right now (0 at the prompt).
int SetupDepth();

// The menu text of MenuFile (when MenuMode is not 1), then an empty line and
// " Enter a command  ", so that the prompt follows on the same line.
void ShowMenuFile();

}  // namespace velka
