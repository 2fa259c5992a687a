// One analysis, two outputs: the columns of a render are the columns a live
// run on the same file draws, pixel for pixel, over several laps of the
// capture ring.
#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/live_run.h"
#include "acquisition/run_entries.h"
#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "acquisition/capture_ring.h"
#include "control/commands.h"
#include "control/refresh.h"
#include "platform/emulated/vga_dac.h"
#include "e2e/program_run.h"
#include "platform/emulated/sound_file_source.h"
#include "platform/headless/screenshot.h"
#include "support/sound_files.h"
#include "settings/settings.h"

namespace velka {
namespace {

TEST(RenderMatchesRun, TheFirstColumnsEqualTheBandOfAWrappingRun) {
  test::TempFolder folder;
  constexpr int kRate = 32000;
  // A steady tone under a rising sweep.
  ASSERT_TRUE(test::WriteSoundFile(folder / "mix.wav", kRate, 1, kRate * 12, [](int, long i) {
    const double t = static_cast<double>(i) / kRate;
    return 0.3 * std::sin(2 * M_PI * 1500 * t) + 0.3 * std::sin(2 * M_PI * (300 * t + 400 * t * t));
  }));
  const test::ProgramRun render = test::RunInFolder(
      folder, test::ShellQuoted(VELKA_PROGRAM) + " --render r.png --commands \"W,GRID 0\" --input file:mix.wav 2>errors.txt");
  ASSERT_EQ(render.status, 0) << render.errors;
  RgbPicture rendered;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "r.png", &rendered, &error)) << error;

  std::string message;
  std::unique_ptr<SoundFileSource> file = SoundFileSource::Open(folder / "mix.wav", 1, &message);
  ASSERT_NE(file, nullptr) << message;
  test::LivePc pc("{WAIT 4}Q", std::move(file));
  // The same settings as the render: the defaults, wrapping, and no grid
  // dots over the columns (the render keeps the columns alone).
  ExecuteCommand("W");
  ExecuteCommand("GRID 0");
  RefreshDerived();
  Settings.KEYPOLL = 1;
  StartRun();
  ASSERT_EQ(velka::Run.lost_count, 0) << "the virtual clock keeps up";
  const int xorg = Settings.XORG, base = Settings.YBase, height = Settings.YSIZE;
  ASSERT_EQ(rendered.height, height);
  const int drawn = ColumnX - xorg;
  // FFT 256 frames straight from 1024-word blocks: four columns a block,
  // 125 a second; the run must not have wrapped yet.
  ASSERT_EQ(Settings.FFT, 256);
  ASSERT_EQ(drawn, 4 * LayoutBlockCount);
  ASSERT_GT(drawn, 300) << "several laps of the ring (64 columns each)";
  ASSERT_LT(drawn, 640);
  ASSERT_GE(rendered.width, drawn);

  // A live block is read 9 words early, and so is the render's; in both the
  // first frame begins at the file's first sample, so every column agrees,
  // the first one too.
  int compared = 0;
  for (int x = 0; x < drawn; ++x) {
    for (int j = 0; j < height; ++j) {
      const int screen_index = pc.Pixel(xorg + x, base - j);
      const uint8_t* p = &rendered.rgb[(static_cast<size_t>(height - 1 - j) * rendered.width + x) * 3];
      const int32_t packed = Settings.Palette[screen_index];
      const uint8_t expected[3] = {Dac6To8(packed & 0x3F), Dac6To8((packed >> 8) & 0x3F), Dac6To8((packed >> 16) & 0x3F)};
      ASSERT_TRUE(p[0] == expected[0] && p[1] == expected[1] && p[2] == expected[2])
          << "column " << x << " pixel " << j << ": screen level " << screen_index;
      ++compared;
    }
  }
  EXPECT_GT(compared, 300 * height);
}

}  // namespace
}  // namespace velka
