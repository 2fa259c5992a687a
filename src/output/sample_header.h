// The 256-byte text header of a sample file: date, time, rate, bits, sample
// count and two free texts at fixed offsets, blanks elsewhere. Written by the
// recording at the end of a run and by the envelope file when it is created.
#pragma once
#include <string>

namespace velka {

inline constexpr int kSampleHeaderBytes = 256;

// Field offsets and widths of the header.
inline constexpr int kHeaderDateAt = 0, kHeaderDateWidth = 10;
inline constexpr int kHeaderTimeAt = 10, kHeaderTimeWidth = 8;
inline constexpr int kHeaderRateAt = 18, kHeaderRateWidth = 6;
inline constexpr int kHeaderBitsAt = 24, kHeaderBitsWidth = 2;
inline constexpr int kHeaderCountAt = 26, kHeaderCountWidth = 6;
inline constexpr int kHeaderTextAAt = 32, kHeaderTextAWidth = 16;
inline constexpr int kHeaderTextBAt = 48, kHeaderTextBWidth = 208;

// The 256 header bytes for the given fields: each text at its offset, cut to
// its width; the rate and the count as plain digits without a sign blank.
std::string SampleHeaderBytes(const std::string& date_text, const std::string& time_text, float rate,
                              long sample_count, const std::string& text_a, const std::string& text_b);

// Writes the header into the file `directory` + `name` (DOS path, joined
// without a separator): opened for binary read/write, created when missing,
// never truncated; the count is the whole samples after the header at that
// moment. Returns 0, or -1 when the file cannot be opened or written.
int WriteSampleHeader(const std::string& directory, const std::string& name, const std::string& date_text,
                      const std::string& time_text, float rate, const std::string& text_a,
                      const std::string& text_b);

}  // namespace velka
