#include "platform/emulated/sound_file_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/channel_words.h"
#include "platform/emulated/stream_layout.h"
#include "platform/quiet_stderr.h"
#include "platform/sound_file_decode.h"
#include "platform/sound_libraries.h"
#include "platform/user_file.h"

namespace velka {

namespace {
constexpr int kChunkFrames = 4096;
constexpr size_t kStreamReadBytes = 1 << 16;
// Enough of a stream's start for its header: WAV chunks before the data.
constexpr size_t kStreamHeadBytes = 1 << 16;

// A file with no name in the temporary folder: it goes away with the last
// descriptor, whatever ends the program.
int OpenUnnamedTemporary() {
  const char* folder = std::getenv("TMPDIR");
  const std::string dir = folder != nullptr && *folder != 0 ? folder : "/tmp";
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return -1;
  fd = dup(fileno(file));
  std::fclose(file);
  return fd;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

std::string RateMessage(const std::string& path, long long rate) {
  return FileRateMessage("the sound file " + path, rate);
}

// The rate in the header of a WAV or AU file, or -1 when it gives none
// (libsndfile refuses a rate of 0 without saying so).
long long HeaderRate(int fd) {
  unsigned char header[4096];
  const ssize_t got = pread(fd, header, sizeof header, 0);
  StreamLayout layout;
  if (got > 0) ReadStreamLayout(header, static_cast<size_t>(got), &layout);
  return layout.rate;
}
}  // namespace

SoundFileSource::~SoundFileSource() {
  if (file_ != nullptr) lazy::sf_close(file_);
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
  const long long header_rate = HeaderRate(fd);
  if (header_rate >= 0 && (header_rate < kLowestFileRate || header_rate > kHighestFileRate)) {
    *message = RateMessage(path, header_rate);
    close(fd);
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = nullptr;
  {
    QuietStderr quiet;  // the decoders' own complaints; the outcome is said below
    file = lazy::sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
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
  lazy::sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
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

std::unique_ptr<SoundFileSource> SoundFileSource::OpenStream(int input_fd, const std::string& name, int channel,
                                                             std::string* message) {
  const int fd = OpenUnnamedTemporary();
  if (fd < 0) {
    *message = "no room for the sound " + name + ": no temporary file (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::vector<unsigned char> head;
  std::vector<unsigned char> buffer(kStreamReadBytes);
  int64_t total = 0;
  for (;;) {
    const ssize_t got = read(input_fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *message = "cannot read the sound " + name + ": " + std::strerror(errno);
      close(fd);
      return nullptr;
    }
    if (got == 0) break;
    if (head.size() < kStreamHeadBytes)
      head.insert(head.end(), buffer.begin(), buffer.begin() + std::min<ssize_t>(got, kStreamHeadBytes - head.size()));
    if (!WriteAll(fd, buffer.data(), static_cast<size_t>(got))) {
      *message = "no room for the sound " + name + ": " + std::strerror(errno);
      close(fd);
      return nullptr;
    }
    total += got;
  }
  if (total == 0) {
    *message = "the sound " + name + " is empty: nothing came";
    close(fd);
    return nullptr;
  }
  StreamLayout layout;
  if (ReadStreamLayout(head.data(), head.size(), &layout)) {
    const int64_t partial = PartialFrameBytes(layout, total);
    if (partial != 0) {
      *message = "the sound " + name + " ends in the middle of a sample (" + std::to_string(partial) + " of " +
                 std::to_string(layout.frame_bytes) + " bytes of its last frame came)";
      close(fd);
      return nullptr;
    }
  }
  lseek(fd, 0, SEEK_SET);
  return OpenDescriptor(fd, name, channel, message);
}

bool SoundFileSource::Start(int rate, std::string* message) {
  lazy::sf_seek(file_, 0, SEEK_SET);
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
  return pcm16_ ? lazy::sf_readf_short(file_, words_.data(), kChunkFrames)
                : lazy::sf_readf_double(file_, frames_.data(), kChunkFrames);
}

bool SoundFileSource::ReadChunk(bool loop) {
  if (file_ended_) return false;
  sf_count_t got = ReadFrames();
  if (got <= 0 && loop) {  // the end: round again from the start
    lazy::sf_seek(file_, 0, SEEK_SET);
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
  ChannelWords(frames_.data(), frames_in_chunk_, channels_, channel_, chunk_.data());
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
    done += TakeReady(&ready_, out + done, count - done);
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
