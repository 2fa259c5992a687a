// The track file of a run: opened for appending with its two header lines,
// one record per tracked frame, closed at the end of the run.
#pragma once
#include <string_view>

namespace velka {

// Opens the file TrackFile ("TRACK.DAT" when empty) and writes the header.
// Returns 0, or -1 (reported, nothing open) when it cannot be opened.
int OpenTrackFile();
// Appends a record and CR LF; a write that fails closes the file and is
// reported, the run goes on without it.
void AppendTrackRecord(std::string_view record);
void CloseTrackFile();

}  // namespace velka
