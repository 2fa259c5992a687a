// The SDL window on a real X server (a private Xvfb): what the X server
// holds in the window is the emulated screen through the palette, scaled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "settings/settings.h"
#include "display/colour_map.h"
#include "display/video.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"
#include "sdl/x11_window.h"
#include "sdl/xvfb_server.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The system libraries behind SDL's video (D-Bus, the X client libraries it
// loads and unloads) keep allocations past SDL_Quit; they are not ours.
#define VELKA_IGNORE_SYSTEM_LEAKS __lsan::ScopedDisabler ignore_system_leaks
#else
#define VELKA_IGNORE_SYSTEM_LEAKS
#endif

namespace velka {
namespace {

constexpr int kServerWidth = 1600;
constexpr int kServerHeight = 1200;

// One X server serves the whole suite, while each test opens its own backend and window. The
// server must outlive the backend, which TearDown destroys after each test.
class SdlWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new test::XvfbServer();
    // Without Xvfb nothing is started; SetUp asks Installed() first, so this case is a skip and
    // not a failure.
    if (!server_->Installed()) return;
    std::string error;
    started_ = server_->Start(kServerWidth, kServerHeight, 10000, &error);
    start_error_ = error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (!server_->Installed()) GTEST_SKIP() << "Xvfb is not installed: the SDL window is not tested";
    ASSERT_TRUE(started_) << start_error_;
    // SDL reads these variables when it is initialised, so they must be set before Open creates
    // the backend.
    setenv("DISPLAY", server_->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ClearSettings();
  }
  void TearDown() override {
    VELKA_IGNORE_SYSTEM_LEAKS;
    backend_.reset();
  }

  // Uses EXPECT and a returned bool, since gtest's ASSERT macros work only in functions returning
  // void; tests wrap the call in ASSERT_TRUE to stop when there is no window.
  bool Open(int scale, const std::string& title = "Velka Spectrograph") {
    std::string error;
    {
      VELKA_IGNORE_SYSTEM_LEAKS;
      backend_ = SdlBackend::Create(Pc(), SdlOptions{title, scale}, &error);
    }
    EXPECT_NE(backend_, nullptr) << error;
    if (backend_ == nullptr) return false;
    window_ = test::X11WindowOf(backend_->Window().Window());
    EXPECT_NE(window_, 0u) << SDL_GetError();
    return window_ != 0;
  }

