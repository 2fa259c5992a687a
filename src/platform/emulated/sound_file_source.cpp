#include "platform/emulated/sound_file_source.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace velka {

namespace {
constexpr int kChunkFrames = 4096;
}

SoundFileSource::~SoundFileSource() {
  if (file_ != nullptr) sf_close(file_);
}

std::unique_ptr<SoundFileSource> SoundFileSource::Open(const std::string& path, int channel, std::string* message) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    *message = "cannot read the sound file " + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  std::unique_ptr<SoundFileSource> source(new SoundFileSource());
  source->file_ = file;
  source->path_ = path;
  if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
    *message = "the sound file " + path + " holds no samples";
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

bool SoundFileSource::ReadChunk() {
  sf_count_t got = sf_readf_double(file_, frames_.data(), kChunkFrames);
  if (got <= 0) {  // the end: round again from the start
    sf_seek(file_, 0, SEEK_SET);
    got = sf_readf_double(file_, frames_.data(), kChunkFrames);
  }
  if (got <= 0) return false;
  frames_in_chunk_ = static_cast<int>(got);
  next_frame_ = 0;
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
