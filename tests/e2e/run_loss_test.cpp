// The program itself, paused in a run for a while (SPACE, a wait, SPACE):
// the card goes on writing the ring, so the first block after the pause
// reports the blocks lost, whatever the length of the pause, also when it
// lasts a whole number of laps of the ring (0.512 s at 32000 s/s).
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"

namespace velka::test {
namespace {

struct PauseCase {
  const char* wait;  // seconds between the two SPACEs, as the key script writes them
  bool lost;
};

class PausedRun : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PausedRun, TheBlocksThePauseCostAreReported) {
  const PauseCase& c = GetParam();
  TempFolder folder;
  // With REC ON the recording status shows the lost count too, at row 30.
  const std::string pause = c.wait[0] == '\0' ? "" : std::string("{SPACE}{WAIT ") + c.wait + "}{SPACE}";
  const ProgramRun run =
      RunVelka(folder, "{ENTER}REC ON{ENTER}GO{ENTER}{WAIT 1}" + pause + "{WAIT 1}Q{ENTER}Q{ENTER}", "", nullptr,
               "--input tone:1000");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(HasLine(run, "LOST"), c.lost) << "pause of " << c.wait << " s";
  EXPECT_EQ(Has(run, "LOST 1 "), c.lost) << "pause of " << c.wait << " s: one loss counted";
  EXPECT_FALSE(Has(run, "LOST 2")) << "pause of " << c.wait << " s";
}

INSTANTIATE_TEST_SUITE_P(Pauses, PausedRun,
                         ::testing::Values(PauseCase{"", false}, PauseCase{"0.3", true}, PauseCase{"0.51", true},
                                           PauseCase{"0.55", true}, PauseCase{"1.03", true}, PauseCase{"1.54", true},
                                           PauseCase{"2.0", true}, PauseCase{"5.12", true}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                           std::string name = info.param.wait[0] == '\0' ? "NoPause" : "Pause";
                           for (const char* p = info.param.wait; *p != '\0'; ++p) name += *p == '.' ? '_' : *p;
                           return name;
                         });

}  // namespace
}  // namespace velka::test
