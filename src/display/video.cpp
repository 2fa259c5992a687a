#include "display/video.h"

#include <algorithm>

#include "display/vga_registers.h"
#include "platform/platform.h"

namespace velka {
namespace {

constexpr int kBytesPerRow = 80;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;

// Display memory wraps within its 64 KB segment, like a real-mode offset.
uint32_t Offset(int offset) { return static_cast<uint32_t>(offset) & 0xFFFF; }
uint32_t Address(int offset) { return kDisplayMemory + Offset(offset); }

// One pixel of a prepared bit mask: clear it in every plane through the
// latches, then set it in exactly the planes of the colour.
void WriteMaskedPixel(uint32_t address, int colour) {
  PhysicalMemory& memory = Pc().memory;
  memory.Read8(address);
  memory.Write8(address, 0x00);
  WriteVgaRegister(kSequencer, 2, static_cast<uint8_t>(colour & 0xFF));
  memory.Write8(address, 0xFF);
  WriteVgaRegister(kSequencer, 2, 0x0F);
}

}  // namespace

// The pixel cycles go to the adapter as one run when it takes runs, else
// one by one; the register writes around them stay single OUTs.
void DrawColumn(int x, int y, const int16_t* levels, int count) {
  if (x < 0 || x >= kWidth) return;
  WriteVgaRegister(kGraphicsController, 8, static_cast<uint8_t>(1 << (7 - x % 8)));
  if (VideoCycles* cycles = Pc().video_cycles) {
    // Level i stands on row y - i + 1; the rows on the screen are those of
    // levels first..last.
    const int first = std::max(1, y - (kHeight - 2)), last = std::min(count, y + 1);
    if (first <= last)
      cycles->PixelWrites(Offset((y - first + 1) * kBytesPerRow + x / 8), -kBytesPerRow, levels + first,
                          last - first + 1);
  } else {
    for (int i = 1; i <= count; ++i, --y)
      if (y >= 0 && y < kHeight) WriteMaskedPixel(Address(y * kBytesPerRow + x / 8), levels[i]);
  }
  WriteVgaRegister(kGraphicsController, 8, 0xFF);
}

void PutPixel(int x, int y, int colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  if (VideoCycles* cycles = Pc().video_cycles) {
    const int16_t colours[] = {static_cast<int16_t>(colour)};
    cycles->SinglePixels(Offset(y * kBytesPerRow), x, colours, 1);
    return;
  }
  WriteVgaRegister(kGraphicsController, 8, static_cast<uint8_t>(1 << (7 - x % 8)));
  WriteMaskedPixel(Address(y * kBytesPerRow + x / 8), colour);
  WriteVgaRegister(kGraphicsController, 8, 0xFF);
}

void PutPixelRow(int x, int y, const int16_t* colours, int count) {
  VideoCycles* cycles = Pc().video_cycles;
  if (cycles == nullptr) {
    for (int i = 1; i <= count; ++i) PutPixel(x + i - 1, y, colours[i]);
    return;
  }
  if (y < 0 || y >= kHeight) return;
  // Pixel i stands in column x + i - 1; those on the screen are first..last.
  const int first = std::max(1, 1 - x), last = std::min(count, kWidth - x);
  if (first <= last) cycles->SinglePixels(Offset(y * kBytesPerRow), x + first - 1, colours + first, last - first + 1);
}

int ReadPixel(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return -1;
  const uint32_t address = Address(y * kBytesPerRow + x / 8);
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int plane = 3; plane >= 0; --plane) {
    WriteVgaRegister(kGraphicsController, 4, static_cast<uint8_t>(plane));
    colour = colour << 1 | ((Pc().memory.Read8(address) >> bit) & 1);
  }
  return colour;
}

void MoveBytes(int destination, int count, int distance) {
  PhysicalMemory& memory = Pc().memory;
  // Write mode 1: each write stores the latches of the read before it.
  WriteVgaRegister(kGraphicsController, 5, 0x01);
  if (VideoCycles* cycles = Pc().video_cycles) {
    cycles->ReadWriteRun(Offset(destination), Offset(destination + distance), count + distance);
  } else {
    for (int i = 0; i < count + distance; ++i) {
      memory.Read8(Address(destination + distance + i));
      memory.Write8(Address(destination + i), 0x00);
    }
  }
  RestoreVideoRegisters();
}

void MoveBytesFromRow80(int destination, int count, int distance) {
  MoveBytes(80 * kBytesPerRow + destination, count, distance);
}

void RestoreVideoRegisters() {
  WriteVgaRegister(kGraphicsController, 2, 0x0F);
  WriteVgaRegister(kGraphicsController, 3, 0x00);
  WriteVgaRegister(kGraphicsController, 5, 0x00);
  WriteVgaRegister(kGraphicsController, 7, 0x0F);
  WriteVgaRegister(kGraphicsController, 8, 0xFF);
}

void WritePaletteRegister(int index, int32_t packed) {
  PortBus& ports = Pc().ports;
  const uint32_t bits = static_cast<uint32_t>(packed);
  ports.Out(kDacWriteIndex, static_cast<uint8_t>(index));
  ports.Out(kDacData, static_cast<uint8_t>(bits & 0xFF));
  ports.Out(kDacData, static_cast<uint8_t>((bits >> 8) & 0xFF));
  ports.Out(kDacData, static_cast<uint8_t>((bits >> 16) & 0xFF));
}

}  // namespace velka
