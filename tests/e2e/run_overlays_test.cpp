// Whole runs of the program headless with a 1000 Hz tone: the status block
// in the transcript, the track file, the envelope file, and a track file that
// cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "platform/number_text.h"
#include "support/dos_text_lines.h"

namespace velka {
namespace {

test::ProgramRun RunWithTone(const test::TempFolder& folder, const std::string& keys) {
  return test::RunVelka(folder, keys, "", nullptr, "--input tone:1000");
}

using test::CrLfLines;

TEST(RunOverlays, TheStatusBlockOfTheDefaultsIsInTheTranscript) {
  test::TempFolder folder;
  const test::ProgramRun run = RunWithTone(folder, "{ENTER}GO{ENTER}{WAIT 2}Q{ENTER}Q{ENTER}");
  EXPECT_EQ(run.status, 0) << run.errors;
  // 256 / 32000 s is 8 ms; the Hann window's bandwidth 32000 / 256 x 1.44
  // gives 180 Hz; no overlap.
  EXPECT_TRUE(test::HasLine(run, " FFT 256  8 ms  Window Hanning 256  Bandwidth 180 Hz  Overlap 0 %")) << run.transcript;
  EXPECT_TRUE(test::HasLine(run, " 32000 s/s M Gain 0 dB (\xC2\xB1 1 V) "));
  EXPECT_TRUE(test::Has(run, " x line 6dB/colour \xE2\x96\x88\xE2\x96\x88"));
}

TEST(RunOverlays, TrackingAThousandHertzToneWritesItsRecords) {
  test::TempFolder folder;
  const test::ProgramRun run =
      RunWithTone(folder, "{ENTER}TRACK 1{ENTER}TRACKMODE 1,TRK.DAT{ENTER}GO{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(test::Has(run, "Track 8  1000 Hz     "));
  const std::vector<std::string> lines = CrLfLines(folder.Read("TRK.DAT"));
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[1], " COUNTSPECTRA, TIME, HZ, LEVELpp, LEVELdBpp, EnvePP");
  EXPECT_NE(lines[0].find(" TRK.DAT"), std::string::npos) << lines[0];
  int32_t previous = -1;
  for (size_t k = 2; k < lines.size(); ++k) {
    const std::vector<std::string> fields = test::CommaFields(lines[k]);
    ASSERT_EQ(fields.size(), 6u) << lines[k];
    for (const std::string& f : fields) EXPECT_EQ(f, PrintNumber(static_cast<float>(TextValue(f)))) << lines[k];
    // Within one line (125 Hz) of the tone, frame counts rising.
    EXPECT_NEAR(TextValue(fields[2]), 1000, 125) << lines[k];
    EXPECT_GT(TextValue(fields[0]), previous);
    previous = static_cast<int32_t>(TextValue(fields[0]));
  }
}

TEST(RunOverlays, TheEnvelopeFileHoldsAHeaderAndOneValuePerFrame) {
  test::TempFolder folder;
  const test::ProgramRun run =
      RunWithTone(folder, "{ENTER}ENVESAVE 1{ENTER}ENV{ENTER}TRACK 1{ENTER}TRACKMODE 1,T.DAT{ENTER}GO{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string file = folder.Read("ENV.DAP");
  ASSERT_GT(file.size(), 256u);
  ASSERT_EQ(file.size() % 2, 0u);
  const size_t values = (file.size() - 256) / 2;
  EXPECT_EQ(file.substr(18, 6), "125   ");
  EXPECT_EQ(file.substr(26, 6), (std::to_string(values) + "      ").substr(0, 6));
  EXPECT_EQ(file.substr(32, 16), "Envelope 256    ");
  EXPECT_EQ(file.substr(48, 34), "SF 32000 x 1 FFT 256 WS 256 WX 256");
  // One value per frame: as many as the track file has records.
  EXPECT_EQ(CrLfLines(folder.Read("T.DAT")).size() - 2, values);
}

TEST(RunOverlays, ATrackFileThatIsAFolderIsReportedAndTheRunGoesOn) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder / "TRK.DAT");
  const test::ProgramRun run =
      RunWithTone(folder, "{ENTER}TRACK 1{ENTER}TRACKMODE 1,TRK.DAT{ENTER}GO{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(test::Has(run, "Cannot open TRK.DAT"));
  EXPECT_TRUE(test::Has(run, "Track 8  1000 Hz"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "TRK.DAT"));
}

}  // namespace
}  // namespace velka
