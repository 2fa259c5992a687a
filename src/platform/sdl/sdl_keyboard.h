// The keyboard of the SDL window: key events become DOS key codes in a small
// type-ahead buffer, as the PC's BIOS keeps one; when it is full further
// keys are dropped.
#pragma once
#include <SDL.h>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace velka {

class SdlKeyboard : public Keyboard {
 public:
  // With the buffer empty, a key poll is a poll point of the host (so that
  // new key events are taken in), when one is set.
  int Poll() override;
  void SetHost(Host* host) { host_ = host; }
  // Takes SDL_KEYDOWN and SDL_TEXTINPUT events; others are ignored.
  void HandleEvent(const SDL_Event& event);
  void Push(int key);

 private:
  void PushText(const char* utf8);
  static constexpr int kCapacity = 32;
  int keys_[kCapacity] = {};
  int head_ = 0;
  int count_ = 0;
  // A Ctrl or Alt combination was taken from the key press: the text the
  // same press may produce is not a second key.
  bool drop_text_ = false;
  Host* host_ = nullptr;
};

}  // namespace velka
