/*
 * Feeds SDL's events to the quit flag and the keyboard, and shows the emulated screen when its
 * change count differs from the one last shown. PollPoint does both, and WaitForInput sleeps
 * between two such polls. SdlBackend builds the parts, hooks them into the platform and unhooks
 * them when destroyed.
 */
#include "platform/sdl/sdl_host.h"

#include <algorithm>
#include <cstdio>

namespace velka {

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        refreshed_ = false;
      break;
    default: keyboard_.HandleEvent(event); break;
  }
}

void SdlHost::PollPoint() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (refreshed_ && vga_.Changes() == shown_changes_) return;
  if (!refreshed_ || SDL_GetTicks64() - last_refresh_ >= kRefreshMs) Refresh();
}

bool SdlHost::WaitForInput(double seconds) {
  PollPoint();
  if (quit_) return true;
  uint64_t wait_ms = seconds > 0 ? static_cast<uint64_t>(seconds * 1000 + 0.5) : 0;
  if (!refreshed_ || vga_.Changes() != shown_changes_) {
    // A change came too soon after the last refresh: wake when it may be shown.
    const uint64_t since = SDL_GetTicks64() - last_refresh_;
    // With kRefreshMs at 17 and 5 ms gone since the last refresh, a wait of 100 ms becomes 12.
    wait_ms = std::min(wait_ms, since >= kRefreshMs ? 0 : kRefreshMs - since);
  }
  SDL_Event event;
  // The event that ends the wait has left the queue, so it is handled here; the PollPoint below
  // would not see it.
  if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<uint64_t>(wait_ms, 1))) != 0) HandleEvent(event);
  PollPoint();
  return true;
}

void SdlHost::Refresh() {
  shown_changes_ = vga_.Changes();
  window_.Present(vga_, !refreshed_);
  last_refresh_ = SDL_GetTicks64();
  refreshed_ = true;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(Platform& pc, const SdlOptions& options, std::string* error) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend(pc));
  if (!backend->window_.Open(options.title, options.scale, error)) return nullptr;
  if (!backend->screen_.Install(pc)) {
    *error = "the VGA ports or display memory are taken";
    return nullptr;
  }
  backend->speaker_ = std::make_unique<SdlSpeaker>();
  // A speaker that fails is reported but does not stop the backend.
  if (!backend->speaker_->Failure().empty()) std::fprintf(stderr, "velka: %s\n", backend->speaker_->Failure().c_str());
  backend->keyboard_.SetHost(&backend->host_);
  pc.keyboard = &backend->keyboard_;
  pc.speaker = backend->speaker_.get();
  pc.host = &backend->host_;
  backend->host_.Refresh();
  return backend;
}

SdlBackend::~SdlBackend() {
  // Each pointer is cleared only if it still leads here, so a service put in by someone else
  // stays.
  if (pc_.keyboard == &keyboard_) pc_.keyboard = nullptr;
  if (pc_.speaker == speaker_.get()) pc_.speaker = nullptr;
  if (pc_.host == &host_) pc_.host = nullptr;
  screen_.Uninstall();
}

}  // namespace velka
