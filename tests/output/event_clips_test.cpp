// The event clips against the sound that went through the block tap: a ramp
// whose every sample is known, fed block by block as the frame schedule
// feeds it, with events at chosen frames. Each clip must hold the ramp sample
// for sample from its start, and CLIPS.DAT must say where it came from.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/run_hooks.h"
#include "output/clip_file.h"
#include "output/event_clips.h"
#include "output/run_files_fixture.h"
#include "platform/number_text.h"
#include "support/clip_listing.h"

namespace velka {
namespace {

// At this rate a sample lasts a millisecond, so frame 100 stands at sample 1000, one second in.
constexpr int kRate = 1000;   // analysed samples a second
constexpr int kXstep = 10;    // a frame every 10 samples
// A block spans 40 frames, so an event is raised up to a block late. The event at sample 1000
// comes after the block ending at 1200, and its clip must still reach back to sample 800.
constexpr int kBlock = 400;

// The step 37 is odd, so no value comes back before 65,536 samples. A clip shifted by even one
// sample therefore differs from the ramp at once. Sample 0 is 11 - 32768 = -32757.
int16_t Ramp(int64_t i) { return static_cast<int16_t>((i * 37 + 11) % 65536 - 32768); }

using test::ClipLine;
using test::ReadClipLines;

// The samples of a clip file after its 44-byte header, with the header's
// rate, channels and width checked.
std::vector<int16_t> ClipSamples(const std::string& bytes) {
  // Anything that is not a WAV file gives no samples, which the callers' size checks then report.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0) return {};
  // The bytes are little-endian and go through uint8_t first: a plain char of 0xFF may be negative
  // and would spoil the higher bits.
  auto u16 = [&](size_t at) { return static_cast<int>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return static_cast<int64_t>(u16(at)) | static_cast<int64_t>(u16(at + 2)) << 16; };
  // These are EXPECTs because googletest's ASSERT macros need a function that returns void.
  EXPECT_EQ(u16(22), 1) << "mono";
  EXPECT_EQ(u32(24), kRate);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(u32(40), static_cast<int64_t>(bytes.size()) - 44) << "data length";
  EXPECT_EQ(u32(4), static_cast<int64_t>(bytes.size()) - 8) << "RIFF length";
  std::vector<int16_t> samples;
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) samples.push_back(static_cast<int16_t>(u16(at)));
  return samples;
}

// Sets up a recording whose numbers are easy to follow and feeds it the ramp. The feed position
// and the event count live in the fixture, so a second Feed carries on where the first one
// stopped.
class EventClips : public test::RunOutputsTest {
 protected:
  void SetUp() override {
    RunOutputsTest::SetUp();
    Settings.EffectiveRate = kRate;
    Settings.DECIMATE = 1;
    Settings.Xstep = kXstep;
    Settings.RECPATH = "C:\\";
    // 200 samples before the event and 300 after it, so a lone event gives a clip of 500.
    Settings.ClipBefore = 0.2f;
    Settings.ClipAfter = 0.3f;
  }
  // Tests that have already finished their clips come through here too, so finishing must bear
  // being repeated. It also ends the clips of a test that an ASSERT cut short, before the base
  // fixture is taken down.
  void TearDown() override {
    FinishEventClips();
    RunOutputsTest::TearDown();
  }
  // Feeds the ramp from `fed` up to `until`, in blocks, raising each event
  // (a frame count) once the block holding its frame has gone in.
  void Feed(int64_t until, const std::vector<int32_t>& frames = {}) {
    // The frames are walked once, in order, so they must be given in ascending order; one that
    // lies past `until` is not raised.
    size_t next = 0;
    while (fed_ < until) {
      // The last block may be short: 3000 samples go in as seven blocks of 400 and one of 200.
      const int n = static_cast<int>(std::min<int64_t>(kBlock, until - fed_));
      std::vector<int16_t> block(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) block[static_cast<size_t>(i)] = Ramp(fed_ + i);
      TapBlock(block.data(), n);
      fed_ += n;
      // Several events can fall due after one block: frames 100, 110 and 120 are all raised when
      // 1200 samples are in.
      while (next < frames.size() && int64_t{frames[next]} * kXstep <= fed_) {
        ++events_;
        ClipEvent(frames[next++], events_);
      }
    }
  }
  // Gives the full 80 columns, blanks included, so an exact comparison must pad its text to that
  // width.
  std::string Row30() const {
    std::string row;
    for (int col = 1; col <= 80; ++col) row += static_cast<char>(Pc().text.CharAt(30, col));
    return row;
  }
  int64_t fed_ = 0;
  int32_t events_ = 0;
};

struct Case {
  const char* what;
  std::vector<int32_t> frames;  // event frames (x 10 samples)
  int64_t sound;                // samples fed in all
  // The clips expected: first event, start and length in samples.
  std::vector<std::array<int64_t, 3>> clips;
};

// Takes the feeding from EventClips and one Case from the table below.
class EventClipCases : public EventClips, public testing::WithParamInterface<Case> {};

TEST_P(EventClipCases, EachClipHoldsTheSoundFromItsStartAndIsListed) {
  const Case& c = GetParam();
  // The sound must be started before the first block. The files are read after FinishEventClips,
  // since the last clip may still be open when the sound ends.
  StartClipSound(0);
  ASSERT_TRUE(EventClipsOn());
  Feed(c.sound, c.frames);
  FinishEventClips();
  const std::vector<ClipLine> lines = ReadClipLines(dir.Read("CLIPS.DAT"));
  ASSERT_EQ(lines.size(), c.clips.size()) << dir.Read("CLIPS.DAT");
  for (size_t k = 0; k < c.clips.size(); ++k) {
    // The event number counts from 1, hence the - 1 when its frame is looked up below.
    const auto [event, start, length] = c.clips[k];
    const ClipLine& line = lines[k];
    EXPECT_EQ(line.name, ClipName(static_cast<int>(k + 1)));
    EXPECT_EQ(line.event, event);
    EXPECT_NEAR(line.event_s, static_cast<double>(c.frames[static_cast<size_t>(event - 1)]) * kXstep / kRate, 1e-6);
    EXPECT_NEAR(line.start_s, static_cast<double>(start) / kRate, 1e-6);
    EXPECT_NEAR(line.length_s, static_cast<double>(length) / kRate, 1e-6);
    const std::vector<int16_t> samples = ClipSamples(dir.Read(line.name));
    ASSERT_EQ(static_cast<int64_t>(samples.size()), length) << line.name;
    // The ASSERT stops at the first wrong sample, so a shifted clip does not print hundreds of
    // failures.
    for (int64_t i = 0; i < length; ++i)
      ASSERT_EQ(samples[static_cast<size_t>(i)], Ramp(start + i)) << line.name << " sample " << i;
  }
  EXPECT_EQ(ClipsWritten(), static_cast<int32_t>(c.clips.size()));
}

// Frame 100 is sample 1000: the clip runs from 800 to 1300. Frame 5 is sample 50, so its start is
// held at 0 and its length is 50 + 300 = 350. Frame 120 (1200) lies inside the first clip and
// moves its end to 1500, giving 700. Frame 135 (1350) lies past 1300 and opens a clip at 1150, so
// samples 1150 to 1299 are in both. With 2600 samples fed, the clip from 2300 has just 300.
INSTANTIATE_TEST_SUITE_P(
    Sound, EventClipCases,
    testing::Values(
        Case{"one event: 200 before, 300 after", {100}, 3000, {{1, 800, 500}}},
        Case{"an event in the first 0.2 s starts at the first sample", {5}, 3000, {{1, 0, 350}}},
        Case{"an event inside the clip extends it", {100, 120}, 3000, {{1, 800, 700}}},
        Case{"an event past the clip's end opens another, overlapping in sound", {100, 135}, 3000,
             {{1, 800, 500}, {2, 1150, 500}}},
        Case{"a burst of events gives one clip", {100, 110, 120, 130, 140}, 3000, {{1, 800, 900}}},
        Case{"the sound ends inside a clip: it is shorter", {250}, 2600, {{1, 2300, 300}}},
        Case{"events far apart, in blocks of their own", {50, 150, 250}, 3000,
             {{1, 300, 500}, {2, 1300, 500}, {3, 2300, 500}}}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST_F(EventClips, ClipsAreNumberedAfterTheHighestInTheFolder) {
  dir.Write("EV0007.WAV", "x");
  dir.Write("ev0003.wav", "x");
  // A name with two digits does not count as a clip: if it did, the next number would be 13 and
  // not 8.
  dir.Write("EV12.WAV", "x");
  StartClipSound(0);
  Feed(3000, {100, 200});
  FinishEventClips();
  const std::vector<ClipLine> lines = ReadClipLines(dir.Read("CLIPS.DAT"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].name, "EV0008.WAV");
  EXPECT_EQ(lines[1].name, "EV0009.WAV");
  EXPECT_EQ(dir.Read("EV0007.WAV"), "x") << "an earlier clip is never written over";
}

TEST_F(EventClips, WhenTheNamesRunOutItSaysSoOnceAndWritesNothing) {
  dir.Write("EV9999.WAV", "x");
  StartClipSound(0);
  // The events are 1000 samples apart, so they would need three separate clips.
  Feed(3000, {50, 150, 250});
  FinishEventClips();
  EXPECT_EQ(dir.Read("EV9999.WAV"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir / "CLIPS.DAT"));
  EXPECT_EQ(ClipsMessage(), "No clip name left: EV9999.WAV reached, no more clips");
  EXPECT_NE(Row30().find("No clip name left"), std::string::npos) << Row30();
}

TEST_F(EventClips, TheProgramsOwnDriveTakesNoClipAndSaysSoOnTheRow) {
  test::TempFolder program;
  program.Write("VELKA.HLP", "help");
  Pc().dos.MapDrive('Z', program.path());
  // The drive is mapped to a real folder and then made read-only, so a clip that slipped through
  // would show up in the listing below.
  Pc().dos.SetDriveReadOnly('Z', true);
  Settings.RECPATH = "Z:\\";
  StartClipSound(0);
  Feed(3000, {100, 200});
  FinishEventClips();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(program.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"VELKA.HLP"}) << "a clip or CLIPS.DAT in the program's folder";
  EXPECT_TRUE(ClipsStopped());
  // The message takes 73 columns, and the seven blanks fill the row to 80.
  EXPECT_EQ(Row30(), " Clips stopped: Z:\\EV0001.WAV: Z: is read-only (the program's own folder)" + std::string(7, ' '));
  EXPECT_EQ(ClipsWritten(), 0);
}

TEST_F(EventClips, ARecordingFolderGivenAsAHostPathTakesTheClips) {
  // RECPATH as the command leaves a typed host path: upper case, with a
  // backslash at the end.
  test::TempFolder elsewhere;
  std::string typed = elsewhere.path();
  // The folder on disk keeps its own case, so the clips must find it from the upper-case path. The
  // cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Settings.RECPATH = typed + "\\";
  StartClipSound(0);
  Feed(3000, {100});
  FinishEventClips();
  EXPECT_FALSE(ClipsStopped()) << ClipsMessage();
  const std::vector<ClipLine> lines = ReadClipLines(elsewhere.Read("CLIPS.DAT"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, "EV0001.WAV");
  const std::vector<int16_t> samples = ClipSamples(elsewhere.Read("EV0001.WAV"));
  ASSERT_FALSE(samples.empty());
  // Rounded, not truncated, because a time such as 0.8 s times the rate may land just under the
  // whole sample.
  const int64_t start = std::lround(lines[0].start_s * kRate);
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], Ramp(start + static_cast<int64_t>(i))) << i;
}

TEST_F(EventClips, TheWordsBeforeTheInputAreLeftOutAndTimesAreTheInputs) {
  // A live block begins 9 words before the input: position 0 is word 0.
  StartClipSound(-9);
  // Nine more samples are fed so that the input itself still gets 3000.
  Feed(9 + 3000, {5});
  FinishEventClips();
  const std::vector<ClipLine> lines = ReadClipLines(dir.Read("CLIPS.DAT"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].start_s, 0);
  const std::vector<int16_t> samples = ClipSamples(dir.Read(lines[0].name));
  // Frame 5 ends at block sample 50, input word 41; the clip runs 300 past it.
  ASSERT_EQ(samples.size(), 341u);
  // Clip sample 0 is input word 0, which was the tenth sample fed, hence the 9.
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(samples[i], Ramp(static_cast<int64_t>(i) + 9)) << i;
}

TEST_F(EventClips, APreTriggerLongerThanTheRingIsBoundedWithOneLine) {
  // 30 s at 192,000 samples a second asks for 5,760,000 samples before the event. No sound is fed;
  // the bound must be announced at the start.
  Settings.EffectiveRate = 192000;
  Settings.ClipBefore = 30;
  StartClipSound(0);
  ASSERT_TRUE(EventClipsOn());
  // rfind from position 0 tests that the message begins with these words.
  EXPECT_EQ(ClipsMessage().rfind("Clip before event bounded to", 0), 0u) << ClipsMessage();
  EXPECT_NE(Row30().find("Clip before event bounded to"), std::string::npos);
  Settings.EffectiveRate = kRate;
}

TEST_F(EventClips, ClipsAreOffWithoutALength) {
  Settings.ClipBefore = 0;
  Settings.ClipAfter = 0;
  StartClipSound(0);
  EXPECT_FALSE(EventClipsOn());
  Feed(3000, {100});
  FinishEventClips();
  EXPECT_FALSE(std::filesystem::exists(dir / "CLIPS.DAT"));
  EXPECT_FALSE(std::filesystem::exists(dir / "EV0001.WAV"));
}

// Records to a 64 kB file system of its own, so that the disk really fills up.
class EventClipsFullDisk : public EventClips {
 protected:
  void SetUp() override {
    EventClips::SetUp();
    disk_ = dir / "disk";
    std::filesystem::create_directory(disk_);
    if (mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); needs root";
    // Set after the mount has succeeded, because TearDown also runs for a skipped test and must
    // not unmount what was never mounted.
    mounted_ = true;
    Pc().dos.MapDrive('D', disk_);
    Settings.RECPATH = "D:\\";
  }
  void TearDown() override {
    // The clips are finished before their disk is taken away; the base TearDown then finishes them
    // again.
    FinishEventClips();
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    EventClips::TearDown();
  }
  std::string disk_;
  bool mounted_ = false;
};

TEST_F(EventClipsFullDisk, AFullDiskStopsTheClipsWithOneLineAndLeavesNoPart) {
  // 40,000 samples (80 kB) for the first clip: more than the disk holds.
  Settings.ClipBefore = 0;
  // The first event, at sample 100, wants sound up to 40,100. The second, at 45,000, lies past
  // that and would ask for a clip of its own after the stop.
  Settings.ClipAfter = 40;
  StartClipSound(0);
  Feed(50000, {10, 4500});
  // Read before FinishEventClips, so the line must appear while the sound is still running.
  const std::string row = Row30();
  EXPECT_EQ(row.find("Clips stopped:"), 1u) << row;
  EXPECT_TRUE(ClipsStopped());
  // The sound still goes through: the run is not held up.
  Feed(60000);
  FinishEventClips();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(disk_)) left.push_back(entry.path().filename());
  EXPECT_TRUE(left.empty()) << "no clip, no temporary file, no line: " << (left.empty() ? "" : left[0]);
  EXPECT_EQ(ClipsWritten(), 0);
}

}  // namespace
}  // namespace velka
