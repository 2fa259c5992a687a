// Sound files made by the tests themselves with libsndfile: tones, sweeps,
// silence, in any rate, channel count and sample format it writes.
#pragma once
#include <sndfile.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace velka::test {

// `sample(channel, i)` gives sample i of a channel in -1..1.
inline bool WriteSoundFile(const std::string& path, int rate, int channels, long frames,
                           const std::function<double(int, long)>& sample, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<double> buffer(static_cast<size_t>(channels) * 4096);
  for (long at = 0; at < frames;) {
    const long n = std::min<long>(4096, frames - at);
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[static_cast<size_t>(i) * channels + c] = sample(c, at + i);
    sf_writef_double(file, buffer.data(), n);
    at += n;
  }
  return sf_close(file) == 0;
}

inline std::function<double(int, long)> Tone(double hz, int rate, double amplitude = 0.4) {
  return [=](int, long i) { return amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate); };
}

}  // namespace velka::test
