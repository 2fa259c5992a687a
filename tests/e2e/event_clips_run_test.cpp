// The whole program catching events: a sound file with 0.1 s tone bursts,
// analysed live, played back and rendered, with TRIGCLIP 0.2,0.3. Every clip
// must be the input file itself, sample for sample, from 0.2 s before its
// event, and CLIPS.DAT must list it.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "platform/number_text.h"
#include "support/clip_listing.h"
#include "support/sound_files.h"

namespace velka {
namespace {

constexpr int kRate = 44100;
constexpr double kBurstSeconds = 0.1;
constexpr double kFrameSeconds = 1024.0 / kRate;

struct Sound {
  int rate = 0;
  int channels = 0;
  std::vector<short> samples;
};

Sound ReadSound(const std::string& path) {
  Sound sound;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return sound;
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  sound.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_read_short(file, sound.samples.data(), static_cast<sf_count_t>(sound.samples.size()));
  sf_close(file);
  return sound;
}

// A faint 300 Hz hum with 1000 Hz bursts of 0.1 s at `bursts`.
bool WriteBursts(const test::TempFolder& folder, const std::vector<double>& bursts, double seconds) {
  return test::WriteSoundFile(folder / "BURSTS.WAV", kRate, 1, static_cast<long>(seconds * kRate), [=](int, long i) {
    const double t = static_cast<double>(i) / kRate;
    for (double start : bursts)
      if (t >= start && t < start + kBurstSeconds) return 0.6 * std::sin(2 * M_PI * 1000 * t);
    return 0.01 * std::sin(2 * M_PI * 300 * t);
  });
}

using test::ClipLine;
using test::ReadClipLines;

// Each clip is the input from its listed start for its listed length; the
// start lies `before` s ahead of the event (or at 0), the event at its burst.
void ExpectClips(const test::TempFolder& input_folder, const std::string& folder, const std::vector<double>& bursts,
                 const std::vector<double>& lengths, double before) {
  const Sound input = ReadSound(input_folder / "BURSTS.WAV");
  ASSERT_EQ(input.rate, kRate);
  const std::vector<ClipLine> lines = ReadClipLines(test::ReadAll(folder + "/CLIPS.DAT"));
  ASSERT_EQ(lines.size(), lengths.size()) << test::ReadAll(folder + "/CLIPS.DAT");
  for (size_t k = 0; k < lines.size(); ++k) {
    const ClipLine& line = lines[k];
    char name[32];
    std::snprintf(name, sizeof name, "EV%04d.WAV", static_cast<int>(k + 1));
    EXPECT_EQ(line.name, name);
    EXPECT_GE(line.event_s, bursts[k] - kFrameSeconds) << line.name;
    EXPECT_LE(line.event_s, bursts[k] + kFrameSeconds) << line.name;
    EXPECT_NEAR(line.start_s, std::max(0.0, line.event_s - before), 1.5 / kRate) << line.name;
    EXPECT_NEAR(line.length_s, lengths[k], 1.5 / kRate) << line.name;
    const Sound clip = ReadSound(folder + "/" + line.name);
    ASSERT_EQ(clip.rate, kRate) << line.name;
    ASSERT_EQ(clip.channels, 1) << line.name;
    ASSERT_EQ(static_cast<long>(clip.samples.size()), std::lround(line.length_s * kRate)) << line.name;
    const long start = std::lround(line.start_s * kRate);
    ASSERT_LE(start + static_cast<long>(clip.samples.size()), static_cast<long>(input.samples.size()));
    for (size_t i = 0; i < clip.samples.size(); ++i)
      ASSERT_EQ(clip.samples[i], input.samples[static_cast<size_t>(start) + i])
          << line.name << " sample " << i << " (input sample " << start + static_cast<long>(i) << ")";
  }
}

const std::vector<double> kFourBursts = {0.5, 1.25, 1.62, 2.4};
constexpr const char* kSettings =
    "{ENTER}SF 44100{ENTER}FFT 1024{ENTER}OVL 93.75{ENTER}TRIGMODE 2,3000,300{ENTER}TRIGACTION 1{ENTER}{ENTER}"
    "TRIGCLIP 0.2,0.3{ENTER}TRIGGER 1{ENTER}";

enum class Source { kLive, kPlayback, kRender };

test::ProgramRun RunFrom(const test::TempFolder& folder, Source source, const std::string& settings, double seconds) {
  switch (source) {
    case Source::kLive: {
      char wait[32];
      std::snprintf(wait, sizeof wait, "{WAIT %.2f}", seconds);
      return test::RunVelka(folder, settings + "GO{ENTER}" + wait + "Q{ENTER}Q{ENTER}", "", nullptr,
                            "--input file:BURSTS.WAV");
    }
    case Source::kPlayback:
      // Muted (-1), from the start of the file (0 s).
      return test::RunVelka(folder, settings + "PLAYFILE BURSTS.WAV{ENTER}-1{ENTER}0{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}");
    case Source::kRender:
      std::filesystem::create_directory(folder / "clips");
      return test::RunProgram(folder,
                              "--render out.png --input file:BURSTS.WAV --clips clips --commands "
                              "'FFT 1024,OVL 93.75,\"TRIGMODE 2,3000,300\",\"TRIGCLIP 0.2,0.3\",TRIGGER 1'");
  }
  return {};
}

class FourBursts : public testing::TestWithParam<Source> {};

TEST_P(FourBursts, EachBurstGivesOneClipOfHalfASecondThatIsTheInput) {
  test::TempFolder folder;
  ASSERT_TRUE(WriteBursts(folder, kFourBursts, 3.0));
  const test::ProgramRun run = RunFrom(folder, GetParam(), kSettings, 3.2);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(test::Has(run, "LOST"));
  const std::string where = GetParam() == Source::kRender ? folder / "clips" : folder.path();
  ExpectClips(folder, where, kFourBursts, {0.5, 0.5, 0.5, 0.5}, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Sources, FourBursts, testing::Values(Source::kLive, Source::kPlayback, Source::kRender),
                         [](const testing::TestParamInfo<Source>& info) {
                           return info.param == Source::kLive ? "live"
                                  : info.param == Source::kPlayback ? "playback" : "render";
                         });

TEST(EventClipsRun, EventsInsideAClipMakeItOneLongerClip) {
  test::TempFolder folder;
  // Bursts 0.1 s apart; a reject time of 50 ms lets the second one register.
  ASSERT_TRUE(WriteBursts(folder, {0.5, 0.7}, 1.5));
  std::string settings = kSettings;
  settings.replace(settings.find("2,3000,300"), 10, "2,3000,50");
  const test::ProgramRun run = RunFrom(folder, Source::kLive, settings, 1.4);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string events = folder.Read("TRIGGER.DAT");
  ASSERT_NE(events.find("\r\n 2 ,"), std::string::npos) << "two events: " << events;
  // 0.2 s before the first event to 0.3 s after the second.
  const std::vector<ClipLine> lines = ReadClipLines(folder.Read("CLIPS.DAT"));
  ASSERT_EQ(lines.size(), 1u) << folder.Read("CLIPS.DAT");
  EXPECT_EQ(lines[0].event, 1);
  EXPECT_GT(lines[0].length_s, 0.65);
  ExpectClips(folder, folder.path(), {0.5}, {lines[0].length_s}, 0.2);
}

TEST(EventClipsRun, APlaybackFromALaterStartGivesTimesInTheFilesTime) {
  test::TempFolder folder;
  ASSERT_TRUE(WriteBursts(folder, kFourBursts, 3.0));
  const test::ProgramRun run = test::RunVelka(
      folder, std::string(kSettings) + "PLAYFILE BURSTS.WAV{ENTER}-1{ENTER}0.9{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  // From 0.9 s (the first event comes after the reject time, 0.3 s): the
  // bursts after 1.2 s, at their times in the file, each clip the file's
  // own sound there.
  ExpectClips(folder, folder.path(), {1.25, 1.62, 2.4}, {0.5, 0.5, 0.5}, 0.2);
}

class EarlyEvent : public testing::TestWithParam<Source> {};

TEST_P(EarlyEvent, AnEventInTheFirstTenthOfASecondGivesAClipFromTheFirstSample) {
  test::TempFolder folder;
  ASSERT_TRUE(WriteBursts(folder, {0.05}, 1.0));
  // The first event of a run comes after the reject time: 16 ms here.
  std::string settings = kSettings;
  settings.replace(settings.find("2,3000,300"), 10, "2,3000,16");
  const test::ProgramRun run = RunFrom(folder, GetParam(), settings, 0.9);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<ClipLine> lines = ReadClipLines(folder.Read("CLIPS.DAT"));
  ASSERT_EQ(lines.size(), 1u) << folder.Read("CLIPS.DAT");
  EXPECT_EQ(lines[0].start_s, 0);
  // 0.3 s past its event at the least (the burst outlasts the reject time,
  // so its later events extend the clip).
  EXPECT_GE(lines[0].length_s, lines[0].event_s + 0.3 - 1.5 / kRate);
  ExpectClips(folder, folder.path(), {0.05}, {lines[0].length_s}, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Sources, EarlyEvent, testing::Values(Source::kLive, Source::kPlayback),
                         [](const testing::TestParamInfo<Source>& info) {
                           return info.param == Source::kLive ? "live"
                                  : info.param == Source::kPlayback ? "playback" : "render";
                         });

}  // namespace
}  // namespace velka
