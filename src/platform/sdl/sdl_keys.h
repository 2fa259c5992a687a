// SDL key events as DOS key codes: characters as code page 437 bytes (from
// text input), Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl+letter 1..26, and
// the function, cursor and editing keys (and their Shift, Ctrl and Alt forms)
// as extended codes with the PC keyboard's scan codes.
#pragma once
#include <SDL.h>

namespace velka {

// The DOS key of a key press, or kNoKey for keys whose character comes
// through text input (or that give nothing on the PC).
int DosKeyForKeyDown(SDL_Keycode sym, Uint16 mod);

// The code page 437 byte of a Unicode character; -1 when it has none.
int Cp437FromUnicode(char32_t code);

}  // namespace velka
