// The adapter's addresses as the drawing code programs them: display memory
// at segment 0xA000, the Sequencer and the Graphics Controller, each written
// as an index and a value in one 16-bit OUT.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace velka {

inline constexpr uint32_t kDisplayMemory = 0xA0000;
inline constexpr uint16_t kSequencer = 0x3C4;
inline constexpr uint16_t kGraphicsController = 0x3CE;

inline void WriteVgaRegister(uint16_t port, uint8_t index, uint8_t value) {
  Pc().ports.OutWord(port, static_cast<uint16_t>(value << 8 | index));
}

}  // namespace velka
