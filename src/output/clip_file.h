// The files of the event clips: EVnnnn.WAV, one at a time, written in
// pieces through the whole-file writer (a 16-bit mono WAV file whose header
// is completed when the last piece is in), and the line of each clip in
// CLIPS.DAT beside it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace velka {

inline constexpr int kLastClipNumber = 9999;

// "EV0001.WAV" for 1.
std::string ClipName(int number);
// One above the highest EVnnnn.WAV in `folder` (1 when there is none).
int NextClipNumber(const std::string& folder);

// Opens the temporary file of clip `number` in `folder` and writes the
// header's place. False with a one-line `error` when it cannot.
bool OpenClipFile(const std::string& folder, int number, std::string* error);
// Appends samples, little-endian. False when the writer failed.
bool WriteClipSamples(const int16_t* samples, int64_t count);
// Writes the header for the samples written at `rate` and puts the file
// under its name. False with `error` (the file then does not exist).
bool CommitClipFile(int32_t rate, std::string* error);
// Drops an open clip file: nothing stays behind.
void AbandonClipFile();

// The line of one clip (without its line end), into `out`: the clip's
// name, the event number, the event's time, the clip's start and its
// length in seconds, comma-separated in the text form of numbers.
void WriteClipLine(FixedText& out, int number, int32_t event, float event_s, float start_s, float length_s);
// Appends a line with CR LF to CLIPS.DAT in `folder` (opened for appending
// and closed again). False with `error`.
bool AppendClipLine(const std::string& folder, std::string_view line, std::string* error);

}  // namespace velka
