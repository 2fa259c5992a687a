/*
 * Drives the emulated sound card the way a DOS program would, through port writes and reads, and
 * checks the samples that land in or leave a small DMA ring. A test programs DMA channel 5, sends
 * the rate and transfer commands to the DSP, sets the step clock by hand and then reads the DMA
 * count, which makes the card catch up with the clock. Sources with known samples and a recording
 * sink stand at the far end, so a word can be traced from one side to the other. Later tests cover
 * live capture with losses, card settings, installation and the bounded wait of the run loop.
 */
#include "platform/emulated/sound_dsp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/emulated/sound_card.h"
#include "support/step_clock.h"

namespace velka {
namespace {

using testing::StepClock;

// Counts up from 0: sample k is k, so every word shows where it came from.
class RampSource : public SampleSource {
 public:
  bool Start(int rate, std::string*) override {
    started_rate = rate;
    // A new start counts from 0 again, so the ring contents of a test depend only on the words
    // moved since its own transfer began.
    next = 0;
    return true;
  }
  int Read(int16_t* out, int count) override {
    for (int i = 0; i < count; ++i) out[i] = static_cast<int16_t>(next++);
    return count;
  }
  std::string Describe() const override { return "ramp"; }
  int started_rate = 0;
  int next = 0;
};

// Keeps all the samples it is handed in one growing list, so a test sees the order across several
// Play calls; a test that runs more than one transfer has to clear it.
class RecordingSink : public SampleSink {
 public:
  void Play(const int16_t* samples, int count, int rate) override {
    played.insert(played.end(), samples, samples + count);
    last_rate = rate;
  }
  std::vector<int16_t> played;
  int last_rate = 0;
};

// Builds a card with default settings around a ramp source and maps a 64-word ring at physical
// 0x30000. Time stands still until a test assigns clock.now, which is what makes exact word counts
// possible.
class SoundDspTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc = std::make_unique<Platform>();
    pc->clock = &clock;
    auto source = std::make_unique<RampSource>();
    // The card takes ownership on the next line, so the raw pointer is taken first; it is valid
    // only as long as that card lives, and not after card.reset().
    ramp = source.get();
    card = std::make_unique<EmulatedSoundCard>(*pc, settings, std::move(source));
    ring.assign(64, 0);
    mapping = pc->memory.MapHost(0x30000, ring.data(), 64 * 2);
  }

  void Write(uint8_t value) { pc->ports.Out(0x22C, value); }
  int Read() {
    // Bit 7 of the status port says whether an answer is waiting. Returning -1 for none keeps an
    // empty queue apart from an answer byte of 0.
    if ((pc->ports.In(0x22E) & 0x80) == 0) return -1;
    return pc->ports.In(0x22A);
  }
  void Reset() {
    pc->ports.Out(0x226, 1);
    pc->ports.Out(0x226, 0);
  }
  // Channel 5 at physical 0x30000 (page 3, word address 0x8000), `words` long.
  void ProgramDma(uint8_t mode, uint16_t words) {
    // Value 5 is the mask bit (4) plus channel 1 of the second controller, which is channel 5. It
    // stays masked while its registers change, and the closing write of 1 unmasks it.
    pc->ports.Out(0xD4, 5);
    // Clears the controller's byte flip-flop, so the address and count bytes that follow are taken
    // as low, then high.
    pc->ports.Out(0xD8, 0);
    pc->ports.Out(0xD6, mode);
    pc->ports.Out(0xC4, 0x00);
    pc->ports.Out(0xC4, 0x80);
    // The count register holds one less than the length: 16 words are written as 15, bytes 0x0F
    // and 0x00.
    pc->ports.Out(0xC6, (words - 1) & 0xFF);
    pc->ports.Out(0xC6, (words - 1) >> 8);
    // A 16-bit channel ignores the lowest page bit, so page 3 gives 0x20000; word address 0x8000
    // adds 0x10000 bytes, which makes 0x30000.
    pc->ports.Out(0x8B, 0x03);
    pc->ports.Out(0xD4, 1);
  }
  uint16_t Count() {
    // Two statements, because the order of two port reads inside one expression is not fixed and
    // the flip-flop hands out the low byte first. Both reads are needed, or the next count would
    // start at the high byte.
    const uint8_t low = pc->ports.In(0xC6);
    const uint8_t high = pc->ports.In(0xC6);
    return static_cast<uint16_t>(high * 256 + low);
  }