  // Polls the backend until `done` holds or five seconds pass.
  template <typename Done>
  bool PollUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // The backend works only when it is polled, so each turn polls before it looks at the
      // condition; sleeping alone would wait for nothing.
      Pc().host->PollPoint();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Static because gtest makes a new fixture object for each test, and the server has to be kept
  // between them.
  static test::XvfbServer* server_;
  static bool started_;
  static std::string start_error_;
  std::unique_ptr<SdlBackend> backend_;
  unsigned long window_ = 0;
};

test::XvfbServer* SdlWindowTest::server_ = nullptr;
bool SdlWindowTest::started_ = false;
std::string SdlWindowTest::start_error_;

TEST_F(SdlWindowTest, DefaultScaleIsTheLargestThatFitsTheDesktop) {
  ASSERT_TRUE(Open(0));
  EXPECT_EQ(backend_->Window().Scale(), 2);  // 1600 x 1200 holds 1280 x 960, not 1920 x 1440
  int w = 0, h = 0;
  SDL_GetWindowSize(backend_->Window().Window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
}

TEST_F(SdlWindowTest, WindowShowsThePlanesThroughThePaletteScaled) {
  ASSERT_TRUE(Open(0, "Velka Spectrograph 1.0"));
  const int scale = backend_->Window().Scale();
  // Title as the X server has it.
  std::string title;
  ASSERT_TRUE(PollUntil([&] { return test::WindowTitle(server_->Display(), window_, &title); }));
  EXPECT_EQ(title, "Velka Spectrograph 1.0");

  ApplyColourMap(6);
  Graphics& g = *Pc().graphics;
  g.Clear(0);
  g.FillBox(0, 96, 639, 447, 4);
  // The box's last row is 447 inclusive, so this line lies directly below it.
  g.Line(0, 448, 639, 448, 15);
  // Cells are 8 by 16 pixels and counted from 1: cell 1, 1 covers x 0 to 7 and y 0 to 15.
  g.DrawCell(1, 1, 0xDB, 11, 0);  // a solid block
  int16_t levels[101];
  // Levels are counted from 1, the first at the base row 400 and number 100 at row 301. Level 16
  // wraps to index 0 at row 385, which must show white over the box and not let it through.
  for (int i = 1; i <= 100; ++i) levels[i] = static_cast<int16_t>(i % 16);
  DrawColumn(320, 400, levels, 100);

  // Expected colour of each screen pixel, from the map's rules: index 0
  // white, 15 black, 4 = (63, 108 - 60, 0), 11 = (15, 0, 63); column levels
  // from the same map's ramp pieces.
  auto map6 = [](int d, int rgb[3]) {
    int r, gr, b;
    if (d == 0) { r = gr = b = 63; }
    else if (d == 15) { r = gr = b = 0; }
    else if (d <= 2) { r = 63; gr = 63; b = 63 - 10 * d; }
    else if (d <= 6) { r = 63; gr = 108 - 15 * d; b = 0; }
    else if (d <= 11) { r = 191 - 16 * d; gr = 0; b = 16 * d - 65; }
    else { r = 0; gr = 0; b = 206 - 13 * d; }
    // The ramp formulas overshoot the palette's range of 0 to 63: index 7 gives red 191 - 112 =
    // 79, held at 63.
    auto limit = [](int v) { return v < 0 ? 0 : v > 63 ? 63 : v; };
    rgb[0] = limit(r); rgb[1] = limit(gr); rgb[2] = limit(b);
  };
  // Later drawing covers earlier, so the column is asked for before the box it stands in.
  auto expected_index = [&](int x, int y) {
    if (x < 8 && y < 16) return 11;
    if (x == 320 && y <= 400 && y > 300) return (400 - y + 1) % 16;
    if (y == 448) return 15;
    if (y >= 96 && y <= 447) return 4;
    return 0;
  };
  auto expected_pixel = [&](int x, int y) {
    int rgb[3];
    map6(expected_index(x, y), rgb);
    uint32_t p = 0;
    // Six-bit palette values are stretched to eight bits and packed as red, green, blue: index 4,
    // (63, 48, 0), becomes 255, 194, 0, that is 0xFFC200.
    for (int k = 0; k < 3; ++k) p = p << 8 | static_cast<uint32_t>(std::lround(rgb[k] * 255.0 / 63.0));
    return p;
  };

  const int w = 640 * scale, h = 480 * scale;
  // Stays -1 if no grab ever succeeds, which tells an unreadable window from a wrong picture in
  // the failure message.
  int wrong = -1;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(PollUntil([&] {
    if (!test::GrabWindow(server_->Display(), window_, w, h, &pixels)) return false;
    wrong = 0;
    // Each emulated pixel must fill a whole block of scale by scale window pixels; dividing by the
    // scale finds the pixel a block belongs to.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += pixels[static_cast<size_t>(y) * w + x] != expected_pixel(x / scale, y / scale);
    return wrong == 0;
  })) << wrong << " window pixels differ from the expected picture";

  // A palette change alone recolours the window at the next refresh.
  SetPaletteEntry(4, 0, 63, 0);
  // Screen pixel (100, 200) lies in the box of index 4. Nothing is drawn again, so it can turn
  // green only through the changed palette entry.
  ASSERT_TRUE(PollUntil([&] {
    return test::GrabWindow(server_->Display(), window_, w, h, &pixels) &&
           pixels[static_cast<size_t>(200 * scale) * w + 100 * scale] == 0x00FF00;
  }));
}

TEST_F(SdlWindowTest, ChosenScaleSetsTheWindowSize) {
  ASSERT_TRUE(Open(1));
  int w = 0, h = 0;
  SDL_GetWindowSize(backend_->Window().Window(), &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST_F(SdlWindowTest, ClosingTheWindowRequestsQuit) {
  ASSERT_TRUE(Open(1));
  EXPECT_FALSE(Pc().host->QuitRequested());
  ASSERT_TRUE(test::SendCloseRequest(server_->Display(), window_));
  // The request travels through the X server and arrives as an event some time later, hence the
  // polling.
  EXPECT_TRUE(PollUntil([&] { return Pc().host->QuitRequested(); }));
}

TEST_F(SdlWindowTest, KeyEventsReachTheKeyboardAtPollPointsAndKeyPolls) {
  ASSERT_TRUE(Open(1));
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F3;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  e.text.text[0] = 'q';
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Pc().host->PollPoint();
  // F3 is two after F1, 59 + 2 = 61.
  EXPECT_EQ(Pc().keyboard->Poll(), kExtended | 61);
  EXPECT_EQ(Pc().keyboard->Poll(), 'q');
  EXPECT_EQ(Pc().keyboard->Poll(), kNoKey);
  // A key poll alone takes in what arrived since.
  SDL_zero(e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(Pc().keyboard->Poll(), 27);
}

// The backend installs its devices and ports in the shared Pc() and must take them out again, or
// later code would reach destroyed objects.
TEST_F(SdlWindowTest, BackendLeavesThePlatformWhenDestroyed) {
  ASSERT_TRUE(Open(1));
  EXPECT_NE(Pc().graphics, nullptr);
  EXPECT_TRUE(Pc().ports.IsMapped(0x3CE));
  Pc().speaker->Beep();  // through the dummy audio driver
  {
    VELKA_IGNORE_SYSTEM_LEAKS;
    backend_.reset();
  }
  EXPECT_EQ(Pc().graphics, nullptr);
  EXPECT_EQ(Pc().keyboard, nullptr);
  EXPECT_EQ(Pc().host, nullptr);
  EXPECT_FALSE(Pc().ports.IsMapped(0x3CE));
}

TEST(SdlWindowScale, FittingScale) {
  struct Case {
    int w, h, scale;
  };
  // The largest whole scale whose 640 x 480 multiple fits both ways, but at least 1. For 1920 x
  // 1080 the height decides: scale 3 would need 1440 rows. 2560 x 1440 holds exactly those, and
  // 320 x 200 still gets 1.
  const Case cases[] = {{1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {1280, 1024, 2}, {800, 600, 1}, {320, 200, 1}};
  for (const Case& c : cases) EXPECT_EQ(FittingScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(SdlBackendStart, NoDisplayGivesAOneLineMessageAndInstallsNothing) {
  const char* display = std::getenv("DISPLAY");
  // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Create(Pc(), SdlOptions{}, &error);
  EXPECT_EQ(backend, nullptr);
  EXPECT_EQ(error, "no display: use --headless, or set DISPLAY");
  // A failed start must leave the shared Pc() as it was, with neither devices nor ports.
  EXPECT_EQ(Pc().graphics, nullptr);
  EXPECT_EQ(Pc().host, nullptr);
  EXPECT_FALSE(Pc().ports.IsMapped(0x3C4));
  if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace velka
