// The frame schedule: how many frames a block gives and where they start,
// and what reaches the column sink.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_schedule.h"

#include <algorithm>
#include <set>
#include "analysis/levels.h"
#include "analysis/spectrum.h"
#include "analysis/window.h"
#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "settings/settings.h"

namespace velka {
namespace {

struct RecordingSink : ColumnSink {
  std::vector<int> xs;
  std::vector<std::vector<int16_t>> columns;
  void DrawColumn(int x, const int16_t* levels, int count) override {
    xs.push_back(x);
    columns.emplace_back(levels, levels + count);
  }
};

struct CountingHook : FrameHook {
  std::vector<const int16_t*> frames;
  int withLine = 0;
  std::vector<int> packedAt;  // ColumnX at each packed column
  void AfterPackedColumn() override { packedAt.push_back(ColumnX); }
  void AfterFrame(const int16_t* frame, int, const int16_t* line, int) override {
    frames.push_back(frame);
    withLine += line != nullptr;
  }
};

void Defaults(int fft, int wsize, int xstep, int block) {
  ClearSettings();
  Settings.FFT = static_cast<int16_t>(fft);
  Settings.WSIZE = static_cast<int16_t>(wsize);
  Settings.Xstep = static_cast<int16_t>(xstep);
  Settings.BLOCK = static_cast<int16_t>(block);
  Settings.SPECMODE = 1;
  Settings.SPECGAIN = 1.0f;
  Settings.PACK = 1;
  Settings.ZoomFactor = 1;
  BuildWindow(1, wsize);
  BuildLevelTable(1, 0);
  ResetFrameSchedule();
  SpectraCount = 0;
  ColumnX = 0;
}

struct ScheduleCase {
  const char* what;
  int fft, wsize, xstep, block;
  std::vector<int> starts;
};

TEST(FrameSchedule, FramesAndStartsPerBlock) {
  // Xstep as the settings refresh derives it: WSIZE x (1 - OVL/100), or
  // WSTEP = 2 x WSIZE for SKIP 50 and 4 x WSIZE for SKIP 75.
  const ScheduleCase cases[] = {
      {"direct", 256, 256, 256, 1024, {0, 256, 512, 768}},
      {"direct 1024", 1024, 1024, 1024, 4096, {0, 1024, 2048, 3072}},
      {"overlap 50", 256, 256, 128, 1024, {0, 128, 256, 384, 512, 640, 768, 896}},
      {"overlap 75", 512, 512, 128, 512, {0, 128, 256, 384}},
      {"overlap 93.75", 1024, 1024, 64, 1024,
       {0, 64, 128, 192, 256, 320, 384, 448, 512, 576, 640, 704, 768, 832, 896, 960}},
      {"skip 50", 256, 256, 512, 2048, {0, 512, 1024, 1536}},
      {"skip 75", 256, 256, 1024, 2048, {0, 1024}},
      {"short window, no overlap", 512, 256, 256, 1024, {0, 256, 512, 768}},
      // DECIMATE 3 at FFT 512: 2048 / 3 = 682 samples. The first block of a
      // run has one whole frame; its last 170 samples wait for the next.
      {"direct, block not a multiple of FFT", 512, 512, 512, 682, {0}},
      {"direct, DECIMATE 3 at FFT 256", 256, 256, 256, 341, {0}},
      {"direct, DECIMATE 7 at FFT 256", 256, 256, 256, 2048 / 7, {0}},
      {"direct, DECIMATE 5 at FFT 512", 512, 512, 512, 4096 / 5, {0}},
      {"overlap 50, DECIMATE 3", 256, 256, 128, 341, {0, 128, 256}},
  };
  for (const ScheduleCase& c : cases) {
    Defaults(c.fft, c.wsize, c.xstep, c.block);
    int starts[64];
    const int n = FrameStarts(c.block, starts, 64);
    ASSERT_EQ(n, static_cast<int>(c.starts.size())) << c.what;
    for (int i = 0; i < n; ++i) EXPECT_EQ(starts[i], c.starts[i]) << c.what << " frame " << i;

    // ProcessBlock follows the same schedule: one frame per start, taken
    // from the block (direct) or from the history shifted by FFT.
    std::vector<int16_t> block(c.block, 0);
    RecordingSink sink;
    CountingHook hook;
    ProcessBlock(block.data(), c.block, NormalLayoutLines(c.fft, 224), 224, sink, hook);
    ASSERT_EQ(static_cast<int>(hook.frames.size()), n) << c.what;
    EXPECT_EQ(SpectraCount, n) << c.what;
    EXPECT_EQ(ColumnX, n) << c.what;
    ASSERT_EQ(static_cast<int>(sink.xs.size()), n) << c.what;
    for (int i = 0; i < n; ++i) EXPECT_EQ(sink.xs[i], i) << c.what;
    if (c.xstep == c.fft) {
      for (int i = 0; i < n; ++i) EXPECT_EQ(hook.frames[i], block.data() + c.starts[i]) << c.what;
    } else {
      for (int i = 1; i < n; ++i) EXPECT_EQ(hook.frames[i] - hook.frames[0], c.starts[i]) << c.what;
    }
  }
}

TEST(FrameSchedule, PackFourKeepsTheScheduleAndDrawsEveryFourthFrame) {
  // Same frames and starts as without packing; one column per four frames,
  // counted across blocks; the spectra count still advances per frame.
  const ScheduleCase cases[] = {
      {"direct", 256, 256, 256, 1024, {0, 256, 512, 768}},
      {"overlap 50", 256, 256, 128, 1024, {0, 128, 256, 384, 512, 640, 768, 896}},
      {"overlap 25, six per block", 256, 256, 192, 1024, {0, 192, 384, 576, 768, 960}},
      {"skip 50", 256, 256, 512, 2048, {0, 512, 1024, 1536}},
  };
  for (const ScheduleCase& c : cases) {
    Defaults(c.fft, c.wsize, c.xstep, c.block);
    Settings.PACK = 4;
    const int perBlock = static_cast<int>(c.starts.size());
    std::vector<int16_t> block(c.block, 0);
    RecordingSink sink;
    CountingHook hook;
    ProcessBlock(block.data(), c.block, NormalLayoutLines(c.fft, 224), 224, sink, hook);
    ProcessBlock(block.data(), c.block, NormalLayoutLines(c.fft, 224), 224, sink, hook);
    const int frames = 2 * perBlock, columns = frames / 4;
    ASSERT_EQ(static_cast<int>(hook.frames.size()), frames) << c.what;
    for (int i = 1; i < perBlock; ++i) EXPECT_EQ(hook.frames[i] - hook.frames[0], c.starts[i]) << c.what;
    EXPECT_EQ(SpectraCount, frames) << c.what;
    EXPECT_EQ(ColumnX, columns) << c.what;
    ASSERT_EQ(static_cast<int>(sink.xs.size()), columns) << c.what;
    for (int i = 0; i < columns; ++i) EXPECT_EQ(sink.xs[i], i) << c.what;
    std::vector<int> packedAt;
    for (int i = 1; i <= columns; ++i) packedAt.push_back(i);
    EXPECT_EQ(hook.packedAt, packedAt) << c.what;
  }
}

TEST(FrameSchedule, OverlapHistoryCarriesTheLastFftSamples) {
  // FFT 256, step 128, blocks of 256: the frame at history offset 0 of the
  // second block is the last 256 samples of the first block.
  Defaults(256, 256, 128, 256);
  std::vector<int16_t> first(256), second(256);
  for (int i = 0; i < 256; ++i) {
    first[i] = static_cast<int16_t>(i + 1);
    second[i] = static_cast<int16_t>(1000 + i);
  }
  RecordingSink sink;
  struct Capture : FrameHook {
    std::vector<std::vector<int16_t>> frames;
    void AfterFrame(const int16_t* frame, int available, const int16_t*, int) override {
      EXPECT_GE(available, 256);
      frames.emplace_back(frame, frame + 256);
    }
  } hook;
  ProcessBlock(first.data(), 256, 130, 224, sink, hook);
  ProcessBlock(second.data(), 256, 130, 224, sink, hook);
  ASSERT_EQ(hook.frames.size(), 4u);
  EXPECT_EQ(hook.frames[2], first);  // offset 0 of block 2
  for (int k = 0; k < 128; ++k) {
    EXPECT_EQ(hook.frames[3][k], first[128 + k]);  // offset 128 of block 2
    EXPECT_EQ(hook.frames[3][128 + k], second[k]);
  }
}

TEST(FrameSchedule, PackFourHoldsTheMaximumPerColumn) {
  Defaults(256, 256, 256, 2048);  // 8 frames per block
  Settings.PACK = 4;
  Settings.PACKMODE = 0;
  BuildWindow(0, 256);
  // One loud frame among four: the column shows it.
  std::vector<int16_t> block(2048, 0);
  for (int k = 0; k < 256; ++k) block[256 + k] = static_cast<int16_t>((k / 4) % 2 ? 8000 : -8000);
  RecordingSink sink;
  CountingHook hook;
  ProcessBlock(block.data(), 2048, 130, 224, sink, hook);
  EXPECT_EQ(SpectraCount, 8);
  EXPECT_EQ(hook.frames.size(), 8u);
  ASSERT_EQ(sink.xs.size(), 2u);
  EXPECT_EQ(sink.xs[0], 0);
  EXPECT_EQ(sink.xs[1], 1);
  EXPECT_EQ(ColumnX, 2);
  EXPECT_EQ(hook.packedAt, (std::vector<int>{1, 2}));
  // Period 8 samples: bin 32, drawn at pixel 64 of the FFT 256 column.
  int loudest = 0;
  for (int i = 1; i < 224; ++i)
    if (sink.columns[0][i] > sink.columns[0][loudest]) loudest = i;
  EXPECT_EQ(loudest + 1, 64);
  EXPECT_GT(sink.columns[0][63], 10);
  for (int16_t v : sink.columns[1]) EXPECT_EQ(v, 0);  // four silent frames
}

TEST(FrameSchedule, PackAverageAddsAQuarterOfEachLine) {
  Defaults(256, 256, 256, 1024);  // 4 frames per block, one column
  Settings.PACK = 4;
  Settings.PACKMODE = 1;
  BuildWindow(0, 256);
  BuildLevelTable(7, 1);  // LIN with one amplitude per level: levels show the values
  std::vector<int16_t> block(1024, 0);
  for (int k = 0; k < 256; ++k) block[512 + k] = static_cast<int16_t>((k / 4) % 2 ? 8000 : -8000);
  // The loud frame on its own, for its line values.
  AnalyseFrame(block.data() + 512, 512, 130);
  const std::vector<int16_t> loud(SpectrumLine + 1, SpectrumLine + 131);
  RecordingSink sink;
  CountingHook hook;
  ProcessBlock(block.data(), 1024, 130, 256, sink, hook);
  ASSERT_EQ(sink.columns.size(), 1u);
  // Pixel 2m shows line m: the sum of the four lines, each divided by 4.
  for (int m = 1; m <= 128; ++m) ASSERT_EQ(sink.columns[0][2 * m - 1], loud[m - 1] / 4) << m;
  EXPECT_GT(loud[31], 1000);  // bin 32 carries the tone
}

// Consecutive direct blocks that are not a multiple of FFT: the frames lie
// end to end in the stream of samples, 0, FFT, 2 FFT, ..., and a frame
// belongs to the block in which it is complete, so its start, counted from
// that block's first sample, is negative when it began in the block before.
TEST(FrameSchedule, DirectBlocksHandTheirTailToTheNextBlock) {
  struct Case {
    int fft, block;
  } cases[] = {{256, 341}, {256, 2048 / 7}, {512, 682}, {512, 4096 / 5}, {1024, 4096 / 3}, {512, 300}, {256, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE("FFT " + std::to_string(c.fft) + ", blocks of " + std::to_string(c.block));
    Defaults(c.fft, c.fft, c.fft, 4096);
    long next_frame = 0;  // stream position of the next frame
    for (int n = 0; n < 7; ++n) {
      const long block_start = static_cast<long>(n) * c.block, block_end = block_start + c.block;
      std::vector<int> expected;
      for (; next_frame + c.fft <= block_end; next_frame += c.fft)
        expected.push_back(static_cast<int>(next_frame - block_start));
      int starts[64];
      const int frames = FrameStarts(c.block, starts, 64);
      ASSERT_EQ(std::vector<int>(starts, starts + frames), expected) << "block " << n;
      const std::vector<int16_t> block(c.block, 0);
      RecordingSink sink;
      CountingHook hook;
      ProcessBlock(block.data(), c.block, NormalLayoutLines(c.fft, 224), 224, sink, hook);
      ASSERT_EQ(static_cast<int>(hook.frames.size()), frames) << "block " << n;
    }
  }
}

// Conditioned blocks of BLOCK 2048 with DECIMATE 3, 5, 6 and 7: the raw
// words carry the number of their decimated sample in the stream (block n
// holds n B + 1, ..., n B + B, each DECIMATE times), so the conditioned
// blocks are consecutive numbers followed by the zeros decimation leaves.
// Every frame must hold 256 consecutive numbers, the frames end to end:
// every sample reaches exactly one frame and no frame holds a zero.
TEST(FrameSchedule, EveryDecimatedSampleReachesAFrame) {
  for (int factor : {3, 5, 6, 7}) {
    SCOPED_TRACE("DECIMATE " + std::to_string(factor));
    Defaults(256, 256, 256, 2048);
    Settings.DECIMATE = static_cast<int16_t>(factor);
    Settings.GAINUP = 1;
    const int b = 2048 / factor, blocks = 4;

    struct Marks : FrameHook {
      std::vector<std::vector<int16_t>> frames;
      void AfterFrame(const int16_t* frame, int available, const int16_t*, int) override {
        EXPECT_GE(available, 256);
        frames.emplace_back(frame, frame + 256);
      }
    } hook;
    RecordingSink sink;
    for (int n = 0; n < blocks; ++n) {
      for (int k = 0; k < 2048; ++k) BlockBuffer[k] = static_cast<int16_t>(n * b + k / factor + 1);
      ConditionBlock();
      ASSERT_EQ(BlockBuffer[0], n * b + 1);
      ASSERT_EQ(BlockBuffer[b - 1], n * b + b);
      ASSERT_EQ(BlockBuffer[b], 0);
      ProcessBlock(BlockBuffer, b, NormalLayoutLines(256, 224), 224, sink, hook);
    }
    const int frames = blocks * b / 256;  // the rest waits for a fifth block
    ASSERT_EQ(static_cast<int>(hook.frames.size()), frames);
    for (int f = 0; f < frames; ++f)
      for (int k = 0; k < 256; ++k) ASSERT_EQ(hook.frames[f][k], 256 * f + k + 1) << "frame " << f << " sample " << k;
    EXPECT_EQ(SpectraCount, frames);
    EXPECT_EQ(static_cast<int>(sink.xs.size()), frames);
    int starts[8];
    ASSERT_GE(FrameStarts(b, starts, 8), 1);
    EXPECT_EQ(starts[0], 256 * frames - blocks * b);  // the carried samples come first
  }
}

// The frame that spans two blocks is analysed as the stream holds it: a tone
// in samples 256..340 of a 341-sample block that goes on in samples 0..170
// of the next gives the second column, equal to the analysis of the 256
// samples in one piece (and of the 257th too, which the derivative filter
// reads).
TEST(FrameSchedule, FrameAcrossTwoBlocksIsTheStreamsSamples) {
  for (int dsp : {0, 1}) {
    SCOPED_TRACE("DSP " + std::to_string(dsp));
    Defaults(256, 256, 256, 1024);
    Settings.DSP = static_cast<int16_t>(dsp);
    BuildWindow(0, 256);
    auto tone = [](int n) { return static_cast<int16_t>((n / 4) % 2 ? 8000 : -8000); };
    std::vector<int16_t> first(341, 0), second(341, 0), piece(257);
    for (int k = 256; k < 341; ++k) first[k] = tone(k);
    for (int k = 0; k < 172; ++k) second[k] = tone(341 + k);
    for (int k = 0; k < 257; ++k) piece[k] = tone(256 + k);
    RecordingSink sink;
    CountingHook hook;
    ProcessBlock(first.data(), 341, 130, 224, sink, hook);
    ASSERT_EQ(sink.columns.size(), 1u);
    if (dsp == 0) {
      for (int16_t v : sink.columns[0]) EXPECT_EQ(v, 0);  // the silent first frame
    }
    ProcessBlock(second.data(), 341, 130, 224, sink, hook);
    ASSERT_EQ(sink.columns.size(), 2u);

    AnalyseFrame(piece.data(), 257, 130);
    LineToColumn(SpectrumLine, 224);
    const std::vector<int16_t> expected(Column + 1, Column + 225);
    EXPECT_EQ(sink.columns[1], expected);
    EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 5);
  }
}

// A run's first block begins with samples from before the run (the
// capture's history words); no frame holds them. The stream's samples carry
// their number from 1 at the first block's first word, so the lead holds
// 1 .. lead and the input begins at lead + 1. Two blocks per case: the first
// sample of each frame, and the number of frames of each block.
TEST(FrameSchedule, ALeadAtTheRunsStartIsLeftOutOfTheFirstFrame) {
  struct Case {
    const char* what;
    int fft, xstep, count, lead;
    std::vector<int> first_samples;  // of the frames of both blocks, in order
  } cases[] = {
      {"direct: the first frame behind the lead, the rest in place", 256, 256, 1024, 9,
       {10, 257, 513, 769, 1025, 1281, 1537, 1793}},
      {"DECIMATE 3: the lead's three samples; the tail carried from the frame's end", 256, 256, 341, 3, {4, 260}},
      {"one frame a block: none fits behind the lead, the frames begin after it", 1024, 1024, 1024, 9, {10}},
      {"no lead: the frames from the block's start", 256, 256, 1024, 0, {1, 257, 513, 769, 1025, 1281, 1537, 1793}},
      // The overlap history before the run is silence: two frames start in it.
      {"overlap: the schedule in the history is kept", 256, 128, 512, 9, {0, 0, 1, 129, 257, 385, 513, 641}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Defaults(c.fft, c.fft, c.xstep, 4096);
    ResetFrameSchedule(c.lead);
    struct FirstSamples : FrameHook {
      std::vector<int> firsts;
      void AfterFrame(const int16_t* frame, int, const int16_t*, int) override { firsts.push_back(frame[0]); }
    } hook;
    RecordingSink sink;
    std::vector<int16_t> block(static_cast<size_t>(c.count));
    for (int n = 0; n < 2; ++n) {
      for (int k = 0; k < c.count; ++k) block[static_cast<size_t>(k)] = static_cast<int16_t>(n * c.count + k + 1);
      ProcessBlock(block.data(), c.count, NormalLayoutLines(c.fft, 224), 224, sink, hook);
    }
    EXPECT_EQ(hook.firsts, c.first_samples);
    if (c.xstep == c.fft) {
      for (size_t f = 0; f < hook.firsts.size(); ++f) EXPECT_GT(hook.firsts[f], c.lead) << "frame " << f << " holds the lead";
    }
  }
}

TEST(FrameSchedule, ZeroStepFallsBackToTheTransformLength) {
  Defaults(256, 256, 0, 1024);
  int starts[8];
  EXPECT_EQ(FrameStarts(1024, starts, 8), 4);
  EXPECT_EQ(starts[3], 768);
}

TEST(FrameSchedule, SpectrumOffStillCountsFrames) {
  Defaults(256, 256, 256, 1024);
  Settings.SPECMODE = 0;
  std::vector<int16_t> block(1024, 5);
  RecordingSink sink;
  CountingHook hook;
  ProcessBlock(block.data(), 1024, 130, 224, sink, hook);
  EXPECT_TRUE(sink.xs.empty());
  EXPECT_EQ(hook.frames.size(), 4u);
  EXPECT_EQ(hook.withLine, 0);
  EXPECT_EQ(SpectraCount, 4);
  EXPECT_EQ(ColumnX, 4);
}

}  // namespace
}  // namespace velka
