// The program in a real window on a private X server: GO with the 1000 Hz
// generator on the wall clock, and the window's pixels read back from the X
// server while the run is paused show the tone's line where the geometry
// puts it. The picture is kept as a PNG under the build tree (e2e-shots/).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "sdl/x11_window.h"
#include "sdl/xvfb_server.h"
#include "support/default_map.h"

namespace velka::test {
namespace {

// The program's defaults: 32000 s/s without decimation, zoom 1, a band of
// 224 rows over the full width; YPOS 0 and the envelope in its own band
// below (ENVEP 1) put the base at row 388.
constexpr double kDefaultRate = 32000;
constexpr int kDefaultBase = 388;
constexpr int kDefaultHeight = 224;
constexpr int kWidth = 640, kHeight = 480;

// The row of column x holding the highest level of the default colour map
// between the band's top and base rows (the first from the bottom at a tie).
int StrongestRow(const std::vector<uint32_t>& pixels, int x) {
  int best = kDefaultBase, best_level = -1;
  for (int y = kDefaultBase; y > kDefaultBase - kDefaultHeight; --y) {
    const int level = DefaultMapLevel(pixels[static_cast<size_t>(y) * kWidth + x]);
    if (level > best_level) best = y, best_level = level;
  }
  return best;
}

// The program started in the background; ended (and waited for) when the
// test leaves without having seen it end.
class Child {
 public:
  explicit Child(const std::string& command) {
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0; }
  // Waits at most `seconds` for the program to end; its exit status, or -1.
  int Wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

TEST(WindowRun, GoWithTheToneGeneratorDrawsItsLineInTheWindow) {
  XvfbServer xvfb;
  if (!xvfb.Installed()) GTEST_SKIP() << "Xvfb is not installed: the window run is not tested";
  std::string error;
  ASSERT_TRUE(xvfb.Start(1024, 768, 10000, &error)) << error;
  TempFolder folder;
  // Four seconds of run, then the pause holds the picture until the window
  // is closed.
  folder.Write("keys.txt", "{ENTER}GO{ENTER}{WAIT 4}{SPACE}{WAIT 600}Q{ENTER}QUIT{ENTER}");
  Child program("cd " + ShellQuoted(folder.path()) + " && BLASTER='A220 I5 D1 H5 P330 T6' DISPLAY=" + xvfb.Display() +
                " SDL_AUDIODRIVER=dummy exec " + ShellQuoted(VELKA_PROGRAM) +
                " --input tone:1000 --scale 1 --keys @keys.txt --transcript transcript.txt 2>errors.txt >/dev/null");
  ASSERT_TRUE(program.Started());

  // 1000 Hz is pixel round(1000 / (rate / 512)) = 16 above the base, pixel 1
  // being the base row; 4 s at 125 columns a second fill columns 0 .. ~500.
  const int predicted = kDefaultBase - static_cast<int>(std::lround(1000.0 / (kDefaultRate / 512))) + 1;
  std::vector<int> columns;
  for (int x = 20; x <= 300; x += 20) columns.push_back(x);
  auto line_drawn = [&](const std::vector<uint32_t>& pixels) {
    for (int x : columns)
      if (std::abs(StrongestRow(pixels, x) - predicted) > 1) return false;
    return true;
  };

  // The bound only keeps a broken start from hanging the suite.
  unsigned long window = 0;
  std::vector<uint32_t> pixels;
  bool drawn = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!drawn && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (window == 0) window = FindWindowByTitle(xvfb.Display(), "Velka Spectrograph");
    if (window != 0 && GrabWindow(xvfb.Display(), window, kWidth, kHeight, &pixels)) drawn = line_drawn(pixels);
  }
  ASSERT_NE(window, 0u) << "no program window: " << ReadAll(folder / "errors.txt");
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);

  RgbPicture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  for (uint32_t p : pixels)
    for (int shift : {16, 8, 0}) picture.rgb.push_back(static_cast<uint8_t>(p >> shift));
  std::filesystem::create_directories(VELKA_BINARY_DIR "/e2e-shots");
  EXPECT_TRUE(WritePng(picture, VELKA_BINARY_DIR "/e2e-shots/window-run.png", &error)) << error;

  for (int x : columns) EXPECT_NEAR(StrongestRow(pixels, x), predicted, 1) << "the tone's line at column " << x;
  // Above and below the line the band holds weaker levels: a line, not a
  // filled band.
  const int line_level = DefaultMapLevel(pixels[static_cast<size_t>(predicted) * kWidth + 100]);
  EXPECT_GT(line_level, DefaultMapLevel(pixels[static_cast<size_t>(predicted - 40) * kWidth + 100]));
  EXPECT_GT(line_level, DefaultMapLevel(pixels[static_cast<size_t>(predicted + 10) * kWidth + 100]));

  // Closing the window ends the paused run and the program, status 0.
  ASSERT_TRUE(SendCloseRequest(xvfb.Display(), window));
  EXPECT_EQ(program.Wait(30), 0) << ReadAll(folder / "errors.txt");
}

}  // namespace
}  // namespace velka::test