  // Members are destroyed in reverse order: the mapping goes before the ring it points at, the
  // card before the platform whose ports it uses, and the clock outlives them both.
  CardSettings settings;
  StepClock clock;
  std::unique_ptr<Platform> pc;
  std::unique_ptr<EmulatedSoundCard> card;
  RampSource* ramp = nullptr;
  std::vector<int16_t> ring;
  MemoryHandle mapping;
};

TEST_F(SoundDspTest, ResetAnswersAAOnlyAfterOneThenZero) {
  EXPECT_EQ(Read(), -1);
  pc->ports.Out(0x226, 0);  // 0 alone is no reset
  EXPECT_EQ(Read(), -1);
  Reset();
  EXPECT_EQ(Read(), 0xAA);
  EXPECT_EQ(Read(), -1) << "one answer only";
}

TEST_F(SoundDspTest, VersionQueryAnswersMajorThenMinor) {
  Write(0xE1);
  EXPECT_EQ(Read(), 4);
  EXPECT_EQ(Read(), 5);
  EXPECT_EQ(Read(), -1);
}

TEST_F(SoundDspTest, VersionAndPortsFollowTheSettings) {
  // The old card has to leave its ports before the new one is built; the check on 0x22C shows that
  // it did.
  card.reset();
  CardSettings other;
  other.base = 0x240;
  other.high_channel = 6;
  other.dsp.version_major = 3;
  other.dsp.version_minor = 2;
  card = std::make_unique<EmulatedSoundCard>(*pc, other, nullptr);
  EXPECT_FALSE(pc->ports.IsMapped(0x22C));
  pc->ports.Out(0x24C, 0xE1);
  EXPECT_EQ(pc->ports.In(0x24E) & 0x80, 0x80);
  EXPECT_EQ(pc->ports.In(0x24A), 3);
  EXPECT_EQ(pc->ports.In(0x24A), 2);
  EXPECT_EQ(card->Dsp().HighChannel(), 6);
}

TEST_F(SoundDspTest, WritePortShowsBusyForTheConfiguredReads) {
  card.reset();
  CardSettings slow;
  slow.dsp.busy_reads_after_write = 2;
  card = std::make_unique<EmulatedSoundCard>(*pc, slow, nullptr);
  EXPECT_EQ(pc->ports.In(0x22C) & 0x80, 0);
  Write(0xD5);
  EXPECT_EQ(pc->ports.In(0x22C) & 0x80, 0x80);
  EXPECT_EQ(pc->ports.In(0x22C) & 0x80, 0x80);
  EXPECT_EQ(pc->ports.In(0x22C) & 0x80, 0);
}

TEST_F(SoundDspTest, RatesTakeTheHighByteFirst) {
  // 0xAC44 is 44100 and 0x1F40 is 8000. Command 0x42 sets the input rate and 0x41 the output rate,
  // and neither disturbs the other.
  for (uint8_t b : {0x42, 0xAC, 0x44, 0x41, 0x1F, 0x40}) Write(b);
  EXPECT_EQ(card->Dsp().InputRate(), 44100);
  EXPECT_EQ(card->Dsp().OutputRate(), 8000);
}

TEST_F(SoundDspTest, CaptureMovesSamplesAsTheClockSaysAndAutoInitialises) {
  ProgramDma(0x55, 16);
  for (uint8_t b : {0x42, 0x3E, 0x80}) Write(b);  // input rate 16000
  // The length goes low byte first and is stored as one less: 0x4000 gives a TransferLength of
  // 0x4001, far longer than the 16-word ring.
  for (uint8_t b : {0xBE, 0x10, 0x00, 0x40}) Write(b);
  EXPECT_TRUE(card->Dsp().Running());
  EXPECT_EQ(ramp->started_rate, 16000);
  EXPECT_EQ(Count(), 15) << "nothing moves while the clock stands";
  clock.now = 10.0 / 16000;
  EXPECT_EQ(Count(), 15 - 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ring[i], i);
  // Ramp values 16 to 20 wrap into words 0 to 4, while word 5 keeps its value from the first lap.
  clock.now = 21.0 / 16000;  // 21 words into a 16-word ring
  EXPECT_EQ(Count(), 15 - 5);
  EXPECT_EQ(ring[0], 16);
  EXPECT_EQ(ring[4], 20);
  EXPECT_EQ(ring[5], 5);
  EXPECT_EQ(card->Dsp().TransferMode(), 0x10);
  EXPECT_EQ(card->Dsp().TransferLength(), 0x4001u);
}

