/*
 * Runs the sound card's start-up check, DSP reset and version query against emulated hardware, and
 * compares their results, prompts and printed messages with fixed expectations. The table-driven
 * test sets the BLASTER variable, puts a card, a mute device or nothing on the ports, then feeds
 * typed answers to the check through a callback. The later tests call the driver functions
 * directly and look at the silence message, the limit on reset reads and the software delays. The
 * driver works on state shared through Pc() and Card, so each test installs a headless platform
 * before it touches the ports.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/sound_card_driver.h"
#include "platform/emulated/sound_card.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka {
namespace {

// A DSP that takes every byte and never has anything to read.
class MuteDsp : public PortDevice {
 public:
  // Zero leaves bit 7 clear at every port: writes find the card ready, while reads wait for data
  // that does not come.
  uint8_t In(IoPort) override { return 0x00; }
  void Out(IoPort, uint8_t) override {}
};

enum class Board { kCard, kNone, kMute };

// The version fields and busy_reads count only with Board::kCard. The minor version is in
// hundredths, so 4 and 5 print as 4.05. The texts in lines may be parts of the transcript, but
// prompts must match as a whole, so an empty list means that nothing may be asked.
struct Case {
  const char* name;
  const char* blaster;  // nullptr: the variable is not set
  Board board;
  uint8_t major, minor;
  int busy_reads;
  std::vector<std::string> answers;  // typed at the prompts, in order
  int result;
  std::vector<std::string> lines;    // appear in this order in the transcript
  std::vector<std::string> prompts;
};

class CardChecks : public ::testing::TestWithParam<Case> {};

TEST_P(CardChecks, MessagesAndOutcome) {
  const Case& c = GetParam();
  auto headless = InstallHeadlessPlatform();
  ASSERT_NE(headless, nullptr);
  if (c.blaster != nullptr)
    setenv("BLASTER", c.blaster, 1);
  else
    unsetenv("BLASTER");
  std::unique_ptr<EmulatedSoundCard> card;
  MuteDsp mute;
  // Declared after the device, so it is destroyed first and the registration never outlives the
  // object it points to.
  PortHandle mute_handle;
  if (c.board == Board::kCard) {
    CardSettings settings;
    settings.dsp.version_major = c.major;
    settings.dsp.version_minor = c.minor;
    settings.dsp.busy_reads_after_write = c.busy_reads;
    card = std::make_unique<EmulatedSoundCard>(Pc(), settings, nullptr);
  } else if (c.board == Board::kMute) {
    // Sixteen ports from 0x220 cover 0x220 to 0x22F, the whole range of the base named in the mute
    // case.
    mute_handle = Pc().ports.Register(0x220, 16, &mute);
  }
  std::vector<std::string> prompts;
  size_t next_answer = 0;
  // When the answers run out the callback returns an empty string, so one question too many shows
  // up as a difference in prompts and not as a read past the end of the vector.
  const int result = CheckSoundCard([&](std::string_view prompt) {
    prompts.emplace_back(prompt);
    return next_answer < c.answers.size() ? c.answers[next_answer++] : std::string();
  });
  // The variable belongs to the whole process. It is removed before the checks, because a failing
  // ASSERT leaves the function at once and would pass it on to the next test.
  unsetenv("BLASTER");
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(prompts, c.prompts);
  const std::string transcript = headless->Transcript();
  size_t at = 0;
  for (const std::string& line : c.lines) {
    const size_t found = transcript.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: \"" << line << "\" in\n" << transcript;
    // The search goes on behind the text just found, which enforces the order and keeps one
    // passage from satisfying two entries.
    at = found + line.size();
  }
  // Card cases that end in 1 skip this block and the next one; for them only the result, prompts
  // and transcript are compared.
  if (c.board == Board::kCard && c.result == 0) {
    EXPECT_EQ(Card.reset_result, 1);
    // The start-up sound: 101 times four bytes of 0x32 and four of 0.
    EXPECT_EQ(card->Dsp().DirectDacBytes(), 808);
    EXPECT_EQ(card->Dsp().LastDirectDacValue(), 0);
    EXPECT_EQ(card->Dsp().InputRate(), 32000);
    EXPECT_EQ(card->Dsp().OutputRate(), 32000);
    EXPECT_FALSE(headless->speaker().Events().empty());
  }
  if (c.board != Board::kCard) {
    EXPECT_EQ(Card.reset_result, 0);
  }
}

const std::string kSpecimen = "A220 I5 D1 H5 P330 T6";

// The echoed variable is padded to the next multiple of 14 columns: the 21 characters of kSpecimen
// get 7 blanks, the 10 of "A220 I5 D1" get 4. Without the variable only the base and the high
// channel are asked for, so the two numbers between them stay 0, as in "220 0  0  5".
INSTANTIATE_TEST_SUITE_P(
    StartUp, CardChecks,
    ::testing::Values(
        Case{"Card405", "A220 I5 D1 H5 P330 T6", Board::kCard, 4, 5, 0, {}, 0,
             {kSpecimen + "       ( Used: 220 5  1  5 ) DSP Version 4.05 \n"}, {}},
        Case{"SlowCardIsWaitedFor", "A220 I5 D1 H5 P330 T6", Board::kCard, 4, 5, 3, {}, 0,
             {"( Used: 220 5  1  5 ) DSP Version 4.05 "}, {}},
        Case{"Dsp302WithoutHIsRefusedForTheChannel", "A220 I5 D1", Board::kCard, 3, 2, 0, {}, 1,
             {"A220 I5 D1    ( Used: 220 5  1  0 ) DSP Version 3.02 \n",
              " High DMA not available - check the SB configuration\n"},
             {}},
        Case{"Dsp201IsUnsupported", "A220 I5 D1 H5", Board::kCard, 2, 1, 0, {}, 1,
             {"DSP Version 2.01 \n", " Unsupported DSP version\n"}, {}},
        Case{"NoCardNeverHangs", "A220 I5 D1 H5 P330 T6", Board::kNone, 0, 0, 0, {}, 1,
             {"no answer from the sound card at base 220\n", "( Used: 220 5  1  5 ) DSP Version 0 \n",
              " Unsupported DSP version\n"},
             {}},
        Case{"SilentCardNeverHangs", "A220 I5 D1 H5", Board::kMute, 0, 0, 0, {}, 1,
             {"no answer from the sound card at base 220\n", "DSP Version 0 \n", " Unsupported DSP version\n"}, {}},
        Case{"MissingVariableAsksForBaseAndChannel", nullptr, Board::kCard, 4, 5, 0, {"220", "5"}, 0,
             {" Missing Env Var BLASTER\n", "( Used: 220 0  0  5 ) DSP Version 4.05 "},
             {" Base IO ", " High DMA channel "}},
        Case{"EmptyVariableCountsAsMissing", "", Board::kCard, 4, 5, 0, {"220", "6"}, 0,
             {" Missing Env Var BLASTER\n", "( Used: 220 0  0  6 ) DSP Version 4.05 "},
             {" Base IO ", " High DMA channel "}},
        Case{"BaseTypedWithTheHexPrefix", nullptr, Board::kCard, 4, 5, 0, {"&h220", "5"}, 0,
             {" Missing Env Var BLASTER\n", "( Used: 220 0  0  5 ) DSP Version 4.05 "},
             {" Base IO ", " High DMA channel "}},
        Case{"BaseTypedWithTheCPrefix", nullptr, Board::kCard, 4, 5, 0, {" 0X220", "5"}, 0,
             {" Missing Env Var BLASTER\n", "( Used: 220 0  0  5 ) DSP Version 4.05 "},
             {" Base IO ", " High DMA channel "}},
        Case{"BaseTypedAsZeroEnds", nullptr, Board::kCard, 4, 5, 0, {"0", "5"}, 1, {" Missing Env Var BLASTER\n"},
             {" Base IO ", " High DMA channel "}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CardChecksSilence, TheMessageComesOncePerSilenceNotPerRead) {
  auto headless = InstallHeadlessPlatform();
  ParseBlasterText("A220 I5 D1 H5");
  // No device is on the ports here, so both calls run into silence; the second must fail without
  // printing the message again.
  EXPECT_EQ(ResetDsp(), 0);
  EXPECT_EQ(GetDspVersion(), 0.0f);
  const std::string transcript = headless->Transcript();
  const std::string message = "no answer from the sound card at base 220";
  const size_t first = transcript.find(message);
  ASSERT_NE(first, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find(message, first + 1), std::string::npos) << transcript;
}

// Always has data; the k-th read of the data port answers 0xAA.
class LateResetDsp : public PortDevice {
 public:
  explicit LateResetDsp(long answer_at) : answer_at_(answer_at) {}
  uint8_t In(IoPort port) override {
    if (port == 0x22E) return 0x80;  // data available
    if (port != 0x22A) return 0x00;  // the write port is never busy
    ++data_reads;
    // The counter is raised before the comparison, so the first read is number 1 and an answer_at_
    // of 0 never matches.
    return data_reads == answer_at_ ? 0xAA : 0x00;
  }
  void Out(IoPort port, uint8_t value) override { writes.push_back({port, value}); }
  long data_reads = 0;
  std::vector<std::pair<IoPort, uint8_t>> writes;

 private:
  long answer_at_;
};

TEST(ResetDsp, CountsOnlyAnAnswerInFewerThanThirtyThousandReads) {
  struct Case {
    long answer_at;  // 0: never
    int16_t result;
    long reads;
  } cases[] = {
      {1, 1, 1},
      {2, 1, 2},
      {29999, 1, 29999},
      {30000, 0, 30000},  // the last attempt is one too many
      {30001, 0, 30000},
      {0, 0, 30000},
  };
  for (const Case& c : cases) {
    // Platform, device and registration are new for each case, so data_reads and writes start
    // empty.
    auto headless = InstallHeadlessPlatform();
    LateResetDsp dsp(c.answer_at);
    PortHandle handle = Pc().ports.Register(0x220, 16, &dsp);
    ParseBlasterText("A220 I5 D1 H5");
    EXPECT_EQ(ResetDsp(), c.result) << "answer at read " << c.answer_at;
    EXPECT_EQ(Card.reset_result, c.result) << "answer at read " << c.answer_at;
    EXPECT_EQ(dsp.data_reads, c.reads) << "answer at read " << c.answer_at;
    // The whole list is compared: the reset line goes to 1 and back to 0 exactly once, also when
    // the answer never comes.
    EXPECT_EQ(dsp.writes, (std::vector<std::pair<IoPort, uint8_t>>{{0x226, 1}, {0x226, 0}}));
  }
}

TEST(SoftwareDelay, EachDspAccessCountsItsFourThousandPasses) {
  auto headless = InstallHeadlessPlatform();
  CardSettings settings;
  EmulatedSoundCard card(Pc(), settings, nullptr);
  ParseBlasterText("A220 I5 D1 H5");
  // Both counters are read before and after, so only the difference made by the two calls counts.
  const int64_t before = SoftwareDelayPasses();
  const long long polls_before = headless->host().PollPoints();
  EXPECT_EQ(ResetDsp(), 1);  // one short delay, one read
  EXPECT_FLOAT_EQ(GetDspVersion(), 4.05f);  // three accesses
  // The reset gives 1000 + 4000 and the version query 3 * 4000, together 17,000 passes in five
  // delays.
  EXPECT_EQ(SoftwareDelayPasses() - before, 1000 + 4 * 4000);
  EXPECT_EQ(headless->host().PollPoints() - polls_before, 5) << "each delay is one poll point";
}

}  // namespace
}  // namespace velka
