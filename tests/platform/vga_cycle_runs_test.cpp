// The adapter's cycle runs against the same cycles issued one by one through
// the port bus and the memory map: two adapters start alike, one takes the
// cycles, the other the run, and afterwards every plane byte, the latches
// and every register must be the same, for the register states the drawing
// code can meet (each write mode, function, rotation, set/reset, bit mask,
// map mask and read mode).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/emulated/emulated_vga.h"
#include "platform/physical_memory.h"
#include "platform/port_bus.h"

namespace velka {
namespace {

constexpr uint32_t kA000 = 0xA0000;

// One adapter on a bus and memory map of its own.
struct Pc1 {
  PortBus ports;
  PhysicalMemory memory;
  EmulatedVga vga;
  bool Attach() {
    if (!vga.Attach(ports, memory)) return false;
    vga.SetMode();
    return true;
  }
  void Gc(uint8_t index, uint8_t value) { ports.OutWord(0x3CE, static_cast<uint16_t>(value << 8 | index)); }
  void Seq(uint8_t index, uint8_t value) { ports.OutWord(0x3C4, static_cast<uint16_t>(value << 8 | index)); }

  // The cycles one by one, as the definitions of the runs state them.
  void PixelCycles(uint32_t offset, int colour) {
    memory.Read8(kA000 + (offset & 0xFFFF));
    memory.Write8(kA000 + (offset & 0xFFFF), 0x00);
    Seq(2, static_cast<uint8_t>(colour & 0xFF));
    memory.Write8(kA000 + (offset & 0xFFFF), 0xFF);
    Seq(2, 0x0F);
  }
  void PixelWriteCycles(uint32_t first, int step, const int16_t* colours, int count) {
    for (int i = 0; i < count; ++i) PixelCycles(first + static_cast<uint32_t>(i * step), colours[i]);
  }
  void SinglePixelCycles(uint32_t row, int x, const int16_t* colours, int count) {
    for (int i = 0; i < count; ++i) {
      const int c = x + i;
      Gc(8, static_cast<uint8_t>(1 << (7 - c % 8)));
      PixelCycles(row + static_cast<uint32_t>(c / 8), colours[i]);
      Gc(8, 0xFF);
    }
  }
  void ReadWriteCycles(uint32_t destination, uint32_t source, int count) {
    for (int i = 0; i < count; ++i) {
      memory.Read8(kA000 + ((source + i) & 0xFFFF));
      memory.Write8(kA000 + ((destination + i) & 0xFFFF), 0x00);
    }
  }
};

// The register file as the ports show it: both index registers, then every
// data register through them (reading leaves each index at its last value,
// alike in both adapters).
std::vector<int> Registers(Pc1& pc) {
  std::vector<int> r = {pc.ports.In(0x3C4), pc.ports.In(0x3CE)};
  for (uint8_t i = 0; i < 8; ++i) {
    pc.ports.Out(0x3C4, i);
    r.push_back(pc.ports.In(0x3C5));
  }
  for (uint8_t i = 0; i < 16; ++i) {
    pc.ports.Out(0x3CE, i);
    r.push_back(pc.ports.In(0x3CF));
  }
  pc.ports.Out(0x3C4, static_cast<uint8_t>(r[0]));
  pc.ports.Out(0x3CE, static_cast<uint8_t>(r[1]));
  return r;
}

// A register state to start from, as OUTs of index and value.
struct State {
  const char* name;
  uint8_t set_reset, enable_set_reset, rotate_function, mode, bit_mask, map_mask;
};

const State kStates[] = {
    {"as the drawing code leaves it", 0x00, 0x00, 0x00, 0x00, 0xFF, 0x0F},
    {"bit mask of one pixel", 0x00, 0x00, 0x00, 0x00, 0x10, 0x0F},
    {"bit mask 0", 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F},
    {"map mask of two planes", 0x00, 0x00, 0x00, 0x00, 0xFF, 0x05},
    {"map mask 0", 0x00, 0x00, 0x00, 0x00, 0x5A, 0x00},
    {"set/reset in two planes", 0x06, 0x0A, 0x00, 0x00, 0xFF, 0x0F},
    {"set/reset in every plane", 0x09, 0x0F, 0x00, 0x00, 0xC3, 0x0F},
    {"rotate 3", 0x00, 0x00, 0x03, 0x00, 0xFF, 0x0F},
    {"AND", 0x00, 0x00, 0x08, 0x00, 0xFF, 0x0F},
    {"OR, rotate 5", 0x00, 0x00, 0x15, 0x00, 0x3C, 0x0F},
    {"XOR, set/reset", 0x0C, 0x05, 0x18, 0x00, 0xFF, 0x0E},
    {"write mode 1", 0x00, 0x00, 0x00, 0x01, 0xFF, 0x0F},
    {"write mode 1, map mask 3", 0x0F, 0x0F, 0x18, 0x01, 0x0F, 0x03},
    {"write mode 2", 0x00, 0x00, 0x00, 0x02, 0xFF, 0x0F},
    {"write mode 2, OR, bit mask", 0x00, 0x00, 0x10, 0x02, 0xA5, 0x0B},
    {"write mode 3", 0x0B, 0x00, 0x00, 0x03, 0xFF, 0x0F},
    {"write mode 3, rotate 2, XOR", 0x07, 0x03, 0x1A, 0x03, 0x7E, 0x0F},
    {"read mode 1, write mode 0", 0x00, 0x00, 0x00, 0x08, 0xFF, 0x0F},
    {"read mode 1, write mode 1", 0x00, 0x00, 0x00, 0x09, 0xFF, 0x0F},
};

void Enter(Pc1& pc, const State& s) {
  pc.Gc(0, s.set_reset);
  pc.Gc(1, s.enable_set_reset);
  pc.Gc(2, 0x05);  // colour compare, read back and used by read mode 1
  pc.Gc(3, s.rotate_function);
  pc.Gc(4, 0x02);  // read map select
  pc.Gc(5, s.mode);
  pc.Gc(7, 0x0D);  // colour don't care
  pc.Gc(8, s.bit_mask);
  pc.Seq(2, s.map_mask);
}

// One run, as both forms: `cycles` on the first adapter, `run` on the second.
struct CycleRun {
  const char* name;
  bool writes;  // at least one cycle
  void (*cycles)(Pc1&);
  void (*run)(EmulatedVga&);
};

const int16_t kColours[] = {3, 18, 255, 7, 0, 15, -1, 9, 12, 1, 6, 0x70, 10, 4, 13, 2, 14, 5, 8, 11};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];

const CycleRun kRuns[] = {
    {"column of 20 pixels upward", true,
     [](Pc1& pc) { pc.PixelWriteCycles(300 * 80 + 17, -80, kColours, kColourCount); },
     [](EmulatedVga& v) { v.PixelWrites(300 * 80 + 17, -80, kColours, kColourCount); }},
    {"column across the top of the 64 KB", true,
     [](Pc1& pc) { pc.PixelWriteCycles(5 * 80 + 3, -80, kColours, kColourCount); },
     [](EmulatedVga& v) { v.PixelWrites(5 * 80 + 3, -80, kColours, kColourCount); }},
    {"column downward past the end of the 64 KB", true,
     [](Pc1& pc) { pc.PixelWriteCycles(0xFFFF - 160, 80, kColours, kColourCount); },
     [](EmulatedVga& v) { v.PixelWrites(0xFFFF - 160, 80, kColours, kColourCount); }},
    {"one pixel", true, [](Pc1& pc) { pc.PixelWriteCycles(1234, -80, kColours + 1, 1); },
     [](EmulatedVga& v) { v.PixelWrites(1234, -80, kColours + 1, 1); }},
    {"no pixel", false, [](Pc1& pc) { pc.PixelWriteCycles(1234, -80, kColours, 0); },
     [](EmulatedVga& v) { v.PixelWrites(1234, -80, kColours, 0); }},
    {"pixels along a row from a byte boundary", true,
     [](Pc1& pc) { pc.SinglePixelCycles(200 * 80, 16, kColours, kColourCount); },
     [](EmulatedVga& v) { v.SinglePixels(200 * 80, 16, kColours, kColourCount); }},
    {"pixels along a row from inside a byte", true,
     [](Pc1& pc) { pc.SinglePixelCycles(100 * 80, 619, kColours, kColourCount); },
     [](EmulatedVga& v) { v.SinglePixels(100 * 80, 619, kColours, kColourCount); }},
    {"one single pixel", true, [](Pc1& pc) { pc.SinglePixelCycles(479 * 80, 639, kColours + 5, 1); },
     [](EmulatedVga& v) { v.SinglePixels(479 * 80, 639, kColours + 5, 1); }},
    {"byte move down in address, overlapping", true,
     [](Pc1& pc) { pc.ReadWriteCycles(100 * 80, 100 * 80 + 2, 3000); },
     [](EmulatedVga& v) { v.ReadWriteRun(100 * 80, 100 * 80 + 2, 3000); }},
    {"byte move by whole rows", true, [](Pc1& pc) { pc.ReadWriteCycles(0, 8000, 24080); },
     [](EmulatedVga& v) { v.ReadWriteRun(0, 8000, 24080); }},
    {"byte move up in address, overlapping", true, [](Pc1& pc) { pc.ReadWriteCycles(4003, 4000, 500); },
     [](EmulatedVga& v) { v.ReadWriteRun(4003, 4000, 500); }},
    {"byte move across the end of the 64 KB", true, [](Pc1& pc) { pc.ReadWriteCycles(0xFF00, 0xFFF0, 400); },
     [](EmulatedVga& v) { v.ReadWriteRun(0xFF00, 0xFFF0, 400); }},
    {"byte move onto itself", true, [](Pc1& pc) { pc.ReadWriteCycles(777, 777, 50); },
     [](EmulatedVga& v) { v.ReadWriteRun(777, 777, 50); }},
    {"byte move of nothing", false, [](Pc1& pc) { pc.ReadWriteCycles(10, 20, 0); },
     [](EmulatedVga& v) { v.ReadWriteRun(10, 20, 0); }},
};

class VgaCycleRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cycles.Attach());
    ASSERT_TRUE(runs.Attach());
  }
  // Both adapters' planes to the same pattern, different at every address
  // and plane; the latches loaded alike.
  void Pattern(uint32_t seed) {
    uint32_t x = seed * 2654435761u + 1;
    for (uint32_t offset = 0; offset < 0x10000; ++offset)
      for (int p = 0; p < 4; ++p) {
        x = x * 1664525u + 1013904223u;
        const uint8_t byte = static_cast<uint8_t>(x >> 24);
        cycles.vga.Memory().SetPlaneByte(p, offset, byte);
        runs.vga.Memory().SetPlaneByte(p, offset, byte);
      }
    cycles.memory.Read8(kA000 + 4321);
    runs.memory.Read8(kA000 + 4321);
  }

  Pc1 cycles;
  Pc1 runs;
};

