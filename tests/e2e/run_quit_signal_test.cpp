// Ctrl+C or SIGTERM in the middle of a headless run ends the run as Q would
// and the program as the end of its key script would: exit status 0, the
// screenshot of the program's end written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/program_run.h"

namespace velka::test {
namespace {

struct SignalCase {
  const char* name;
  int signal;
};

class RunQuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(RunQuitSignal, EndsTheRunAndTheProgramWithStatusZero) {
  const SignalCase& c = GetParam();
  TempFolder folder;
  // The time log's first line is written when the run starts; the run itself
  // would go on for a day of the program's clock.
  folder.Write("keys.txt", "{ENTER}TIMELOG 1{ENTER}GO{ENTER}{WAIT 86000}Q{ENTER}Q{ENTER}");
  const std::string command = "cd " + ShellQuoted(folder.path()) + " && exec " + ShellQuoted(VELKA_PROGRAM) +
                              " --headless --input tone:1000 --keys @keys.txt --screenshot end.png 2>errors.txt >/dev/null";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The bound only keeps a broken start from hanging the suite.
  for (int i = 0; i < 400 && ReadAll(folder / "timelog.txt").find("Key START") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  const bool started = ReadAll(folder / "timelog.txt").find("Key START") != std::string::npos;
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << c.name << ": the run is still going";
  kill(child, c.signal);
  pid_t ended = 0;
  for (int i = 0; i < 400 && ended == 0; ++i) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << c.name << ": the program did not end";
  }
  ASSERT_TRUE(started) << c.name << ": the run never started: " << ReadAll(folder / "errors.txt");
  ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by the signal itself";
  EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << ": " << ReadAll(folder / "errors.txt");
  EXPECT_TRUE(folder.Has("end.png")) << c.name << ": the program's end was reached";
}

INSTANTIATE_TEST_SUITE_P(Signals, RunQuitSignal,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
