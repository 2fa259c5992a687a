// Saving the recording file in time order: as a sample file (its 256-byte
// header kept) or as a WAV file (a 44-byte RIFF header instead), and the
// names the save commands give the copy.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

// Copies `source` to `destination` in time order. The first pass copies
// chunks of `block_bytes` from `write_position` (1-based) to the end of the
// file, the oldest data of a circular recording. When the write position is
// beyond the first data byte (257), the second pass copies from 257 on,
// chunk by chunk, up to write_position - block_bytes: the end-marker block
// that ends at the write position is left out unless it is the only chunk.
// Only whole samples are copied.
// A destination ending in "WAV" gets the 44-byte WAV header instead of the
// 256-byte sample header, at the rate the recording's own header gives (the
// rate of its run), or, when it has none, `rate` rounded and divided by
// DECIMATE.
//
// The copy is built under a temporary name beside the destination and takes
// the destination's name only when complete, so a failure leaves an existing
// file as it was. 0 on success, else -1 with a one-line `message`.
int SaveRecording(std::string_view source, float rate, int32_t write_position, int32_t block_bytes,
                  std::string_view destination, std::string* message);

enum class SaveKind {
  kSample,  // SAVE: "." + RateCode when the name has no "."
  kWav,     // SAVEWAV: ".WAV" when the name has no "."
  kRename,  // FASTSAVE: "." + RateCode, and never a directory in front
};

// The name a save command writes to: upper-cased; RECPATH in front when the
// name has no ":" (not for kRename); the extension when it has no "."; then
// the 8.3 rule. Empty for an empty name.
std::string SaveName(std::string_view typed, SaveKind kind);

// Whether a name ends in "WAV" (the copy is then a WAV file).
bool NamesWavFile(std::string_view name);

}  // namespace velka
