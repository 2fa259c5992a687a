// VGA DAC: 256 colour registers of three 6-bit components (red, green,
// blue). Write the register number to 0x3C8 (writing) or 0x3C7 (reading),
// then move red, green, blue through 0x3C9; a register is written with its
// third component, and the number steps on then. 0x3C6 is the pel mask
// applied to colour indexes.
#pragma once
#include <cstdint>

namespace velka {

struct DacColour {
  uint8_t red = 0, green = 0, blue = 0;  // 0..63
};

class VgaDac {
 public:
  VgaDac() { Reset(); }
  // The sixteen standard colours in registers 0..15, black elsewhere.
  void Reset();

  void WriteAddress(uint8_t index);
  void ReadAddress(uint8_t index);
  uint8_t WriteIndex() const { return write_index_; }
  // 0x3C7 read: 3 after a read address was set, 0 after a write address.
  uint8_t State() const { return reading_ ? 0x03 : 0x00; }
  void WriteData(uint8_t value);
  uint8_t ReadData();
  void SetPelMask(uint8_t mask) {
    pel_mask_ = mask;
    ++changes_;
  }
  uint8_t PelMask() const { return pel_mask_; }

  const DacColour& Colour(int index) const { return colours_[index & 0xFF]; }
  uint64_t Changes() const { return changes_; }  // goes up with every colour change

 private:
  DacColour colours_[256];
  uint8_t write_index_ = 0;
  uint8_t read_index_ = 0;
  DacColour pending_;  // components written so far of the next register
  int write_component_ = 0;
  int read_component_ = 0;
  bool reading_ = false;
  uint8_t pel_mask_ = 0xFF;
  uint64_t changes_ = 0;
};

// The 8-bit intensity a 6-bit DAC component shows: v * 255 / 63 rounded to
// the nearest (0 -> 0, 42 -> 170, 63 -> 255).
inline constexpr uint8_t Dac6To8(uint8_t v) { return static_cast<uint8_t>(((v & 0x3F) * 255 + 31) / 63); }

}  // namespace velka
