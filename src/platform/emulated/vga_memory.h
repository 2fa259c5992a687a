// VGA display memory: four planes of 64 KB side by side, one 32-bit word per
// address with plane p in byte p, so that one CPU read loads all four latches
// and a write can reach any set of planes at once.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/emulated/vga_graphics_controller.h"
#include "platform/emulated/vga_ports.h"

namespace velka {

class VgaMemory {
 public:
  VgaMemory();

  // A CPU read: loads the latches, then answers by the read mode.
  uint8_t Read(uint32_t offset, const VgaGraphicsController& gc);
  // A CPU write: forms the four plane bytes by the write mode and stores
  // them in the planes enabled by the map mask.
  void Write(uint32_t offset, uint8_t data, uint8_t map_mask, const VgaGraphicsController& gc);

  // Direct access for the drawing operations and the backends; these do not
  // touch the latches.
  uint8_t PlaneByte(int plane, uint32_t offset) const {
    return static_cast<uint8_t>(planes_[offset & kOffsetMask] >> (8 * plane));
  }
  void SetPlaneByte(int plane, uint32_t offset, uint8_t value);
  int PixelAt(int x, int y) const;        // colour index of an on-screen pixel
  void SetPixelAt(int x, int y, int colour);
  // Pixels x1..x2 of row y (on screen, x1 <= x2) to one colour.
  void FillSpan(int x1, int x2, int y, int colour);
  void Fill(int colour);                  // every address of every plane
  // Copies `count` screen rows of all four planes from row `from` to row
  // `to` (rows of 80 bytes; the ranges may overlap).
  void MoveRows(int to, int from, int count);
  // 0xFF in each plane of a colour index (its low four bits), 0 elsewhere.
  static uint32_t ColourPlanes(int colour);
  // Bits of the byte at `offset`: where `foreground` has a 1 the pixel takes
  // the colour of `colour_planes`, elsewhere in `cell` that of
  // `background_planes` (both from ColourPlanes); the other bits keep
  // theirs. Every plane at once, the latches untouched.
  // A whole byte-wide cell: PaintBits with every bit in the cell for
  // `count` rows from `offset` down, foreground bits from rows[0..count-1].
  void PaintCell(uint32_t offset, const uint8_t* rows, int count, uint32_t colour_planes, uint32_t background_planes) {
    ++changes_;
    for (int r = 0; r < count; ++r, offset += vga::kBytesPerRow) {
      const uint32_t fore = rows[r] * 0x01010101u;
      planes_[offset & kOffsetMask] = (colour_planes & fore) | (background_planes & ~fore);
    }
  }
  void PaintBits(uint32_t offset, uint8_t cell, uint8_t foreground, uint32_t colour_planes, uint32_t background_planes) {
    ++changes_;
    uint32_t& word = planes_[offset & kOffsetMask];
    const uint32_t cell_bits = cell * 0x01010101u, fore = (foreground & cell) * 0x01010101u;
    word = (word & ~cell_bits) | (colour_planes & fore) | (background_planes & cell_bits & ~fore);
  }

  // The cycle runs of platform/video_cycles.h on the planes and latches,
  // with the same effect as Read and Write one cycle at a time. `map_mask`
  // is the Map Mask in force when a run starts (its first write goes
  // through it; the run's own register writes then leave it 0x0F), `gc` the
  // Graphics Controller, which a run of pixel writes does not change apart
  // from the single pixels' bit masks. The caller keeps the register file.
  void PixelWrites(uint32_t first, int step, const int16_t* colours, int count, uint8_t map_mask,
                   const VgaGraphicsController& gc);
  void SinglePixels(uint32_t row, int x, const int16_t* colours, int count, uint8_t map_mask,
                    const VgaGraphicsController& gc);
  void ReadWriteRun(uint32_t destination, uint32_t source, int count, uint8_t map_mask,
                    const VgaGraphicsController& gc);
  uint32_t Latches() const { return latches_; }
  // The plane words of addresses 0..0xFFFF, plane p in byte p.
  const uint32_t* Words() const { return planes_.get(); }
  // Goes up with every change of the planes, so a viewer can tell when to
  // show them again.
  uint64_t Changes() const { return changes_; }

 private:
  static constexpr uint32_t kOffsetMask = 0xFFFF;
  std::unique_ptr<uint32_t[]> planes_;
  uint32_t latches_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace velka
