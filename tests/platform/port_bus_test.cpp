/*
 * Tests the two address maps, PortBus for I/O ports and PhysicalMemory for memory. Both lend out a
 * range through a handle, refuse a range that overlaps one in use, and read 0xFF where nothing is
 * mapped. The range is free again once its handle is destroyed or released.
 */
#include "platform/physical_memory.h"
#include "platform/port_bus.h"

#include <gtest/gtest.h>

#include <vector>

namespace velka {
namespace {

// Records every access so that tests can see which device answered.
class RecordingDevice : public PortDevice {
 public:
  explicit RecordingDevice(uint8_t answer) : answer_(answer) {}
  uint8_t In(IoPort port) override {
    reads.push_back(port);
    return answer_;
  }
  void Out(IoPort port, uint8_t value) override { writes.push_back({port, value}); }
  std::vector<IoPort> reads;
  std::vector<std::pair<IoPort, uint8_t>> writes;

 private:
  uint8_t answer_;
};

TEST(PortBus, UnmappedPortsReadFFAndIgnoreWrites) {
  PortBus bus;
  bus.Out(0x22C, 0x10);
  EXPECT_EQ(bus.In(0x22E), 0xFF);
  EXPECT_FALSE(bus.IsMapped(0x22E));
}

TEST(PortBus, DeviceAnswersItsRangeUntilItsHandleGoes) {
  PortBus bus;
  RecordingDevice card(0xAA);
  {
    // The range is 0x220 to 0x22F. The handle lives in this inner block and the card outside it,
    // so the mapping ends before its device does.
    PortHandle handle = bus.Register(0x220, 16, &card);
    EXPECT_EQ(bus.In(0x22A), 0xAA);
    EXPECT_EQ(bus.In(0x230), 0xFF);  // one past the range
    // A word goes out as two byte writes, low byte first: 0x34 to 0x22C, then 0x12 to 0x22D.
    bus.OutWord(0x22C, 0x1234);
    ASSERT_EQ(card.writes.size(), 2u);
    EXPECT_EQ(card.writes[0], (std::pair<IoPort, uint8_t>{0x22C, 0x34}));
    EXPECT_EQ(card.writes[1], (std::pair<IoPort, uint8_t>{0x22D, 0x12}));
    // A second device may not take ports that are in use.
    RecordingDevice other(0x01);
    EXPECT_FALSE(bus.Register(0x22F, 4, &other));
    EXPECT_EQ(bus.In(0x231), 0xFF);
  }
  EXPECT_EQ(bus.In(0x22A), 0xFF);
}

TEST(PhysicalMemory, HostArraysResolveOnlyWithinTheirRange) {
  PhysicalMemory memory;
  std::vector<uint8_t> array(100, 0);
  // Segment 0x2A01 times 16 is 0x2A010, so the 100 bytes end at 0x2A073.
  MemoryHandle h = memory.MapHost(RealAddress{0x2A01, 0}.Linear(), array.data(), 100);
  ASSERT_TRUE(h);
  EXPECT_EQ(memory.Resolve(0x2A010, 100), array.data());
  EXPECT_EQ(memory.Resolve(0x2A010 + 50, 50), array.data() + 50);
  // Offset 50 plus 51 bytes runs one past the array, and a block that fits only in part gives
  // null.
  EXPECT_EQ(memory.Resolve(0x2A010 + 50, 51), nullptr);
  EXPECT_EQ(memory.Resolve(0x2A00F, 1), nullptr);
  memory.Write8(0x2A011, 7);
  EXPECT_EQ(array[1], 7);
  EXPECT_EQ(memory.Read8(0x10), 0xFF);
  // Overlapping placements are refused.
  std::vector<uint8_t> other(10);
  EXPECT_FALSE(memory.MapHost(0x2A010 + 99, other.data(), 10));
  h.Release();
  EXPECT_EQ(memory.Resolve(0x2A010, 1), nullptr);
}

}  // namespace
}  // namespace velka
