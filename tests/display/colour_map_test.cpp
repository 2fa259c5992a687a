/*
 * Checks the sixteen-colour palettes in the two places that hold them, the adapter's colour
 * registers and the packed copy in Settings.Palette. Most tests load a map by number and then
 * compare entries in both places, so a change that updates only one of them fails. Maps 0 to 9 are
 * built from linear ramps, and maps 10 and 11 are grey scales placed by a threshold. The ramp maps
 * are tested twice, against a few values worked out by hand and against a table evaluated for all
 * sixteen indexes. The remaining tests cover map numbers out of range, bad palette indexes and the
 * packing of components.
 */
#include "display/colour_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings/settings.h"
#include "display/screen_fixture.h"
#include "platform/platform.h"

namespace velka {
namespace {

using ColourMaps = test::ScreenTest;

// Components run from 0 to 63, the range of the adapter's colour registers.
struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// The colour register as the adapter reports it through its read port.
Rgb Register(int index) {
  // Writing the index to 0x3C7 selects the entry for reading; three reads of 0x3C9 then return
  // red, green and blue in that order. Each read advances the adapter, so the reads must stay
  // separate and in sequence.
  Pc().ports.Out(0x3C7, static_cast<uint8_t>(index));
  const int red = Pc().ports.In(0x3C9);
  const int green = Pc().ports.In(0x3C9);
  const int blue = Pc().ports.In(0x3C9);
  return {red, green, blue};
}

Rgb Copy(int index) {
  // Red is in the low byte, green in the next and blue in the third: 63 + 65536 * 63 unpacks to
  // (63, 0, 63).
  const int32_t packed = Settings.Palette[index];
  return {packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF};
}

struct Entry {
  int index;
  Rgb colour;
};

// Takes only the listed indexes, so a test can name the entries that tell its map from the others.
void ExpectEntries(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    EXPECT_EQ(Register(e.index), e.colour) << "register " << e.index;
    EXPECT_EQ(Copy(e.index), e.colour) << "palette copy " << e.index;
  }
}

TEST_F(ColourMaps, StartUpMapShowsSilenceWhiteAndStrongestBlack) {
  EXPECT_EQ(ApplyColourMap(6), 6);
  ExpectEntries({{0, {63, 63, 63}}, {15, {0, 0, 0}}});
}

TEST_F(ColourMaps, BuiltInRampsWithLimitsAndFixedEnds) {
  struct Case {
    int map;
    std::vector<Entry> entries;
  };
  // Values worked out by hand from the ramp formulas.
  const Case cases[] = {
      {0, {{0, {63, 63, 63}}, {1, {56, 56, 56}}, {14, {4, 4, 4}}, {15, {0, 0, 0}}}},
      {1, {{0, {0, 0, 0}}, {1, {4, 4, 4}}, {14, {56, 56, 56}}, {15, {63, 63, 63}}}},
      {2, {{0, {63, 63, 63}}, {1, {60, 60, 48}}, {7, {60, 36, 0}}, {14, {12, 0, 0}}, {15, {0, 0, 0}}}},
      {3, {{0, {0, 0, 0}}, {4, {48, 0, 0}}, {8, {60, 36, 0}}, {14, {60, 60, 48}}, {15, {63, 63, 63}}}},
      {4, {{0, {63, 63, 63}}, {2, {36, 60, 60}}, {9, {0, 12, 60}}, {11, {0, 0, 48}}, {15, {0, 0, 0}}}},
      // Shared indices 5 and 10 take the later piece.
      {5, {{0, {0, 0, 0}}, {4, {0, 0, 48}}, {5, {0, 12, 60}}, {10, {24, 60, 60}}, {14, {63, 60, 60}}}},
      {6, {{1, {63, 63, 53}}, {3, {63, 63, 0}}, {6, {63, 18, 0}}, {7, {63, 0, 47}}, {11, {15, 0, 63}}, {12, {0, 0, 50}}, {14, {0, 0, 24}}}},
      {7, {{0, {0, 0, 0}}, {2, {0, 0, 40}}, {3, {12, 0, 63}}, {7, {60, 0, 63}}, {8, {60, 12, 0}}, {12, {60, 60, 15}}, {15, {63, 63, 63}}}},
      {8, {{0, {63, 63, 63}}, {1, {53, 63, 63}}, {7, {47, 0, 63}}, {11, {63, 0, 15}}, {15, {0, 0, 0}}}},
      {9, {{0, {0, 0, 0}}, {2, {40, 0, 0}}, {8, {0, 12, 60}}, {12, {15, 60, 60}}, {15, {63, 63, 63}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << c.map);
    ApplyColourMap(c.map);
    ExpectEntries(c.entries);
  }
}

// Every entry of maps 0..9, worked out from the ramp table as data: each
// piece sets (red, green, blue) = base + slope * d over its indexes, later
// pieces overwriting shared indexes; components limited to 0..63; then the
// fixed ends.
TEST_F(ColourMaps, EveryEntryOfTheRampMaps) {
  // Both ends are inclusive. The base is the value at d = 0, not at the start of the piece, so it
  // may lie far outside 0..63: in map 2 the last piece has red 180 - 12 * d, which is 60 at d =
  // 10.
  struct Piece {
    int from, to;
    int base[3], slope[3];
  };
  const std::vector<std::vector<Piece>> ramps = {
      {{0, 15, {60, 60, 60}, {-4, -4, -4}}},  // index 15 - d is grey 4d
      {{0, 15, {0, 0, 0}, {4, 4, 4}}},
      {{0, 5, {60, 60, 60}, {0, 0, -12}}, {5, 10, {60, 120, 0}, {0, -12, 0}}, {10, 15, {180, 0, 0}, {-12, 0, 0}}},
      {{0, 5, {0, 0, 0}, {12, 0, 0}}, {5, 10, {60, -60, 0}, {0, 12, 0}}, {10, 15, {60, 60, -120}, {0, 0, 12}}},
      {{0, 5, {60, 60, 60}, {-12, 0, 0}}, {5, 10, {0, 120, 60}, {0, -12, 0}}, {10, 15, {0, 0, 180}, {0, 0, -12}}},
      {{0, 5, {0, 0, 0}, {0, 0, 12}}, {5, 10, {0, -48, 60}, {0, 12, 0}}, {10, 15, {-96, 60, 60}, {12, 0, 0}}},
      {{0, 2, {63, 63, 63}, {0, 0, -10}},
       {3, 6, {63, 108, 0}, {0, -15, 0}},
       {7, 11, {191, 0, -65}, {-16, 0, 16}},
       {12, 15, {0, 0, 206}, {0, 0, -13}}},
      {{0, 2, {0, 0, 0}, {0, 0, 20}},
       {3, 7, {-24, 0, 156}, {12, 0, -12}},
       {8, 11, {60, -84, 0}, {0, 12, 0}},
       {12, 15, {60, 60, -165}, {0, 0, 15}}},
  };
  // Applied to the finished sum, never to the base. For map 6 at d = 11, red is 191 - 176 = 15 and
  // blue is -65 + 176 = 111, limited to 63.
  auto limit = [](int v) { return v < 0 ? 0 : v > 63 ? 63 : v; };
  for (int map = 0; map < 10; ++map) {
    // Maps 8 and 9 are maps 6 and 7 with red and blue exchanged.
    const std::vector<Piece>& pieces = ramps[map < 8 ? map : map - 2];
    Rgb want[16] = {};
    // Pieces must be applied in table order, because the later one wins on a shared index: map 5
    // at index 5 gets (0, 0, 60) first and ends as (0, 12, 60).
    for (const Piece& p : pieces)
      for (int d = p.from; d <= p.to; ++d) {
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = limit(p.base[k] + p.slope[k] * d);
        want[d] = map < 8 ? Rgb{c[0], c[1], c[2]} : Rgb{c[2], c[1], c[0]};
      }
    // Even maps run from white at index 0 to black at index 15, odd maps the other way. The ends
    // are set after the ramps because a ramp may miss them: map 0 gives 60 at index 0, not 63.
    const bool dark_on_light = map % 2 == 0;
    want[0] = dark_on_light ? Rgb{63, 63, 63} : Rgb{0, 0, 0};
    want[15] = dark_on_light ? Rgb{0, 0, 0} : Rgb{63, 63, 63};
    ApplyColourMap(map);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(Register(i), want[i]) << "map " << map << " register " << i;
      EXPECT_EQ(Copy(i), want[i]) << "map " << map << " palette copy " << i;
    }
  }
}

TEST_F(ColourMaps, MapFiveForcesIndexFifteenWhite) {
  ApplyColourMap(5);
  // The ramp would give (84, 60, 60), limited to (63, 60, 60).
  ExpectEntries({{15, {63, 63, 63}}});
}

// Map 10 is white below the threshold, starts at 60 on it and falls by 8 per index to 12, then is
// black. With threshold 3 that puts 60 at index 3 and 12 at index 9. Map 11 is black up to the
// threshold, rises by 8 per index to 48, then jumps to 63. Neither has fixed ends: map 10 with
// threshold 0 has 60 at index 0.
TEST_F(ColourMaps, ThresholdMaps) {
  struct Case {
    int map, threshold;
    int grey[16];
  };
  const Case cases[] = {
      {10, 0, {60, 52, 44, 36, 28, 20, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {11, 7, {0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 63, 63}},
      {10, 3, {63, 63, 63, 60, 52, 44, 36, 28, 20, 12, 0, 0, 0, 0, 0, 0}},
      {11, 9, {0, 0, 0, 0, 0, 0, 0, 0, 8, 16, 24, 32, 40, 48, 63, 63}},  // above 7 acts as 7
  };
  for (const Case& c : cases) {
    // Must be set before the map is applied, since the greys are worked out from it at that time.
    Settings.ThresholdColour = static_cast<int16_t>(c.threshold);
    ApplyColourMap(c.map);
    for (int i = 0; i < 16; ++i) {
      const Rgb grey = {c.grey[i], c.grey[i], c.grey[i]};
      EXPECT_EQ(Register(i), grey) << "map " << c.map << " threshold " << c.threshold << " index " << i;
      EXPECT_EQ(Copy(i), grey) << "map " << c.map << " threshold " << c.threshold << " index " << i;
    }
  }
}

TEST_F(ColourMaps, NumbersAboveElevenGiveMapZero) {
  // Loads a different map first, so that map 0 has to be written for the entries below to match.
  ApplyColourMap(6);
  EXPECT_EQ(LoadColourMap(12), 0);
  ExpectEntries({{0, {63, 63, 63}}, {1, {56, 56, 56}}, {8, {28, 28, 28}}, {15, {0, 0, 0}}});
  // Stepping on from the last map wraps round.
  ApplyColourMap(11);
  EXPECT_EQ(ApplyColourMap(11 + 1), 0);
  ExpectEntries({{1, {56, 56, 56}}});
}

// The number comes back unchanged and map 3 stays in both the registers and the copy.
TEST_F(ColourMaps, NegativeNumberLeavesThePaletteAlone) {
  ApplyColourMap(3);
  EXPECT_EQ(LoadColourMap(-1), -1);
  ExpectEntries({{0, {0, 0, 0}}, {4, {48, 0, 0}}, {15, {63, 63, 63}}});
}

TEST_F(ColourMaps, SetPaletteEntryLimitsComponentsAndIgnoresBadIndexes) {
  SetPaletteEntry(4, 70, -5, 63);
  ExpectEntries({{4, {63, 0, 63}}});
  EXPECT_EQ(Settings.Palette[4], 63 + 65536 * 63);
  // Register 0 stands for the valid entries that a bad index might overwrite. Register 16 would
  // show a write one past the end, and 255 is where -1 would land once cut to a byte.
  const Rgb before = Register(0);
  SetPaletteEntry(-1, 1, 2, 3);
  SetPaletteEntry(16, 1, 2, 3);
  EXPECT_EQ(Register(0), before);
  EXPECT_EQ(Register(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(Register(255), (Rgb{0, 0, 0}));
}

// Without the limit a component would spill into its neighbours: green -1 would borrow from blue,
// and red 99 would be stored out of range.
TEST(ColourPacking, ComponentsAreLimitedBeforePacking) {
  EXPECT_EQ(PackColour(10, 20, 30), 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(PackColour(99, 0, 0), 63);
  EXPECT_EQ(PackColour(0, -1, 64), 65536 * 63);
}

}  // namespace
}  // namespace velka
