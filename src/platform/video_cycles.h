// Runs of the display-memory cycles that the video primitives repeat for
// every pixel or byte, handed to the display adapter in one call. Each run
// has exactly the effect of its cycles issued one at a time on the port bus
// and the memory map: the same planes, latches and register values
// afterwards, whatever the write mode, map mask, bit mask, set/reset and
// rotate/function registers held before it. An adapter that offers runs
// installs itself as Platform::video_cycles; without one the primitives
// issue the cycles one by one.
//
// Offsets count from the start of display memory (segment 0xA000) and wrap
// within its 64 KB, as real-mode offsets do.
#pragma once
#include <cstdint>

namespace velka {

class VideoCycles {
 public:
  virtual ~VideoCycles() = default;

  // The pixel write at count offsets o = first + i * step (i = 0 ..
  // count - 1), the bit mask as the caller left it: at each, a read at o
  // (loads the latches), a write of 0x00 at o, Sequencer index 2 (Map Mask)
  // = low byte of colours[i], a write of 0xFF at o, Map Mask = 0x0F.
  virtual void PixelWrites(uint32_t first, int step, const int16_t* colours, int count) = 0;

  // Single pixels along one row, each with its own bit mask: for pixel
  // column c = x + i (i = 0 .. count - 1), Graphics Controller index 8 (Bit
  // Mask) = 1 << (7 - c mod 8), the pixel write above at row + c / 8 with
  // colours[i], then Bit Mask = 0xFF.
  virtual void SinglePixels(uint32_t row, int x, const int16_t* colours, int count) = 0;

  // The byte move: for i = 0 .. count - 1, a read at source + i, then a
  // write of 0x00 at destination + i.
  virtual void ReadWriteRun(uint32_t destination, uint32_t source, int count) = 0;
};

}  // namespace velka
