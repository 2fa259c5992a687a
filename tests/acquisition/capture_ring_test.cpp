#include "acquisition/capture_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/sound_card_driver.h"
#include "settings/settings.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka {
namespace {

TEST(LocateRing, PlacesTheRingInsideOne64KPage) {
  struct Case {
    RealAddress at;
    int32_t ring_start;
    int32_t physical, page, word_address;
  } cases[] = {
      // Lower half of a page: the ring fits from the first element.
      {{0x1000, 0x0000}, 0, 0x10000, 0x01, 0x8000},
      {{0x2A01, 0x0000}, 12280, 0x30000, 0x03, 0x8000},  // 0x2A010 would cross 0x30000
      {{0x17FF, 0x000E}, 0, 0x17FFE, 0x01, 0xBFFF},      // ends one word before the page end
      {{0x0000, 0x0010}, 0, 0x00010, 0x00, 0x0008},
      {{0x1C00, 0x0000}, 8192, 0x20000, 0x02, 0x0000},
  };
  for (const Case& c : cases) {
    Pc().sample_array_at = c.at;
    EXPECT_EQ(LocateRing(), c.ring_start) << std::hex << c.at.Linear();
    EXPECT_EQ(Ring.RingStart, c.ring_start);
    EXPECT_EQ(Ring.physical, c.physical) << std::hex << c.at.Linear();
    EXPECT_EQ(Ring.page, c.page);
    EXPECT_EQ(Ring.word_address, c.word_address);
    EXPECT_EQ(Ring.end_index, c.ring_start + 16384);
    EXPECT_EQ(uint32_t(Ring.segment) * 16 + uint32_t(Ring.offset), uint32_t(Ring.physical));
    // The array really sits there: the ring's first word is element RingStart.
    SampleArray[c.ring_start] = 0x1234;
    uint8_t* host = Pc().memory.Resolve(static_cast<uint32_t>(Ring.physical), 2);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(reinterpret_cast<int16_t*>(host), &SampleArray[c.ring_start]);
  }
}

TEST(LocateRing, NoPositionFitsGives99999) {
  // From 0x18000 a ring ends exactly on the page boundary (refused), and the
  // next page starts 16,384 words in, beyond where a ring can still begin.
  for (RealAddress at : {RealAddress{0x1800, 0x0000}, RealAddress{0x1800, 0x000E}, RealAddress{0x3800, 0x0004}}) {
    Pc().sample_array_at = at;
    EXPECT_EQ(LocateRing(), kNoRingSpace) << std::hex << at.Linear();
    EXPECT_EQ(Ring.RingStart, 99999);
  }
  // 0x18010: the next page begins 16,376 words on, the last index a ring
  // can start from (the element's offset carries into its segment).
  Pc().sample_array_at = RealAddress{0x1000, 0x8010};
  EXPECT_EQ(LocateRing(), 16376);
  EXPECT_EQ(Ring.segment, 0x2000);
  EXPECT_EQ(Ring.offset, 0x0000);
}

// Blocks counted from the run's start: with N = 16 in the ring, block 16 is
// ring block 0 of the second lap, block 21 ring block 5 of it.
TEST(BlocksLost, EveryBlockSkippedCountsWhateverTheLapsBetween) {
  struct Case {
    int64_t previous, current;
    bool lost;
  } cases[] = {
      {15, 16, false},  // ring block 15 to 0: the wrap is in time
      {13, 15, true},
      {15, 17, true},   // ring 15 to 1: block 16 (ring 0) was never taken
      {3, 4, false},
      {3, 5, true},
      {0, 1, false},
      {14, 15, false},
      {2, 16, true},    // ring 2 to 0
      {63, 64, false},
      {10, 40, true},
      {5, 21, true},    // one lap later, in the same ring block
      {5, 37, true},    // two laps later
      {5, 5 + 16 * 1000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlocksLost(c.previous, c.current), c.lost) << c.previous << " -> " << c.current;
}

TEST(BlockInRing, UntilTheCardComesRoundToItsFirstWordOrTheNineBeforeIt) {
  struct Case {
    int64_t block;
    int block_size;
    int64_t delivered;
    bool in_ring;
  } cases[] = {
      {0, 1024, 1024, true},
      {0, 1024, 16375, true},    // the ring's last 9 words, block 0's history, not yet written again
      {0, 1024, 16376, false},
      {2, 1024, 16384 + 2048 - 9, true},
      {2, 1024, 16384 + 2048 - 8, false},
      {19, 1024, 20 * 1024 + 512, true},  // the newest whole block after a lap and more
      {3, 4096, 4 * 4096, true},
      {3, 256, 64 * 256 + 3 * 256, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlockInRing(c.block, c.block_size, c.delivered), c.in_ring)
        << "block " << c.block << " of " << c.block_size << " at " << c.delivered;
}

// The DMA count register alone, answering the value a test sets.
class CountRegister : public PortDevice {
 public:
  uint8_t In(IoPort port) override {
    if (port == 0x22F) {
      ++acks;
      return 0xFF;
    }
    const uint8_t byte = high_next ? static_cast<uint8_t>(count >> 8) : static_cast<uint8_t>(count);
    high_next = !high_next;
    return byte;
  }
  void Out(IoPort, uint8_t) override {}
  uint16_t count = 16383;
  bool high_next = false;
  int acks = 0;
};

// Keeps the lines drawn.
class LineRecorder : public Graphics {
 public:
  struct Segment {
    int x1, y1, x2, y2, colour;
    bool operator==(const Segment&) const = default;
  };
  void Line(int x1, int y1, int x2, int y2, int colour) override { lines.push_back({x1, y1, x2, y2, colour}); }
  void Box(int, int, int, int, int) override {}
  void FillBox(int, int, int, int, int) override {}
  void SetPixel(int, int, int) override {}
  int GetPixel(int, int) override { return 0; }
  void Clear(int) override {}
  void DrawCell(int, int, uint8_t, int, int) override {}
  void DrawText(int, int, std::string_view, int) override {}
  void SetGraphicsMode(bool) override {}
  std::vector<Segment> lines;
};

class PollBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless = InstallHeadlessPlatform();
    ASSERT_NE(headless, nullptr);
    handles.push_back(Pc().ports.Register(0xC0, 32, &dma));
    handles.push_back(Pc().ports.Register(0x22F, 1, &dma));
    ParseBlasterText("A220 I5 D1 H5");
    ClearSettings();
    Settings.BLOCK = 1024;  // N = 16
    Settings.FFT = 512;
    velka::Run = RunState{};
    Pc().graphics = &graphics;
    Pc().text.SetColour(14);
  }
  void TearDown() override {
    Pc().graphics = nullptr;
    handles.clear();
  }
  // The card has written `words` words of the present pass.
  int PollAt(int words) {
    dma.count = static_cast<uint16_t>(16383 - words);
    return PollBlock(&geometry);
  }
  std::string LostText() {
    std::string s;
    for (int col = 74; col <= 77; ++col) s += static_cast<char>(Pc().text.CharAt(30, col));
    return s;
  }

  std::unique_ptr<HeadlessPlatform> headless;
  CountRegister dma;
  LineRecorder graphics;
  std::vector<PortHandle> handles;
  LossMarkGeometry geometry{0, 10, 600, 400, 300, 120, 0};
};

TEST_F(PollBlockTest, ABlockIsReadyOnceTheCardHasMovedIntoTheNext) {
  EXPECT_EQ(PollAt(0), kNoBlock);
  EXPECT_EQ(PollAt(1023), kNoBlock);
  EXPECT_EQ(PollAt(1024), 0);
  EXPECT_EQ(LostText(), "    ");
  EXPECT_EQ(PollAt(1500), kNoBlock);
  EXPECT_EQ(PollAt(2048), 1);
  EXPECT_EQ(velka::Run.lost_count, 0);
  EXPECT_TRUE(graphics.lines.empty());
}

TEST_F(PollBlockTest, LossRuleCasesOfTheSixteenBlockRing) {
  struct Step {
    int block_now;  // the card writes this block
    int returned;
    int lost_count;
    const char* text;
  } steps[] = {
      {2, 0, 1, "LOST"},   // 0 -> 2 skipped block 1
      {3, 2, 1, "    "},   // in time clears the text
      {13, 3, 2, "LOST"},
      {15, 13, 3, "LOST"},  // 13 -> 15
      {1, 15, 4, "LOST"},   // 15 -> 1 skipped block 0
      {2, 1, 4, "    "},
      {15, 2, 5, "LOST"},
      {0, 15, 5, "    "},   // 15 -> 0 is in time
  };
  for (const Step& s : steps) {
    EXPECT_EQ(PollAt(s.block_now * 1024 + 100), s.returned) << "to block " << s.block_now;
    EXPECT_EQ(velka::Run.lost_count, s.lost_count) << "to block " << s.block_now;
    EXPECT_EQ(LostText(), s.text) << "to block " << s.block_now;
  }
  EXPECT_EQ(graphics.lines.size(), 5u);
}

// The card's own count of the words it delivered, beside the count register.
class LapCounter : public CardPosition {
 public:
  int64_t WordsMoved() override { return words; }
  int64_t words = 0;
};

// With the card's position the pause of whole laps is seen that the count
// register alone cannot tell from no time at all, and the block taken is one
// the card has not written over.
TEST_F(PollBlockTest, TheCardsPositionTellsWholeLapsOfTheRing) {
  LapCounter card;
  Pc().card_position = &card;
  struct Step {
    int64_t delivered;
    int returned;
    int lost_count;
    const char* text;
  } steps[] = {
      {5 * 1024 + 100, 0, 1, "LOST"},           // 0 -> 5: block 0 still whole
      {6 * 1024 + 100, 5, 1, "    "},
      {16384 + 6 * 1024 + 100, 5, 2, "LOST"},   // exactly one lap later: newest whole block is 21 (ring 5)
      {16384 + 7 * 1024 + 1, 6, 2, "    "},     // block 22 follows on
      {16384 + 7 * 1024 + 500, kNoBlock, 2, "    "},
      {3 * 16384 + 7 * 1024 + 500, 6, 3, "LOST"},  // two laps: ring block 7 is written now, 6 the newest whole one
      {3 * 16384 + 8 * 1024, 7, 3, "    "},
  };
  for (const Step& s : steps) {
    card.words = s.delivered;
    EXPECT_EQ(PollAt(static_cast<int>(s.delivered % 16384)), s.returned) << "at " << s.delivered;
    EXPECT_EQ(velka::Run.lost_count, s.lost_count) << "at " << s.delivered;
    EXPECT_EQ(LostText(), s.text) << "at " << s.delivered;
    EXPECT_EQ(velka::Run.words_delivered, s.delivered);
  }
  Pc().card_position = nullptr;
}

TEST_F(PollBlockTest, TheWrapOfTheCountAcknowledgesTheCard) {
  PollAt(16000);
  EXPECT_EQ(dma.acks, 1) << "the first count after the reset is larger than 0";
  PollAt(16383);
  EXPECT_EQ(dma.acks, 1);
  PollAt(5);  // reloaded: the count went up
  EXPECT_EQ(dma.acks, 2);
}

TEST_F(PollBlockTest, LossMarkInEachLayout) {
  using L = LineRecorder::Segment;
  struct Case {
    LossMarkGeometry g;
    L line;
  } cases[] = {
      // Normal and strip: vertical, one left of the current column.
      {{0, 10, 600, 400, 300, 120, 0}, L{119, 399, 119, 101, 14}},
      {{1, 15, 625, 100, 100, 15, 0}, L{639, 99, 639, 1, 14}},  // at the left edge: right end
      // Vertical: horizontal, two rows above the band of new lines.
      {{2, 16, 0, 336, 0, 8, 4}, L{6, 330, 16 + 256, 330, 14}},
  };
  for (const Case& c : cases) {
    graphics.lines.clear();
    DrawLossMark(c.g, 512);
    ASSERT_EQ(graphics.lines.size(), 1u);
    EXPECT_EQ(graphics.lines[0], c.line) << "layout " << c.g.display_mode;
  }
}

TEST_F(PollBlockTest, OtherBlockSizesDivideTheRingInto) {
  struct Case {
    int16_t block;
    int words;
    int block_now;
  } cases[] = {{256, 256 * 63, 63}, {512, 512 * 31 + 1, 31}, {2048, 2048 * 7, 7}, {4096, 4096 * 3, 3}};
  for (const Case& c : cases) {
    Settings.BLOCK = c.block;
    velka::Run = RunState{};
    PollAt(c.words);
    EXPECT_EQ(velka::Run.current_block, c.block_now) << c.block;
  }
}

TEST(PrepareRun, FillsResetsAndClears) {
  auto headless = InstallHeadlessPlatform();
  Pc().sample_array_at = RealAddress{0x1000, 0};
  ASSERT_EQ(LocateRing(), 0);
  std::fill(BlockBuffer, BlockBuffer + kBlockBufferWords, int16_t{7});
  std::vector<int16_t> history(5121, 9);
  velka::Run.lost_count = 5;
  velka::Run.stop_flag = 1;
  velka::Run.current_block = 3;
  PrepareRun(history);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(BlockBuffer[i], 0) << i;
  EXPECT_EQ(BlockBuffer[4096], 7) << "only 0..4095 are cleared";
  for (int i = 0; i < 5120; ++i) ASSERT_EQ(history[i], 0) << i;
  EXPECT_EQ(history[5120], 9);
  EXPECT_EQ(velka::Run.lost_count, 0);
  EXPECT_EQ(velka::Run.stop_flag, 0);
  EXPECT_EQ(velka::Run.current_block, 0);
  int low = 32767, high = -32768;
  for (int16_t s : SampleArray) {
    low = std::min<int>(low, s);
    high = std::max<int>(high, s);
  }
  EXPECT_GE(low, 0);
  EXPECT_LE(high, 32000);
  EXPECT_GT(high - low, 30000) << "noise over the whole range";
}

TEST(FillTestNoise, FillsTheRingAndOneWordMore) {
  auto headless = InstallHeadlessPlatform();
  Pc().sample_array_at = RealAddress{0x1C00, 0};
  ASSERT_EQ(LocateRing(), 8192);
  std::fill(SampleArray, SampleArray + kSampleArrayWords, int16_t{-30000});
  FillTestNoise();
  EXPECT_EQ(SampleArray[8191], -30000);
  EXPECT_EQ(SampleArray[8192 + 16385], -30000);
  int changed = 0;
  for (int i = 8192; i <= 8192 + 16384; ++i) {
    ASSERT_GE(SampleArray[i], -7500) << i;
    ASSERT_LE(SampleArray[i], 7500) << i;
    changed += SampleArray[i] != -30000;
  }
  EXPECT_EQ(changed, 16385);
}

}  // namespace
}  // namespace velka
