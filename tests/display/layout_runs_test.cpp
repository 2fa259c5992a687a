// Every layout's picture with the adapter taking the drawing cycles as runs,
// against the same layout drawn cycle by cycle on the port bus and memory
// map: the same planes, latches and registers after the same blocks, through
// wraps, scroll steps, strip page moves and region moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "analysis/frame_schedule.h"
#include "display/adapter_snapshot.h"
#include "display/layout.h"
#include "display/layout_fixture.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {
namespace {

struct LayoutCase {
  const char* name;
  int fft;
  int blocks;  // enough to wrap, scroll or move at least once
  size_t lit_bytes;  // at least this many plane words not 0 at the end
  void (*settings)();
};

const LayoutCase kCases[] = {
    {"normal, wrapping, grid", 512, 700, 224 * 80 * 3 / 4, [] { Settings.GRID = 1; }},
    {"normal, scrolling by 16 over the full width", 1024, 700, 256 * 80 * 3 / 4,
     [] {
       Settings.YSIZE = 256;
       Settings.ScrollStep = 16;
     }},
    {"normal, scrolling by 32 in a band from column 83", 256, 500, 224 * 50 * 3 / 4,
     [] {
       Settings.XORG = 83;
       Settings.XSIZE = 400;
       Settings.ScrollStep = 32;
       Settings.GRID = 1;
     }},
    {"strip 1", 1024, 3300, 3 * 99 * 80 * 3 / 4,
     [] {
       Settings.DisplayMode = 1;
       Settings.StripMode = 1;
     }},
    {"strip 3", 256, 3100, 3 * 99 * 75 * 3 / 4,
     [] {
       Settings.DisplayMode = 1;
       Settings.StripMode = 3;
     }},
    {"vertical, 4 rows a move", 1024, 30, 30 * 60 * 3 / 4,
     [] {
       Settings.DisplayMode = 2;
       Settings.YSIZE = 240;
       Settings.VertiStep = 4;
     }},
    {"vertical, 1 row a move, region from VERTIPOS", 512, 30, 30 * 30 * 3 / 4,
     [] {
       Settings.DisplayMode = 2;
       Settings.VertiStep = 1;
       Settings.VertiX = 37;
       Settings.VertiY = 470;
       Settings.VertiYSize = 300;
     }},
};

class LayoutRuns : public test::LayoutTest {
 protected:
  test::AdapterSnapshot Draw(const LayoutCase& c, bool runs) {
    UseLayoutDefaults();
    UseAnalysis(c.fft);
    c.settings();
    screen.Vga().SetMode();
    Pc().memory.Read8(0xA0000);  // the latches alike in both passes
    if (!runs) Pc().video_cycles = nullptr;
    SetUpLayout();
    uint32_t noise = 7;
    for (int b = 0; b < c.blocks; ++b) {
      // A tone over noise, so that nearly every pixel of a column is lit.
      std::vector<int16_t> block = Tone(3 + (b * 7) % (c.fft / 2 - 6), c.fft, c.fft, 8000);
      for (int16_t& v : block) {
        noise = noise * 1664525u + 1013904223u;
        v = static_cast<int16_t>(v + static_cast<int>(noise >> 20) - 2048);
      }
      Feed(block);
    }
    Pc().video_cycles = &screen.Vga();
    return test::Snapshot(screen.Vga());
  }
};

TEST_F(LayoutRuns, EveryLayoutDrawsTheSamePictureWithRunsAsCycleByCycle) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const test::AdapterSnapshot cycles = Draw(c, false);
    const test::AdapterSnapshot runs = Draw(c, true);
    ASSERT_EQ(cycles.words.size(), runs.words.size());
    size_t differ = 0;
    for (size_t i = 0; i < cycles.words.size(); ++i) differ += cycles.words[i] != runs.words[i];
    EXPECT_EQ(differ, 0u) << "plane words differ";
    EXPECT_EQ(cycles.latches, runs.latches);
    EXPECT_EQ(cycles.registers, runs.registers);
    // The picture holds the spectrogram, not only the set-up: most bytes of
    // the area drawn are lit in some plane.
    size_t lit = 0;
    for (uint32_t w : runs.words) lit += w != 0;
    EXPECT_GT(lit, c.lit_bytes);
  }
}

}  // namespace
}  // namespace velka
