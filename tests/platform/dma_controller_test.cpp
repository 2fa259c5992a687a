#include "platform/emulated/dma_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace velka {
namespace {

// A 128 KB host block at 0x20000 so that odd and even pages can be tried.
class DmaControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus = std::make_unique<PortBus>();
    dma = std::make_unique<DmaController>(*bus, memory);
    block.assign(0x10000, 0);
    handle = memory.MapHost(0x20000, block.data(), 0x20000);
    ASSERT_TRUE(handle);
  }

  // The driver's programming sequence for channel 5..7.
  void Program(int channel, uint8_t mode, uint8_t page, uint16_t address, uint16_t count_minus_one) {
    static const IoPort kAddress[] = {0xC4, 0xC8, 0xCC};
    static const IoPort kCount[] = {0xC6, 0xCA, 0xCE};
    static const IoPort kPage[] = {0x8B, 0x89, 0x8A};
    const int i = channel - 5;
    bus->Out(0xD4, static_cast<uint8_t>(4 + channel % 4));
    bus->Out(0xD8, 0);
    bus->Out(0xD6, static_cast<uint8_t>(mode + channel % 4));
    bus->Out(kAddress[i], address & 0xFF);
    bus->Out(kAddress[i], address >> 8);
    bus->Out(kCount[i], count_minus_one & 0xFF);
    bus->Out(kCount[i], count_minus_one >> 8);
    bus->Out(kPage[i], page);
    bus->Out(0xD4, static_cast<uint8_t>(channel % 4));
  }

  uint16_t ReadCount(IoPort port) {
    const uint8_t low = bus->In(port);
    const uint8_t high = bus->In(port);
    return static_cast<uint16_t>(high * 256 + low);
  }

  std::unique_ptr<PortBus> bus;
  PhysicalMemory memory;
  std::unique_ptr<DmaController> dma;
  std::vector<int16_t> block;  // linear 0x20000 .. 0x3FFFF
  MemoryHandle handle;
};

TEST_F(DmaControllerTest, CaptureWritesWordsAtPageAndWordAddressAndCountsDown) {
  // Physical 0x2A010 = page 0x02, word address 0x5008.
  Program(5, 0x54, 0x02, 0x5008, 99);
  int16_t words[10];
  for (int i = 0; i < 10; ++i) words[i] = static_cast<int16_t>(1000 + i);
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words, 10), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(block[(0xA010 / 2) + i], 1000 + i) << i;
  EXPECT_EQ(ReadCount(0xC6), 89);
  // The address register moved on by ten words.
  const uint8_t low = bus->In(0xC4);
  const uint8_t high = bus->In(0xC4);
  EXPECT_EQ(high * 256 + low, 0x5008 + 10);
}

TEST_F(DmaControllerTest, OddPageAddressesTheUpperHalfOfItsBlock) {
  // Physical 0x30010: page 0x03, word address (0x30010 / 2) mod 65536 = 0x8008.
  Program(6, 0x54, 0x03, 0x8008, 3);
  int16_t words[4] = {1, 2, 3, 4};
  ASSERT_EQ(dma->Transfer(6, DmaDirection::kToMemory, words, 4), 4);
  EXPECT_EQ(block[0x10010 / 2], 1);
  EXPECT_EQ(block[0x10010 / 2 + 3], 4);
}

TEST_F(DmaControllerTest, AutoInitReloadsAtTheEndAndWrapsToTheStart) {
  Program(7, 0x54, 0x02, 0x0000, 7);  // eight words
  std::vector<int16_t> words(20);
  for (int i = 0; i < 20; ++i) words[i] = static_cast<int16_t>(i);
  EXPECT_EQ(dma->Transfer(7, DmaDirection::kToMemory, words.data(), 8), 8);
  EXPECT_EQ(ReadCount(0xCE), 7);  // reloaded
  EXPECT_EQ(dma->Transfer(7, DmaDirection::kToMemory, words.data() + 8, 11), 11);
  // 19 words into an 8-word ring: the last pass wrote 16..18 at 0..2.
  EXPECT_EQ(block[0], 16);
  EXPECT_EQ(block[2], 18);
  EXPECT_EQ(block[3], 11);
  EXPECT_EQ(ReadCount(0xCE), 7 - 3);
  EXPECT_NE(bus->In(0xD0) & (1 << 3), 0) << "terminal count of channel 7 in the status";
}

