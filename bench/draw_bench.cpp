// The drawing on the emulated screen and the level table, each next to the
// way it was done before, in the same run: a 256-pixel column and a
// 256-row scroll move with the adapter taking cycle runs against the same
// cycles one by one on the port bus and memory map; a row of 80 text cells
// drawn a glyph row at a time against the glyphs set pixel by pixel; the
// DB96 and DB80 tables from steps against entry by entry. Then a table of the
// times and ratios (old time / new time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/levels.h"
#include "bench/median_reporter.h"
#include "display/video.h"
#include "platform/emulated/cp437_font.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/platform.h"

namespace {

using namespace velka;

EmulatedScreen& Screen() {
  static EmulatedScreen* screen = [] {
    auto* s = new EmulatedScreen();
    if (!s->Install(Pc())) std::fprintf(stderr, "bench_draw: the emulated screen could not be installed\n");
    return s;
  }();
  return *screen;
}

// The adapter's runs on or off for the span of one benchmark.
class Runs {
 public:
  explicit Runs(bool on) { Pc().video_cycles = on ? &Screen().Vga() : nullptr; }
  ~Runs() { Pc().video_cycles = &Screen().Vga(); }
};

void Column(benchmark::State& state, bool runs) {
  Screen();
  Runs use(runs);
  int16_t levels[257];
  for (int i = 0; i <= 256; ++i) levels[i] = static_cast<int16_t>(i % 16);
  int x = 0;
  for (auto _ : state) {
    DrawColumn(x, 400, levels, 256);
    x = (x + 1) % 640;
  }
}

void Scroll(benchmark::State& state, bool runs) {
  Screen();
  Runs use(runs);
  for (auto _ : state) MoveBytes(144 * 80, 256 * 80 - 2, 2);
}

void TextRow(benchmark::State& state, bool by_rows) {
  VgaGraphics& graphics = Screen().Graphics();
  int row = 1;
  for (auto _ : state) {
    for (int col = 1; col <= 80; ++col) {
      const uint8_t ch = static_cast<uint8_t>(32 + (col * 7 + row) % 95);
      if (by_rows) {
        graphics.DrawCell(row, col, ch, 15, 0);
        continue;
      }
      const int x = (col - 1) * 8, y = (row - 1) * 16;
      for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) graphics.SetPixel(x + c, y + r, (kCp437Font[ch][r] >> (7 - c)) & 1 ? 15 : 0);
    }
    row = row % 30 + 1;
  }
}

void TableFromSteps(benchmark::State& state, int scale, int threshold) {
  for (auto _ : state) {
    BuildLevelTable(scale, threshold);
    benchmark::DoNotOptimize(LevelTable);
  }
}

// The table as it was built at start-up before: the decibels of every
// amplitude, then the scale's formula at every entry.
void TableEntryByEntry(benchmark::State& state, int scale, int threshold) {
  static long double decibels[kLevelTableSize + 1];
  for (auto _ : state) {
    for (int i = 1; i <= kLevelTableSize; ++i) decibels[i] = 20.0L * logl(i) / logl(10.0L);
    const int step = 7 - scale;
    const long double first = scale == 1 ? 1 : rintl(powl(10.0L, threshold * static_cast<long double>(6.0206f) / 120));
    const int from = first < 1 ? 1 : first > kLevelTableSize + 1 ? kLevelTableSize + 1 : static_cast<int>(first);
    LevelTable[0] = 0;
    for (int i = 1; i < from; ++i) LevelTable[i] = 0;
    for (int i = from; i <= kLevelTableSize; ++i) {
      const int level = static_cast<int>(rintl(scale == 1 ? decibels[i] / 6 : (decibels[i] - threshold) / step));
      LevelTable[i] = static_cast<int16_t>(level > 15 ? 15 : level < 0 ? 0 : level);
    }
    benchmark::DoNotOptimize(LevelTable);
  }
}

struct Pair {
  const char* what;
  std::string before, now;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Pair> pairs = {
      {"column of 256 pixels", "column/cycles", "column/runs"},
      {"scroll move of 256 rows", "scroll/cycles", "scroll/runs"},
      {"row of 80 text cells", "text/pixels", "text/glyph_rows"},
      {"level table DB96", "db96/entries", "db96/steps"},
      {"level table DB80 40", "db80/entries", "db80/steps"},
  };
  benchmark::RegisterBenchmark("column/cycles", Column, false);
  benchmark::RegisterBenchmark("column/runs", Column, true);
  benchmark::RegisterBenchmark("scroll/cycles", Scroll, false);
  benchmark::RegisterBenchmark("scroll/runs", Scroll, true);
  benchmark::RegisterBenchmark("text/pixels", TextRow, false);
  benchmark::RegisterBenchmark("text/glyph_rows", TextRow, true);
  benchmark::RegisterBenchmark("db96/entries", TableEntryByEntry, 1, 0);
  benchmark::RegisterBenchmark("db96/steps", TableFromSteps, 1, 0);
  benchmark::RegisterBenchmark("db80/entries", TableEntryByEntry, 2, 40);
  benchmark::RegisterBenchmark("db80/steps", TableFromSteps, 2, 40);
  InitializeWithRepetitions(argc, argv, 5);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nDrawing and level table, ns per operation (median; same run); before/now = old time / new time\n");
  std::printf("%-26s %12s %12s %10s\n", "", "before", "now", "before/now");
  for (const Pair& p : pairs) {
    const double before = reporter.Time(p.before), now = reporter.Time(p.now);
    std::printf("%-26s %12.1f %12.1f %10.1f\n", p.what, before, now, before / now);
  }
  benchmark::Shutdown();
  return 0;
}
