#include "platform/emulated/vga_memory.h"

#include <array>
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

// The plane bytes of a 4-bit plane set, by table: the runs look one up for
// every pixel.
constexpr auto kPlaneBytes = [] {
  std::array<uint32_t, 16> table{};
  for (int planes = 0; planes < 16; ++planes) table[planes] = PlaneBytes(static_cast<uint8_t>(planes));
  return table;
}();

// A CPU write of one data byte, with the Graphics Controller registers that a
// run leaves alone, as a function of the latches: the plane bytes `value`
// combined with the latches by `function`, kept where `select` (ANDed with
// the bit mask) has a 1 bit, the latched bits elsewhere. The runs form it
// once and apply it at every address, which Write does by cases at each.
struct WriteForm {
  uint32_t value = 0;
  uint8_t select = 0;
  int function = 0;
};

WriteForm FormOf(uint8_t data, const VgaGraphicsController& gc) {
  WriteForm form;
  form.function = gc.Function();
  switch (gc.WriteMode()) {
    case 0: {
      const uint32_t from_set_reset = PlaneBytes(gc.EnableSetReset());
      form.value = (AllPlanes(RotateRight(data, gc.RotateCount())) & ~from_set_reset) |
                   (PlaneBytes(gc.SetReset()) & from_set_reset);
      form.select = 0xFF;
      break;
    }
    case 1:
      // The latches as they are: nothing of the value is kept.
      form.function = 0;
      break;
    case 2:
      form.value = PlaneBytes(data & 0x0F);
      form.select = 0xFF;
      break;
    default:
      form.value = PlaneBytes(gc.SetReset());
      form.select = RotateRight(data, gc.RotateCount());
      break;
  }
  return form;
}

// The four plane bytes the write forms from `latches`; `keep` is the
// select byte ANDed with the bit mask, in all four planes.
inline uint32_t Formed(const WriteForm& form, uint32_t latches, uint32_t keep) {
  uint32_t value = form.value;
  switch (form.function) {
    case 1: value &= latches; break;
    case 2: value |= latches; break;
    case 3: value ^= latches; break;
    default: break;
  }
  return (value & keep) | (latches & ~keep);
}

