// A whole headless PC for run tests: virtual clock, key script, emulated
// screen and sound card fed by a generator, the ring placed, the defaults of
// the program and KEYPOLL 1 (every key is read at the next pass).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/capture_ring.h"
#include "acquisition/sound_card_driver.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/emulated/sample_generators.h"
#include "platform/emulated/sound_card.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka::test {

inline constexpr const char* kCardBlaster = "A220 I5 D1 H5 P330 T6";

struct LivePc {
  explicit LivePc(const std::string& keys, std::unique_ptr<SampleSource> source = nullptr) {
    HeadlessOptions options;
    options.keys = keys;
    std::string error;
    headless = InstallHeadlessPlatform(options, &error);
    EXPECT_NE(headless, nullptr) << error;
    EXPECT_TRUE(screen.Install(Pc()));
    Pc().text.SetGraphics(Pc().graphics);
    if (source == nullptr) source = std::make_unique<ToneSource>(1000.0);
    card = InstallSoundCard(Pc(), kCardBlaster, std::move(source));
    ParseBlasterText(kCardBlaster);
    ResetDsp();
    Pc().sample_array_at = RealAddress{0x1F00, 0x0000};
    Settings.MaxBlock = kMaxBlockSize;
    EXPECT_NE(LocateRing(), kNoRingSpace);
    FillTestNoise();
    SetDefaults();
    Settings.MaxBlock = kMaxBlockSize;
    RefreshDerived();
    Settings.KEYPOLL = 1;
    Randomize(1);  // the same noise fill ahead of the ring in every run
  }
  ~LivePc() {
    card.reset();
    screen.Uninstall();
    headless.reset();
  }
  int Pixel(int x, int y) { return screen.Graphics().GetPixel(x, y); }
  std::vector<int> Pixels() {
    std::vector<int> all;
    all.reserve(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) all.push_back(Pixel(x, y));
    return all;
  }
  std::string Row(int row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(Pc().text.CharAt(row, col));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  std::unique_ptr<HeadlessPlatform> headless;
  EmulatedScreen screen;
  std::unique_ptr<EmulatedSoundCard> card;
};

}  // namespace velka::test
