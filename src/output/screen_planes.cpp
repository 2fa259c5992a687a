#include "output/screen_planes.h"

#include "display/video.h"
#include "platform/graphics.h"
#include "display/vga_registers.h"
#include "platform/platform.h"

namespace velka {

namespace {


}  // namespace

void ReadPlaneBytes(int plane, int offset, uint8_t* bytes, int count) {
  WriteVgaRegister(kGraphicsController, 5, 0x00);  // read mode 0: the selected plane's byte
  WriteVgaRegister(kGraphicsController, 4, static_cast<uint8_t>(plane & 3));
  PhysicalMemory& memory = Pc().memory;
  for (int i = 0; i < count; ++i) bytes[i] = memory.Read8(kDisplayMemory + static_cast<uint32_t>(offset + i));
}

void WritePlaneBytes(int plane_mask, int offset, const uint8_t* bytes, int count) {
  // Write mode 0 with no set/reset, no rotation and every bit: the byte goes
  // to the enabled planes as it is.
  RestoreVideoRegisters();
  WriteVgaRegister(kGraphicsController, 1, 0x00);
  WriteVgaRegister(kSequencer, 2, static_cast<uint8_t>(plane_mask & 0x0F));
  PhysicalMemory& memory = Pc().memory;
  for (int i = 0; i < count; ++i) memory.Write8(kDisplayMemory + static_cast<uint32_t>(offset + i), bytes[i]);
  WriteVgaRegister(kSequencer, 2, 0x0F);
}

void ReadScreenPlanes(ScreenPlanes* screen) {
  for (int p = 0; p < 4; ++p) ReadPlaneBytes(p, 0, screen->plane[p], kPlaneBytes);
}

void SavedTextRow::Save(int text_row) {
  offset_ = (text_row - 1) * kCellHeight * kPlaneRowBytes;
  for (int p = 0; p < 4; ++p) ReadPlaneBytes(p, offset_, bytes_[p], 16 * kPlaneRowBytes);
}

void SavedTextRow::Restore() const {
  for (int p = 0; p < 4; ++p) WritePlaneBytes(1 << p, offset_, bytes_[p], 16 * kPlaneRowBytes);
}

}  // namespace velka
