// A generated tone through the emulated card and DMA into the capture ring,
// polled on the virtual clock as the run loop polls it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "acquisition/sound_card_driver.h"
#include "settings/settings.h"
#include "platform/emulated/sample_generators.h"
#include "platform/emulated/sound_card.h"
#include "platform/headless/headless_platform.h"

namespace velka {
namespace {

// 16,384 samples per second and 1/256 s per poll point: every poll point
// moves exactly 64 words, a 1,024-word block takes 16 polls, the ring 256.
constexpr int kRate = 16384;
constexpr double kPollSeconds = 1.0 / 256;
constexpr int kWordsPerPoll = 64;
constexpr int kBlock = 1024;
constexpr double kToneHz = 1000;

// Sample k of the tone since the transfer started.
int16_t Tone(int64_t k) {
  return static_cast<int16_t>(
      std::lround(ToneSource::kToneAmplitude * std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(k) / kRate)));
}

class CaptureIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessOptions options;
    options.poll_step = kPollSeconds;
    headless = InstallHeadlessPlatform(options);
    ASSERT_NE(headless, nullptr);
    Pc().sample_array_at = RealAddress{0x1F00, 0x0000};
    ASSERT_EQ(LocateRing(), 2048);
    card = InstallSoundCard(Pc(), "A220 I5 D1 H5 P330 T6", std::make_unique<ToneSource>(kToneHz));
    ParseBlasterText("A220 I5 D1 H5 P330 T6");
    ClearSettings();
    Settings.BLOCK = kBlock;
    Settings.DECIMATE = 1;
    Settings.GAINUP = 1;
    PrepareRun();
    ASSERT_EQ(StartTransfer(TransferMode::kCapture16, 1, kRate), 0);
    ASSERT_TRUE(card->Dsp().Running());
  }

  // One pass of the loop; the block it took, or kNoBlock.
  int Pass() {
    ++polls;
    const int b = PollBlock(nullptr);
    if (b != kNoBlock) TakeBlock(b);
    return b;
  }
  // The clock runs on without polling, then one pass at poll-equivalent `k`.
  int PassAt(int64_t k) {
    headless->clock().Sleep(static_cast<double>(k - polls - 1) * kPollSeconds);
    polls = k - 1;
    return Pass();
  }
  // BlockBuffer holds block b as the card wrote it in ring pass `ring_pass`.
  void ExpectBlock(int b, int64_t ring_pass) {
    for (int i = 0; i < kBlock; ++i) {
      const int64_t ring_index = int64_t{b} * kBlock - 9 + i;
      if (ring_index < 0 && ring_pass == 0) {
        ASSERT_EQ(BlockBuffer[i], 0) << "the run's first block begins with silence, nothing came before it; i " << i;
      } else {
        ASSERT_EQ(BlockBuffer[i], Tone(ring_pass * 16384 + ring_index)) << "block " << b << " pass " << ring_pass << " i " << i;
      }
    }
  }
  std::string LostText() {
    std::string s;
    for (int col = 74; col <= 77; ++col) s += static_cast<char>(Pc().text.CharAt(30, col));
    return s;
  }

  std::unique_ptr<HeadlessPlatform> headless;
  std::unique_ptr<EmulatedSoundCard> card;
  int64_t polls = 0;
};

TEST_F(CaptureIntegration, PolledInTimeEveryBlockArrivesInOrderWithoutLoss) {
  std::vector<int> order;
  std::vector<int16_t> stream;  // the windows one after another
  for (int i = 0; i < 3 * 256 + 10; ++i) {  // three passes; block 0 of the fourth not yet done
    const int b = Pass();
    if (b == kNoBlock) continue;
    // Block b completes when the card has written the first words of b + 1.
    EXPECT_EQ((polls * kWordsPerPoll) % 16384, ((b + 1) % 16) * kBlock) << "block " << b;
    ExpectBlock(b, static_cast<int64_t>(order.size() / 16));  // the ring pass it was written in
    order.push_back(b);
    stream.insert(stream.end(), BlockBuffer, BlockBuffer + kBlock);
    EXPECT_EQ(LostText(), "    ");
  }
  ASSERT_EQ(order.size(), 48u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i % 16)) << i;
  EXPECT_EQ(velka::Run.lost_count, 0);
  // The windows join without a gap: each begins with the 9 words the one
  // before left out, also block 0 of every lap after the first, which
  // begins with the last 9 words of the lap before.
  for (size_t w = 1; w < order.size(); ++w) {
    const int16_t* window = &stream[w * kBlock];
    const int64_t pass = static_cast<int64_t>(w / 16);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(window[i], Tone(pass * 16384 + order[w] * kBlock - 9 + i));
    EXPECT_EQ(stream[w * kBlock - 1], Tone(pass * 16384 + order[w] * kBlock - 10));
  }
}

