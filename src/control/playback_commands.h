// File playback as the commands start it.
#pragma once
#include <string>

namespace velka {

// PLAYFILE: the named file (or, with none, the one the picker chooses) is
// shown with its header and rate, the play rate ("-1" mutes) and the start
// time are asked, and it is played on the run display. A missing file does
// nothing. PLAYLAST and PLAYBUF call it with LastPlayFile and RecFile.
void PlayFileDialog(const std::string& argument);

// Lets the file picker's loop (IDSL) play the files it picks.
void InstallFilePlayback();

}  // namespace velka
