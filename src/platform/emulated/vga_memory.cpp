#include "platform/emulated/vga_memory.h"

#include <cstring>

#include "platform/emulated/vga_ports.h"

namespace velka {
namespace {

// One full byte in each plane whose bit is set in `planes` (bit p = plane p).
constexpr uint32_t PlaneBytes(uint8_t planes) {
  uint32_t mask = 0;
  for (int p = 0; p < 4; ++p)
    if ((planes >> p) & 1) mask |= 0xFFu << (8 * p);
  return mask;
}

// The same byte in all four planes.
constexpr uint32_t AllPlanes(uint8_t value) { return value * 0x01010101u; }

constexpr uint8_t RotateRight(uint8_t value, int count) {
  return static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
}

// The ALU and the bit mask: combine the new plane bytes with the latches by
// the function select, then keep the latched bit wherever the mask is 0.
uint32_t Combine(uint32_t value, uint32_t latches, int function, uint8_t bit_mask) {
  switch (function) {
    case 1: value &= latches; break;
    case 2: value |= latches; break;
    case 3: value ^= latches; break;
    default: break;
  }
  const uint32_t mask = AllPlanes(bit_mask);
  return (value & mask) | (latches & ~mask);
}

}  // namespace

VgaMemory::VgaMemory() : planes_(new uint32_t[kOffsetMask + 1]()) {}

uint8_t VgaMemory::Read(uint32_t offset, const VgaGraphicsController& gc) {
  latches_ = planes_[offset & kOffsetMask];
  if (gc.ReadMode() == 0) {
    // Read mode 0: the byte of the plane chosen by read map select.
    return static_cast<uint8_t>(latches_ >> (8 * gc.ReadMapSelect()));
  }
  // Read mode 1 (colour compare): a bit is 1 where every plane enabled in
  // colour don't care matches its bit of the colour compare register.
  const uint32_t differ = (latches_ ^ PlaneBytes(gc.ColourCompare())) & PlaneBytes(gc.ColourDontCare());
  const uint8_t any = static_cast<uint8_t>(differ | differ >> 8 | differ >> 16 | differ >> 24);
  return static_cast<uint8_t>(~any);
}

void VgaMemory::Write(uint32_t offset, uint8_t data, uint8_t map_mask, const VgaGraphicsController& gc) {
  uint32_t value = 0;
  switch (gc.WriteMode()) {
    case 0: {
      // Write mode 0: the rotated CPU byte goes to each plane, except that
      // planes enabled in enable set/reset take all 0s or all 1s from
      // set/reset; then the ALU and the bit mask.
      const uint32_t from_set_reset = PlaneBytes(gc.EnableSetReset());
      value = (AllPlanes(RotateRight(data, gc.RotateCount())) & ~from_set_reset) |
              (PlaneBytes(gc.SetReset()) & from_set_reset);
      value = Combine(value, latches_, gc.Function(), gc.BitMask());
      break;
    }
    case 1:
      // Write mode 1: the latches are stored as they are; the CPU byte, the
      // ALU and the bit mask play no part.
      value = latches_;
      break;
    case 2:
      // Write mode 2: bit p of the CPU byte fills plane p with 0s or 1s;
      // then the ALU and the bit mask.
      value = Combine(PlaneBytes(data & 0x0F), latches_, gc.Function(), gc.BitMask());
      break;
    default: {
      // Write mode 3: set/reset gives the colour; the rotated CPU byte ANDed
      // with the bit mask is the mask.
      const uint8_t mask = RotateRight(data, gc.RotateCount()) & gc.BitMask();
      value = Combine(PlaneBytes(gc.SetReset()), latches_, gc.Function(), mask);
      break;
    }
  }
  ++changes_;
  uint32_t& word = planes_[offset & kOffsetMask];
  const uint32_t planes = PlaneBytes(map_mask & 0x0F);
  word = (word & ~planes) | (value & planes);
}

void VgaMemory::SetPlaneByte(int plane, uint32_t offset, uint8_t value) {
  ++changes_;
  uint32_t& word = planes_[offset & kOffsetMask];
  const int shift = 8 * (plane & 3);
  word = (word & ~(0xFFu << shift)) | (uint32_t{value} << shift);
}

int VgaMemory::PixelAt(int x, int y) const {
  const uint32_t word = planes_[y * vga::kBytesPerRow + x / 8];
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int p = 0; p < 4; ++p) colour |= ((word >> (8 * p + bit)) & 1) << p;
  return colour;
}

void VgaMemory::SetPixelAt(int x, int y, int colour) {
  ++changes_;
  uint32_t& word = planes_[y * vga::kBytesPerRow + x / 8];
  const uint32_t bit = AllPlanes(static_cast<uint8_t>(0x80 >> (x % 8)));
  word = (word & ~bit) | (PlaneBytes(static_cast<uint8_t>(colour & 0x0F)) & bit);
}

void VgaMemory::FillSpan(int x1, int x2, int y, int colour) {
  ++changes_;
  const uint32_t colour_bytes = PlaneBytes(static_cast<uint8_t>(colour & 0x0F));
  uint32_t* row = &planes_[y * vga::kBytesPerRow];
  for (int byte = x1 / 8; byte <= x2 / 8; ++byte) {
    const int first = byte == x1 / 8 ? x1 % 8 : 0;
    const int last = byte == x2 / 8 ? x2 % 8 : 7;
    // Bits first..last, counted from the leftmost (most significant) pixel.
    const uint8_t bits = static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
    const uint32_t mask = AllPlanes(bits);
    row[byte] = (row[byte] & ~mask) | (colour_bytes & mask);
  }
}

void VgaMemory::Fill(int colour) {
  ++changes_;
  const uint32_t colour_bytes = PlaneBytes(static_cast<uint8_t>(colour & 0x0F));
  for (uint32_t i = 0; i <= kOffsetMask; ++i) planes_[i] = colour_bytes;
}

void VgaMemory::MoveRows(int to, int from, int count) {
  if (count <= 0) return;
  ++changes_;
  std::memmove(&planes_[to * vga::kBytesPerRow], &planes_[from * vga::kBytesPerRow],
               sizeof(uint32_t) * vga::kBytesPerRow * count);
}

}  // namespace velka
