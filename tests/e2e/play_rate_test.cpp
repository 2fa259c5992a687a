// The answers of the playback dialogue, end to end: rates the card cannot
// play are brought into its range, so the player stays responsive, and a
// start past the end of the file plays nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include <vector>

#include "e2e/program_run.h"
#include "support/wav_bytes.h"

namespace velka::test {
namespace {

// A 32000 Hz mono 16-bit WAV file of `samples` samples of a square wave.
std::string SquareWav(int samples) {
  std::vector<int16_t> square(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) square[static_cast<size_t>(i)] = (i / 16) % 2 ? -8000 : 8000;
  return MonoWav(32000, square);
}

struct RateCase {
  const char* typed;
  const char* played;  // the rate on the status line
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.typed; }

class TypedPlayRate : public ::testing::TestWithParam<RateCase> {};

// The status line shows the rate the card was set to; Q typed during the
// play ends it and the command loop reads the QUIT after it.
TEST_P(TypedPlayRate, IsKeptWithinTheCardsRange) {
  const RateCase& c = GetParam();
  TempFolder folder;
  folder.Write("IN.WAV", SquareWav(8192));
  const ProgramRun run = RunVelka(
      folder, "{ENTER}PLAYFILE IN.WAV{ENTER}" + std::string(c.typed) + "{ENTER}0{ENTER}{WAIT 3}Q{ENTER}QUIT{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, "Play Rate (default 32000, -1 Mute)  ? " + std::string(c.typed))) << run.transcript;
  EXPECT_TRUE(Has(run, "IN.WAV 8192 s 32000 s/s >> " + std::string(c.played) + " s/s")) << run.transcript;
  EXPECT_TRUE(Has(run, ">> QUIT"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedPlayRate,
                         ::testing::Values(RateCase{"1", "4600"}, RateCase{"4599.4", "4600"},
                                           RateCase{"8000", "8000"}, RateCase{"45000", "45000"},
                                           RateCase{"70000", "45000"}, RateCase{"99999999999", "45000"}));

// A start time far past the end (its byte offset at the top of the range)
// plays nothing, and the command loop goes on.
TEST(PlayStart, FarPastTheEndPlaysNothing) {
  TempFolder folder;
  folder.Write("IN.WAV", SquareWav(8192));
  const ProgramRun run =
      RunVelka(folder, "{ENTER}PLAYFILE IN.WAV{ENTER}0{ENTER}1e20{ENTER}{WAIT 1}Q{ENTER}QUIT{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, "Start Play at (s)  ? 1e20")) << run.transcript;
  EXPECT_TRUE(Has(run, ">> QUIT"));
}

// A name that starts with "/" is a host file: PLAYFILE plays it from where
// it is, outside every DOS drive, whatever the case the line was typed in.
TEST(PlayHostFile, AnAbsoluteHostPathPlays) {
  TempFolder folder;
  TempFolder elsewhere;
  elsewhere.Write("Takes/In.wav", SquareWav(8192));
  const std::string path = elsewhere.path() + "/Takes/In.wav";
  const ProgramRun run = RunVelka(folder, "{ENTER}PLAYFILE " + path + "{ENTER}{ENTER}0{ENTER}{WAIT 3}Q{ENTER}QUIT{ENTER}");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(Has(run, "not found")) << run.transcript;
  // The file's own header read, and the play's status line (8192 samples
  // at 32000 s/s) drawn.
  // (The status row is cut at the screen's edge: a long folder name leaves
  // less of it.)
  std::string status = path;
  for (char& ch : status) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  status += " 8192 s 32000 s/s";
  EXPECT_TRUE(Has(run, "\n" + status.substr(0, 70))) << status << "\n" << run.transcript;
  EXPECT_TRUE(Has(run, "Sample rate     32000 \n"));
  EXPECT_TRUE(Has(run, ">> QUIT"));
}

}  // namespace
}  // namespace velka::test
