// A sound file as the converter's input: any format and sample width
// libsndfile reads (WAV, FLAC, OGG, AIFF; 8 to 32 bits, float), converted to
// 16 bits (rounded, float clipped at full scale), one channel of it, brought
// to the card's rate by the band-limited rate converter when the file has
// another, and looped at its end.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/emulated/sample_source.h"
#include "platform/rate_converter.h"

typedef struct sf_private_tag SNDFILE;

namespace velka {

class SoundFileSource : public SampleSource {
 public:
  ~SoundFileSource() override;
  // Opens `path` and checks it: a regular file (a FIFO or a device is
  // refused without waiting), a sampling rate from 1 kHz to 768 kHz, the
  // channel there. On failure: nullptr and a one-line message naming the
  // file. `channel` counts from 1.
  static std::unique_ptr<SoundFileSource> Open(const std::string& path, int channel, std::string* message);
  // The same for a descriptor already open on a regular file (taken over;
  // closed on failure too); `name` stands for it in messages.
  static std::unique_ptr<SoundFileSource> OpenDescriptor(int fd, const std::string& name, int channel,
                                                         std::string* message);
  // A stream read once to its end (a pipe: standard input for "-"), kept in
  // an unnamed temporary file as it arrives and then opened as a file. A
  // stream that ends in the middle of a sample is refused. The descriptor
  // is not closed.
  static std::unique_ptr<SoundFileSource> OpenStream(int input_fd, const std::string& name, int channel,
                                                     std::string* message);

  // From the file's first sample, at `rate`: the file's own samples when it
  // is the file's rate, else converted (the converter is set up here).
  bool Start(int rate, std::string* message) override;
  // Always `count` samples; the file comes round again after its end.
  int Read(int16_t* out, int count) override;
  // Reading once through, as a render does: up to `count` samples, fewer
  // only at the end (the converter's last ones included), then 0.
  int ReadOnce(int16_t* out, int count);
  std::string Describe() const override { return "file " + path_; }

  int FileRate() const { return file_rate_; }
  int Channels() const { return channels_; }
  // Frames (samples per channel) in the file, one lap of the loop.
  int64_t FileFrames() const { return file_frames_; }

 private:
  SoundFileSource() = default;
  int64_t ReadFrames();           // one chunk's frames in the file's own form; 0 at the end
  bool ReadChunk(bool loop);      // the next chunk of the file, converted to 16 bits
  int FileSamples(int16_t* out, int count, bool loop);  // the file's own samples
  int Deliver(int16_t* out, int count, bool loop);      // at the started rate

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
  bool file_ended_ = false;     // reading once: the file's last sample was taken
  // Conversion to another rate: one step of the file's samples at a time.
  RateConverter converter_;
  std::vector<int16_t> step_;
  std::span<const int16_t> ready_;  // converted samples not yet delivered
  bool converted_all_ = false;      // reading once: the converter is empty
};

}  // namespace velka