// The count register reloads at every pass of an auto-initialised ring; the
// words moved go on counting from the programming of the count, laps and
// all, and a masked channel moves (and counts) nothing.
TEST_F(DmaControllerTest, WordsMovedCountOnPastEveryReloadUntilTheCountIsProgrammed) {
  Program(5, 0x54, 0x02, 0x0000, 7);  // eight words
  std::vector<int16_t> words(40, 1);
  struct Step {
    int words;
    int64_t moved;
    uint16_t count;
  } steps[] = {{3, 3, 4}, {5, 8, 7}, {16, 24, 7}, {13, 37, 2}};
  for (const Step& st : steps) {
    EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words.data(), st.words), st.words);
    EXPECT_EQ(dma->Channel(5).words_moved, st.moved);
    EXPECT_EQ(ReadCount(0xC6), st.count);
    EXPECT_EQ(st.moved % 8, 7 - st.count) << "the count register is the same position within the ring";
  }
  bus->Out(0xD4, 4 + 1);  // masked
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words.data(), 5), 0);
  EXPECT_EQ(dma->Channel(5).words_moved, 37);
  Program(5, 0x54, 0x02, 0x0000, 7);
  EXPECT_EQ(dma->Channel(5).words_moved, 0) << "a new transfer counts from its start";
}

TEST_F(DmaControllerTest, SingleCycleStopsAndMasksAtTerminalCount) {
  Program(5, 0x44, 0x02, 0x0000, 3);  // 0x44: no auto-initialisation
  int16_t words[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words, 6), 4);
  EXPECT_TRUE(dma->Channel(5).masked);
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words, 6), 0);
}

TEST_F(DmaControllerTest, ReadTransferTakesWordsFromMemoryThroughTheSamePath) {
  for (int i = 0; i < 8; ++i) block[0x100 + i] = static_cast<int16_t>(-i);
  Program(5, 0x58, 0x02, 0x0100, 7);
  int16_t words[8] = {};
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kFromMemory, words, 8), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(words[i], -i);
}

TEST_F(DmaControllerTest, NoTransferWhenMaskedOrProgrammedTheOtherWay) {
  Program(5, 0x58, 0x02, 0x0000, 7);  // read transfer
  int16_t words[2] = {7, 7};
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words, 2), 0);
  Program(5, 0x54, 0x02, 0x0000, 7);
  bus->Out(0xD4, 4 + 1);  // mask channel 5
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words, 2), 0);
  EXPECT_EQ(block[0], 0);
}

TEST_F(DmaControllerTest, WordsToUnmappedMemoryAreDroppedButCounted) {
  Program(5, 0x54, 0x50, 0x0000, 9);  // page 0x50: nothing mapped there
  int16_t words[4] = {1, 2, 3, 4};
  EXPECT_EQ(dma->Transfer(5, DmaDirection::kToMemory, words, 4), 4);
  EXPECT_EQ(ReadCount(0xC6), 5);
}

TEST_F(DmaControllerTest, FlipFlopAlternatesAndTheClearPortResetsIt) {
  Program(5, 0x54, 0x02, 0x1234, 0xABCD);
  EXPECT_EQ(bus->In(0xC6), 0xCD);
  bus->Out(0xD8, 0);
  EXPECT_EQ(bus->In(0xC6), 0xCD);
  EXPECT_EQ(bus->In(0xC6), 0xAB);
  EXPECT_FALSE(dma->FlipFlopHigh());
  EXPECT_EQ(bus->In(0x8B), 0x02);
}

class CountingRequester : public DmaRequester {
 public:
  void BeforeCountRead() override { ++calls; }
  int calls = 0;
};

TEST_F(DmaControllerTest, RequesterIsToldOncePerTwoByteCountRead) {
  CountingRequester card;
  dma->SetRequester(5, &card);
  Program(5, 0x54, 0x02, 0, 100);
  ReadCount(0xC6);
  ReadCount(0xC6);
  EXPECT_EQ(card.calls, 2);
  bus->In(0xC4);  // address reads do not ask
  bus->In(0xC4);
  EXPECT_EQ(card.calls, 2);
}

}  // namespace
}  // namespace velka
