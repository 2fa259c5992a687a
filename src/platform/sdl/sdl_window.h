// The window that shows the emulated screen: the planes through the palette,
// scaled by a whole factor, nearest-neighbour, centred in the window. Only
// the rows that changed since the last time are converted and sent to the
// display, so a blinking cursor costs a strip of 16 rows, not a screen.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/emulated/emulated_vga.h"

namespace velka {

// What Open says when no X11 or Wayland display can be reached.
inline constexpr const char* kNoDisplay = "no display: use --headless, or set DISPLAY";

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // scale 0: the largest whole factor that fits the desktop; a larger factor
  // than fits is lowered to that, with one line on stderr. false with a
  // one-line `error` when there is no X11 or Wayland display (kNoDisplay; an
  // off-screen driver does not count) or the window cannot be made.
  bool Open(const std::string& title, int scale, std::string* error);
  // Converts the screen and shows it; does not wait for the display.
  // `whole`: every row (the window was exposed or resized), not only those
  // that changed.
  void Present(const EmulatedVga& vga, bool whole = false);
  SDL_Window* Window() const { return window_; }
  int Scale() const { return scale_; }

 private:
  void Close();
  void Report(const char* what);
  SDL_Window* window_ = nullptr;
  std::unique_ptr<uint32_t[]> shown_words_;  // the planes as last shown
  uint32_t shown_colours_[16] = {};           // the palette as last shown, 0xRRGGBB
  SDL_Surface* shown_surface_ = nullptr;      // the window surface last drawn into
  bool shown_ = false;
  int scale_ = 1;
  bool subsystem_ = false;
  bool failure_reported_ = false;
};

// Whether SDL reaches an X11 or Wayland display; false with kNoDisplay.
bool DisplayReachable(std::string* error);

// The largest whole factor by which 640 x 480 fits into w x h (at least 1).
int FittingScale(int width, int height);

}  // namespace velka
