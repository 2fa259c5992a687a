#include "platform/sound_file_decode.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/dos_file.h"
#include "platform/platform.h"
#include "platform/rate_converter.h"
#include "platform/user_file.h"

namespace velka {

namespace {

constexpr sf_count_t kChunkFrames = RateConverter::kStepSamples;
constexpr int64_t kLargestData = INT32_MAX - 1;


}  // namespace

std::string FileRateMessage(std::string_view name, long long rate) {
  return std::string(name) + " has a sampling rate of " + std::to_string(rate) +
         " Hz; rates from 1 kHz to 768 kHz are read";
}

int SplitChannelSuffix(std::string* name) {
  const size_t hash = name->rfind('#');
  if (hash == std::string::npos || hash + 1 == name->size()) return 1;
  int channel = 0;
  for (size_t i = hash + 1; i < name->size(); ++i) {
    const char c = (*name)[i];
    if (c < '0' || c > '9' || channel > 1000) return 1;
    channel = channel * 10 + (c - '0');
  }
  if (channel < 1) return 1;
  name->resize(hash);
  return channel;
}

int32_t SoundFileRate(std::string_view dos_name) {
  const std::string path = Pc().dos.HostPath(dos_name);
  std::string why;
  int status = kUserFileMissing;
  const int input = path.empty() ? -1 : OpenUserFile(path, &why, &status, dos_name);
  if (input < 0) return 0;
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(input, SFM_READ, &info, SF_TRUE);
  if (file == nullptr) return 0;
  sf_close(file);
  return info.samplerate > 0 ? info.samplerate : 0;
}

int DecodeSoundFile(std::string_view dos_name, int channel, int to_rate, DecodedSound* out, std::string* message) {
  const std::string path = Pc().dos.HostPath(dos_name);
  // Only a regular file: a FIFO would block the open, a device never end.
  std::string why;
  int status = kUserFileMissing;
  const int input = path.empty() ? -1 : OpenUserFile(path, &why, &status, dos_name);
  if (input < 0) {
    *message = why.empty() ? std::string(dos_name) + ": not found" : why;
    return -1;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(input, SFM_READ, &info, SF_TRUE);
  if (file == nullptr) {
    *message = std::string(dos_name) + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")";
    return -1;
  }
  if (info.samplerate < kLowestFileRate || info.samplerate > kHighestFileRate) {
    *message = FileRateMessage(dos_name, info.samplerate);
    sf_close(file);
    return -1;
  }
  if (info.channels <= 0 || channel < 1 || channel > info.channels) {
    *message = std::string(dos_name) + " has " + std::to_string(info.channels) + " channel" +
               (info.channels == 1 ? "" : "s") + ", not a channel " + std::to_string(channel);
    sf_close(file);
    return -1;
  }
  std::FILE* temporary = std::tmpfile();
  if (temporary == nullptr) {
    *message = std::string(dos_name) + ": no room for the converted samples";
    sf_close(file);
    return -1;
  }
  // Doubles at full scale 1.0 take integer data of any width exactly; float
  // data beyond full scale is clipped.
  sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
  RateConverter converter;
  const int rate = to_rate > 0 ? to_rate : info.samplerate;
  if (rate != info.samplerate && !converter.Open(info.samplerate, rate, message)) {
    sf_close(file);
    std::fclose(temporary);
    return -1;
  }
  std::vector<double> frames(static_cast<size_t>(kChunkFrames) * info.channels);
  std::vector<int16_t> samples(kChunkFrames);
  std::vector<unsigned char> bytes;
  int64_t data_bytes = 0;
  bool ok = true;
  // The samples of one chunk (or what the converter made of them) to the
  // temporary file, little-endian.
  auto write = [&](std::span<const int16_t> part) {
    bytes.resize(part.size() * 2);
    for (size_t i = 0; i < part.size(); ++i) {
      bytes[2 * i] = static_cast<unsigned char>(part[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<unsigned char>((part[i] >> 8) & 0xFF);
    }
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), temporary) == bytes.size();
    data_bytes += static_cast<int64_t>(part.size()) * 2;
  };
  sf_count_t got;
  while (ok && data_bytes < kLargestData && (got = sf_readf_double(file, frames.data(), kChunkFrames)) > 0) {
    for (sf_count_t i = 0; i < got; ++i) {
      const double v = std::nearbyint(frames[static_cast<size_t>(i) * info.channels + channel - 1] * 32768.0);
      samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    if (converter.Active())
      write(converter.Convert(samples.data(), static_cast<int>(got)));
    else
      write({samples.data(), static_cast<size_t>(got)});
  }
  if (converter.Active())
    for (std::span<const int16_t> rest; ok && data_bytes < kLargestData && !(rest = converter.Flush()).empty();) write(rest);
  sf_close(file);
  if (!ok || std::fflush(temporary) != 0) {
    std::fclose(temporary);
    *message = std::string(dos_name) + ": no room for the converted samples";
    return -1;
  }
  const int fd = dup(fileno(temporary));
  std::fclose(temporary);
  int error = 0;
  const int16_t handle = fd < 0 ? kNoHandle : DosAdoptHostFile(fd, &error);
  if (handle == kNoHandle) {
    *message = std::string(dos_name) + ": too many open files";
    return -1;
  }
  DosSeek(handle, 1);
  out->handle = handle;
  out->rate = rate;
  out->file_rate = info.samplerate;
  out->data_bytes = static_cast<int32_t>(std::min(data_bytes, kLargestData));
  out->channels = info.channels;
  return 0;
}

}  // namespace velka
