/*
 * Decodes one channel of a sound file into 16-bit little-endian samples in a temporary file, which
 * is handed on as a DOS handle. Decode opens the file through libsndfile, checks rate and channel,
 * then moves it chunk by chunk through ChannelWords and, when the rates differ, a RateConverter.
 * The other functions name a file's format from its first bytes or its extension, read its rate,
 * split a channel number off a name and word the messages.
 */
#include "platform/sound_file_decode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/channel_words.h"
#include "platform/dos_file.h"
#include "platform/platform.h"
#include "platform/quiet_stderr.h"
#include "platform/rate_converter.h"
#include "platform/sound_libraries.h"
#include "platform/user_file.h"

namespace velka {

namespace {

constexpr sf_count_t kChunkFrames = RateConverter::kStepSamples;
// An even number, so the limit falls on a whole 16-bit sample and the size still fits an int32_t.
constexpr int64_t kLargestData = INT32_MAX - 1;

// Why the library refused the file, in a few words that fit the row.
std::string OpenFailure() {
  // With a null file the library reports the error of its last failed open, so this has to be
  // asked before another open replaces it.
  switch (lazy::sf_error(nullptr)) {
    case SF_ERR_UNRECOGNISED_FORMAT: return "not recognised";
    case SF_ERR_MALFORMED_FILE: return "malformed";
    case SF_ERR_UNSUPPORTED_ENCODING: return "an encoding it does not read";
    default: return "damaged or of a variant it does not read";
  }
}

// The kind of file the first bytes show, when they show one. A sample file
// starts with its date in digits, so it never shows one.
std::string FormatOfBytes(const unsigned char* head, long got) {
  // A failed read arrives here as -1 and is refused along with files too short for a four-byte
  // mark.
  if (got < 4) return {};
  auto starts = [&](const char* magic) { return std::memcmp(head, magic, std::strlen(magic)) == 0; };
  if (starts("OggS")) return "Ogg";
  if (starts("fLaC")) return "FLAC";
  // An MP3 without an ID3 tag starts with a frame header, whose first eleven bits are all set: FF
  // FB passes, since FB & E0 is E0.
  if (starts("ID3") || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) return "MP3";
  if (starts("FORM")) return "AIFF";
  if (starts("RIFF") || starts("RIFX") || starts("RF64")) return "WAV";
  if (starts(".snd")) return "AU";
  if (starts("caff")) return "CAF";
  return {};
}

std::string SniffedFormat(int fd) {
  // pread leaves the file offset alone, so a decoder given the same descriptor afterwards still
  // starts at the beginning.
  unsigned char head[12] = {};
  return FormatOfBytes(head, static_cast<long>(pread(fd, head, sizeof head, 0)));
}


}  // namespace

std::string SoundFormatOf(int fd, std::string_view name) {
  // The contents win over the name: Ogg data called song.mp3 is reported as Ogg, and the extension
  // counts only when the bytes show nothing.
  const std::string sniffed = SniffedFormat(fd);
  return sniffed.empty() ? SoundFormatOfExtension(name) : sniffed;
}

std::string SoundFormatInFile(std::string_view dos_name) {
  int error = 0;
  const int16_t handle = DosOpen(dos_name, FileAccess::kRead, kShareDenyNone, &error);
  if (handle == kNoHandle) return {};
  unsigned char head[12] = {};
  const int32_t got = DosRead(handle, head, sizeof head, &error);
  DosClose(handle);
  return FormatOfBytes(head, got);
}

std::string NotASoundFileMessage(std::string_view name, const std::string& format) {
  // The reason in brackets comes from the library's last error, so call this straight after the
  // failed open. With an empty format neither is mentioned.
  return std::string(name) + " is not a sound file this program reads" +
         (format.empty() ? std::string() : " (" + format + ", " + OpenFailure() + ")");
}

std::string SoundFormatOfExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot + 1));
  // The table holds capitals only, so "song.Flac" is looked up as FLAC. The cast to unsigned char
  // is needed because toupper is undefined for negative values.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::pair<const char*, const char*> kKinds[] = {
      {"MP3", "MP3"},   {"MP2", "MP2"},   {"OGG", "Ogg"},   {"OGA", "Ogg"},   {"OPUS", "Opus"},
      {"FLAC", "FLAC"}, {"FLA", "FLAC"},  {"AIF", "AIFF"},  {"AIFF", "AIFF"}, {"AIFC", "AIFF"},
      {"AU", "AU"},     {"SND", "AU"},    {"CAF", "CAF"},   {"W64", "W64"},   {"RF64", "RF64"},
      {"VOC", "VOC"},   {"SVX", "8SVX"},  {"PAF", "PAF"},   {"MAT", "MAT"},   {"SF", "IRCAM"},
      {"NIST", "NIST"}, {"SPH", "NIST"},  {"XI", "XI"},     {"SDS", "SDS"},   {"AVR", "AVR"},
      {"WVE", "WVE"},   {"MPC", "MPC"},   {"HTK", "HTK"},
  };
  for (const auto& [known, kind] : kKinds)
    if (extension == known) return kind;
  return {};
}

