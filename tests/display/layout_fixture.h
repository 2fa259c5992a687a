// The emulated screen with the settings of a run for the layouts, and blocks
// of generated samples to feed them.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/frame_schedule.h"
#include "analysis/levels.h"
#include "analysis/window.h"
#include "display/layout.h"
#include "display/screen_fixture.h"
#include "settings/settings.h"

namespace velka::test {

class LayoutTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    UseLayoutDefaults();
  }
  void TearDown() override {
    DisplayFrozen = 0;
    StripPauseRequest = 0;
    SetStripPauseHandler(nullptr);
    ScreenTest::TearDown();
  }

  // A normal layout over the whole width, wrapping, FFT 512 at 32000 s/s.
  static void UseLayoutDefaults() {
    UseAnalysis(512);
    Settings.DisplayMode = 0;
    Settings.XORG = 0;
    Settings.XSIZE = 640;
    Settings.YSIZE = 224;
    Settings.YBase = 400;
    Settings.BACKC = 4;
    Settings.INFO = 0;
    Settings.ScrollStep = 0;
    Settings.FRAMETIC = 32;
    Settings.TimeTicStep = 32;
    Settings.SF = 32000;
    Settings.EffectiveRate = 32000;
    DisplayFrozen = 0;
    StripPauseRequest = 0;
  }

  // Direct frames of `fft` samples (no overlap), Hanning window, DB96.
  static void UseAnalysis(int fft) {
    Settings.FFT = static_cast<int16_t>(fft);
    Settings.WSIZE = static_cast<int16_t>(fft);
    Settings.Xstep = static_cast<int16_t>(fft);
    Settings.BLOCK = static_cast<int16_t>(fft);
    Settings.SPECMODE = 1;
    Settings.SPECGAIN = 1.0f;
    Settings.PACK = 1;
    Settings.ZoomFactor = 1;
    Settings.ZoomStart = 0;
    BuildWindow(1, fft);
    BuildLevelTable(1, 0);
    ResetFrameSchedule();
    SpectraCount = 0;
  }

  // `count` samples of a sine that completes `bin` periods per `fft`
  // samples: all its energy falls on line `bin`.
 public:
  static std::vector<int16_t> Tone(int bin, int fft, int count, double amplitude = 12000) {
    std::vector<int16_t> block(count);
    const double pi = std::acos(-1.0);
    for (int n = 0; n < count; ++n)
      block[n] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * pi * bin * n / fft)));
    return block;
  }

 protected:
  static void Feed(const std::vector<int16_t>& block, int times = 1) {
    for (int i = 0; i < times; ++i) LayoutBlock(block.data(), static_cast<int>(block.size()));
  }

  // The row of the highest level in column x between rows `from` (top) and
  // `to` (bottom); the lowest such row on a tie.
  int BrightestRow(int x, int from, int to) const {
    int best = to, level = -1;
    for (int y = to; y >= from; --y)
      if (PixelInPlanes(x, y) > level) level = PixelInPlanes(x, y), best = y;
    return best;
  }

  // Every address of every plane beyond the 480 rows of the screen holds a
  // pattern, to show later that nothing was written there.
  void MarkBeyondScreen() {
    for (uint32_t offset = kScreenBytes; offset < 0x10000; ++offset)
      for (int p = 0; p < 4; ++p) screen.Vga().Memory().SetPlaneByte(p, offset, Pattern(p, offset));
  }
  int WritesBeyondScreen() const {
    int changed = 0;
    for (uint32_t offset = kScreenBytes; offset < 0x10000; ++offset)
      for (int p = 0; p < 4; ++p) changed += PlaneByte(p, offset) != Pattern(p, offset);
    return changed;
  }

  static constexpr uint32_t kScreenBytes = 480 * 80;
  static uint8_t Pattern(int plane, uint32_t offset) { return static_cast<uint8_t>(offset * 13 + plane * 71 + 5); }
};

}  // namespace velka::test
