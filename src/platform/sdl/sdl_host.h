// The SDL backend as the logic sees it: at every poll point, window and key
// events are taken in and the screen is shown again when it has changed and
// 1/60 s has passed since the last time (or the window needs redrawing). Closing the window is a quit request.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/emulated/emulated_screen.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/sdl_window.h"

namespace velka {

class SdlHost : public Host {
 public:
  SdlHost(SdlWindow& window, SdlKeyboard& keyboard, const EmulatedVga& vga)
      : window_(window), keyboard_(keyboard), vga_(vga) {}
  void PollPoint() override;
  bool QuitRequested() override { return quit_; }
  // Sleeps on SDL's event queue: any event (a key, the window exposed or
  // closed) ends the wait; a screen change still to be shown shortens it.
  bool WaitForInput(double seconds) override;
  // Shows the screen now, whatever the time since the last refresh.
  void Refresh();

 private:
  void HandleEvent(const SDL_Event& event);
  static constexpr uint64_t kRefreshMs = 1000 / 60 + 1;  // at most 60 refreshes a second
  SdlWindow& window_;
  SdlKeyboard& keyboard_;
  const EmulatedVga& vga_;
  uint64_t last_refresh_ = 0;
  uint64_t shown_changes_ = 0;  // the screen's change count when last shown
  bool refreshed_ = false;
  bool quit_ = false;
};

struct SdlOptions {
  std::string title = "Velka Spectrograph";
  int scale = 0;  // 0: the largest whole factor that fits the desktop
};

// Everything the SDL backend puts into a platform: the emulated screen in a
// window, the keyboard, the speaker and the host. Remove it (destroy it)
// before the platform goes.
class SdlBackend {
 public:
  // Installs the backend's services in `pc` (graphics, text drawing, VGA
  // ports and memory, keyboard, speaker, host). nullptr with a one-line
  // `error` when no window can be made; nothing is installed then.
  static std::unique_ptr<SdlBackend> Create(Platform& pc, const SdlOptions& options, std::string* error);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  EmulatedScreen& Screen() { return screen_; }
  SdlWindow& Window() { return window_; }
  SdlKeyboard& Keyboard() { return keyboard_; }
  SdlSpeaker& Speaker() { return *speaker_; }
  SdlHost& Host() { return host_; }

 private:
  explicit SdlBackend(Platform& pc) : pc_(pc), host_(window_, keyboard_, screen_.Vga()) {}
  Platform& pc_;
  EmulatedScreen screen_;
  SdlWindow window_;
  SdlKeyboard keyboard_;
  std::unique_ptr<SdlSpeaker> speaker_;
  SdlHost host_;
};

}  // namespace velka
