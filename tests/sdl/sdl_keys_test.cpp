/*
 * Checks how SDL input turns into the DOS key codes the program reads. A table drives the pure
 * mapping from key press and modifiers to code, and a few characters the one from Unicode to code
 * page 437. The buffer tests then feed hand-made SDL events to a keyboard object and poll it, so
 * that both mappings, the order of keys and the limit of the buffer are seen together.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_keyboard.h"

namespace velka {
namespace {

// kNoKey in the table means that the press gives nothing by itself. Plain F1 to F10 count up from
// 59, with Shift from 84, with Ctrl from 94 and with Alt from 104, so Ctrl with F2 is 94 + 1 = 95;
// F11 does not follow on but starts at 133.
TEST(SdlKeys, KeyPressesGiveDosCodes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    int dos;
  };
  // Scan codes of the PC keyboard.
  const Case cases[] = {
      {SDLK_RETURN, 0, 13},          {SDLK_KP_ENTER, 0, 13},         {SDLK_ESCAPE, 0, 27},
      {SDLK_BACKSPACE, 0, 8},        {SDLK_TAB, 0, 9},               {SDLK_TAB, KMOD_LSHIFT, kExtended | 15},
      {SDLK_F1, 0, kExtended | 59},  {SDLK_F10, 0, kExtended | 68},  {SDLK_F11, 0, kExtended | 133},
      {SDLK_F12, 0, kExtended | 134}, {SDLK_F1, KMOD_LSHIFT, kExtended | 84}, {SDLK_F2, KMOD_RCTRL, kExtended | 95},
      {SDLK_F10, KMOD_LALT, kExtended | 113},
      {SDLK_HOME, 0, kExtended | 71}, {SDLK_UP, 0, kExtended | 72},   {SDLK_PAGEUP, 0, kExtended | 73},
      {SDLK_LEFT, 0, kExtended | 75}, {SDLK_RIGHT, 0, kExtended | 77}, {SDLK_END, 0, kExtended | 79},
      {SDLK_DOWN, 0, kExtended | 80}, {SDLK_PAGEDOWN, 0, kExtended | 81}, {SDLK_INSERT, 0, kExtended | 82},
      {SDLK_DELETE, 0, kExtended | 83},
      {SDLK_LEFT, KMOD_LCTRL, kExtended | 115}, {SDLK_RIGHT, KMOD_LCTRL, kExtended | 116},
      {SDLK_END, KMOD_LCTRL, kExtended | 117},  {SDLK_PAGEDOWN, KMOD_LCTRL, kExtended | 118},
      {SDLK_HOME, KMOD_LCTRL, kExtended | 119}, {SDLK_PAGEUP, KMOD_LCTRL, kExtended | 132},
      {SDLK_UP, KMOD_LCTRL, kExtended | 141},   {SDLK_DOWN, KMOD_LCTRL, kExtended | 145},
      // The keypad is the cursor block with Num Lock off, digits (text) with it on.
      {SDLK_KP_8, 0, kExtended | 72}, {SDLK_KP_3, 0, kExtended | 81}, {SDLK_KP_8, KMOD_NUM, kNoKey},
      {SDLK_KP_PERIOD, 0, kExtended | 83},
      // Letters come as text, except with Ctrl or the left Alt.
      {SDLK_a, 0, kNoKey},           {SDLK_a, KMOD_LSHIFT, kNoKey},  {SDLK_c, KMOD_LCTRL, 3},
      {SDLK_z, KMOD_RCTRL, 26},      {SDLK_q, KMOD_LALT, kExtended | 16}, {SDLK_m, KMOD_LALT, kExtended | 50},
      {SDLK_q, KMOD_RALT, kNoKey},   {SDLK_1, 0, kNoKey},            {SDLK_LSHIFT, KMOD_LSHIFT, kNoKey},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DosKeyForKeyDown(c.sym, c.mod), c.dos) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
}

TEST(SdlKeys, UnicodeToCodePage437) {
  EXPECT_EQ(Cp437FromUnicode(U'A'), 0x41);
  EXPECT_EQ(Cp437FromUnicode(U' '), 0x20);
  EXPECT_EQ(Cp437FromUnicode(U'\u00E9'), 0x82);  // e acute
  EXPECT_EQ(Cp437FromUnicode(U'\u221A'), 0xFB);  // square root
  EXPECT_EQ(Cp437FromUnicode(U'\u00B5'), 0xE6);  // micro
  EXPECT_EQ(Cp437FromUnicode(U'\u20AC'), -1);    // euro: not in the code page
}

// The event is zeroed first, so that fields the test does not set hold no stray values.
SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// Copying one byte less than the array holds leaves the last zero of the memset in place, so the
// text is terminated at any length.
SDL_Event Text(const char* utf8) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

TEST(SdlKeyboardBuffer, EventsBecomeKeysInOrder) {
  SdlKeyboard keyboard;
  EXPECT_EQ(keyboard.Poll(), kNoKey);
  keyboard.HandleEvent(KeyDown(SDLK_a, KMOD_LSHIFT));
  keyboard.HandleEvent(Text("A"));
  // One text event may carry several characters of different byte lengths: two bytes, three, three
  // and one here. The euro has no code and is dropped without stopping the "!" behind it.
  keyboard.HandleEvent(Text("\xC3\xA9\xE2\x88\x9A\xE2\x82\xAC!"));  // é √ € !
  keyboard.HandleEvent(KeyDown(SDLK_c, KMOD_LCTRL));
  keyboard.HandleEvent(Text("c"));  // the same press: not a second key
  keyboard.HandleEvent(KeyDown(SDLK_RETURN, 0));
  keyboard.HandleEvent(KeyDown(SDLK_F5, 0));
  const int expected[] = {'A', 0x82, 0xFB, '!', 3, 13, kExtended | 63};
  for (int k : expected) EXPECT_EQ(keyboard.Poll(), k);
  EXPECT_EQ(keyboard.Poll(), kNoKey);
}

// The buffer holds 32 keys. Of the 40 pushed the first 32 come out in order, so a full buffer
// refuses new keys and does not overwrite old ones.
TEST(SdlKeyboardBuffer, FullBufferDropsFurtherKeys) {
  SdlKeyboard keyboard;
  for (int i = 0; i < 40; ++i) keyboard.Push('a' + i % 26);
  int taken = 0;
  for (int k = keyboard.Poll(); k != kNoKey; k = keyboard.Poll()) {
    EXPECT_EQ(k, 'a' + taken % 26);
    ++taken;
  }
  EXPECT_EQ(taken, 32);
}

}  // namespace
}  // namespace velka
