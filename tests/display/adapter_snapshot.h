// What the emulated adapter installed in Pc() holds after some drawing: every
// plane word of its 64 KB, the latches, and its Sequencer and Graphics
// Controller registers read back through the ports, so that two drawings can
// be compared exactly.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/emulated/emulated_vga.h"
#include "platform/platform.h"

namespace velka::test {

struct AdapterSnapshot {
  std::vector<uint32_t> words;
  uint32_t latches = 0;
  std::vector<int> registers;  // both indexes, Sequencer 0..7, Graphics Controller 0..8
};

inline AdapterSnapshot Snapshot(const EmulatedVga& vga) {
  AdapterSnapshot s;
  s.words.assign(vga.Memory().Words(), vga.Memory().Words() + 0x10000);
  s.latches = vga.Memory().Latches();
  PortBus& ports = Pc().ports;
  s.registers = {ports.In(0x3C4), ports.In(0x3CE)};
  for (uint8_t i = 0; i < 8; ++i) {
    ports.Out(0x3C4, i);
    s.registers.push_back(ports.In(0x3C5));
  }
  for (uint8_t i = 0; i < 9; ++i) {
    ports.Out(0x3CE, i);
    s.registers.push_back(ports.In(0x3CF));
  }
  return s;
}

}  // namespace velka::test
