// A window scale larger than the desktop holds is lowered to the largest
// that fits: on a 1280 x 1024 screen, 2.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"
#include "sdl/x11_window.h"
#include "sdl/xvfb_server.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VELKA_IGNORE_SYSTEM_LEAKS __lsan::ScopedDisabler ignore_system_leaks
#else
#define VELKA_IGNORE_SYSTEM_LEAKS
#endif

namespace velka {
namespace {

TEST(SdlWindowFit, ScaleSixteenOnA1280By1024ScreenFits) {
  test::XvfbServer server;
  if (!server.Installed()) GTEST_SKIP() << "Xvfb is not installed";
  std::string error;
  ASSERT_TRUE(server.Start(1280, 1024, 10000, &error)) << error;
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<SdlBackend> backend;
  {
    VELKA_IGNORE_SYSTEM_LEAKS;
    backend = SdlBackend::Create(Pc(), SdlOptions{"fit", 16}, &error);
  }
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(backend->Window().Scale(), 2);
  int w = 0, h = 0;
  SDL_GetWindowSize(backend->Window().Window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  // The X server holds a window of that size: its whole picture can be read.
  const unsigned long window = test::X11WindowOf(backend->Window().Window());
  ASSERT_NE(window, 0u);
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(test::GrabWindow(server.Display(), window, 1280, 960, &pixels));
  {
    VELKA_IGNORE_SYSTEM_LEAKS;
    backend.reset();
  }
}

}  // namespace
}  // namespace velka
