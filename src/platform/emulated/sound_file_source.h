// A sound file as the converter's input: any format and sample width
// libsndfile reads (WAV, FLAC, OGG, AIFF; 8 to 32 bits, float), converted to
// 16 bits (rounded, float clipped at full scale), one channel of it, resampled to the card's rate by
// linear interpolation, and looped at its end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/sample_source.h"

typedef struct sf_private_tag SNDFILE;

namespace velka {

class SoundFileSource : public SampleSource {
 public:
  ~SoundFileSource() override;
  // Opens `path` and checks it: a regular file (a FIFO or a device is
  // refused without waiting), a sampling rate from 1 Hz to 768 kHz, the
  // channel there. On failure: nullptr and a one-line message naming the
  // file. `channel` counts from 1.
  static std::unique_ptr<SoundFileSource> Open(const std::string& path, int channel, std::string* message);

  bool Start(int rate, std::string* message) override;
  int Read(int16_t* out, int count) override;
  std::string Describe() const override { return "file " + path_; }

  int FileRate() const { return file_rate_; }
  int Channels() const { return channels_; }
  // Frames (samples per channel) in the file, one lap of the loop.
  int64_t FileFrames() const { return file_frames_; }

 private:
  SoundFileSource() = default;
  int64_t ReadFrames();  // one chunk's frames in the file's own form; 0 at the end
  bool ReadChunk();  // the next chunk of the file (looped), converted
  int16_t NextFileSample();
  void CopyFileSamples(int16_t* out, int count);

  std::string path_;
  SNDFILE* file_ = nullptr;
  int fd_ = -1;  // the file libsndfile reads; closed after it
  int file_rate_ = 0;
  int64_t file_frames_ = 0;
  int channels_ = 0;
  int channel_ = 0;  // 0-based
  bool pcm16_ = false;          // the file holds 16-bit words: read as they are
  std::vector<int16_t> words_;  // interleaved, one chunk, 16-bit files
  std::vector<double> frames_;  // interleaved, one chunk, full scale 1.0
  std::vector<int16_t> chunk_;  // the chunk's samples of the channel, as 16-bit words
  int frames_in_chunk_ = 0;
  int next_frame_ = 0;
  // Resampling state: the two file samples around the output instant.
  double step_ = 1.0;   // file samples per output sample
  double frac_ = 0.0;
  int16_t previous_ = 0;
  int16_t current_ = 0;
};

}  // namespace velka
