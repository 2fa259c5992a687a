#include "platform/emulated/vga_sequencer.h"

#include "platform/emulated/vga_ports.h"

namespace velka {

void VgaSequencer::Reset() {
  index_ = 0;
  for (uint8_t& r : registers_) r = 0;
  registers_[vga::kSeqMapMask] = 0x0F;  // all planes, as the mode set leaves it
}

void VgaSequencer::WriteData(uint8_t value) {
  // The map mask register has four bits; the upper ones read back as 0.
  registers_[index_] = index_ == vga::kSeqMapMask ? (value & 0x0F) : value;
}

uint8_t VgaSequencer::MapMask() const { return registers_[vga::kSeqMapMask]; }

}  // namespace velka
