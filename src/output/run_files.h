// The files a run writes beside its picture, the track file and the
// envelope file, and the per-frame hooks that measure, draw and write them.
// The hooks live here, above the display and the analysis, because they
// draw and because the envelope file's header comes from the sample-file
// writer.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

// Run start: installs the tracking and envelope hooks in the run's hook
// chain, resets their state and opens the files the settings ask for. A
// file that cannot be opened is reported in one line at text row 30 (when
// the first frame arrives, after the display is set up) and the run goes on
// without it. Returns 0, or -1 when a file could not be opened.
int OpenRunFiles();
// Run end: closes the files, the trigger's event file with them (the
// envelope file's header then counts its values). Safe to call when nothing
// is open.
void CloseRunFiles();

// What a run and a playback prepare before they start: OpenRunFiles, then
// StartTrigger (the trigger's run state and its event file).
void PrepareRunOutputs();

// The one-line report of a run file that could not be opened or written,
// until it has been shown; empty when there is none.
const std::string& RunFileMessage();

// The envelope file's name: the name given, "ENVE.DAP" when empty, ".DAP"
// appended when its last part has no ".".
std::string EnvelopeFileName(const std::string& given);

// The two header lines of the track file, each ended by CR LF.
std::string TrackFileHeader(const std::string& name, const std::string& time_text, const std::string& date_text);

// Whether the files of the current run are open.
bool TrackFileOpen();
bool EnvelopeFileOpen();

}  // namespace velka