TEST_F(CaptureIntegration, PolledLateTheLostCountFollowsTheRule) {
  for (int i = 0; i < 40; ++i) Pass();  // 2,560 words: the card is in block 2
  EXPECT_EQ(velka::Run.lost_count, 0);
  struct Jump {
    int64_t at;        // poll-equivalent of the late pass
    int returned;      // block taken
    int lost_count;
    const char* text;  // at row 30, column 74
  } jumps[] = {
      {88, 2, 1, "LOST"},    // 5,632 words: block 5; 2 -> 5
      {216, 5, 2, "LOST"},   // block 13
      {248, 13, 3, "LOST"},  // block 15; 13 -> 15
      {280, 15, 4, "LOST"},  // next pass, block 1; 15 -> 1 skipped block 0
      {288, 1, 4, "    "},   // block 2, in time
      {300, kNoBlock, 4, "    "},
      // A whole ring and two blocks later (block 4): block 2 has been written
      // over, the newest whole block, 3, is taken.
      {588, 3, 5, "LOST"},
      {844, 3, 6, "LOST"},   // exactly one ring later: the same block again, a lap lost
      {1100, 3, 7, "LOST"},  // and again
      {1108, 4, 7, "    "},  // then in time
  };
  for (const Jump& j : jumps) {
    EXPECT_EQ(PassAt(j.at), j.returned) << "at " << j.at;
    EXPECT_EQ(velka::Run.lost_count, j.lost_count) << "at " << j.at;
    EXPECT_EQ(LostText(), j.text) << "at " << j.at;
  }
}

TEST_F(CaptureIntegration, AfterTheCardCameRoundTheNewestWholeBlockIsTakenAndTheNextFollows) {
  for (int i = 0; i < 40; ++i) Pass();  // card in block 2 of pass 0
  // A ring and two blocks later, half way through block 4 of pass 1: block
  // 2 was written again in pass 1 and block 3 after it.
  ASSERT_EQ(PassAt(40 + 256 + 32), 3);
  ExpectBlock(3, 1);
  EXPECT_EQ(LostText(), "LOST");
  while (Pass() == kNoBlock) {
  }
  ExpectBlock(4, 1);
  EXPECT_EQ(LostText(), "    ");
  EXPECT_EQ(velka::Run.lost_count, 1);
}

TEST_F(CaptureIntegration, TheControllerHoldsTheRingAndTheFlipFlopIsLeftLow) {
  // The sample array at 0x1F000: the ring starts 2,048 words in, at 0x20000.
  const DmaChannel& ch = card->Dma().Channel(5);
  EXPECT_FALSE(card->Dma().FlipFlopHigh());
  EXPECT_EQ(ch.mode, 0x55);
  EXPECT_EQ(ch.page, 0x02);
  EXPECT_EQ(ch.base_address, 0x0000);
  EXPECT_EQ(ch.base_count, 16383);
  EXPECT_FALSE(ch.masked);
  EXPECT_EQ(card->Dsp().InputRate(), kRate);
  EXPECT_EQ(card->Dsp().TransferMode(), 0x10);
  StopTransfer();
  EXPECT_FALSE(ch.masked) << "the channel stays programmed and unmasked";
  EXPECT_EQ(ch.mode, 0x55);
  EXPECT_FALSE(card->Dma().FlipFlopHigh());
}

TEST_F(CaptureIntegration, StopTransferPausesTheCardAndEndsTheInterrupt) {
  for (int i = 0; i < 20; ++i) Pass();
  StopTransfer();
  EXPECT_FALSE(card->Dsp().Running());
  EXPECT_EQ(card->Pic().EndOfInterruptCount(), 1);
  const uint16_t count = ReadDmaCount();
  headless->clock().Sleep(1.0);
  EXPECT_EQ(ReadDmaCount(), count) << "nothing moves while paused";
}

}  // namespace
}  // namespace velka
