// The run path with every per-frame output on allocates nothing from frame
// to frame: tracking with its status text, track file records and panel
// plot, the envelope bar and file, and the trigger with its status line,
// marks and event lines, through the normal layout's block routine.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/frame_schedule.h"
#include "analysis/run_hooks.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "display/layout.h"
#include "output/event_clips.h"
#include "output/run_files.h"
#include "output/trigger.h"
#include "output/run_files_fixture.h"
#include "settings/settings.h"
#include "support/allocation_count.h"

namespace velka {
namespace {

class RunAllocation : public test::RunOutputsTest {
 protected:
  static size_t Lines(const std::string& text) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
    return n;
  }
};

TEST_F(RunAllocation, TrackingEnvelopeAndTriggerAllocateNothingPerFrame) {
  struct Case {
    const char* what;
    int16_t trackmode;  // 1 save, 2 plot and save
    int16_t envemode;
    int16_t trigger_threshold;
  } cases[] = {
      {"track file, normal envelope, an event every frame", 1, 1, -1},
      {"plot and save, abs envelope, events at the bursts", 2, 2, 5000},
  };
  for (const Case& c : cases) {
    SetDefaults();
    Settings.TRACK = 1;
    Settings.TRACKMODE = c.trackmode;
    Settings.TrackFileOn = 1;
    Settings.TrackFile = "TRACK.DAT";
    Settings.ENVEMODE = c.envemode;
    Settings.ENVESAVE = 1;
    Settings.EnveFile = "ENVE";
    Settings.TRIGGER = 1;
    Settings.TRIGMODE = 2;
    Settings.TrigThreshold = c.trigger_threshold;
    Settings.TrigReject = 1;  // no frame is rejected
    Settings.TRIGACTION = 1;
    Settings.TrigFile = "EVENTS.DAT";
    RefreshDerived();
    std::filesystem::remove(dir / "TRACK.DAT");
    std::filesystem::remove(dir / "EVENTS.DAT");
    PrepareRunOutputs();
    ASSERT_TRUE(TrackFileOpen()) << c.what;
    ASSERT_TRUE(EnvelopeFileOpen()) << c.what;
    ASSERT_TRUE(TriggerFileOpen()) << c.what;
    ResetFrameSchedule();
    SpectraCount = 0;
    SetUpLayout();

    // A 1000 Hz tone (a tracked peak in every frame) with louder bursts.
    const int block_size = Settings.BLOCK;
    std::vector<int16_t> block(block_size);
    const int blocks = 200;
    const long allocations = testing::AllocationCount::Of([&] {
      for (int b = 0; b < blocks; ++b) {
        const double amplitude = b % 10 == 0 ? 20000 : 3000;
        for (int i = 0; i < block_size; ++i)
          block[i] = static_cast<int16_t>(
              std::lround(amplitude * std::sin(2 * M_PI * 1000 * (b * block_size + i) / 32000.0)));
        LayoutBlock(block.data(), block_size);
      }
    });
    EXPECT_EQ(allocations, 0) << c.what;
    const long frames = static_cast<long>(blocks) * block_size / Settings.Xstep;
    EXPECT_EQ(SpectraCount, frames) << c.what;
    CloseRunFiles();
    // Every frame was tracked and recorded, and the trigger wrote its events.
    EXPECT_EQ(Lines(dir.Read("TRACK.DAT")), 2u + frames) << c.what;
    const size_t events = Lines(dir.Read("EVENTS.DAT")) - 2;
    if (c.trigger_threshold < 0) {
      EXPECT_EQ(events, static_cast<size_t>(frames - 1)) << c.what << ": every frame after the first";
    } else {
      EXPECT_GE(events, static_cast<size_t>(blocks / 10 - 1)) << c.what << ": the bursts";
      EXPECT_LT(events, static_cast<size_t>(frames / 2)) << c.what;
    }
  }
}

// An event clip being written: every block goes into the pre-trigger ring
// and a piece of the clip goes to its file, and nothing is allocated. Every
// frame is an event inside the open clip, which each one extends; the clip
// written at the end is the whole sound, sample for sample.
TEST_F(RunAllocation, AClipBeingWrittenAllocatesNothingPerBlock) {
  SetDefaults();
  Settings.TRIGGER = 1;
  Settings.TRIGMODE = 2;
  Settings.TrigThreshold = -1;
  Settings.TrigReject = 1;
  Settings.ClipBefore = 1;
  Settings.ClipAfter = 300;
  Settings.RECPATH = "C:\\";
  RefreshDerived();
  PrepareRunOutputs();
  ResetFrameSchedule();
  SpectraCount = 0;
  SetUpLayout();
  StartClipSound(0);
  ASSERT_TRUE(EventClipsOn());
  const int block_size = Settings.BLOCK;
  std::vector<int16_t> block(block_size);
  auto sample_at = [](long i) { return static_cast<int16_t>(i * 7919 % 40000 - 20000); };
  auto feed = [&](int first, int blocks) {
    for (int b = first; b < first + blocks; ++b) {
      for (int i = 0; i < block_size; ++i) block[i] = sample_at(static_cast<long>(b) * block_size + i);
      LayoutBlock(block.data(), block_size);
    }
  };
  feed(0, 10);  // the first event, and its clip file opened
  const long allocations = testing::AllocationCount::Of([&] { feed(10, 200); });
  EXPECT_EQ(allocations, 0);
  const size_t samples = static_cast<size_t>(210) * block_size;
  CloseRunFiles();
  ASSERT_EQ(ClipsWritten(), 1) << ClipsMessage();
  const std::string clip = dir.Read("EV0001.WAV");
  ASSERT_EQ(clip.size(), 44 + 2 * samples);
  for (size_t i = 0; i < samples; ++i) {
    const auto sample = static_cast<int16_t>(static_cast<uint8_t>(clip[44 + 2 * i]) |
                                             static_cast<uint8_t>(clip[45 + 2 * i]) << 8);
    ASSERT_EQ(sample, sample_at(static_cast<long>(i))) << "sample " << i;
  }
}

}  // namespace
}  // namespace velka
