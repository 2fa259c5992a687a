#include "platform/emulated/vga_graphics_controller.h"

#include "platform/emulated/vga_ports.h"

namespace velka {

void VgaGraphicsController::Reset() {
  index_ = 0;
  for (uint8_t& r : registers_) r = 0;
  // The values the BIOS leaves after setting the 640 x 480 x 16 mode.
  registers_[vga::kGcMiscellaneous] = 0x05;
  registers_[vga::kGcColourDontCare] = 0x0F;
  registers_[vga::kGcBitMask] = 0xFF;
}

void VgaGraphicsController::WriteData(uint8_t value) {
  if (index_ < kRegisterCount) registers_[index_] = value;
}

uint8_t VgaGraphicsController::ReadData() const {
  return index_ < kRegisterCount ? registers_[index_] : 0xFF;
}

}  // namespace velka