// The card's position for the logic: every word moved since the transfer
// was programmed, as of the last count read, also after many laps of the
// ring in one step of the clock, where the count register looks the same.
TEST_F(SoundDspTest, TheCardPositionCountsEveryLapTheCountRegisterHides) {
  ProgramDma(0x55, 16);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x00, 0x40}) Write(b);  // 16000 s/s
  CardPosition* position = pc->card_position;
  ASSERT_NE(position, nullptr);
  struct Step {
    int words_on_clock;
    uint16_t count;
  } steps[] = {{5, 10}, {16 * 3 + 5, 10}, {16 * 1000 + 5, 10}, {16 * 1000 + 6, 9}};
  for (const Step& st : steps) {
    // 53 and 16005 words both leave 5 in the current lap, so the register shows 15 - 5 = 10 each
    // time and only WordsMoved tells them apart.
    clock.now = st.words_on_clock / 16000.0;
    EXPECT_EQ(Count(), st.count);
    EXPECT_EQ(position->WordsMoved(), st.words_on_clock);
  }
  clock.now = 1.0;
  EXPECT_EQ(position->WordsMoved(), 16 * 1000 + 6) << "moved only when the count is read";
}

TEST_F(SoundDspTest, PauseStopsTheWordsAndContinueResumesFromNow) {
  ProgramDma(0x55, 16);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x0F, 0x00}) Write(b);
  clock.now = 4.0 / 16000;
  // The pause comes after 4 words. The clock then runs on to 1.0 s, and that time must not be made
  // up after 0xD6: 3 more periods give 7 words, and ramp value 6 follows without a gap.
  Write(0xD5);
  EXPECT_FALSE(card->Dsp().Running());
  clock.now = 1.0;
  EXPECT_EQ(Count(), 15 - 4);
  Write(0xD6);
  clock.now = 1.0 + 3.0 / 16000;
  EXPECT_EQ(Count(), 15 - 7);
  EXPECT_EQ(ring[6], 6);
}

TEST_F(SoundDspTest, Interrupt16IsPendingAfterALengthAndTheAckPortClearsIt) {
  ProgramDma(0x55, 64);
  // Length byte 7: an interrupt every 8 samples.
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x07, 0x00}) Write(b);
  clock.now = 7.0 / 16000;
  // The result is not needed; the read lets the card move its words up to the clock, and so reach
  // the interrupt.
  Count();
  EXPECT_FALSE(card->Dsp().Interrupt16Pending());
  clock.now = 8.0 / 16000;
  Count();
  EXPECT_TRUE(card->Dsp().Interrupt16Pending());
  pc->ports.In(0x22F);
  EXPECT_FALSE(card->Dsp().Interrupt16Pending());
}

TEST_F(SoundDspTest, OutputReadsTheRingAndPlaysItAtTheOutputRate) {
  for (int i = 0; i < 16; ++i) ring[i] = static_cast<int16_t>(100 + i);
  RecordingSink sink;
  card->Dsp().SetSink(&sink);
  ProgramDma(0x59, 16);
  // The low nibble of DMA mode 0x59 selects memory to device, matching the output command 0xB6; at
  // 8000 samples a second the 20 periods replay the first 4 words of the ring.
  for (uint8_t b : {0x41, 0x1F, 0x40, 0xB6, 0x10, 0x00, 0x40}) Write(b);
  EXPECT_FALSE(card->Dsp().Input());
  clock.now = 20.0 / 8000;
  Count();
  ASSERT_EQ(sink.played.size(), 20u);
  EXPECT_EQ(sink.played[0], 100);
  EXPECT_EQ(sink.played[15], 115);
  EXPECT_EQ(sink.played[16], 100) << "auto-initialised round the ring";
  EXPECT_EQ(sink.last_rate, 8000);
}

