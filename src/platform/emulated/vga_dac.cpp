#include "platform/emulated/vga_dac.h"

namespace velka {
namespace {

// The sixteen colours of the PC's 16-colour modes, 6-bit components.
constexpr DacColour kStandardColours[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

uint8_t& Component(DacColour& c, int which) {
  return which == 0 ? c.red : which == 1 ? c.green : c.blue;
}

}  // namespace

void VgaDac::Reset() {
  for (int i = 0; i < 256; ++i) colours_[i] = i < 16 ? kStandardColours[i] : DacColour{};
  write_index_ = read_index_ = 0;
  write_component_ = read_component_ = 0;
  reading_ = false;
  pel_mask_ = 0xFF;
  ++changes_;
}

void VgaDac::WriteAddress(uint8_t index) {
  write_index_ = index;
  write_component_ = 0;
  reading_ = false;
}

void VgaDac::ReadAddress(uint8_t index) {
  read_index_ = index;
  read_component_ = 0;
  reading_ = true;
}

void VgaDac::WriteData(uint8_t value) {
  // The adapter gathers red and green and writes the register with the
  // third component; a colour left unfinished is never stored.
  Component(pending_, write_component_) = value & 0x3F;
  if (++write_component_ == 3) {
    colours_[write_index_] = pending_;
    ++changes_;
    write_component_ = 0;
    ++write_index_;  // wraps at 256 like the hardware's 8-bit address
  }
}

uint8_t VgaDac::ReadData() {
  const uint8_t value = Component(colours_[read_index_], read_component_);
  if (++read_component_ == 3) {
    read_component_ = 0;
    ++read_index_;
  }
  return value;
}

}  // namespace velka
