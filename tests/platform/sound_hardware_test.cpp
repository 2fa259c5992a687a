/*
 * Checks what InstallSoundHardware leaves behind for a BLASTER setting and a set of options: its
 * status, the card, the ports mapped on the platform and the message. BLASTER and the options are
 * set before the call, and a failing call must return 1 with a message and no card. The fixture
 * gives each test a new Platform.
 */
#include "platform/sdl/sound_hardware.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace velka {
namespace {

class SoundHardwareTest : public ::testing::Test {
 protected:
  void SetUp() override { pc = std::make_unique<Platform>(); }
  // The environment belongs to the whole process, so a value left here would reach later tests
  // that never set it.
  void TearDown() override { unsetenv("BLASTER"); }
  std::unique_ptr<Platform> pc;
  // Declared after pc, so it is destroyed first, while the Platform still exists.
  std::unique_ptr<EmulatedSoundCard> card;
  std::string message;
};

TEST_F(SoundHardwareTest, TheCardAnswersWhereBlasterSaysWithTheChosenSource) {
  setenv("BLASTER", "A240 I7 D1 H6", 1);
  SoundHardwareOptions options;
  options.input = "tone:440";
  ASSERT_EQ(InstallSoundHardware(*pc, options, &card, &message), 0) << message;
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(card->Dsp().Base(), 0x240);
  EXPECT_EQ(card->Dsp().HighChannel(), 6);
  // 0x240 + 0x0C; the same offset from 0x220 must stay unmapped.
  EXPECT_TRUE(pc->ports.IsMapped(0x24C));
  EXPECT_FALSE(pc->ports.IsMapped(0x22C));
  EXPECT_EQ(card->Source()->Describe(), "tone 440 Hz");
}

TEST_F(SoundHardwareTest, HeadlessAutoTakesTheToneQuietly) {
  setenv("BLASTER", "A220 I5 D1 H5 P330 T6", 1);
  SoundHardwareOptions options;
  options.headless = true;
  ASSERT_EQ(InstallSoundHardware(*pc, options, &card, &message), 0) << message;
  EXPECT_EQ(card->Source()->Describe(), "tone 1000 Hz");
  EXPECT_TRUE(message.empty());
}

TEST_F(SoundHardwareTest, NoCardLeavesTheBusEmptyButStillChecksTheInput) {
  SoundHardwareOptions options;
  options.no_card = true;
  options.input = "noise";
  ASSERT_EQ(InstallSoundHardware(*pc, options, &card, &message), 0);
  EXPECT_EQ(card, nullptr);
  for (IoPort p : {0x226, 0x22C, 0xC6, 0xD4, 0x8B, 0x20}) EXPECT_FALSE(pc->ports.IsMapped(p)) << p;
  options.input = "bogus";
  EXPECT_EQ(InstallSoundHardware(*pc, options, &card, &message), 1);
  EXPECT_NE(message.find("bogus"), std::string::npos);
}

TEST_F(SoundHardwareTest, FailuresAreOneLineAndInstallNothing) {
  for (const char* input : {"file:/nonexistent/velka.wav", "tone:abc", "sweeep"}) {
    SoundHardwareOptions options;
    options.input = input;
    // The string is shared by all passes, so an old message would satisfy the non-empty check
    // below.
    message.clear();
    EXPECT_EQ(InstallSoundHardware(*pc, options, &card, &message), 1) << input;
    EXPECT_EQ(card, nullptr);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_FALSE(pc->ports.IsMapped(0x22C));
  }
}

}  // namespace
}  // namespace velka