TEST_F(SoundDspTest, DirectDacBytesReachTheListener) {
  std::vector<uint8_t> heard;
  card->Dsp().SetDirectDacListener([&](uint8_t v) { heard.push_back(v); });
  // The third byte, 0x10, is a command again and not data, and a data byte of 0 must be delivered
  // like any other.
  for (uint8_t b : {0x10, 0x32, 0x10, 0x00}) Write(b);
  EXPECT_EQ(heard, (std::vector<uint8_t>{0x32, 0x00}));
  EXPECT_EQ(card->Dsp().DirectDacBytes(), 2);
}

TEST_F(SoundDspTest, WithoutTheAutoInitialiseBitATransferEndsAfterOneLength) {
  RecordingSink sink;
  card->Dsp().SetSink(&sink);
  struct Case {
    uint8_t dma_mode, command, mode, length_low;
    bool input;
    int words;  // one length: length byte + 1 samples, two words each in stereo
  } cases[] = {
      {0x55, 0xB8, 0x10, 7, true, 8},    // input, FIFO off
      {0x55, 0xBA, 0x10, 4, true, 5},    // input, FIFO on
      {0x55, 0xBA, 0x30, 5, true, 6},    // stereo: the length counts both channels
      {0x59, 0xB0, 0x10, 9, false, 10},  // output
  };
  for (const Case& c : cases) {
    // Input cases start from a ring of -1, a value the ramp does not reach here, so an untouched
    // word can be told from a written one.
    for (int i = 0; i < 64; ++i) ring[i] = c.input ? int16_t{-1} : static_cast<int16_t>(200 + i);
    sink.played.clear();
    ProgramDma(c.dma_mode, 64);
    // Both rates are set to 16000, so one command list serves input and output cases alike.
    for (uint8_t b : std::vector<uint8_t>{0x42, 0x3E, 0x80, 0x41, 0x3E, 0x80, c.command, c.mode, c.length_low, 0x00})
      Write(b);
    ASSERT_TRUE(card->Dsp().Running());
    // 40 periods are far more than the longest case needs, so the count stops because the transfer
    // ended and not because time ran out.
    clock.now += 40.0 / 16000;
    EXPECT_EQ(Count(), 63 - c.words) << std::hex << int{c.command};
    EXPECT_FALSE(card->Dsp().Running()) << std::hex << int{c.command};
    EXPECT_TRUE(card->Dsp().Interrupt16Pending()) << std::hex << int{c.command};
    Write(0xD6);  // nothing to continue
    clock.now += 40.0 / 16000;
    EXPECT_EQ(Count(), 63 - c.words) << std::hex << int{c.command};
    if (c.input) {
      EXPECT_NE(ring[c.words - 1], -1) << std::hex << int{c.command};
      EXPECT_EQ(ring[c.words], -1) << std::hex << int{c.command};
    } else {
      ASSERT_EQ(sink.played.size(), static_cast<size_t>(c.words));
      EXPECT_EQ(sink.played.back(), 200 + c.words - 1);
    }
    // Acknowledges the interrupt, so that the next case does not pass its pending check on this
    // one's.
    pc->ports.In(0x22F);
  }
}

TEST_F(SoundDspTest, ResetStopsARunningTransfer) {
  ProgramDma(0x55, 16);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x0F, 0x00}) Write(b);
  Reset();
  EXPECT_FALSE(card->Dsp().Running());
  clock.now = 1.0;
  EXPECT_EQ(Count(), 15);
  EXPECT_EQ(Read(), 0xAA);
}

// A capture device as the card sees it: what has arrived, and how many
// samples it could not keep.
class LiveSource : public SampleSource {
 public:
  bool Start(int, std::string*) override { return true; }
  int Read(int16_t* out, int count) override {
    // Hands out what has arrived, which may be less than was asked for or nothing at all.
    const int n = std::min<int>(count, static_cast<int>(queued.size()));
    std::copy(queued.begin(), queued.begin() + n, out);
    queued.erase(queued.begin(), queued.begin() + n);
    return n;
  }
  bool Live() const override { return true; }
  uint64_t Dropped() const override { return dropped; }
  std::string Describe() const override { return "live"; }
  std::vector<int16_t> queued;
  uint64_t dropped = 0;
};

