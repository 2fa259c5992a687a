/*
 * Checks the sound card driver at the level of port traffic: which bytes it sends, to which ports
 * and in which order. The DriverWrites fixture places one recording device behind the ports of all
 * the chips involved, sets the global Card and Ring, and each test then calls a driver function
 * and compares the recorded list. Reading the DMA count is tested apart, with a device that
 * supplies a value instead of recording writes. Because Card and Ring are globals, a test that
 * changes them relies on the next SetUp to put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "acquisition/capture_ring.h"
#include "acquisition/sound_card_driver.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka {
namespace {

using Write = std::pair<uint16_t, uint8_t>;
using Writes = std::vector<Write>;

// Stands in for the card, both controllers and the interrupt controller,
// keeping every byte written; reads answer 0 (the DSP is never busy).
class RecordingDevice : public PortDevice {
 public:
  uint8_t In(IoPort) override { return 0x00; }
  void Out(IoPort port, uint8_t value) override { writes.push_back({port, value}); }
  Writes writes;
};

class DriverWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = InstallHeadlessPlatform();
    ASSERT_NE(headless, nullptr);
    // The same device sits behind all four ranges, so a single list keeps the order of writes
    // across chips; one recorder per chip would lose it. The ranges cover the DSP at 0x220 to
    // 0x22F, the 16-bit DMA controller at 0xC0 to 0xDF, the page registers 0x89 to 0x8B and the
    // interrupt controller at 0x20 and 0x21.
    handles.push_back(Pc().ports.Register(0x220, 16, &device));
    handles.push_back(Pc().ports.Register(0xC0, 32, &device));
    handles.push_back(Pc().ports.Register(0x89, 3, &device));
    handles.push_back(Pc().ports.Register(0x20, 2, &device));
    ParseBlasterText("A220 I5 D1 H5 P330 T6");
    // The ring at physical address 0x2A010.
    Ring = RingDescriptor{};
    // Segment times 16 plus offset gives 0x2A010. The 16-bit controller counts in words within a
    // 128 KB page, so the address it gets is (0x2A010 mod 0x20000) / 2 = 0x5008, with 0x02 in the
    // page register.
    Ring.segment = 0x2A01;
    Ring.offset = 0x0000;
  }
  // Drops the registrations while the device and the platform they refer to still exist.
  void TearDown() override { handles.clear(); }

  std::unique_ptr<HeadlessPlatform> headless;
  RecordingDevice device;
  std::vector<PortHandle> handles;
};

TEST_F(DriverWrites, StartTransferOnChannel5CaptureWritesTheTwelveStepsInOrder) {
  // Rates go high byte first (44100 is 0xAC44), whereas the address, the counts and the length go
  // low byte first.
  ASSERT_EQ(StartTransfer(TransferMode::kCapture16, 1, 44100), 0);
  const Writes expected = {
      {0xD4, 0x05},                              // mask channel 5
      {0xD8, 0x00},                              // clear the flip-flop
      {0xD6, 0x55},                              // capture mode
      {0xC4, 0x08}, {0xC4, 0x50},                // word address 0x5008
      {0xC6, 0xFF}, {0xC6, 0x3F},                // count 16383
      {0x8B, 0x02},                              // page 0x02
      {0xD4, 0x01},                              // unmask
      {0x22C, 0x42}, {0x22C, 0xAC}, {0x22C, 0x44},  // input rate 44100
      {0x22C, 0x41}, {0x22C, 0xAC}, {0x22C, 0x44},  // output rate 44100
      {0x22C, 0xBE},                             // 16-bit auto-initialised input
      {0x22C, 0x10},                             // signed mono
      {0x22C, 0x00}, {0x22C, 0x40},              // length 16384
  };
  EXPECT_EQ(device.writes, expected);
}

TEST_F(DriverWrites, StartTransferForEveryChannelAndDirection) {
  // The controller numbers its channels from 0, so channel 6 is 2 there: mask 0x04 + 2, unmask 2,
  // mode 0x54 + 2 for capture or 0x58 + 2 for output. The page ports do not follow channel order,
  // so they need their own column.
  struct Case {
    uint16_t channel;
    TransferMode mode;
    uint8_t mask, dma_mode, unmask;
    uint16_t address_port, count_port, page_port;
    uint8_t command;
  } cases[] = {
      {5, TransferMode::kCapture16, 0x05, 0x55, 0x01, 0xC4, 0xC6, 0x8B, 0xBE},
      {6, TransferMode::kCapture16, 0x06, 0x56, 0x02, 0xC8, 0xCA, 0x89, 0xBE},
      {7, TransferMode::kCapture16, 0x07, 0x57, 0x03, 0xCC, 0xCE, 0x8A, 0xBE},
      {5, TransferMode::kOutput16, 0x05, 0x59, 0x01, 0xC4, 0xC6, 0x8B, 0xB6},
      {6, TransferMode::kOutput16, 0x06, 0x5A, 0x02, 0xC8, 0xCA, 0x89, 0xB6},
      {7, TransferMode::kOutput16, 0x07, 0x5B, 0x03, 0xCC, 0xCE, 0x8A, 0xB6},
  };
  for (const Case& c : cases) {
    // Without this the list would still hold the previous case's writes.
    device.writes.clear();
    Card.high_dma = c.channel;
    ASSERT_EQ(StartTransfer(c.mode, 1, 22050), 0);
    const Writes expected = {
        {0xD4, c.mask},
        {0xD8, 0x00},
        {0xD6, c.dma_mode},
        {c.address_port, 0x08}, {c.address_port, 0x50},
        {c.count_port, 0xFF}, {c.count_port, 0x3F},
        {c.page_port, 0x02},
        {0xD4, c.unmask},
        {0x22C, 0x42}, {0x22C, 0x56}, {0x22C, 0x22},  // 22050 = 0x5622
        {0x22C, 0x41}, {0x22C, 0x56}, {0x22C, 0x22},
        {0x22C, c.command},
        {0x22C, 0x10},
        {0x22C, 0x00}, {0x22C, 0x40},
    };
    EXPECT_EQ(device.writes, expected) << "channel " << c.channel << " mode " << static_cast<int>(c.mode);
  }
}

TEST_F(DriverWrites, PageAndWordAddressFollowTheRingsPhysicalAddress) {
  // For 0x38000 the remainder within 128 KB is 0x18000, which halves to 0xC000.
  struct Case {
    int32_t segment, offset;
    uint8_t page, address_low, address_high;
  } cases[] = {
      {0x2A01, 0x0000, 0x02, 0x08, 0x50},  // 0x2A010
      {0x3800, 0x0000, 0x03, 0x00, 0xC0},  // 0x38000: an odd page keeps bit 16 in the word address
      {0x1F00, 0x1000, 0x02, 0x00, 0x00},  // 0x20000
      {0x9000, 0xFFF0, 0x09, 0xF8, 0xFF},  // 0x9FFF0
      {0x0000, 0x0010, 0x00, 0x08, 0x00},  // 0x00010
  };
  for (const Case& c : cases) {
    device.writes.clear();
    Ring.segment = c.segment;
    Ring.offset = c.offset;
    ASSERT_EQ(StartTransfer(TransferMode::kCapture16, 1, 8000), 0);
    // Stops before the indexing below can run past the end; entries 3 and 4 are the address bytes
    // and 7 is the page.
    ASSERT_GE(device.writes.size(), 8u);
    EXPECT_EQ(device.writes[3], (Write{0xC4, c.address_low})) << std::hex << c.segment << ":" << c.offset;
    EXPECT_EQ(device.writes[4], (Write{0xC4, c.address_high})) << std::hex << c.segment << ":" << c.offset;
    EXPECT_EQ(device.writes[7], (Write{0x8B, c.page})) << std::hex << c.segment << ":" << c.offset;
  }
}

TEST_F(DriverWrites, StereoAsksForTheStereoModeByte) {
  ASSERT_EQ(StartTransfer(TransferMode::kCapture16, 2, 8000), 0);
  // Nine controller writes, six for the rates and four for the command, mode and length; entry 16
  // is the mode byte.
  ASSERT_EQ(device.writes.size(), 19u);
  EXPECT_EQ(device.writes[16], (Write{0x22C, 0x30}));
}

TEST_F(DriverWrites, NoChannelOutsideFiveToSevenIsProgrammed) {
  for (uint16_t channel : {0, 1, 4, 8}) {
    Card.high_dma = channel;
    EXPECT_EQ(StartTransfer(TransferMode::kCapture16, 1, 8000), -1);
  }
  // Checked once after the loop, as the list is never cleared: a refused channel must return -1
  // before touching a port.
  EXPECT_TRUE(device.writes.empty());
}

TEST_F(DriverWrites, StopTransferEndsTheInterruptThenPausesTheDsp) {
  StopTransfer();
  // 0x20 to port 0x20 is the end-of-interrupt command, and 0xD5 pauses 16-bit DMA on the DSP.
  EXPECT_EQ(device.writes, (Writes{{0x20, 0x20}, {0x22C, 0xD5}}));
}

TEST_F(DriverWrites, SetSampleRateSetsInputThenOutputHighByteFirst) {
  SetSampleRate(32000);
  EXPECT_EQ(device.writes, (Writes{{0x22C, 0x42}, {0x22C, 0x7D}, {0x22C, 0x00},
                                   {0x22C, 0x41}, {0x22C, 0x7D}, {0x22C, 0x00}}));
}

// Answers the count register with a fixed value, byte by byte.
class CountDevice : public PortDevice {
 public:
  uint8_t In(IoPort port) override {
    reads.push_back(port);
    // The port is only noted and does not affect the answer. With count 0x1234 the first read
    // gives 0x34 and the second 0x12, and an even number of reads leaves the next case starting at
    // the low byte again.
    const uint8_t byte = high_next ? static_cast<uint8_t>(count >> 8) : static_cast<uint8_t>(count);
    high_next = !high_next;
    return byte;
  }
  void Out(IoPort, uint8_t) override {}
  uint16_t count = 0;
  bool high_next = false;
  std::vector<IoPort> reads;
};

TEST(ReadDmaCount, ReadsTheChannelsCountRegisterLowByteThenHigh) {
  auto headless = InstallHeadlessPlatform();
  CountDevice dma;
  PortHandle handle = Pc().ports.Register(0xC0, 32, &dma);
  struct Case {
    uint16_t channel;
    IoPort port;
  } cases[] = {{5, 0xC6}, {6, 0xCA}, {7, 0xCE}};
  for (const Case& c : cases) {
    dma.reads.clear();
    dma.count = 0x1234;
    Card.high_dma = c.channel;
    EXPECT_EQ(ReadDmaCount(), 0x1234);
    EXPECT_EQ(dma.reads, (std::vector<IoPort>{c.port, c.port}));
  }
}

}  // namespace
}  // namespace velka
