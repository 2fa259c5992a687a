// A 16-bit PCM WAV file read in place: the file's data mapped into memory
// and its words taken from there as they are, with no reading buffers in
// between. Any part can be read in any order, which lets worker processes
// each take their own stretch of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace velka {

class MappedWav {
 public:
  MappedWav() = default;
  ~MappedWav();
  MappedWav(const MappedWav&) = delete;
  MappedWav& operator=(const MappedWav&) = delete;

  // Maps `path` when it is a 16-bit PCM WAV file of `rate` samples a second
  // with a `channel` (1-based) and at least `frames` frames; false when it
  // is anything else (it is then read the ordinary way).
  bool Map(const std::string& path, int rate, int channel, int64_t frames);
  // Maps `path` when it is a whole 16-bit PCM WAV file (its data chunk all
  // there) at a rate the program takes, with a `channel` and at least one
  // frame: a file whose rate and length are then known without a sound
  // file library. Rate() and Frames() say them.
  bool MapWhole(const std::string& path, int channel);
  int Rate() const { return rate_; }
  int64_t Frames() const { return frames_; }

  struct Layout;  // where the file's fmt and data chunks put its words

  // Samples first..first+count-1 of the channel into `out`.
  void Copy(int64_t first, int count, int16_t* out) const;
  // The samples before `first` are not read again: their pages leave the
  // process's memory (the system's file cache keeps them).
  void Release(int64_t first);

 private:
  const uint8_t* map_ = nullptr;  // the whole file
  size_t map_bytes_ = 0;
  const uint8_t* data_ = nullptr;  // the first frame
  int channels_ = 1;
  int channel_ = 0;  // 0-based
  size_t released_ = 0;  // bytes of the mapping already given back
  int rate_ = 0;
  int64_t frames_ = 0;  // whole frames of the data chunk

  bool MapLayout(const std::string& path, Layout* layout);
  void Unmap();
};

}  // namespace velka
