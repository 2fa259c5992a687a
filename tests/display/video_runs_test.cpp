// The video primitives with the adapter taking their pixel and byte cycles
// as runs, against the same primitives issuing every cycle on the port bus
// and the memory map: the same planes, latches and registers after each
// sequence, including the rows and columns the primitives clip.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "display/adapter_snapshot.h"
#include "display/video.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {
namespace {

// A screen of its own, patterned, registers as `enter` leaves them; then
// `draw`, with the runs or (runs false) with the cycles one by one.
test::AdapterSnapshot Draw(bool runs, const std::function<void()>& enter, const std::function<void()>& draw) {
  EmulatedScreen screen;
  EXPECT_TRUE(screen.Install(Pc()));
  EXPECT_NE(Pc().video_cycles, nullptr);
  uint32_t x = 12345;
  for (uint32_t offset = 0; offset < 0x10000; ++offset)
    for (int p = 0; p < 4; ++p) {
      x = x * 1103515245u + 12345u;
      screen.Vga().Memory().SetPlaneByte(p, offset, static_cast<uint8_t>(x >> 16));
    }
  enter();
  if (!runs) Pc().video_cycles = nullptr;
  draw();
  const test::AdapterSnapshot out = test::Snapshot(screen.Vga());
  screen.Uninstall();
  EXPECT_EQ(Pc().video_cycles, nullptr);
  return out;
}

void Gc(uint8_t index, uint8_t value) { Pc().ports.OutWord(0x3CE, static_cast<uint16_t>(value << 8 | index)); }

int16_t Levels[481];  // [0] unused: levels count from 1

struct Sequence {
  const char* name;
  std::function<void()> draw;
};

const Sequence kSequences[] = {
    {"columns inside the screen", [] {
       DrawColumn(0, 479, Levels, 256);
       DrawColumn(333, 300, Levels, 99);
       DrawColumn(639, 255, Levels, 256);
     }},
    {"columns clipped at the top and the bottom", [] {
       DrawColumn(17, 40, Levels, 100);    // rows 40 .. -59
       DrawColumn(18, 520, Levels, 100);   // rows 520 .. 421
       DrawColumn(19, 600, Levels, 480);   // rows 600 .. 121
       DrawColumn(20, 479, Levels, 480);   // the whole height
       DrawColumn(21, -1, Levels, 10);     // nothing on the screen
       DrawColumn(22, 700, Levels, 100);   // nothing on the screen
       DrawColumn(23, 100, Levels, 0);
     }},
    {"columns off the screen", [] {
       DrawColumn(-1, 300, Levels, 100);
       DrawColumn(640, 300, Levels, 100);
     }},
    {"single pixels", [] {
       for (int i = 0; i < 40; ++i) PutPixel(i * 17 - 20, 479 - i * 13, Levels[i + 1]);
       PutPixel(5, -1, 3);
       PutPixel(5, 480, 3);
     }},
    {"rows of pixels", [] {
       PutPixelRow(17, 336, Levels, 480);
       PutPixelRow(300, 10, Levels, 400);  // past the right edge
       PutPixelRow(-5, 11, Levels, 20);    // from left of the screen
       PutPixelRow(-500, 12, Levels, 20);  // wholly left
       PutPixelRow(3, -1, Levels, 20);
       PutPixelRow(3, 480, Levels, 20);
       PutPixelRow(3, 13, Levels, 0);
     }},
    {"byte moves", [] {
       MoveBytes(97 * 80, 80 * 256 - 2, 2);
       MoveBytes(0, 24080 - 8000, 8000);
       MoveBytes(16 * 80, 300 * 80, 4 * 80);
       MoveBytesFromRow80(4, 100, 1);
       MoveBytes(65000, 1000, 3);  // across the end of the 64 KB
       MoveBytes(100, 0, 0);
     }},
};

TEST(VideoRuns, PrimitivesGiveTheSameAdapterWithRunsAsCycleByCycle) {
  ClearSettings();
  for (int i = 1; i <= 480; ++i) Levels[i] = static_cast<int16_t>((i * 7 + i / 16) % 23 - 2);  // -2..20
  const std::pair<const char*, std::function<void()>> entries[] = {
      {"registers as the drawing code leaves them", [] { RestoreVideoRegisters(); }},
      {"set/reset, XOR and a narrow map mask",
       [] {
         Gc(0, 0x05);
         Gc(1, 0x09);
         Gc(3, 0x18);
         Pc().ports.OutWord(0x3C4, 0x0602);
       }},
      {"write mode 2 and read mode 1", [] { Gc(5, 0x0A); }},
  };
  for (const auto& [state, enter] : entries)
    for (const Sequence& sequence : kSequences) {
      SCOPED_TRACE(testing::Message() << state << ": " << sequence.name);
      const test::AdapterSnapshot cycles = Draw(false, enter, sequence.draw);
      const test::AdapterSnapshot runs = Draw(true, enter, sequence.draw);
      ASSERT_EQ(std::memcmp(cycles.words.data(), runs.words.data(), cycles.words.size() * sizeof(uint32_t)), 0);
      EXPECT_EQ(cycles.latches, runs.latches);
      EXPECT_EQ(cycles.registers, runs.registers);
    }
  ClearSettings();
}

}  // namespace
}  // namespace velka
