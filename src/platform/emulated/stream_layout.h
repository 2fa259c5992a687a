// Where the samples of a WAV or AU stream begin and how many bytes a frame
// takes, read from the stream's first bytes, so that a stream cut off in the
// middle of a frame can be told from one that ends after its last: a decoder
// drops the bytes of a partial frame without a word.
#pragma once
#include <cstddef>
#include <cstdint>

namespace velka {

struct StreamLayout {
  int64_t data_offset = 0;    // bytes before the first sample
  int64_t declared_bytes = -1;  // the header's data length; -1 when it gives none
  int frame_bytes = 0;        // bytes of one frame (all channels)
  int64_t rate = -1;          // the header's sampling rate; -1 before it is read
};

// False when `head` (the stream's first `size` bytes) is not the start of a
// WAV (RIFF or RIFX) or AU stream with a data chunk in it. The rate is
// filled in as soon as the format chunk is there, even when false.
bool ReadStreamLayout(const unsigned char* head, size_t size, StreamLayout* layout);

// Bytes of a frame cut off at the end of a stream of `total` bytes: 0 when
// its data ends on a whole frame, or ends before the stream does (chunks
// after the data).
int64_t PartialFrameBytes(const StreamLayout& layout, int64_t total);

}  // namespace velka
