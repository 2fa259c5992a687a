// The per-block routines of every layout allocate nothing: columns, rows,
// wraps, scrolls, page and region moves and the carried frame tail all work
// in storage that exists for the whole program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "display/layout.h"
#include "display/layout_fixture.h"
#include "settings/settings.h"

namespace {

bool counting = false;
long allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size != 0 ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    allocations = 0;
    counting = true;
    for (int n = 0; n < c.blocks; ++n) LayoutBlock(block.data(), c.block);
    counting = false;
    EXPECT_EQ(allocations, 0) << c.what;
    EXPECT_GT(SpectraCount, c.blocks / 2) << c.what;  // the blocks were analysed
  }
}

}  // namespace
}  // namespace velka
