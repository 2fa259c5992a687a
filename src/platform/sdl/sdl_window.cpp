#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"

namespace velka {

int FittingScale(int width, int height) { return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight)); }

namespace {

// Only a display someone can look at: SDL's off-screen and dummy drivers
// would run the window invisibly.
bool VisibleDriver(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  subsystem_ = false;
}

bool SdlWindow::Open(const std::string& title, int scale, std::string* error) {
  Close();
  auto fail = [&](const char* what) {
    *error = std::string(what) + " (SDL: " + SDL_GetError() + ")";
    Close();
    return false;
  };
  // Unless the user chose a driver, SDL tries only the visible ones.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen == nullptr || *chosen == '\0') SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = kNoDisplay;
    return false;
  }
  subsystem_ = true;
  if (!VisibleDriver(SDL_GetCurrentVideoDriver())) {
    Close();
    *error = kNoDisplay;
    return false;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return fail("cannot read the desktop size");
  const int fitting = FittingScale(usable.w, usable.h);
  if (scale <= 0) {
    scale = fitting;
  } else if (scale > fitting) {
    std::fprintf(stderr, "velka: --scale %d does not fit the desktop (%d x %d): using %d\n", scale, usable.w, usable.h,
                 fitting);
    scale = fitting;
  }
  scale_ = scale;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                             kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return fail("cannot open a window");
  // No vsync: presenting must never hold up the logic.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return fail("cannot draw in the window");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0 ||
      SDL_RenderSetIntegerScale(renderer_, SDL_TRUE) != 0)
    return fail("cannot scale the window");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) return fail("cannot make the screen texture");
  rgb_.reset(new uint8_t[kScreenWidth * kScreenHeight * 3]);
  SDL_StartTextInput();
  return true;
}

void SdlWindow::Present(const EmulatedVga& vga) {
  if (renderer_ == nullptr) return;
  RenderRgb(vga, rgb_.get());
  const bool ok = SDL_UpdateTexture(texture_, nullptr, rgb_.get(), kScreenWidth * 3) == 0 &&
                  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer_) == 0 &&
                  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
  if (!ok && !failure_reported_) {
    std::fprintf(stderr, "velka: cannot update the window (SDL: %s)\n", SDL_GetError());
    failure_reported_ = true;
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace velka
