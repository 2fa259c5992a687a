#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/emulated/vga_dac.h"
#include "platform/graphics.h"

namespace velka {

int FittingScale(int width, int height) { return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight)); }

namespace {

// Only a display someone can look at: SDL's off-screen and dummy drivers
// would run the window invisibly.
constexpr int kWordsPerRow = kScreenWidth / 8;  // a word holds 8 pixels' bits of the four planes

bool VisibleDriver(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// SDL's video on a visible display; false with kNoDisplay otherwise (and
// the subsystem not left running).
bool StartVideo(std::string* error) {
  // Unless the user chose a driver, SDL tries only the visible ones, and
  // Wayland only where there is one (its library complains on stderr).
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool has_wayland = wayland != nullptr && *wayland != '\0';
  if (chosen == nullptr || *chosen == '\0') SDL_SetHint(SDL_HINT_VIDEODRIVER, has_wayland ? "x11,wayland" : "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = kNoDisplay;
    return false;
  }
  if (!VisibleDriver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *error = kNoDisplay;
    return false;
  }
  return true;
}

}  // namespace

bool DisplayReachable(std::string* error) {
  if (!StartVideo(error)) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::Close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  shown_surface_ = nullptr;
  shown_ = false;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  subsystem_ = false;
}

void SdlWindow::Report(const char* what) {
  if (failure_reported_) return;
  std::fprintf(stderr, "velka: %s (SDL: %s)\n", what, SDL_GetError());
  failure_reported_ = true;
}

bool SdlWindow::Open(const std::string& title, int scale, std::string* error) {
  Close();
  auto fail = [&](const char* what) {
    *error = std::string(what) + " (SDL: " + SDL_GetError() + ")";
    Close();
    return false;
  };
  if (!StartVideo(error)) return false;
  subsystem_ = true;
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
  // The display's own framebuffer (shared memory on X11): a GL renderer
  // behind the surface would cost a core's percent or more for each redraw
  // of a strip when the desktop renders GL in software.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window_) == nullptr) return fail("cannot draw in the window");
  shown_words_.reset(new uint32_t[kWordsPerRow * kScreenHeight]);
  SDL_StartTextInput();
  return true;
}

void SdlWindow::Present(const EmulatedVga& vga, bool whole) {
  if (window_ == nullptr) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    Report("cannot update the window");
    return;
  }
  uint32_t colours[16];
  uint32_t pixels[16];
  for (int i = 0; i < 16; ++i) {
    const DacColour& c = vga.ShownColour(i);
    colours[i] = uint32_t{Dac6To8(c.red)} << 16 | uint32_t{Dac6To8(c.green)} << 8 | Dac6To8(c.blue);
    pixels[i] = SDL_MapRGB(surface->format, Dac6To8(c.red), Dac6To8(c.green), Dac6To8(c.blue));
  }
  whole = whole || !shown_ || surface != shown_surface_ || std::memcmp(colours, shown_colours_, sizeof colours) != 0;
  const uint32_t* words = vga.Memory().Words();
  int first = 0;
  int last = kScreenHeight - 1;
  if (!whole) {
    const size_t row_bytes = kWordsPerRow * sizeof(uint32_t);
    while (first <= last && std::memcmp(words + first * kWordsPerRow, &shown_words_[first * kWordsPerRow], row_bytes) == 0)
      ++first;
    while (last >= first && std::memcmp(words + last * kWordsPerRow, &shown_words_[last * kWordsPerRow], row_bytes) == 0)
      --last;
    if (first > last) return;  // nothing shown differs
  }
  // The largest whole factor that fits the window now, centred.
  const int scale = std::max(1, std::min(surface->w / kScreenWidth, surface->h / kScreenHeight));
  const int left = std::max(0, (surface->w - kScreenWidth * scale) / 2);
  const int top = std::max(0, (surface->h - kScreenHeight * scale) / 2);
  const int width = std::min(kScreenWidth * scale, surface->w - left);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    Report("cannot update the window");
    return;
  }
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  for (int y = first; y <= last; ++y) {
    const int out_y = top + y * scale;
    if (out_y >= surface->h) break;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + out_y * surface->pitch) + left;
    int x = 0;
    for (int w = 0; w < kWordsPerRow; ++w) {
      const uint32_t planes = words[y * kWordsPerRow + w];
      for (int bit = 7; bit >= 0; --bit) {
        const int index = ((planes >> bit) & 1) | ((planes >> (8 + bit)) & 1) << 1 | ((planes >> (16 + bit)) & 1) << 2 |
                          ((planes >> (24 + bit)) & 1) << 3;
        for (int k = 0; k < scale && x < width; ++k) out[x++] = pixels[index];
      }
    }
    for (int k = 1; k < scale && out_y + k < surface->h; ++k)
      std::memcpy(reinterpret_cast<uint8_t*>(out) + k * surface->pitch, out, static_cast<size_t>(width) * 4);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_Rect band{0, top + first * scale, surface->w, (last - first + 1) * scale};
  if (whole) band = SDL_Rect{0, 0, surface->w, surface->h};
  band.h = std::min(band.h, surface->h - band.y);
  if (band.h > 0 && SDL_UpdateWindowSurfaceRects(window_, &band, 1) != 0) Report("cannot update the window");
  std::memcpy(shown_words_.get(), words, kWordsPerRow * kScreenHeight * sizeof(uint32_t));
  std::memcpy(shown_colours_, colours, sizeof colours);
  shown_surface_ = surface;
  shown_ = true;
}

}  // namespace velka
