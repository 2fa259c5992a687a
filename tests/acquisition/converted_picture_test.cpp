// What a file at another rate shows once it is brought to the card's rate,
// live (the file input of the card at SF) and in playback: the tone's line
// and nothing else in the band, so no line folded down from above the new
// Nyquist and no image of an upsampled file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "acquisition/live_run.h"
#include "acquisition/play_header.h"
#include "acquisition/playback.h"
#include "acquisition/run_entries.h"
#include "analysis/frame_schedule.h"
#include "control/commands.h"
#include "display/layout.h"
#include "platform/dos_file.h"
#include "platform/emulated/sound_file_source.h"
#include "platform/temp_folder.h"
#include "support/sound_files.h"
#include "settings/settings.h"

namespace velka {
namespace {

constexpr int kCardRate = 32000;
constexpr int kFft = 512;

struct FileTone {
  int rate;
  double hz;  // 0: none; a tone above 16 kHz leaves the band empty
  double high_hz;  // a second tone, above the card's Nyquist (0: none)
};

// The settings of both pictures: FFT 512 at 32000 s/s (62.5 Hz a line, line
// i at i - 1 rows above the base row), no grid dots, no envelope in the band.
void PictureSettings() {
  ExecuteCommand("M32");
  ExecuteCommand("FFT 512");
  ExecuteCommand("GRID 0");
  ExecuteCommand("ENVEMODE 0");
  ExecuteCommand("W");
  RefreshDerived();
  Settings.KEYPOLL = 1;
}

// Every pixel of the band's columns `x0..x1` more than 3 lines from the
// tone is at most level 1, and with no tone in the band all are level 0;
// the tone's own line is lit in every column.
void ExpectOnlyTheTone(test::LivePc& pc, const FileTone& c, int x0, int x1) {
  const int base = Layout.base_row, top = Layout.top_row;
  const int tone_line = c.hz > 0 && c.hz < kCardRate / 2 ? static_cast<int>(std::lround(c.hz * kFft / kCardRate)) : -100;
  int stray = 0;
  for (int x = x0; x <= x1; ++x) {
    for (int y = top + 1; y <= base; ++y) {
      const int line = base - y + 1;
      const int level = pc.Pixel(x, y);
      if (std::abs(line - tone_line) <= 3) continue;
      if (level <= (tone_line > 0 ? 1 : 0)) continue;
      if (++stray <= 5) ADD_FAILURE() << c.rate << " s/s: level " << level << " at line " << line << " column " << x;
    }
    if (tone_line > 0) {
      EXPECT_GE(pc.Pixel(x, base - tone_line + 1), 10) << c.rate << " s/s: the tone's line, column " << x;
    }
  }
  EXPECT_EQ(stray, 0) << c.rate << " s/s";
}

// Whole seconds of the tones: a whole number of periods, so a file that
// loops comes round without a step.
bool WriteTones(const std::string& path, const FileTone& c, int seconds) {
  return test::WriteSoundFile(path, c.rate, 1, static_cast<long>(c.rate) * seconds, [c](int, long i) {
    const double t = static_cast<double>(i) / c.rate;
    return (c.hz > 0 ? 0.4 * std::sin(2 * M_PI * c.hz * t) : 0) + (c.high_hz > 0 ? 0.4 * std::sin(2 * M_PI * c.high_hz * t) : 0);
  });
}

class LiveConversion : public ::testing::TestWithParam<FileTone> {};

TEST_P(LiveConversion, TheBandHoldsTheToneAndNothingElse) {
  const FileTone c = GetParam();
  test::TempFolder folder;
  ASSERT_TRUE(WriteTones(folder / "tone.wav", c, 1));
  std::string message;
  std::unique_ptr<SoundFileSource> file = SoundFileSource::Open(folder / "tone.wav", 1, &message);
  ASSERT_NE(file, nullptr) << message;
  // Long enough for the columns to come round: the first ones, drawn from
  // the silence before the file, are drawn again from the steady sound.
  test::LivePc pc("{WAIT 12}Q", std::move(file));
  PictureSettings();
  StartRun();
  ASSERT_EQ(velka::Run.lost_count, 0);
  ASSERT_GT(SpectraCount, 640 + 20) << "the picture came round";
  // All columns but the few at the current one (the run's cursor).
  ExpectOnlyTheTone(pc, c, Layout.left_edge, ColumnX - 2);
  ExpectOnlyTheTone(pc, c, ColumnX + 2, Layout.right_edge);
}

INSTANTIATE_TEST_SUITE_P(Rates, LiveConversion,
                         ::testing::Values(FileTone{8000, 1000, 0}, FileTone{22050, 3000, 0},
                                           FileTone{44100, 10000, 19000}, FileTone{48000, 5000, 21000},
                                           FileTone{48000, 0, 20000}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "_" + std::to_string(static_cast<int>(info.param.hz)) +
                                  "_" + std::to_string(static_cast<int>(info.param.high_hz));
                         });

class PlaybackConversion : public ::testing::TestWithParam<FileTone> {};

// A 48 kHz WAV file, which the card cannot play, is played (and drawn) at
// 32000 s/s.
TEST_P(PlaybackConversion, TheBandHoldsTheToneAndNothingElse) {
  const FileTone c = GetParam();
  test::LivePc pc("{WAIT 100}");
  test::TempFolder folder;
  Pc().dos.MapDrive('C', folder.path());
  // Nine seconds: 36 chunks of 8192 samples, 576 columns of 512.
  ASSERT_TRUE(WriteTones(folder / "T.WAV", c, 9));
  PictureSettings();
  ASSERT_TRUE(ReadPlayHeader("T.WAV"));
  EXPECT_EQ(Settings.SF, kCardRate);
  EXPECT_EQ(Playback.default_play_rate, kCardRate);
  EXPECT_EQ(Playback.data_bytes, 2 * 9 * kCardRate);
  Playback.play_rate = Playback.default_play_rate;
  PlayAndShow(PlayMode::kMute);
  ASSERT_GT(ColumnX, Layout.left_edge + 500);
  // Past the first column, which begins with the silence before the file,
  // up to the last one within it (the file ends as abruptly as it began).
  const int columns_in_file = 9 * kCardRate / kFft;
  ExpectOnlyTheTone(pc, c, Layout.left_edge + 1, Layout.left_edge + columns_in_file - 2);
  DosCloseAll();
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaybackConversion,
                         ::testing::Values(FileTone{48000, 5000, 21000}, FileTone{48000, 0, 20000},
                                           FileTone{96000, 3000, 40000}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "_" + std::to_string(static_cast<int>(info.param.hz)) +
                                  "_" + std::to_string(static_cast<int>(info.param.high_hz));
                         });

}  // namespace
}  // namespace velka
