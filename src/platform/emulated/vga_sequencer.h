// VGA Sequencer: index/data pair at 0x3C4/0x3C5. Only the Map Mask (index 2)
// affects this emulation: it selects the planes a CPU write reaches.
#pragma once
#include <cstdint>

namespace velka {

class VgaSequencer {
 public:
  VgaSequencer() { Reset(); }
  void Reset();
  void WriteIndex(uint8_t value) { index_ = value & 0x07; }
  uint8_t Index() const { return index_; }
  void WriteData(uint8_t value);
  uint8_t ReadData() const { return registers_[index_]; }
  uint8_t MapMask() const;

 private:
  uint8_t index_ = 0;
  uint8_t registers_[8] = {};
};

}  // namespace velka
