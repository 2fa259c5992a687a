// The emulated VGA seen through the port bus and the memory map, as code
// written for the real adapter sees it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/emulated/emulated_vga.h"
#include "platform/physical_memory.h"
#include "platform/port_bus.h"

namespace velka {
namespace {

constexpr uint32_t kA000 = 0xA0000;
using Planes = std::array<uint8_t, 4>;

class VgaRegisters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vga.Attach(ports, memory));
    vga.SetMode();
  }
  void Gc(uint8_t index, uint8_t value) { ports.OutWord(0x3CE, static_cast<uint16_t>(value << 8 | index)); }
  void MapMask(uint8_t value) { ports.OutWord(0x3C4, static_cast<uint16_t>(value << 8 | 2)); }
  // Test set-up and inspection go straight to the planes, not through the
  // register path under test.
  void Put(uint32_t offset, Planes p) {
    for (int i = 0; i < 4; ++i) vga.Memory().SetPlaneByte(i, offset, p[i]);
  }
  Planes At(uint32_t offset) const {
    Planes p;
    for (int i = 0; i < 4; ++i) p[i] = vga.Memory().PlaneByte(i, offset);
    return p;
  }

  PortBus ports;
  PhysicalMemory memory;
  EmulatedVga vga;
};

TEST_F(VgaRegisters, MapMaskSelectsThePlanesAWriteReaches) {
  for (uint8_t mask = 0; mask < 16; ++mask) {
    Put(10, {0x11, 0x22, 0x33, 0x44});
    MapMask(mask);
    memory.Write8(kA000 + 10, 0xC3);
    const Planes got = At(10);
    const Planes before = {0x11, 0x22, 0x33, 0x44};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(got[p], (mask >> p & 1) ? 0xC3 : before[p]) << "mask " << int(mask) << " plane " << p;
  }
}

TEST_F(VgaRegisters, BitMaskKeepsLatchedBitsWhereItIsZero) {
  Put(100, {0xF0, 0x0F, 0xAA, 0x55});
  Gc(8, 0x18);
  memory.Read8(kA000 + 100);  // loads the latches
  memory.Write8(kA000 + 100, 0xFF);
  EXPECT_EQ(At(100), (Planes{0xF8, 0x1F, 0xBA, 0x5D}));
  memory.Write8(kA000 + 100, 0x00);
  // Latches still hold the values read, so the masked bits go to 0.
  EXPECT_EQ(At(100), (Planes{0xE0, 0x07, 0xA2, 0x45}));
}

TEST_F(VgaRegisters, WithoutAReadTheWriteTakesOtherBitsFromOldLatches) {
  Put(0, {0xFF, 0xFF, 0xFF, 0xFF});
  Put(1, {0x00, 0x00, 0x00, 0x00});
  memory.Read8(kA000 + 0);  // latches = all ones
  Gc(8, 0x01);
  memory.Write8(kA000 + 1, 0x00);
  EXPECT_EQ(At(1), (Planes{0xFE, 0xFE, 0xFE, 0xFE}));
}

TEST_F(VgaRegisters, SetResetFillsEnabledPlanesWhateverTheData) {
  Gc(0, 0x05);  // planes 0 and 2 ones, 1 and 3 zeros
  Gc(1, 0x07);  // planes 0..2 from set/reset, plane 3 from the data
  memory.Write8(kA000 + 7, 0x3C);
  EXPECT_EQ(At(7), (Planes{0xFF, 0x00, 0xFF, 0x3C}));
}

TEST_F(VgaRegisters, FunctionSelectCombinesWithTheLatches) {
  struct Case {
    uint8_t function;
    Planes expected;
  };
  const Planes latched = {0xF0, 0xCC, 0xAA, 0x00};
  const Case cases[] = {
      {0, {0x3C, 0x3C, 0x3C, 0x3C}},
      {1, {0x30, 0x0C, 0x28, 0x00}},  // AND
      {2, {0xFC, 0xFC, 0xBE, 0x3C}},  // OR
      {3, {0xCC, 0xF0, 0x96, 0x3C}},  // XOR
  };
  for (const Case& c : cases) {
    Put(20, latched);
    Gc(3, static_cast<uint8_t>(c.function << 3));
    memory.Read8(kA000 + 20);
    memory.Write8(kA000 + 20, 0x3C);
    EXPECT_EQ(At(20), c.expected) << "function " << int(c.function);
  }
}

TEST_F(VgaRegisters, DataRotateTurnsTheByteRight) {
  Gc(3, 0x03);  // rotate by 3, replace
  memory.Write8(kA000 + 5, 0x81);
  EXPECT_EQ(At(5), (Planes{0x30, 0x30, 0x30, 0x30}));
}

