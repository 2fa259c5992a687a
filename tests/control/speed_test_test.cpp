/*
 * Checks how a measured loop time becomes the processing index, how the index required by the
 * current settings is worked out, and what the speed test screen shows. The two calculations are
 * tested as plain functions; the screen tests run on a fake machine whose clock stands still, so
 * the measured time is exactly one tick and the output can be compared digit by digit.
 */
#include "control/speed_test.h"

#include <gtest/gtest.h>

#include <string>

#include "control/commands.h"
#include "control/defaults.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "settings/settings.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

// The time covers five rounds, so t is a fifth of it, and the index is 84000 / t cut down to whole
// thousands: 84000 / 2.5 = 33600 gives 33000. The one-tick floor also keeps a time of 0 from
// dividing by zero: 84000 x 18.2 x 5 = 7644000.
TEST(CpuIndex, FromTheLoopTime) {
  EXPECT_EQ(CpuIndexFor(12.5), 33000);     // the reference machine: t = 2.5 s
  EXPECT_EQ(CpuIndexFor(5.0), 84000);      // t = 1 s
  EXPECT_EQ(CpuIndexFor(0.0), 7644000);    // bounded by one tick: t = 1 / 18.2 / 5 s
  EXPECT_EQ(CpuIndexFor(0.001), 7644000);  // shorter than a tick counts as a tick
}

struct RequiredCase {
  int16_t fft;
  int16_t xstep;
  float required;
};

class RequiredIndexCases : public ::testing::TestWithParam<RequiredCase> {};

// Xstep is set directly and no refresh is run, since that would derive it anew. For 512 points at
// step 256: 32000 x 512 / 256 x 0.8 = 51200.
TEST_P(RequiredIndexCases, RateTimesPointsOverStepWeighted) {
  ClearSettings();
  Settings.SF = 32000;
  Settings.FFT = GetParam().fft;
  Settings.Xstep = GetParam().xstep;
  EXPECT_FLOAT_EQ(RequiredIndex(), GetParam().required);
}

INSTANTIATE_TEST_SUITE_P(Weights, RequiredIndexCases,
                         ::testing::Values(RequiredCase{256, 256, 32000},       // k = 1
                                           RequiredCase{256, 64, 128000},       // 75 % overlap
                                           RequiredCase{512, 256, 51200},       // k = 0.8
                                           RequiredCase{1024, 1024, 19200}));   // k = 0.6

class SpeedTestScreen : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    ClearSettings();
    ClearProgramState();
    ClearQuitCommand();
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    RefreshDerived();
  }
};

TEST_F(SpeedTestScreen, MeasuresShowsAndWaitsForAKey) {
  // Queued beforehand, because SpeedTest waits for a key before it returns.
  keys.Type("x");
  SpeedTest();
  EXPECT_EQ(Settings.CpuIndex, 7644000);  // the fake clock does not move: one tick
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find(" SB chipset version"), std::string::npos);
  EXPECT_NE(screen.find(" RAM "), std::string::npos);
  EXPECT_NE(screen.find("| 1.098901E-02 s   per  a=b*c/d+c/b*d+c-b !x30000x50 /5|"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("TIMING..."), std::string::npos);  // written over by the time
  EXPECT_NE(screen.find("| 125   256 points FFTs x second"), std::string::npos);
  EXPECT_NE(screen.find("| Processing Index Required  : 32000"), std::string::npos);
  EXPECT_NE(screen.find("| Available : 7644000"), std::string::npos);
  EXPECT_NE(screen.find("| Buffer       C:\\BUFFER.DAP|"), std::string::npos);
  EXPECT_NE(screen.find("| Exe Path     C:\\|"), std::string::npos);
  EXPECT_TRUE(keys.Empty());  // the key wait took the key
  EXPECT_EQ(Pc().text.Colour(), 15);
}

// SMART needs an index to tune by and runs the test itself when there is none. Each run takes one
// key, so the queue is empty at the end only if both runs waited.
TEST_F(SpeedTestScreen, SmartWithoutAnIndexRunsTheTest) {
  keys.Type("x");
  ExecuteCommand("SMART 1");
  EXPECT_GT(Settings.CpuIndex, 0);
  keys.Type("x");
  ExecuteCommand("TEST");
  EXPECT_TRUE(keys.Empty());
}

}  // namespace
}  // namespace velka