// The pixel write at one address with its bit mask: read (latches), write
// 0x00 through `planes`, write 0xFF through the colour's planes.
inline uint32_t WritePixel(uint32_t& word, const WriteForm& clear, const WriteForm& set, uint32_t keep_clear,
                           uint32_t keep_set, uint32_t planes, int colour) {
  const uint32_t latches = word;
  const uint32_t cleared = (latches & ~planes) | (Formed(clear, latches, keep_clear) & planes);
  const uint32_t colour_planes = kPlaneBytes[colour & 0x0F];
  word = (cleared & ~colour_planes) | (Formed(set, latches, keep_set) & colour_planes);
  return latches;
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
  const int first = x1 / 8, last = x2 / 8;
  // Bits x1 % 8 .. x2 % 8 of the end bytes, counted from the leftmost (most
  // significant) pixel; the bytes between take the colour whole.
  const uint8_t first_bits = static_cast<uint8_t>(0xFF >> (x1 % 8));
  const uint8_t last_bits = static_cast<uint8_t>(0xFF << (7 - x2 % 8));
  auto paint = [&](int byte, uint8_t bits) {
    const uint32_t mask = AllPlanes(bits);
    row[byte] = (row[byte] & ~mask) | (colour_bytes & mask);
  };
  if (first == last) {
    paint(first, first_bits & last_bits);
    return;
  }
  paint(first, first_bits);
  for (int byte = first + 1; byte < last; ++byte) row[byte] = colour_bytes;
  paint(last, last_bits);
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

uint32_t VgaMemory::ColourPlanes(int colour) { return kPlaneBytes[colour & 0x0F]; }

void VgaMemory::PixelWrites(uint32_t first, int step, const int16_t* colours, int count, uint8_t map_mask,
                            const VgaGraphicsController& gc) {
  if (count <= 0) return;
  const WriteForm clear = FormOf(0x00, gc), set = FormOf(0xFF, gc);
  const uint32_t keep_clear = AllPlanes(clear.select & gc.BitMask()), keep_set = AllPlanes(set.select & gc.BitMask());
  // The first pixel goes through the map mask in force; every later one
  // through all four planes (each pixel ends with the map mask at 0x0F).
  latches_ = WritePixel(planes_[first & kOffsetMask], clear, set, keep_clear, keep_set, kPlaneBytes[map_mask & 0x0F],
                        colours[0]);
  uint32_t offset = first + static_cast<uint32_t>(step);
  if (clear.function == 0 && set.function == 0) {
    // The ALU passes the value through (the drawing's own state): with all
    // four planes each write is the latches with the kept bits replaced, so
    // the pixel is the old word with the bit-mask bits of the clear value,
    // then of the set value in the colour's planes.
    const uint32_t cleared_bits = clear.value & keep_clear, set_bits = set.value & keep_set;
    uint32_t latches = latches_;
    for (int i = 1; i < count; ++i, offset += static_cast<uint32_t>(step)) {
      uint32_t& word = planes_[offset & kOffsetMask];
      latches = word;
      const uint32_t cleared = cleared_bits | (latches & ~keep_clear);
      const uint32_t colour_planes = kPlaneBytes[colours[i] & 0x0F];
      word = (cleared & ~colour_planes) | ((set_bits | (latches & ~keep_set)) & colour_planes);
    }
    latches_ = latches;
  } else {
    for (int i = 1; i < count; ++i, offset += static_cast<uint32_t>(step))
      latches_ = WritePixel(planes_[offset & kOffsetMask], clear, set, keep_clear, keep_set, kPlaneBytes[0x0F],
                            colours[i]);
  }
  changes_ += 2 * static_cast<uint64_t>(count);
}

void VgaMemory::SinglePixels(uint32_t row, int x, const int16_t* colours, int count, uint8_t map_mask,
                             const VgaGraphicsController& gc) {
  if (count <= 0) return;
  const WriteForm clear = FormOf(0x00, gc), set = FormOf(0xFF, gc);
  uint32_t planes = kPlaneBytes[map_mask & 0x0F];
  for (int i = 0; i < count; ++i) {
    const int column = x + i;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (column & 7));
    uint32_t& word = planes_[(row + static_cast<uint32_t>(column >> 3)) & kOffsetMask];
    latches_ = WritePixel(word, clear, set, AllPlanes(clear.select & bit), AllPlanes(set.select & bit), planes, colours[i]);
    planes = kPlaneBytes[0x0F];
  }
  changes_ += 2 * static_cast<uint64_t>(count);
}

void VgaMemory::ReadWriteRun(uint32_t destination, uint32_t source, int count, uint8_t map_mask,
                             const VgaGraphicsController& gc) {
  if (count <= 0) return;
  changes_ += static_cast<uint64_t>(count);
  const WriteForm form = FormOf(0x00, gc);
  const uint32_t planes = kPlaneBytes[map_mask & 0x0F];
  destination &= kOffsetMask;
  source &= kOffsetMask;
  const uint32_t n = static_cast<uint32_t>(count);
  // Write mode 1 into all planes is a word copy; ascending reads never see
  // an earlier write of the run when the source lies at or above the
  // destination, or apart from it.
  const bool inside = source + n <= kOffsetMask + 1 && destination + n <= kOffsetMask + 1;
  const bool forward = source >= destination || source + n <= destination;
  if (form.select == 0 && planes == kPlaneBytes[0x0F] && inside && forward) {
    latches_ = planes_[source + n - 1];
    std::memmove(&planes_[destination], &planes_[source], sizeof(uint32_t) * n);
    return;
  }
  const uint32_t keep = AllPlanes(form.select & gc.BitMask());
  for (uint32_t i = 0; i < n; ++i) {
    latches_ = planes_[(source + i) & kOffsetMask];
    uint32_t& word = planes_[(destination + i) & kOffsetMask];
    word = (word & ~planes) | (Formed(form, latches_, keep) & planes);
  }
}

}  // namespace velka