TEST(SoundDspLive, DroppedSamplesStillMoveTheCardOnAsSilenceAfterTheKeptOnes) {
  Platform pc;
  StepClock clock;
  pc.clock = &clock;
  auto owned = std::make_unique<LiveSource>();
  LiveSource* live = owned.get();
  EmulatedSoundCard card(pc, CardSettings{}, std::move(owned));
  std::vector<int16_t> ring(64, -1);
  MemoryHandle mapping = pc.memory.MapHost(0x30000, ring.data(), 64 * 2);
  for (auto [port, value] : std::vector<std::pair<IoPort, uint8_t>>{
           {0xD4, 5}, {0xD8, 0}, {0xD6, 0x55}, {0xC4, 0x00}, {0xC4, 0x80}, {0xC6, 63}, {0xC6, 0}, {0x8B, 3}, {0xD4, 1}})
    pc.ports.Out(port, value);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x00, 0x40}) pc.ports.Out(0x22C, b);
  auto count = [&] {
    const uint8_t low = pc.ports.In(0xC6);
    const uint8_t high = pc.ports.In(0xC6);
    return high * 256 + low;
  };
  // No step touches the clock: with a live source the card moves by what arrived plus what was
  // newly dropped. In the second step 3 samples fill words 10 to 12 and 20 zeros fill 13 to 32, so
  // 33 words have moved and the count is 63 - 33 = 30. The third repeats the total of 20, so it
  // adds no silence; the last adds 25 - 20 = 5 zeros and no samples.
  struct Step {
    std::vector<int16_t> arrived;
    uint64_t dropped;  // total since the start
    int count;         // 63 minus every sample captured so far
    int first, last;   // ring words this step wrote
    int silent_from;   // where its silence begins
  } steps[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 53, 0, 9, 10},
      {{11, 12, 13}, 20, 30, 10, 32, 13},  // a long wait: 20 samples were lost after 13
      {{14, 15}, 20, 28, 33, 34, 35},
      {{}, 25, 23, 35, 39, 35},
  };
  for (const Step& s : steps) {
    live->queued = s.arrived;
    live->dropped = s.dropped;
    EXPECT_EQ(count(), s.count);
    for (size_t i = 0; i < s.arrived.size(); ++i) EXPECT_EQ(ring[s.first + i], s.arrived[i]) << s.first + i;
    for (int i = s.silent_from; i <= s.last; ++i) EXPECT_EQ(ring[i], 0) << i;
    EXPECT_EQ(ring[s.last + 1], -1) << "nothing beyond " << s.last;
  }
}

TEST(CardSettingsFromBlaster, TakesBaseAndHighChannelOrKeepsTheFactorySetting) {
  struct Case {
    const char* blaster;
    IoPort base;
    int high;
  } cases[] = {
      {"A220 I5 D1 H5 P330 T6", 0x220, 5},
      {"A240 I7 D3 H7", 0x240, 7},
      {"A260 H6", 0x260, 6},
      {"I5 D1 H6", 0x220, 6},
      {"A220 I5 D1", 0x220, 5},
      {"", 0x220, 5},
      {"AZZZ H9", 0x220, 5},
  };
  // Base and channel fall back separately: "I5 D1 H6" keeps base 0x220 but takes channel 6, and a
  // value that cannot be used, as in "AZZZ H9", counts as missing.
  for (const Case& c : cases) {
    const CardSettings s = CardSettingsFromBlaster(c.blaster);
    EXPECT_EQ(s.base, c.base) << c.blaster;
    EXPECT_EQ(s.high_channel, c.high) << c.blaster;
  }
}

