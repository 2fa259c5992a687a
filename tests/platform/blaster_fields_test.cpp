#include "platform/blaster.h"

#include <gtest/gtest.h>

#include "platform/emulated/sound_card.h"

namespace velka {
namespace {

// The one reading of BLASTER: the fields, the first missing letter, and the
// card that sits where the fields say (factory setting where they are
// missing or unusable).
TEST(BlasterFields, FieldsMissingLetterAndTheCardsPlace) {
  struct Case {
    const char* text;
    uint16_t base, irq, low, high;
    char missing;
    IoPort card_base;
    int card_high;
  } cases[] = {
      {"A220 I5 D1 H5 P330 T6", 0x220, 5, 1, 5, 0, 0x220, 5},
      {"A240 I7 D3 H7", 0x240, 7, 3, 7, 0, 0x240, 7},
      {"H6 D1 I5 A260", 0x260, 5, 1, 6, 0, 0x260, 6},
      // Lower case letters are not field letters: each field is read from
      // the start of the text ("a22" in hexadecimal, "a2" as decimal: 0).
      {"a220 i5 d1 h5", 0xA22, 0, 0, 0, 'A', 0x220, 5},
      {"A220 I5 D1", 0x220, 5, 1, 0, 'H', 0x220, 5},
      {"A220 D1 H6", 0x220, 0, 1, 6, 'I', 0x220, 6},
      {"AZZZ I5 D1 H9", 0, 5, 1, 9, 0, 0x220, 5},
      {"", 0, 0, 0, 0, 'A', 0x220, 5},
  };
  for (const Case& c : cases) {
    const BlasterFields f = ParseBlasterFields(c.text);
    EXPECT_EQ(f.base_port, c.base) << c.text;
    EXPECT_EQ(f.interrupt_line, c.irq) << c.text;
    EXPECT_EQ(f.low_dma, c.low) << c.text;
    EXPECT_EQ(f.high_dma, c.high) << c.text;
    EXPECT_EQ(f.missing, c.missing) << c.text;
    const CardSettings card = CardSettingsFromBlaster(c.text);
    EXPECT_EQ(card.base, c.card_base) << c.text;
    EXPECT_EQ(card.high_channel, c.card_high) << c.text;
  }
}

TEST(BlasterFields, MissingFieldMessage) {
  EXPECT_EQ(MissingBlasterField('A'), "BLASTER has no A field; its letters are upper case, as in A220 I5 D1 H5");
}

}  // namespace
}  // namespace velka
