// The file-picker exchange: the picker program (TOOLPAD) leaves the full name
// of the chosen data file on text row 30 from column 30, where the system
// reads it back.
#pragma once
#include <string>
#include <string_view>

namespace velka {

// The text on the text screen at `row` from `col`, `length` characters but
// not past column 79, without leading and trailing blanks.
std::string ReadScreenText(int row, int col, int length);

// The IDSL command: runs the picker and plays the files it picks, one after
// the other, until it picks none.
void IdslCommand();

// The file loop after the picker has run once (IDSL).
void ToolpadLoop();

// PLAYFILE without a name: runs the picker and returns the name it left
// (empty when none was picked).
std::string PickWithToolpad();

// The picker's command line for the current ToolTag, LastPlayDir and
// LutNumber.
std::string ToolpadCommandLine();

// Playback of a picked file, installed by the playback module: reading the
// data file's header (its sampling rate) and playing it on the run display.
// While none is installed, a picked file is reported as not playable yet and
// the loop ends.
struct PickedFilePlayback {
  bool (*read_header)(const std::string& dos_name) = nullptr;
  void (*play)(const std::string& dos_name) = nullptr;
};
void SetPickedFilePlayback(PickedFilePlayback playback);

}  // namespace velka
