/*
 * Turns SDL key and text events into a ring of key codes that Poll hands out oldest first. Keys
 * that DosKeyForKeyDown knows come from the key-down event, other characters from the text event.
 */
#include "platform/sdl/sdl_keyboard.h"

#include "platform/sdl/sdl_keys.h"

namespace velka {

int SdlKeyboard::Poll() {
  if (count_ == 0 && host_ != nullptr) host_->PollPoint();
  if (count_ == 0) return kNoKey;
  const int key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

void SdlKeyboard::Push(int key) {
  if (count_ == kCapacity) return;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
}

void SdlKeyboard::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    const Uint16 mod = event.key.keysym.mod;
    const int key = DosKeyForKeyDown(event.key.keysym.sym, mod);
    if (key != kNoKey) Push(key);
    // A Ctrl or left Alt key already queued must not come in again as text; right Alt is left out,
    // so its characters pass.
    drop_text_ = key != kNoKey && (mod & (KMOD_CTRL | KMOD_LALT)) != 0;
  } else if (event.type == SDL_TEXTINPUT) {
    if (!drop_text_) PushText(event.text.text);
    drop_text_ = false;
  }
}

void SdlKeyboard::PushText(const char* utf8) {
  // Decode UTF-8; each character with a code page 437 form becomes its byte.
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    char32_t code = *p;
    int extra = 0;
    if (code >= 0xF0) {
      code &= 0x07;
      extra = 3;
    } else if (code >= 0xE0) {
      code &= 0x0F;
      extra = 2;
    } else if (code >= 0xC0) {
      code &= 0x1F;
      extra = 1;
    }
    ++p;
    // The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9. The terminating zero is no continuation byte, so
    // a cut sequence ends the loop.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) code = code << 6 | (*p & 0x3F);
    const int byte = Cp437FromUnicode(code);
    if (byte >= 0) Push(byte);
  }
}

}  // namespace velka
