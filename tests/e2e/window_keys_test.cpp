// The program in a window (on a private X server) with a key script in
// front of the keyboard.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "sdl/xvfb_server.h"

namespace velka::test {
namespace {

class WindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb.Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(xvfb.Start(1024, 768, 10000, &error)) << error;
  }
  // The program in a window; `timeout` only keeps a broken run from hanging
  // the suite (a script that does not end the program leaves the window open).
  ProgramRun Run(const std::string& keys, const std::string& blaster = "A220 I5 D1 H5 P330 T6") {
    folder.Write("keys.txt", keys);
    return RunInFolder(folder, "env BLASTER=" + ShellQuoted(blaster) + " DISPLAY=" + xvfb.Display() +
                                   " SDL_AUDIODRIVER=dummy timeout 60 " + ShellQuoted(VELKA_PROGRAM) +
                                   " --input tone:1000 --keys @keys.txt --transcript transcript.txt 2>errors.txt >/dev/null");
  }
  XvfbServer xvfb;
  TempFolder folder;
};

TEST_F(WindowKeys, ScriptTypesIntoTheWindowAndTakesShots) {
  ProgramRun run = Run("{ENTER}FFT 512{ENTER}{SHOT menu.png}QUIT{ENTER}");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, ">> FFT 512\n"));
  EXPECT_TRUE(Has(run, " FFT 512  16 ms "));
  EXPECT_TRUE(Has(run, ">> QUIT"));
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "menu.png", &picture, &error)) << error;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
}

// A refused start keeps the window (and its message) until a key is pressed.
TEST_F(WindowKeys, RefusedStartWaitsForAKeyBeforeClosing) {
  ProgramRun run = Run("0{ENTER}5{ENTER}{SHOT refused.png}{SPACE}", "");
  EXPECT_EQ(run.status, 2) << run.errors;
  EXPECT_TRUE(Has(run, " Press a key to close the window")) << run.transcript;
  EXPECT_TRUE(folder.Has("refused.png"));
}

// Closing the window (SDL takes SIGTERM as a quit request) while the script
// still holds keys: the rest of the script is not typed.
TEST_F(WindowKeys, ClosedWindowTypesNoMoreOfTheScript) {
  // Cursor keys do not edit a reply: a long run of them keeps the script
  // typing, without pauses, well after the window is closed.
  std::string keys = "{ENTER}{SHOT ready.png}";
  for (int i = 0; i < 300000; ++i) keys += "{UP}";
  folder.Write("keys.txt", keys + "shell echo Hi > late.txt{ENTER}QUIT{ENTER}");
  const std::string command = "cd " + ShellQuoted(folder.path()) + " && BLASTER='A220 I5 D1 H5 P330 T6' DISPLAY=" +
                              xvfb.Display() + " SDL_AUDIODRIVER=dummy exec " + ShellQuoted(VELKA_PROGRAM) +
                              " --input tone:1000 --keys @keys.txt 2>errors.txt >/dev/null";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The shot is taken just before the wait: the window is up and the script
  // has keys left. (The loop only bounds how long a broken start is awaited.)
  for (int i = 0; i < 600 && !folder.Has("ready.png"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(folder.Has("ready.png"));
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(folder / "errors.txt");
  EXPECT_FALSE(folder.Has("late.txt"));
}

// No display at all, one that does not answer, or an off-screen driver
// asked for: one line, status 1. (The timeout only keeps a broken run from
// hanging the suite.)
TEST(WindowStart, NoDisplayIsOneLineAndStatusOne) {
  for (const char* display : {"env -u DISPLAY -u WAYLAND_DISPLAY", "env -u WAYLAND_DISPLAY DISPLAY=:9999",
                              "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"}) {
    TempFolder folder;
    ProgramRun run = RunInFolder(folder, std::string(display) + " SDL_AUDIODRIVER=dummy timeout 60 " +
                                             ShellQuoted(VELKA_PROGRAM) + " --input tone:1000 --keys Q{ENTER} " +
                                             "--transcript transcript.txt 2>errors.txt >/dev/null");
    EXPECT_EQ(run.status, 1) << display;
    EXPECT_EQ(run.errors, "velka: no display: use --headless, or set DISPLAY\n") << display;
    EXPECT_EQ(run.transcript, "") << display;
  }
}

// SHELL in a window: what the command writes is on the window's text
// screen (the transcript is that screen's text), not on the terminal.
TEST_F(WindowKeys, ShellOutputIsShownInTheWindow) {
  folder.Write("keys.txt", "{ENTER}SHELL echo hello; echo oops >&2{ENTER}{SHOT shell.png}{SPACE}QUIT{ENTER}");
  ProgramRun run = RunInFolder(folder, "env BLASTER='A220 I5 D1 H5 P330 T6' DISPLAY=" + xvfb.Display() +
                                           " SDL_AUDIODRIVER=dummy timeout 60 " + ShellQuoted(VELKA_PROGRAM) +
                                           " --input tone:1000 --keys @keys.txt --transcript transcript.txt"
                                           " 2>errors.txt >stdout.txt </dev/null");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, "hello")) << run.transcript;
  EXPECT_TRUE(HasLine(run, "oops")) << run.transcript;
  EXPECT_TRUE(HasLine(run, " Press a key to go back")) << run.transcript;
  EXPECT_FALSE(Has(run, "running in the host terminal"));
  EXPECT_EQ(ReadAll(folder / "stdout.txt"), "");
  EXPECT_EQ(run.errors.find("oops"), std::string::npos);
  // The line stands in the window's picture at the shot, in the text
  // font: some of its row's pixels are lit.
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "shell.png", &picture, &error)) << error;
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) lit += picture.rgb[(static_cast<size_t>(y) * 640 + x) * 3] != 0;
  EXPECT_GT(lit, 20);
}

TEST_F(WindowKeys, TitleAndFirstErrorLineNameTheInput) {
  ProgramRun run = Run("Q{ENTER}");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.rfind("velka: input: 1000 Hz test tone\n", 0), 0u) << run.errors;
  EXPECT_EQ(run.errors.find("ALSA lib"), std::string::npos) << run.errors;
}

TEST_F(WindowKeys, ScaleThatDoesNotFitIsLoweredWithOneLine) {
  folder.Write("keys.txt", "Q{ENTER}");
  ProgramRun run = RunInFolder(folder, "env BLASTER='A220 I5 D1 H5 P330 T6' DISPLAY=" + xvfb.Display() +
                                           " SDL_AUDIODRIVER=dummy timeout 60 " + ShellQuoted(VELKA_PROGRAM) +
                                           " --scale 16 --input tone:1000 --keys @keys.txt 2>errors.txt >/dev/null");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("velka: --scale 16 does not fit the desktop (1024 x 768): using 1\n"), std::string::npos)
      << run.errors;
}

TEST_F(WindowKeys, BadScriptIsOneLineBeforeAnyWindow) {
  ProgramRun run = Run("{NOSUCHKEY}");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(run.errors.rfind("velka: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.transcript, "");
}

}  // namespace
}  // namespace velka::test
