/*
 * Turns SDL key symbols with their modifiers into DOS key codes, and Unicode characters into code
 * page 437 bytes. DosKeyForKeyDown tries the function keys, the fixed keys, EditingKey and last
 * the letters; the first match wins, and kNoKey means that the press itself gives no key. Nothing
 * is kept between calls.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/code_page_437.h"
#include "platform/keyboard.h"

namespace velka {
namespace {

// Scan codes of the letter keys A..Z, for the Alt+letter codes.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Function keys F1..F12: plain, Shift, Ctrl and Alt scan codes.
int FunctionKey(int n, Uint16 mod) {
  if (n > 10) {
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. The base is the code of
    // F11, so Ctrl+F12 gives 137 + 12 - 11 = 138.
    const int base = (mod & KMOD_LALT) ? 139 : (mod & KMOD_CTRL) ? 137 : (mod & KMOD_SHIFT) ? 135 : 133;
    return kExtended | (base + n - 11);
  }
  const int base = (mod & KMOD_LALT) ? 104 : (mod & KMOD_CTRL) ? 94 : (mod & KMOD_SHIFT) ? 84 : 59;
  // Here the base is the code of F1: Shift+F3 gives 84 + 3 - 1 = 86.
  return kExtended | (base + n - 1);
}

// The cursor and editing block; the keypad gives them with Num Lock off.
int EditingKey(SDL_Keycode sym, Uint16 mod) {
  const bool numlock = (mod & KMOD_NUM) != 0;
  // With Num Lock on a keypad key gives kNoKey, so that its digit can come as text instead; with
  // it off the case falls through to the editing key in the same position.
  switch (sym) {
    case SDLK_KP_7: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_HOME: return (mod & KMOD_CTRL) ? key::kCtrlHome : key::kHome;
    case SDLK_KP_8: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_UP: return (mod & KMOD_CTRL) ? key::kCtrlUp : key::kUp;
    case SDLK_KP_9: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_PAGEUP: return (mod & KMOD_CTRL) ? key::kCtrlPgUp : key::kPgUp;
    case SDLK_KP_4: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_LEFT: return (mod & KMOD_CTRL) ? key::kCtrlLeft : key::kLeft;
    case SDLK_KP_6: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_RIGHT: return (mod & KMOD_CTRL) ? key::kCtrlRight : key::kRight;
    case SDLK_KP_1: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_END: return (mod & KMOD_CTRL) ? key::kCtrlEnd : key::kEnd;
    case SDLK_KP_2: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_DOWN: return (mod & KMOD_CTRL) ? key::kCtrlDown : key::kDown;
    case SDLK_KP_3: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_PAGEDOWN: return (mod & KMOD_CTRL) ? key::kCtrlPgDn : key::kPgDn;
    case SDLK_KP_0: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_INSERT: return (mod & KMOD_CTRL) ? (kExtended | 146) : key::kInsert;
    case SDLK_KP_PERIOD: if (numlock) return kNoKey; [[fallthrough]];
    case SDLK_DELETE: return (mod & KMOD_CTRL) ? (kExtended | 147) : key::kDelete;
    default: return kNoKey;
  }
}

}  // namespace

int DosKeyForKeyDown(SDL_Keycode sym, Uint16 mod) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return FunctionKey(static_cast<int>(sym - SDLK_F1) + 1, mod);
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::kEnter;
    case SDLK_ESCAPE: return key::kEsc;
    case SDLK_BACKSPACE: return key::kBackspace;
    case SDLK_TAB: return (mod & KMOD_SHIFT) ? (kExtended | 15) : key::kTab;
    default: break;
  }
  const int editing = EditingKey(sym, mod);
  if (editing != kNoKey) return editing;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const int letter = static_cast<int>(sym - SDLK_a);
    // Left Alt only: Right Alt is AltGr, which types characters on many layouts.
    if (mod & KMOD_LALT) return kExtended | kLetterScan[letter];
    // Left Alt was tested first, so Alt+Ctrl+A gives the extended code 30, not 1.
    if (mod & KMOD_CTRL) return letter + 1;  // Ctrl+A = 1 .. Ctrl+Z = 26
  }
  return kNoKey;
}

int Cp437FromUnicode(char32_t code) {
  if (code == U' ') return 0x20;
  // Byte 0 is not tried, and if two bytes stood for the same character the lower one would win.
  for (int byte = 1; byte < 256; ++byte)
    if (Cp437ToUnicode(static_cast<uint8_t>(byte)) == code) return byte;
  return -1;
}

}  // namespace velka
