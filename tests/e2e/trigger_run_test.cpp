// A whole run of the program headless on a sound file with tone bursts at
// known times: the envelope trigger writes one event line per burst, at the
// burst's time within one frame, to an event file a spreadsheet reads.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "platform/number_text.h"
#include "support/dos_text_lines.h"
#include "support/sound_files.h"

namespace velka {
namespace {

constexpr int kRate = 32000;          // the default SF: the file plays at its own rate
constexpr double kFrameSeconds = 256.0 / kRate;  // FFT 256, no overlap
constexpr double kBurstSeconds = 0.06;
constexpr double kBurstAmplitude = 0.6;  // about 19,660 in sample units
const std::vector<double> kBursts = {0.5, 1.25, 1.62, 2.4};


// Near silence (a faint 300 Hz hum) with 1000 Hz bursts of 60 ms.
bool WriteBursts(const test::TempFolder& folder) {
  const long frames = static_cast<long>(3.0 * kRate);
  return test::WriteSoundFile(folder / "BURSTS.WAV", kRate, 1, frames, [](int, long i) {
    const double t = static_cast<double>(i) / kRate;
    for (double start : kBursts)
      if (t >= start && t < start + kBurstSeconds) return kBurstAmplitude * std::sin(2 * M_PI * 1000 * t);
    return 0.01 * std::sin(2 * M_PI * 300 * t);
  });
}

// Envelope 1, threshold 10000, reject 200 ms (25 frames of 8 ms): one event
// per burst, the bursts being at least 370 ms apart.
constexpr const char* kTriggerSettings =
    "{ENTER}ENVEMODE 1{ENTER}TRIGGER 1{ENTER}TRIGMODE 2,10000,200{ENTER}TRIGACTION 1{ENTER}EVENTS.DAT{ENTER}";

// The event file holds the headings and one event per burst, at the burst's
// time within one frame; the last event's status line is in the transcript.
void ExpectOneEventPerBurst(const test::TempFolder& folder, const test::ProgramRun& run) {
  const std::string file = folder.Read("EVENTS.DAT");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  const std::vector<std::string> lines = test::CrLfLines(file);
  ASSERT_EQ(lines.size(), 2 + kBursts.size()) << file;
  EXPECT_NE(lines[0].find(" EVENTS.DAT"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], " N, LABEL, COUNT, DCOUNT, TIMES, DTIMEMS");

  long previous_count = 0;
  for (size_t k = 0; k < kBursts.size(); ++k) {
    const std::string& line = lines[2 + k];
    const std::vector<std::string> f = test::CommaFields(line);
    ASSERT_EQ(f.size(), 6u) << line;
    EXPECT_EQ(f[0], PrintInt(static_cast<long>(k + 1))) << line;
    EXPECT_EQ(f[1], "") << "no mark yet: an empty label";
    const long count = static_cast<long>(TextValue(f[2]));
    const long dcount = static_cast<long>(TextValue(f[3]));
    EXPECT_EQ(f[2], PrintInt(count)) << line;
    EXPECT_EQ(f[3], PrintInt(dcount)) << line;
    EXPECT_EQ(dcount, count - previous_count) << line;
    previous_count = count;
    // TIMES is the frame count in seconds, DTIMEMS the frames since the last
    // event in ms (8 ms a frame), both in their text form.
    const float times = static_cast<float>(count) * 256.0f / 32000.0f;
    EXPECT_EQ(f[4], PrintNumber(times)) << line;
    EXPECT_EQ(f[5], PrintNumber(static_cast<float>(dcount) * 8.0f)) << line;
    EXPECT_NEAR(times, kBursts[k], kFrameSeconds) << "burst " << k;
  }
  EXPECT_TRUE(test::Has(run, "TRIG" + PrintInt(static_cast<long>(kBursts.size())) + PrintInt(previous_count)))
      << run.transcript;
}

TEST(TriggerRun, EachBurstOfTheInputWritesOneEventLineAtItsTime) {
  test::TempFolder folder;
  ASSERT_TRUE(WriteBursts(folder));
  const test::ProgramRun run = test::RunVelka(folder, std::string(kTriggerSettings) + "GO{ENTER}{WAIT 2.8}Q{ENTER}Q{ENTER}",
                                              "", nullptr, "--input file:BURSTS.WAV");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(test::Has(run, "LOST")) << "every block analysed, so frame counts are sample times";
  ExpectOneEventPerBurst(folder, run);
}

TEST(TriggerRun, APlayedFileIsTriggeredAsARunIs) {
  test::TempFolder folder;
  ASSERT_TRUE(WriteBursts(folder));
  // Muted (-1): the whole file is analysed at once, from its start (0 s).
  const test::ProgramRun run = test::RunVelka(
      folder, std::string(kTriggerSettings) + "PLAYFILE BURSTS.WAV{ENTER}-1{ENTER}0{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  ExpectOneEventPerBurst(folder, run);
}

}  // namespace
}  // namespace velka
