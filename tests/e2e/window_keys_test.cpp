// The program in a window (on a private X server) with a key script in
// front of the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

TEST_F(WindowKeys, BadScriptIsOneLineBeforeAnyWindow) {
  ProgramRun run = Run("{NOSUCHKEY}");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(run.errors.rfind("velka: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.transcript, "");
}

}  // namespace
}  // namespace velka::test
