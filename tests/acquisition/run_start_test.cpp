// A run's first moments and its keys, on the headless PC with the emulated
// card: the first column shows the input and nothing before it, and a key
// acts within KEYPOLL frames whatever the decimation makes of the frame
// count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "acquisition/run_entries.h"
#include "analysis/frame_schedule.h"
#include "control/refresh.h"
#include "display/layout.h"
#include "live_run.h"
#include "settings/settings.h"

namespace velka {
namespace {

using test::LivePc;

// The sum of the levels of column x over the spectrogram band.
int ColumnSum(LivePc& pc, int x) {
  int sum = 0;
  for (int y = Layout.base_row - Settings.YSIZE + 1; y <= Layout.base_row; ++y) sum += pc.Pixel(x, y);
  return sum;
}

// With the flat window nothing hides a step in a frame: any word ahead of
// the run's first sample in the first frame (the fill the run was prepared
// with, or silence) lights the whole first column. Tones that fill a frame
// with whole periods (FFT 256 at 32000 s/s: multiples of 125 Hz) leave every
// other column dark but for their line.
TEST(RunStart, TheFirstColumnOfAToneIsNoBrighterThanTheFifth) {
  for (double hz : {1000.0, 3000.0, 7250.0}) {
    LivePc pc("{WAIT 1}Q", std::make_unique<ToneSource>(hz));
    Settings.WTYPE = 0;
    RefreshDerived();
    Settings.KEYPOLL = 1;
    StartRun();
    const int left = Settings.XORG;
    ASSERT_GT(ColumnX - left, 10) << "the run drew its first columns";
    const int first = ColumnSum(pc, left);
    const int fifth = ColumnSum(pc, left + 4);
    EXPECT_GT(fifth, 0) << hz << " Hz: the tone is in the picture";
    EXPECT_LE(first, fifth) << hz << " Hz: first column " << first << ", fifth " << fifth;
  }
}

// Q typed at 1 s ends the run within KEYPOLL frames and one block at every
// decimation, whatever steps the frame count takes (with DECIMATE 3, 5, 6
// and 7 a block is not a whole number of frames): the time analysed, from
// the frame count, stays under that bound (with DECIMATE 3 under 1.3 s).
TEST(RunStart, QAtOneSecondEndsTheRunWithinKeypollFramesAtEveryDecimation) {
  for (int16_t decimate : {1, 2, 3, 4, 5, 6, 7}) {
    LivePc pc("{WAIT 1}Q");
    Settings.DECIMATE = decimate;
    RefreshDerived();
    Settings.KEYPOLL = 8;
    ASSERT_EQ(Settings.DECIMATE, decimate);
    StartRun();
    const double frame_seconds = Settings.Xstep / Settings.EffectiveRate;
    const double block_seconds = Settings.BLOCK / Settings.SF;
    const double analysed = SpectraCount * frame_seconds;
    const double bound = 1.0 + (Settings.KEYPOLL + 1) * frame_seconds + block_seconds;
    EXPECT_GT(analysed, 0.9) << "DECIMATE " << decimate << ": the run lasted until the key";
    EXPECT_LT(analysed, bound) << "DECIMATE " << decimate << ": " << SpectraCount << " frames";
    if (decimate == 3) {
      EXPECT_LT(analysed, 1.3) << SpectraCount << " frames";
    }
  }
}

}  // namespace
}  // namespace velka
