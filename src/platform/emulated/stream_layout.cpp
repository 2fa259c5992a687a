/*
 * Finds the rate, data start and frame size in the first bytes of a WAV or AU stream, then works
 * out how many bytes of a last frame were cut off. ReadStreamLayout picks the container by its
 * magic bytes and hands WAV to ReadWave, which walks the chunks; PartialFrameBytes needs the
 * layout from a call that returned true, plus the stream's full byte count.
 */
#include "platform/emulated/stream_layout.h"

#include <cstring>

namespace velka {

namespace {

uint32_t Le32(const unsigned char* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Bytes of one sample of an AU encoding; 0 for one not known here.
int AuSampleBytes(uint32_t encoding) {
  switch (encoding) {
    case 1: case 2: case 27: return 1;  // mu-law, 8-bit linear, A-law
    case 3: return 2;
    case 4: return 3;
    case 5: case 6: return 4;
    case 7: return 8;
    default: return 0;
  }
}

bool ReadWave(const unsigned char* head, size_t size, bool big_endian, StreamLayout* layout) {
  auto u32 = [&](size_t at) { return big_endian ? Be32(head + at) : Le32(head + at); };
  auto u16 = [&](size_t at) { return big_endian ? Be16(head + at) : Le16(head + at); };
  int frame_bytes = 0;
  // Starts past the 12-byte RIFF/WAVE header; only a chunk's 8-byte header must lie within the
  // head, so the samples themselves may run beyond it.
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t chunk = u32(at + 4);
    if (std::memcmp(head + at, "fmt ", 4) == 0 && at + 8 + 14 <= size) {
      layout->rate = u32(at + 8 + 4);
      frame_bytes = u16(at + 8 + 12);  // block align
    }
    if (std::memcmp(head + at, "data", 4) == 0) {
      if (frame_bytes <= 0) return false;
      layout->data_offset = static_cast<int64_t>(at) + 8;
      // Streams written to a pipe give 0 or the largest length: no length.
      layout->declared_bytes = chunk == 0 || chunk >= 0x7FFFF000u ? -1 : chunk;
      layout->frame_bytes = frame_bytes;
      return true;
    }
    // Chunks are padded to even length: a 5-byte chunk advances 8 + 5 + 1 = 14.
    at += 8 + static_cast<size_t>(chunk) + (chunk & 1);
  }
  return false;
}

}  // namespace

bool ReadStreamLayout(const unsigned char* head, size_t size, StreamLayout* layout) {
  if (size >= 12 && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "RIFX", 4) == 0) &&
      std::memcmp(head + 8, "WAVE", 4) == 0)
    return ReadWave(head, size, head[3] == 'X', layout);
  if (size >= 24 && std::memcmp(head, ".snd", 4) == 0) {
    // Stored before the checks below, so callers get the rate even for an encoding that returns
    // false.
    layout->rate = Be32(head + 16);
    const int sample_bytes = AuSampleBytes(Be32(head + 12));
    const uint32_t channels = Be32(head + 20);
    // The channel limit also keeps the frame size small, at most 8 * 1024 bytes.
    if (sample_bytes == 0 || channels == 0 || channels > 1024) return false;
    layout->data_offset = Be32(head + 4);
    const uint32_t declared = Be32(head + 8);
    layout->declared_bytes = declared == 0xFFFFFFFFu ? -1 : declared;
    layout->frame_bytes = sample_bytes * static_cast<int>(channels);
    return true;
  }
  return false;
}

int64_t PartialFrameBytes(const StreamLayout& layout, int64_t total) {
  if (layout.frame_bytes <= 0 || total <= layout.data_offset) return 0;
  const int64_t available = total - layout.data_offset;
  if (layout.declared_bytes >= 0 && layout.declared_bytes <= available) return 0;
  // With data at 44, 4-byte frames and 1047 bytes in total, 1003 % 4 leaves 3.
  return available % layout.frame_bytes;
}

}  // namespace velka
