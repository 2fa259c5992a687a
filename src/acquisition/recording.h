// Disk recording: with REC 1 a run writes every conditioned block to the
// recording file RecFile, a sample file (256-byte header, then 16-bit mono
// samples at SF / DECIMATE). RECMODE 0 is circular: past RECSIZE kB writing
// starts again at the first data byte. RECMODE 1 stops the run when the file
// is full. At the end of the run an end-marker block goes in, the last write
// position and the bytes per block are kept for the save commands, and the
// header is written.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

inline constexpr int32_t kFirstSampleByte = 257;  // 1-based, behind the header
inline constexpr int16_t kEndMarkerPulse = 32000;

struct RecordingState {
  int16_t handle = 0;              // RecFile, open for writing during the run
  int32_t written_bytes = 0;       // since the start or the last wrap
  int32_t bytes_per_block = 0;     // BLOCK * 2, kept for saving
  int32_t last_write_position = 0; // after the end-marker block; 0 before any recording run ended
  int32_t shown_lost_count = 0;
  bool write_failed = false;       // a write came up short (disk full): reported once, the run stops
};
extern RecordingState Recording;

// Back to the state at program start: nothing recorded yet.
void ClearRecordingState();

// Text row and column of the kB counter and "REC Pause".
inline constexpr int kRecordRow = 29;
inline constexpr int kRecordColumn = 70;

// The start of a recording run: the old file deleted, a new one created
// with room for its header, open for writing at position 257. False, with a
// one-line message at text row 30, when it cannot be created; blocks are then
// not written.
bool OpenRecording();

// One conditioned block of `count` samples (BLOCK / DECIMATE) at the
// current position, unless the recording is paused (R key: "REC Pause") or
// the stop flag is set. Past RECSIZE kB the circular file wraps to the first
// data byte and the one-shot file stops the run with " BUFFER FULL ". The kB
// written stand at text row 29, column 70; lost blocks are shown at row 30.
// A write cut short (disk full) is reported once at row 30 and stops the run
// as a full file does.
void RecordBlock(const int16_t* block, int count);

// The end of a recording run, however it ended: the end-marker block, the
// last write position kept, the file closed, the header written. After a
// disk-full write the end marker goes over the newest whole blocks so that
// it fits in the room the file already has. `command_line` is the program's
// command-line text, which goes into the header after "DSPW Gain".
void FinishRecording(const std::string& command_line);

// The whole recording run: OpenRecording, the run loop, FinishRecording.
// With REC other than 0 and 1 the display is prepared but nothing runs.
void RecordingRun();

// Installs RecordingRun and RecordBlock into the run loop.
void InstallRecording();

// The end-marker block in BlockBuffer: BLOCK words, all zero except -32000
// at BlockBuffer[n / 2] and +32000 at BlockBuffer[n / 2 + 1], n = BLOCK /
// DECIMATE (the samples a block records).
void BuildEndMarker();

}  // namespace velka
