/*
 * Checks how a BLASTER text becomes the fields of the global Card, first with the text passed
 * directly and then through the environment variable. Every parse writes to the same Card, so an
 * expected 0 after a non-zero value also shows that nothing is left over from the case before.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "acquisition/sound_card_driver.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace velka {
namespace {

TEST(ParseBlaster, FieldsAndDerivedPorts) {
  struct Case {
    const char* blaster;
    uint16_t base, irq, low, high;
  } cases[] = {
      {"A220 I5 D1 H5 P330 T6", 0x220, 5, 1, 5},
      {"A240 I7 D3 H7 T6", 0x240, 7, 3, 7},
      {"A220 I10 D0 H6", 0x220, 10, 0, 6},
      {"A280 D1 I5 H5", 0x280, 5, 1, 5},  // any order
      // No H: the high channel comes from the first two characters, "A2".
      {"A220 I5 D1", 0x220, 5, 1, 0},
      // No A: the base comes from the first three characters, "I5 " -> 0.
      {"I5 D1 H5", 0, 5, 1, 5},
      {"AXYZ I5 D1 H5", 0, 5, 1, 5},
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ParseBlasterText(c.blaster);
    EXPECT_EQ(Card.blaster, c.blaster);
    EXPECT_EQ(Card.base_port, c.base) << c.blaster;
    EXPECT_EQ(Card.interrupt_line, c.irq) << c.blaster;
    EXPECT_EQ(Card.low_dma, c.low) << c.blaster;
    EXPECT_EQ(Card.high_dma, c.high) << c.blaster;
    // The ports follow from the base even when it is 0, so the empty text still expects 6, 10, 12,
    // 14 and 15.
    EXPECT_EQ(Card.reset_port, c.base + 0x6) << c.blaster;
    EXPECT_EQ(Card.read_data_port, c.base + 0xA) << c.blaster;
    EXPECT_EQ(Card.write_port, c.base + 0xC) << c.blaster;
    EXPECT_EQ(Card.read_status_port, c.base + 0xE) << c.blaster;
    EXPECT_EQ(Card.ack16_port, c.base + 0xF) << c.blaster;
  }
}

TEST(ParseBlaster, TheSpecimenGivesTheFivePorts) {
  ParseBlasterText("A220 I5 D1 H5 P330 T6");
  // Written out as literals, so these checks do not share the base-plus-offset sums of the table
  // test.
  EXPECT_EQ(Card.reset_port, 0x226);
  EXPECT_EQ(Card.read_data_port, 0x22A);
  EXPECT_EQ(Card.write_port, 0x22C);
  EXPECT_EQ(Card.read_status_port, 0x22E);
  EXPECT_EQ(Card.ack16_port, 0x22F);
}

TEST(ParseBlaster, ReadsTheEnvironmentAndAMissingOrEmptyVariableGivesBaseZero) {
  auto headless = InstallHeadlessPlatform();
  ASSERT_NE(headless, nullptr);
  struct Case {
    // Tells an empty variable from a missing one, which getenv reports differently: an empty
    // string against a null pointer.
    bool set;
    const char* value;
    uint16_t base;
  } cases[] = {
      {true, "A240 I5 D1 H6", 0x240},
      {true, "", 0},
      {false, "", 0},
  };
  for (const Case& c : cases) {
    if (c.set)
      setenv("BLASTER", c.value, 1);
    else
      unsetenv("BLASTER");
    ParseBlaster();
    EXPECT_EQ(Card.base_port, c.base) << c.value;
  }
  // The environment belongs to the whole process, so the variable is left unset for tests that run
  // later.
  unsetenv("BLASTER");
}

}  // namespace
}  // namespace velka
