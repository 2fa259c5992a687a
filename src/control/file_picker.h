// The built-in file picker that stands in for the external TOOLPAD program:
// it lists the sound files of a folder, lets the user move with the cursor
// keys and pick with Enter (Esc for none), and leaves the chosen full name on
// text row 30 from column 30.
#pragma once
#include <string>
#include <vector>

namespace velka {

// The picker as a program: arguments are the tool tag, optionally a folder
// (ending with "\" or ":"), and the colour table number. Returns 0.
int FilePickerProgram(const std::vector<std::string>& args);

// Registers it with the DOS services under the name TOOLPAD.
void InstallFilePicker();

// Whether a file name is one the picker offers (sample files, the rate-code
// extensions, WAV).
bool IsPickableSoundFile(const std::string& name);

}  // namespace velka