std::string FileRateMessage(std::string_view name, long long rate) {
  return std::string(name) + " has a sampling rate of " + std::to_string(rate) +
         " Hz; rates from 1 kHz to 768 kHz are read";
}

// Cuts a trailing "#number" off the name and returns the number: "take.wav#2" becomes "take.wav"
// and 2. When what follows the last # is empty, not all digits, zero or too large, the name stays
// whole and the channel is 1.
int SplitChannelSuffix(std::string* name) {
  const size_t hash = name->rfind('#');
  if (hash == std::string::npos || hash + 1 == name->size()) return 1;
  int channel = 0;
  for (size_t i = hash + 1; i < name->size(); ++i) {
    const char c = (*name)[i];
    // The size is tested before the next digit is added, so the number cannot pass 10009 and never
    // overflows.
    if (c < '0' || c > '9' || channel > 1000) return 1;
    channel = channel * 10 + (c - '0');
  }
  if (channel < 1) return 1;
  name->resize(hash);
  return channel;
}

// Returns the rate in the file's header without decoding samples, or 0 when the file cannot be
// opened or recognised.
int32_t SoundFileRate(std::string_view dos_name) {
  const std::string path = Pc().dos.HostPath(dos_name);
  std::string why;
  int status = kUserFileMissing;
  const int input = path.empty() ? -1 : OpenUserFile(path, &why, &status, dos_name);
  if (input < 0) return 0;
  QuietStderr quiet;  // a decoder's complaints about a file it refuses
  SF_INFO info{};
  // SF_TRUE hands the descriptor to the library, so sf_close closes it too.
  SNDFILE* file = lazy::sf_open_fd(input, SFM_READ, &info, SF_TRUE);
  if (file == nullptr) return 0;
  lazy::sf_close(file);
  return info.samplerate > 0 ? info.samplerate : 0;
}