TEST_F(VgaCycleRuns, EveryRunEqualsItsCyclesInEveryRegisterState) {
  uint32_t seed = 1;
  for (const State& state : kStates) {
    // A fresh pattern for each state; within it the runs follow one another
    // on the planes the previous ones left, except in the plain state, where
    // each run starts on a fresh pattern and must change it.
    const bool plain = &state == &kStates[0];
    Pattern(seed++);
    for (const CycleRun& run : kRuns) {
      SCOPED_TRACE(testing::Message() << state.name << ": " << run.name);
      if (plain) Pattern(seed++);
      Enter(cycles, state);
      Enter(runs, state);
      const std::vector<uint32_t> before(cycles.vga.Memory().Words(), cycles.vga.Memory().Words() + 0x10000);
      run.cycles(cycles);
      run.run(runs.vga);
      ASSERT_EQ(std::memcmp(cycles.vga.Memory().Words(), runs.vga.Memory().Words(), 0x10000 * sizeof(uint32_t)), 0)
          << "planes differ";
      EXPECT_EQ(cycles.vga.Memory().Latches(), runs.vga.Memory().Latches());
      EXPECT_EQ(Registers(cycles), Registers(runs));
      // In the plain state every write lands, so a run of any length has
      // something to compare.
      if (plain && run.writes) {
        EXPECT_NE(std::memcmp(before.data(), runs.vga.Memory().Words(), before.size() * sizeof(uint32_t)), 0);
      }
    }
  }
}

}  // namespace
}  // namespace velka
