// Sound files built byte by byte by the tests: 16-bit samples as a file
// holds them, and a mono 16-bit PCM WAV file with the header the program
// itself writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "output/wav_file.h"

namespace velka::test {

// The samples low byte first, two bytes each.
inline std::string SampleBytes(const std::vector<int16_t>& samples) {
  std::string bytes;
  bytes.reserve(2 * samples.size());
  for (int16_t v : samples) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>((v >> 8) & 0xFF);
  }
  return bytes;
}

// A mono 16-bit WAV file of `samples` at `rate` samples a second (any rate,
// also one the program refuses).
inline std::string MonoWav(int32_t rate, const std::vector<int16_t>& samples) {
  const std::string data = SampleBytes(samples);
  return WavHeaderBytes(1, rate, 2, 16, static_cast<int32_t>(kWavHeaderBytes + data.size())) + data;
}

}  // namespace velka::test
