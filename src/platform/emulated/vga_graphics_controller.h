// VGA Graphics Controller: index/data pair at 0x3CE/0x3CF. Holds the
// registers that decide how CPU reads and writes of display memory combine
// with the latches (set/reset, data rotate and function, read map, modes,
// colour compare and don't care, bit mask).
#pragma once
#include <cstdint>

namespace velka {

class VgaGraphicsController {
 public:
  VgaGraphicsController() { Reset(); }
  void Reset();
  void WriteIndex(uint8_t value) { index_ = value & 0x0F; }
  uint8_t Index() const { return index_; }
  void WriteData(uint8_t value);
  uint8_t ReadData() const;

  uint8_t SetReset() const { return registers_[0] & 0x0F; }
  uint8_t EnableSetReset() const { return registers_[1] & 0x0F; }
  uint8_t ColourCompare() const { return registers_[2] & 0x0F; }
  int RotateCount() const { return registers_[3] & 0x07; }
  // 0 replace, 1 AND, 2 OR, 3 XOR with the latches.
  int Function() const { return (registers_[3] >> 3) & 0x03; }
  int ReadMapSelect() const { return registers_[4] & 0x03; }
  int WriteMode() const { return registers_[5] & 0x03; }
  int ReadMode() const { return (registers_[5] >> 3) & 0x01; }
  uint8_t ColourDontCare() const { return registers_[7] & 0x0F; }
  uint8_t BitMask() const { return registers_[8]; }

 private:
  static constexpr int kRegisterCount = 9;
  uint8_t index_ = 0;
  uint8_t registers_[kRegisterCount] = {};
};

}  // namespace velka
