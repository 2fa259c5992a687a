// The window that shows the emulated screen: the planes through the palette,
// scaled by a whole factor, nearest-neighbour.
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
  void Present(const EmulatedVga& vga);
  SDL_Window* Window() const { return window_; }
  int Scale() const { return scale_; }

 private:
  void Close();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<uint8_t[]> rgb_;
  int scale_ = 1;
  bool subsystem_ = false;
  bool failure_reported_ = false;
};

// The largest whole factor by which 640 x 480 fits into w x h (at least 1).
int FittingScale(int width, int height);

}  // namespace velka