TEST_F(VgaRegisters, WriteMode1StoresTheLatchesInAllEnabledPlanes) {
  Put(300, {0x12, 0x34, 0x56, 0x78});
  Put(200, {0, 0, 0, 0});
  Gc(5, 0x01);
  Gc(8, 0x00);  // the bit mask plays no part in write mode 1
  memory.Read8(kA000 + 300);
  memory.Write8(kA000 + 200, 0xEE);
  EXPECT_EQ(At(200), (Planes{0x12, 0x34, 0x56, 0x78}));
  MapMask(0x05);
  Put(201, {0, 0, 0, 0});
  memory.Write8(kA000 + 201, 0x00);
  EXPECT_EQ(At(201), (Planes{0x12, 0x00, 0x56, 0x00}));
}

TEST_F(VgaRegisters, WriteMode2SpreadsTheColourBitsThroughTheBitMask) {
  Put(40, {0xFF, 0x00, 0xFF, 0x00});
  Gc(5, 0x02);
  Gc(8, 0x81);
  memory.Read8(kA000 + 40);
  memory.Write8(kA000 + 40, 0x0A);  // colour 10: planes 1 and 3
  EXPECT_EQ(At(40), (Planes{0x7E, 0x81, 0x7E, 0x81}));
}

TEST_F(VgaRegisters, WriteModesCombineRotateSetResetFunctionBitMaskAndMapMask) {
  // The latches come from offset 20; the write goes to offset 21, so the
  // planes the map mask leaves out keep what offset 21 held.
  const Planes latched = {0xF0, 0xCC, 0xAA, 0x00};
  const Planes held = {0x11, 0x22, 0x33, 0x44};
  struct Case {
    const char* what;
    uint8_t mode, rotate_function, set_reset, enable, bit_mask, map_mask, data;
    Planes expected;
  };
  const Case cases[] = {
      // 0x81 turned right by 4 is 0x18; plane 1 takes 0xFF from set/reset;
      // XOR with the latches, then the low four bits only.
      {"mode 0 rotate XOR set/reset", 0, 0x18 | 4, 0x02, 0x02, 0x0F, 0x0F, 0x81, {0xF8, 0xC3, 0xA2, 0x08}},
      {"the same through map mask 5", 0, 0x18 | 4, 0x02, 0x02, 0x0F, 0x05, 0x81, {0xF8, 0x22, 0xA2, 0x44}},
      // Colour 5 fills planes 0 and 2; AND with the latches; rotation plays
      // no part in write mode 2.
      {"mode 2 AND", 2, 0x08 | 3, 0x00, 0x00, 0xF0, 0x0F, 0x05, {0xF0, 0x0C, 0xAA, 0x00}},
      // Set/reset 9 is the colour whatever enable says; 0xF0 turned right
      // by 2 is 0x3C, ANDed with the bit mask 0x0F gives the mask 0x0C.
      {"mode 3 rotate", 3, 0x00 | 2, 0x09, 0x00, 0x0F, 0x0F, 0xF0, {0xFC, 0xC0, 0xA2, 0x0C}},
      // Mask 0x81; set/reset 2 ORed with the latches.
      {"mode 3 OR", 3, 0x10, 0x02, 0x0F, 0xFF, 0x0F, 0x81, {0xF0, 0xCD, 0xAA, 0x00}},
  };
  for (const Case& c : cases) {
    Put(20, latched);
    Put(21, held);
    Gc(0, c.set_reset);
    Gc(1, c.enable);
    Gc(3, c.rotate_function);
    Gc(5, c.mode);
    Gc(8, c.bit_mask);
    MapMask(c.map_mask);
    memory.Read8(kA000 + 20);
    memory.Write8(kA000 + 21, c.data);
    EXPECT_EQ(At(21), c.expected) << c.what;
    EXPECT_EQ(At(20), latched) << c.what;
  }
}

TEST_F(VgaRegisters, DacIndexWrapsAndReadAndWriteStepApart) {
  ports.Out(0x3C8, 255);
  const uint8_t written[6] = {0xC1, 2, 3, 4, 5, 0xFF};
  for (uint8_t v : written) ports.Out(0x3C9, v);
  EXPECT_EQ(ports.In(0x3C8), 1);  // 255 then 0 written
  ports.Out(0x3C7, 0);
  EXPECT_EQ(ports.In(0x3C9), 4);
  EXPECT_EQ(ports.In(0x3C9), 5);
  EXPECT_EQ(ports.In(0x3C9), 63);
  ports.Out(0x3C7, 255);
  const uint8_t expected[6] = {0x01, 2, 3, 4, 5, 63};  // six bits each, then on to register 0
  for (uint8_t v : expected) EXPECT_EQ(ports.In(0x3C9), v);
}

TEST_F(VgaRegisters, ReadMode0AnswersThePlaneOfReadMapSelect) {
  Put(77, {0xA1, 0xB2, 0xC3, 0xD4});
  const uint8_t expected[4] = {0xA1, 0xB2, 0xC3, 0xD4};
  for (uint8_t p = 0; p < 4; ++p) {
    Gc(4, p);
    EXPECT_EQ(memory.Read8(kA000 + 77), expected[p]);
  }
}

