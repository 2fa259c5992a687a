// WAV files: the 44-byte RIFF/WAVE header the system writes in front of its
// samples, its display as read, and the chunk walk that finds the format and
// the samples of a WAV file written by any tool.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

inline constexpr int kWavHeaderBytes = 44;

// The header as written: all numbers little-endian, the two lengths taken
// from the file's length.
std::string WavHeaderBytes(int16_t channels, int32_t rate, int16_t block_align, int16_t bits_per_sample,
                           int32_t file_length);

// Overwrites the first 44 bytes of an existing file with the header for its
// current length. 0, or an error code of the file layer.
int WriteWavHeader(std::string_view name, int16_t channels, int32_t rate, int16_t block_align,
                   int16_t bits_per_sample);

// The 44 bytes read in the order of the header layout, unchecked.
struct WavHeaderFields {
  std::string signature;    // bytes 0..3
  int32_t file_size = 0;    // offset 4
  std::string signature2;   // bytes 8..15
  int32_t format_length = 0;
  int16_t mode = 0;         // format tag
  int16_t channels = 0;
  int32_t sample_rate = 0;
  int32_t bytes_per_second = 0;
  int16_t block_align = 0;
  int16_t bits_per_sample = 0;
  std::string data_start;   // bytes 36..39
  int32_t data_size = 0;    // offset 40
};

// Reads the first 44 bytes (missing bytes read as 0) and prints the 13 lines
// of the header on the text screen, each a 15-character label and the value.
// 0, or the file layer's error when the file cannot be opened.
int ShowWavHeader(std::string_view name, WavHeaderFields* fields);

// Where the samples of a WAV file really are, found by walking its chunks:
// "fmt " and "data" may sit after other chunks ("LIST", "fact", ...).
struct WavLayout {
  int16_t format = 0;         // 1 PCM, 3 float, from the extensible sub-format too
  int16_t channels = 0;
  int32_t sample_rate = 0;
  int16_t bits_per_sample = 0;
  int16_t block_align = 0;
  int32_t data_offset = 0;    // byte offset of the first sample
  int32_t data_bytes = 0;     // cut to what the file holds
};
inline constexpr int16_t kWavPcm = 1;

// 0 when both chunks were found; -1 when the file is not RIFF/WAVE or lacks
// one of them; else the file layer's error.
int ReadWavLayout(std::string_view name, WavLayout* layout);

// The system's own kind: 16-bit mono PCM, two bytes per sample.
bool IsPlainWav(const WavLayout& layout);

}  // namespace velka
