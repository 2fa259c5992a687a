#include "platform/emulated/sound_file_source.h"

#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound_file_decode.h"
#include "platform/user_file.h"

namespace velka {

namespace {
constexpr int kChunkFrames = 4096;

std::string RateMessage(const std::string& path, long long rate) {
  return FileRateMessage("the sound file " + path, rate);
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
  return OpenDescriptor(fd, path, channel, message);
}

std::unique_ptr<SoundFileSource> SoundFileSource::OpenDescriptor(int fd, const std::string& path, int channel,
                                                                 std::string* message) {
  const long long header_rate = WaveHeaderRate(fd);
  if (header_rate >= 0 && (header_rate < kLowestFileRate || header_rate > kHighestFileRate)) {
    *message = RateMessage(path, header_rate);
    close(fd);
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    *message = "cannot read the sound file " + path + ": " + sf_strerror(nullptr);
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
  if (info.samplerate < kLowestFileRate || info.samplerate > kHighestFileRate) {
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
  source->step_.resize(RateConverter::kStepSamples);
  return source;
}

bool SoundFileSource::Start(int rate, std::string* message) {
  sf_seek(file_, 0, SEEK_SET);
  frames_in_chunk_ = 0;
  next_frame_ = 0;
  file_ended_ = false;
  ready_ = {};
  converted_all_ = false;
  if (rate <= 0 || rate == file_rate_) {
    converter_.Close();
    return true;
  }
  return converter_.Open(file_rate_, rate, message);
}

sf_count_t SoundFileSource::ReadFrames() {
  return pcm16_ ? sf_readf_short(file_, words_.data(), kChunkFrames)
                : sf_readf_double(file_, frames_.data(), kChunkFrames);
}

bool SoundFileSource::ReadChunk(bool loop) {
  if (file_ended_) return false;
  sf_count_t got = ReadFrames();
  if (got <= 0 && loop) {  // the end: round again from the start
    sf_seek(file_, 0, SEEK_SET);
    got = ReadFrames();
  }
  if (got <= 0) {
    file_ended_ = !loop;
    return false;
  }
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

int SoundFileSource::FileSamples(int16_t* out, int count, bool loop) {
  int done = 0;
  while (done < count) {
    if (next_frame_ == frames_in_chunk_ && !ReadChunk(loop)) break;
    const int n = std::min(count - done, frames_in_chunk_ - next_frame_);
    std::copy(chunk_.begin() + next_frame_, chunk_.begin() + next_frame_ + n, out + done);
    next_frame_ += n;
    done += n;
  }
  return done;
}

int SoundFileSource::Deliver(int16_t* out, int count, bool loop) {
  if (!converter_.Active()) return FileSamples(out, count, loop);
  // Whole steps of the file into the converter (looping, the step runs on
  // over the file's start), its output handed out as it comes.
  int done = 0;
  while (done < count) {
    if (ready_.empty()) {
      if (converted_all_) break;
      const int got = FileSamples(step_.data(), RateConverter::kStepSamples, loop);
      ready_ = got > 0 ? converter_.Convert(step_.data(), got) : converter_.Flush();
      if (got == 0 && ready_.empty()) converted_all_ = true;
      continue;
    }
    const int n = std::min<int>(count - done, static_cast<int>(ready_.size()));
    std::copy(ready_.begin(), ready_.begin() + n, out + done);
    ready_ = ready_.subspan(static_cast<size_t>(n));
    done += n;
  }
  return done;
}

int SoundFileSource::Read(int16_t* out, int count) {
  const int got = Deliver(out, count, true);
  // Only a file that can no longer be read gives fewer: silence then.
  std::fill(out + got, out + count, int16_t{0});
  return count;
}

int SoundFileSource::ReadOnce(int16_t* out, int count) { return Deliver(out, count, false); }

}  // namespace velka
