#include "platform/emulated/sound_file_source.h"

#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/quiet_stderr.h"
#include "platform/sound_file_decode.h"
#include "platform/user_file.h"

namespace velka {

namespace {
constexpr int kChunkFrames = 4096;
// The sampling rates a sound file may have.
constexpr int kLowestRate = 1;
constexpr int kHighestRate = 768000;

std::string RateMessage(const std::string& path, long long rate) {
  return "the sound file " + path + " has a sampling rate of " + std::to_string(rate) +
         " Hz; rates from 1 Hz to 768 kHz are read";
}

uint32_t Le32(const unsigned char* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The rate in the format chunk of a RIFF WAVE file, or -1 when the file is
// not one (libsndfile refuses a rate of 0 without saying so).
long long WaveHeaderRate(int fd) {
  unsigned char header[4096];
  const ssize_t got = pread(fd, header, sizeof header, 0);
  if (got < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return -1;
  for (size_t at = 12; at + 16 <= static_cast<size_t>(got);) {
    const uint32_t size = Le32(header + at + 4);
    if (std::memcmp(header + at, "fmt ", 4) == 0) return at + 16 <= static_cast<size_t>(got) ? Le32(header + at + 12) : -1;
    if (size > sizeof header) return -1;
    at += 8 + size + (size & 1);
  }
  return -1;
}
}  // namespace

SoundFileSource::~SoundFileSource() {
  if (file_ != nullptr) sf_close(file_);
  if (fd_ >= 0) close(fd_);
}

std::unique_ptr<SoundFileSource> SoundFileSource::Open(const std::string& path, int channel, std::string* message) {
  // A FIFO or a device would block the open or never end; the file is
  // looped, so it must be a regular one.
  std::string why;
  int status = 0;
  const int fd = OpenUserFile(path, &why, &status, path);
  if (fd < 0) {
    *message = why.empty() ? "cannot read the sound file " + path + ": no such file" : "the sound file " + why;
    return nullptr;
  }
  const long long header_rate = WaveHeaderRate(fd);
  if (header_rate >= 0 && (header_rate < kLowestRate || header_rate > kHighestRate)) {
    *message = RateMessage(path, header_rate);
    close(fd);
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = nullptr;
  {
    QuietStderr quiet;  // the decoders' own complaints; the outcome is said below
    file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  }
  if (file == nullptr) {
    *message = NotASoundFileMessage(path, SoundFormatOf(fd, path));
    close(fd);
    return nullptr;
  }
  std::unique_ptr<SoundFileSource> source(new SoundFileSource());
  source->file_ = file;
  source->fd_ = fd;
  source->path_ = path;
  if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
    *message = "the sound file " + path + " holds no samples";
    return nullptr;
  }
  if (info.samplerate < kLowestRate || info.samplerate > kHighestRate) {
    *message = RateMessage(path, info.samplerate);
    return nullptr;
  }
  if (channel < 1 || channel > info.channels) {
    *message = "the sound file " + path + " has " + std::to_string(info.channels) + " channel" +
               (info.channels == 1 ? "" : "s") + ", not a channel " + std::to_string(channel);
    return nullptr;
  }
  // Everything is read as doubles at full scale 1.0, which integer data of
  // any width fills exactly, and converted here; float data beyond full
  // scale is clipped.
  sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
  source->file_rate_ = info.samplerate;
  source->file_frames_ = info.frames;
  source->channels_ = info.channels;
  source->channel_ = channel - 1;
  // 16-bit PCM is taken as it is: the same words the conversion would give.
  source->pcm16_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
  if (source->pcm16_)
    source->words_.resize(static_cast<size_t>(kChunkFrames) * info.channels);
  else
    source->frames_.resize(static_cast<size_t>(kChunkFrames) * info.channels);
  source->chunk_.resize(kChunkFrames);
  return source;
}

bool SoundFileSource::Start(int rate, std::string*) {
  sf_seek(file_, 0, SEEK_SET);
  frames_in_chunk_ = 0;
  next_frame_ = 0;
  step_ = rate > 0 ? static_cast<double>(file_rate_) / rate : 1.0;
  frac_ = 0.0;
  previous_ = NextFileSample();
  current_ = NextFileSample();
  return true;
}

sf_count_t SoundFileSource::ReadFrames() {
  return pcm16_ ? sf_readf_short(file_, words_.data(), kChunkFrames)
                : sf_readf_double(file_, frames_.data(), kChunkFrames);
}

bool SoundFileSource::ReadChunk() {
  sf_count_t got = ReadFrames();
  if (got <= 0) {  // the end: round again from the start
    sf_seek(file_, 0, SEEK_SET);
    got = ReadFrames();
  }
  if (got <= 0) return false;
  frames_in_chunk_ = static_cast<int>(got);
  next_frame_ = 0;
  if (pcm16_) {
    for (int i = 0; i < frames_in_chunk_; ++i) chunk_[i] = words_[static_cast<size_t>(i) * channels_ + channel_];
    return true;
  }
  // Nearest, halves to even, without a library call: adding and taking away
  // 1.5 * 2^52 leaves the value rounded in the default rounding mode.
  constexpr double kRounder = 6755399441055744.0;
  for (int i = 0; i < frames_in_chunk_; ++i) {
    const double v = std::clamp(frames_[static_cast<size_t>(i) * channels_ + channel_] * 32768.0, -32768.0, 32767.0);
    chunk_[i] = static_cast<int16_t>((v + kRounder) - kRounder);
  }
  return true;
}

int16_t SoundFileSource::NextFileSample() {
  if (next_frame_ == frames_in_chunk_ && !ReadChunk()) return 0;
  return chunk_[next_frame_++];
}

void SoundFileSource::CopyFileSamples(int16_t* out, int count) {
  while (count > 0) {
    if (next_frame_ == frames_in_chunk_ && !ReadChunk()) {
      std::fill(out, out + count, int16_t{0});
      return;
    }
    const int n = std::min(count, frames_in_chunk_ - next_frame_);
    std::copy(chunk_.begin() + next_frame_, chunk_.begin() + next_frame_ + n, out);
    next_frame_ += n;
    out += n;
    count -= n;
  }
}

int SoundFileSource::Read(int16_t* out, int count) {
  if (step_ == 1.0 && count >= 2) {
    // At the file's own rate every output sample is a file sample as it is:
    // the two held ones, then the file's next ones straight from the chunk.
    out[0] = previous_;
    out[1] = current_;
    CopyFileSamples(out + 2, count - 2);
    previous_ = NextFileSample();
    current_ = NextFileSample();
    return count;
  }
  for (int i = 0; i < count; ++i) {
    const double v = previous_ + (current_ - previous_) * frac_;
    out[i] = static_cast<int16_t>(std::lround(v));
    frac_ += step_;
    while (frac_ >= 1.0) {
      frac_ -= 1.0;
      previous_ = current_;
      current_ = NextFileSample();
    }
  }
  return count;
}

}  // namespace velka
