/*
 * Maps a 16-bit PCM WAVE file into memory and hands out the samples of one channel without reading
 * the file through a buffer. Map and MapWhole both go through MapLayout, which finds the format
 * and data chunks and sets up the mapping; each then applies its own conditions and unmaps again
 * if they fail. After that, Copy picks samples out of the mapping and Release gives back pages
 * that lie before a given frame.
 */
#include "render/mapped_wav.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/sound_file_decode.h"

namespace velka {

namespace {

// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

struct MappedWav::Layout {
  size_t data_at = 0;
  size_t data_bytes = 0;
  bool data_whole = false;  // the data chunk's size fits in the file
  int channels = 0;
  uint32_t rate = 0;
};

namespace {

using WavLayout = MappedWav::Layout;

// The fmt and data chunks of a RIFF WAVE file of 16-bit PCM words.
bool ReadLayout(const uint8_t* file, size_t size, WavLayout* layout) {
  if (size < 12 || std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) return false;
  bool format_seen = false;
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t* chunk = file + at;
    const size_t bytes = Le32(chunk + 4);
    const size_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (bytes < 16 || body + bytes > size) return false;
      const uint8_t* f = file + body;
      uint16_t tag = Le16(f);
      // An extensible chunk shorter than 40 bytes keeps its own tag and is refused below.
      if (tag == kFormatExtensible && bytes >= 40) tag = Le16(f + 24);  // the sub-format's first two bytes
      layout->channels = Le16(f + 2);
      layout->rate = Le32(f + 4);
      const uint16_t block_align = Le16(f + 12), bits = Le16(f + 14);
      // The block size must be exactly the channels' words, 4 bytes for stereo, because Copy steps
      // from frame to frame by the channel count.
      if (tag != kFormatPcm || bits != 16 || layout->channels < 1 || block_align != 2 * layout->channels) return false;
      format_seen = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format must come before the data, as the scan stops at the data chunk.
      if (!format_seen) return false;
      layout->data_at = body;
      // A data size past the file's end (a file still being written) counts
      // what is there.
      layout->data_bytes = std::min(bytes, size - body);
      layout->data_whole = bytes <= size - body;
      return true;
    }
    // Chunks start at even offsets: one at 36 with 5 bytes of content is followed by the next at
    // 50, not 49.
    at = body + bytes + (bytes & 1);
  }
  return false;
}

}  // namespace

MappedWav::~MappedWav() { Unmap(); }

bool MappedWav::MapLayout(const std::string& path, Layout* layout) {
  // Samples are used as they lie in the file, which holds them low byte first.
  if constexpr (std::endian::native != std::endian::little) return false;
  if (map_ != nullptr || path == "-") return false;  // the standard input is read as it comes
  // Not blocking: a FIFO or a device is refused below, never waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // 44 bytes is the least that holds the RIFF header (12), a format chunk (8 + 16) and a data
  // chunk's header (8).
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 44) {
    close(fd);
    return false;
  }
  const size_t size = static_cast<size_t>(info.st_size);
  void* memory = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  // The mapping stays valid without the descriptor.
  close(fd);
  if (memory == MAP_FAILED) return false;
  const uint8_t* file = static_cast<const uint8_t*>(memory);
  // An odd data offset would leave the 16-bit words misaligned for Copy.
  if (!ReadLayout(file, size, layout) || layout->data_at % 2 != 0) {
    munmap(memory, size);
    return false;
  }
  map_ = file;
  map_bytes_ = size;
  data_ = file + layout->data_at;
  channels_ = layout->channels;
  // Capped so that any 32-bit rate from the file fits an int.
  rate_ = static_cast<int>(std::min<uint32_t>(layout->rate, 1u << 30));
  // A partial frame at the end is dropped: 10 bytes of stereo give 2 frames.
  frames_ = static_cast<int64_t>(layout->data_bytes / (2 * layout->channels));
  return true;
}

bool MappedWav::Map(const std::string& path, int rate, int channel, int64_t frames) {
  Layout layout;
  if (!MapLayout(path, &layout)) return false;
  // Channels count from 1 here and from 0 in channel_. The file's uncapped rate is compared, and a
  // file longer than asked for is accepted.
  if (layout.rate != static_cast<uint32_t>(rate) || channel < 1 || channel > layout.channels || frames_ < frames) {
    Unmap();
    return false;
  }
  madvise(const_cast<uint8_t*>(map_), map_bytes_, MADV_SEQUENTIAL);
  channel_ = channel - 1;
  return true;
}

bool MappedWav::MapWhole(const std::string& path, int channel) {
  Layout layout;
  if (!MapLayout(path, &layout)) return false;
  // The length is taken from the file itself here, so a data chunk cut off by the file's end is
  // refused rather than shortened.
  if (!layout.data_whole || rate_ < kLowestFileRate || rate_ > kHighestFileRate || channel < 1 ||
      channel > layout.channels || frames_ <= 0) {
    Unmap();
    return false;
  }
  madvise(const_cast<uint8_t*>(map_), map_bytes_, MADV_SEQUENTIAL);
  channel_ = channel - 1;
  return true;
}

void MappedWav::Unmap() {
  if (map_ != nullptr) munmap(const_cast<uint8_t*>(map_), map_bytes_);
  map_ = nullptr;
  map_bytes_ = 0;
  data_ = nullptr;
  rate_ = 0;
  frames_ = 0;
}

void MappedWav::Copy(int64_t first, int count, int16_t* out) const {
  // Frames are interleaved: in stereo, frame 100 of the second channel is word 201, and its next
  // sample is word 203. The range asked for must lie within the mapped frames.
  const int16_t* words = reinterpret_cast<const int16_t*>(data_) + first * channels_ + channel_;
  if (channels_ == 1) {
    std::memcpy(out, words, static_cast<size_t>(count) * 2);
    return;
  }
  for (int i = 0; i < count; ++i) out[i] = words[static_cast<size_t>(i) * channels_];
}

void MappedWav::Release(int64_t first) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Rounded down to a page, so the page holding frame `first` stays. With 4096-byte pages, data at
  // 44 and mono frame 200000, byte 400044 becomes 397312.
  const size_t upto = (static_cast<size_t>(data_ - map_) + static_cast<size_t>(first) * channels_ * 2) / page * page;
  // In steps of 256 kB: each step costs a system call, and each worker
  // holds at most one step of the file.
  if (upto < released_ + (256u << 10)) return;
  // Released pages can still be read; the system fetches them from the file again.
  madvise(const_cast<uint8_t*>(map_) + released_, upto - released_, MADV_DONTNEED);
  released_ = upto;
}

}  // namespace velka
