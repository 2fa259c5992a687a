// The program itself tracks a tone with a track mode that saves data but no
// file name given: the records go to TRACK.DAT and name the tone's
// frequency within one spectrum line.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "platform/number_text.h"
#include "support/dos_text_lines.h"

namespace velka::test {
namespace {

constexpr double kToneHz = 1300;              // between two lines
constexpr double kLineHz = 32000.0 / 256;     // FFT 256 at 32000 s/s


struct TrackCase {
  const char* what;
  const char* keys;  // how the track mode is set
};

class TrackFileByDefault : public ::testing::TestWithParam<TrackCase> {};

TEST_P(TrackFileByDefault, RecordsTheTonesFrequency) {
  const TrackCase& c = GetParam();
  TempFolder folder;
  const ProgramRun run = RunVelka(folder,
                                  std::string("{ENTER}TRACK ON{ENTER}TRACKSET 500,4000{ENTER}") + c.keys +
                                      "GO{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}",
                                  "", nullptr, "--input tone:1300");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(folder.Has("TRACK.DAT")) << c.what;
  const std::vector<std::string> lines = CrLfLines(folder.Read("TRACK.DAT"));
  ASSERT_GT(lines.size(), 2u + 100) << c.what << ": a record a frame, 125 a second";
  EXPECT_NE(lines[0].find(" TRACK.DAT"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], " COUNTSPECTRA, TIME, HZ, LEVELpp, LEVELdBpp, EnvePP");
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string> f = CommaFields(lines[i]);
    ASSERT_EQ(f.size(), 6u) << lines[i];
    EXPECT_NEAR(TextValue(f[2]), kToneHz, kLineHz) << c.what << ", record " << i - 1 << ": " << lines[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackFileByDefault,
                         ::testing::Values(TrackCase{"TRACKMODE 1", "TRACKMODE 1{ENTER}"},
                                           TrackCase{"TRACKMODE 2", "TRACKMODE 2{ENTER}"},
                                           TrackCase{"asked, no name typed", "TRACKMODE{ENTER}1{ENTER}{ENTER}"}),
                         [](const ::testing::TestParamInfo<TrackCase>& info) {
                           return std::string(info.index == 0 ? "Mode1" : info.index == 1 ? "Mode2" : "AskedNoName");
                         });

}  // namespace
}  // namespace velka::test