TEST(InstallSoundCard, PutsCardControllersOnTheBusAndTakesThemAway) {
  auto pc = std::make_unique<Platform>();
  {
    auto card = InstallSoundCard(*pc, "A240 I5 D1 H6", nullptr);
    EXPECT_TRUE(pc->ports.IsMapped(0x246));
    EXPECT_TRUE(pc->ports.IsMapped(0x24F));
    EXPECT_TRUE(pc->ports.IsMapped(0xD6));
    EXPECT_TRUE(pc->ports.IsMapped(0x89));
    EXPECT_TRUE(pc->ports.IsMapped(0x20));
    EXPECT_FALSE(pc->ports.IsMapped(0x22C));
  }
  // The card went out of scope at the brace above, and the DMA and interrupt controller ports must
  // go with it, not only the card's own.
  for (IoPort p : {0x246, 0x24C, 0xC6, 0xD6, 0x8B, 0x20}) EXPECT_FALSE(pc->ports.IsMapped(p)) << p;
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

// The run loop's wait: the card sleeps on the clock for the words still
// missing (one frame more), never longer than 1/60 s, and not at all while no
// transfer runs.
TEST_F(SoundDspTest, CardWaitSleepsForTheMissingWordsAtTheRate) {
  EXPECT_EQ(pc->card_wait, &card->Dsp());
  EXPECT_EQ(pc->card_position, &card->Dsp());
  clock.now = 0;
  card->Dsp().WaitForWords(100);
  EXPECT_EQ(clock.now, 0) << "no transfer yet";
  ProgramDma(0x54 + 1, 64);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x0F, 0x00}) Write(b);  // 16000 s/s, mono
  ASSERT_TRUE(card->Dsp().Running());
  const double start = clock.now;
  // 99 words and the extra frame make 100, or 6.25 ms, which is under the bound of about 16.7 ms.
  card->Dsp().WaitForWords(99);
  EXPECT_DOUBLE_EQ(clock.now - start, 100.0 / 16000);
  card->Dsp().WaitForWords(16000);  // a whole second: bounded
  EXPECT_DOUBLE_EQ(clock.now - start, 100.0 / 16000 + 1.0 / 60);
  Write(0xD5);
  const double paused = clock.now;
  card->Dsp().WaitForWords(99);
  EXPECT_EQ(clock.now, paused);
  // Destroying the card must clear both pointers in the platform, or the run loop would call into
  // a dead object.
  card.reset();
  EXPECT_EQ(pc->card_wait, nullptr);
  EXPECT_EQ(pc->card_position, nullptr);
}

// The bound of one wait is the host's: a host that serves a window or a key
// script keeps 1/60 s; one with nothing to serve between blocks lets the card
// sleep once for all the missing words, up to its own bound.
class BoundedHost : public testing::StepHost {
 public:
  BoundedHost(testing::StepClock* clock, double longest) : StepHost(clock), longest_(longest) {}
  double LongestCardWait() override { return longest_; }

 private:
  double longest_;
};

TEST_F(SoundDspTest, CardWaitIsBoundedByTheHost) {
  ProgramDma(0x54 + 1, 64);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x0F, 0x00}) Write(b);  // 16000 s/s, mono
  ASSERT_TRUE(card->Dsp().Running());
  struct Case {
    const char* host;
    double longest;  // < 0: the step host's own bound
    int words;
    double slept;
  };
  const Case cases[] = {
      {"window-like host", -1, 16000, 1.0 / 60},
      {"window-like host, short wait", -1, 99, 100.0 / 16000},
      {"nothing to serve", 2.0, 16000, 16001.0 / 16000},
      {"nothing to serve, bound reached", 0.5, 16000, 0.5},
      {"nothing to serve, a second less one word", 2.0, 15999, 1.0},
  };
  for (const Case& c : cases) {
    testing::StepHost plain(&clock);
    BoundedHost bounded(&clock, c.longest);
    // The host is looked up for each wait, so it can be changed while the transfer runs. With a
    // bound of 2 s, 16000 words sleep for 16001 periods and 15999 for exactly one second.
    pc->host = c.longest < 0 ? static_cast<Host*>(&plain) : &bounded;
    const double start = clock.now;
    card->Dsp().WaitForWords(c.words);
    EXPECT_DOUBLE_EQ(clock.now - start, c.slept) << c.host;
  }
  // Both hosts were locals of the loop body, so the pointer must not stay behind for the teardown.
  pc->host = nullptr;
}

}  // namespace
}  // namespace velka