TEST_F(VgaRegisters, ReadMode1ComparesColoursOnlyInCaredPlanes) {
  // Pixels (left to right) have colours 0, 5, 7, 15, 5, 13, 0, 5.
  Put(9, {0x7D, 0x30, 0x7D, 0x14});
  struct Case {
    uint8_t compare, dont_care, expected;
  };
  const Case cases[] = {
      {5, 0x0F, 0x49},  // exactly colour 5
      {5, 0x07, 0x4D},  // low three bits 5: colours 5 and 13
      {0, 0x0F, 0x82},  // colour 0
      {3, 0x00, 0xFF},  // nothing cared about: every pixel matches
  };
  Gc(5, 0x08);
  for (const Case& c : cases) {
    Gc(2, c.compare);
    Gc(7, c.dont_care);
    EXPECT_EQ(memory.Read8(kA000 + 9), c.expected) << "compare " << int(c.compare) << " care " << int(c.dont_care);
  }
}

TEST_F(VgaRegisters, RegistersReadBack) {
  Gc(8, 0x5A);
  ports.Out(0x3CE, 8);
  EXPECT_EQ(ports.In(0x3CF), 0x5A);
  EXPECT_EQ(ports.In(0x3CE), 8);
  MapMask(0xF3);
  ports.Out(0x3C4, 2);
  EXPECT_EQ(ports.In(0x3C5), 0x03);  // four bits only
}

TEST_F(VgaRegisters, DacTakesThreeSixBitComponentsAndSteps) {
  ports.Out(0x3C8, 14);
  const uint8_t written[6] = {1, 2, 3, 0x7F, 0x40, 63};
  for (uint8_t v : written) ports.Out(0x3C9, v);
  EXPECT_EQ(vga.Dac().Colour(14).red, 1);
  EXPECT_EQ(vga.Dac().Colour(15).red, 0x3F);    // 0x7F keeps six bits
  EXPECT_EQ(vga.Dac().Colour(15).green, 0x00);  // 0x40 keeps six bits
  EXPECT_EQ(ports.In(0x3C8), 16);
  ports.Out(0x3C7, 14);
  EXPECT_EQ(ports.In(0x3C7), 3);
  const uint8_t expected[6] = {1, 2, 3, 0x3F, 0x00, 63};
  for (uint8_t v : expected) EXPECT_EQ(ports.In(0x3C9), v);
}

TEST_F(VgaRegisters, DacStoresAColourOnlyWithItsThirdComponent) {
  const DacColour before = vga.Dac().Colour(3);
  ports.Out(0x3C8, 3);
  ports.Out(0x3C9, 1);
  ports.Out(0x3C9, 2);
  EXPECT_EQ((Planes{vga.Dac().Colour(3).red, vga.Dac().Colour(3).green, vga.Dac().Colour(3).blue, 0}),
            (Planes{before.red, before.green, before.blue, 0}));
  ports.Out(0x3C8, 5);  // a new address drops the unfinished colour
  for (uint8_t v : {7, 8, 9}) ports.Out(0x3C9, v);
  const DacColour& three = vga.Dac().Colour(3);
  const DacColour& five = vga.Dac().Colour(5);
  EXPECT_EQ((Planes{three.red, three.green, three.blue, 0}), (Planes{before.red, before.green, before.blue, 0}));
  EXPECT_EQ((Planes{five.red, five.green, five.blue, 0}), (Planes{7, 8, 9, 0}));
}

TEST_F(VgaRegisters, ModeSetGivesTheStandardColoursAndClearsMemory) {
  Put(0, {1, 2, 3, 4});
  ports.Out(0x3C8, 1);
  for (int i = 0; i < 3; ++i) ports.Out(0x3C9, 9);
  vga.SetMode();
  EXPECT_EQ(At(0), (Planes{0, 0, 0, 0}));
  const DacColour& blue = vga.Dac().Colour(1);
  EXPECT_EQ((Planes{blue.red, blue.green, blue.blue, 0}), (Planes{0, 0, 42, 0}));
  const DacColour& white = vga.Dac().Colour(15);
  EXPECT_EQ((Planes{white.red, white.green, white.blue, 0}), (Planes{63, 63, 63, 0}));
}

TEST(VgaAttach, PortsAndMemoryAreReleasedWithTheAdapter) {
  PortBus ports;
  PhysicalMemory memory;
  {
    EmulatedVga vga;
    ASSERT_TRUE(vga.Attach(ports, memory));
    EXPECT_TRUE(ports.IsMapped(0x3C4));
    EXPECT_TRUE(ports.IsMapped(0x3CF));
    EmulatedVga second;
    EXPECT_FALSE(second.Attach(ports, memory));
    EXPECT_TRUE(ports.IsMapped(0x3C4));  // the first keeps its ports
  }
  EXPECT_FALSE(ports.IsMapped(0x3C4));
  EXPECT_EQ(memory.Read8(0xA0000), 0xFF);
}

}  // namespace
}  // namespace velka