namespace {

int Decode(std::string_view dos_name, int channel, int to_rate, DecodedSound* out, std::string* message) {
  const std::string path = Pc().dos.HostPath(dos_name);
  // Only a regular file: a FIFO would block the open, a device never end.
  std::string why;
  int status = kUserFileMissing;
  // An empty host path skips the open and leaves `why` empty, which gives the plain "not found"
  // message.
  const int input = path.empty() ? -1 : OpenUserFile(path, &why, &status, dos_name);
  if (input < 0) {
    *message = why.empty() ? std::string(dos_name) + ": not found" : why;
    return -1;
  }
  SF_INFO info{};
  const std::string format = SoundFormatOf(input, dos_name);
  SNDFILE* file = lazy::sf_open_fd(input, SFM_READ, &info, SF_TRUE);
  if (file == nullptr) {
    *message = NotASoundFileMessage(dos_name, format);
    return -1;
  }
  if (info.samplerate < kLowestFileRate || info.samplerate > kHighestFileRate) {
    *message = FileRateMessage(dos_name, info.samplerate);
    lazy::sf_close(file);
    return -1;
  }
  // Channels count from 1 here, so a stereo file takes 1 or 2 and a request for 3 ends with the
  // message.
  if (info.channels <= 0 || channel < 1 || channel > info.channels) {
    *message = std::string(dos_name) + " has " + std::to_string(info.channels) + " channel" +
               (info.channels == 1 ? "" : "s") + ", not a channel " + std::to_string(channel);
    lazy::sf_close(file);
    return -1;
  }
  std::FILE* temporary = std::tmpfile();
  if (temporary == nullptr) {
    *message = std::string(dos_name) + ": no room for the converted samples";
    lazy::sf_close(file);
    return -1;
  }
  // Doubles at full scale 1.0 take integer data of any width exactly; float
  // data beyond full scale is clipped.
  lazy::sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
  RateConverter converter;
  const int rate = to_rate > 0 ? to_rate : info.samplerate;
  // With equal rates the converter is never opened, and Active() below then sends the samples on
  // unconverted.
  if (rate != info.samplerate && !converter.Open(info.samplerate, rate, message)) {
    lazy::sf_close(file);
    std::fclose(temporary);
    return -1;
  }
  // libsndfile delivers interleaved frames, so this buffer needs room for every channel, while
  // `samples` holds just the chosen one.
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
    // After one failed write `ok` stays false, later writes are skipped and the loops stop.
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), temporary) == bytes.size();
    data_bytes += static_cast<int64_t>(part.size()) * 2;
  };
  sf_count_t got;
  // The limit is tested before a chunk is read, so the last chunk may run past it; the size
  // reported at the end is cut to kLargestData.
  while (ok && data_bytes < kLargestData && (got = lazy::sf_readf_double(file, frames.data(), kChunkFrames)) > 0) {
    ChannelWords(frames.data(), static_cast<int>(got), info.channels, channel - 1, samples.data());
    if (converter.Active())
      write(converter.Convert(samples.data(), static_cast<int>(got)));
    else
      write({samples.data(), static_cast<size_t>(got)});
  }
  // Samples the converter still holds come out here; without this step the end of the sound would
  // be missing.
  if (converter.Active())
    for (std::span<const int16_t> rest; ok && data_bytes < kLargestData && !(rest = converter.Flush()).empty();) write(rest);
  lazy::sf_close(file);
  // Buffered bytes may reach the disk only at this flush, so a full disk can show up here first.
  // It also has to come before the descriptor is duplicated and used on its own.
  if (!ok || std::fflush(temporary) != 0) {
    std::fclose(temporary);
    *message = std::string(dos_name) + ": no room for the converted samples";
    return -1;
  }
  // The temporary file has no lasting name and goes when its last descriptor closes; the duplicate
  // keeps the data alive past the fclose.
  const int fd = dup(fileno(temporary));
  std::fclose(temporary);
  int error = 0;
  const int16_t handle = fd < 0 ? kNoHandle : DosAdoptHostFile(fd, &error);
  if (handle == kNoHandle) {
    *message = std::string(dos_name) + ": too many open files";
    return -1;
  }
  // The duplicate shares its offset with the stream, which writing left at the end, so the handle
  // is repositioned before anyone reads from it.
  DosSeek(handle, 1);
  // `out` is filled only here, so a failed decode leaves the caller's values as they were.
  out->handle = handle;
  out->rate = rate;
  out->file_rate = info.samplerate;
  out->data_bytes = static_cast<int32_t>(std::min(data_bytes, kLargestData));
  out->channels = info.channels;
  return 0;
}

}  // namespace

int DecodeSoundFile(std::string_view dos_name, int channel, int to_rate, DecodedSound* out, std::string* message) {
  // Stays in force until Decode returns, which covers complaints made while reading samples as
  // well as those at the open.
  QuietStderr quiet;  // the decoders' own complaints; the outcome is `message`
  return Decode(dos_name, channel, to_rate, out, message);
}

}  // namespace velka
