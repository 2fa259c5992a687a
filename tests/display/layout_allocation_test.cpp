// The per-block routines of every layout allocate nothing: columns, rows,
// wraps, scrolls, page and region moves and the carried frame tail all work
// in storage that exists for the whole program.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/layout.h"
#include "display/layout_fixture.h"
#include "settings/settings.h"
#include "support/allocation_count.h"

namespace velka {
namespace {

using LayoutAllocation = test::LayoutTest;

TEST_F(LayoutAllocation, PerBlockRoutinesAllocateNothing) {
  struct Case {
    const char* what;
    std::function<void()> settings;
    int block, blocks;
  } cases[] = {
      {"wrap", [] {}, 4096, 60},
      {"scroll, full width", [] { Settings.ScrollStep = 8; }, 4096, 60},
      {"scroll, narrow band off the byte grid", [] { Settings.XORG = 100; Settings.XSIZE = 400; Settings.ScrollStep = 16; }, 4096, 60},
      {"envelope band", [] { Settings.ENVEP = 1; Settings.ENVES = 20; Settings.EnveBase = -37; Settings.YBase = 388; Settings.ScrollStep = 16; }, 4096, 60},
      {"pack 4", [] { Settings.PACK = 4; }, 4096, 60},
      {"blocks that are not a multiple of FFT", [] {}, 341, 300},
      {"overlap", [] { Settings.Xstep = 64; }, 1024, 60},
      {"strip", [] { Settings.DisplayMode = 1; Settings.StripMode = 2; }, 4096, 200},
      {"vertical", [] { Settings.DisplayMode = 2; Settings.VertiStep = 4; Settings.YSIZE = 240; }, 4096, 40},
  };
  const std::vector<int16_t> block = Tone(30, 256, 4096);
  for (const Case& c : cases) {
    ClearSettings();
    UseLayoutDefaults();
    UseAnalysis(256);
    c.settings();
    SetUpLayout();
    const long allocations = testing::AllocationCount::Of([&] {
      for (int n = 0; n < c.blocks; ++n) LayoutBlock(block.data(), c.block);
    });
    EXPECT_EQ(allocations, 0) << c.what;
    EXPECT_GT(SpectraCount, c.blocks / 2) << c.what;  // the blocks were analysed
  }
}

}  // namespace
}  // namespace velka
