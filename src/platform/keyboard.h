// Keys as DOS delivers them: one byte for characters, two bytes (0, scan
// code) for function, cursor and Ctrl-cursor keys. Here a key is one int:
// 0..255 for a character, kExtended | scan for a two-byte key.
#pragma once

namespace velka {

inline constexpr int kNoKey = -1;
inline constexpr int kExtended = 0x100;

namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kSpace = 32;
inline constexpr int F(int n) { return kExtended | (n <= 10 ? 58 + n : 122 + n); }  // F1..F10: 59..68; F11, F12: 133, 134
inline constexpr int kHome = kExtended | 71;
inline constexpr int kUp = kExtended | 72;
inline constexpr int kPgUp = kExtended | 73;
inline constexpr int kLeft = kExtended | 75;
inline constexpr int kRight = kExtended | 77;
inline constexpr int kEnd = kExtended | 79;
inline constexpr int kDown = kExtended | 80;
inline constexpr int kPgDn = kExtended | 81;
inline constexpr int kInsert = kExtended | 82;
inline constexpr int kDelete = kExtended | 83;
inline constexpr int kCtrlLeft = kExtended | 115;
inline constexpr int kCtrlRight = kExtended | 116;
inline constexpr int kCtrlEnd = kExtended | 117;
inline constexpr int kCtrlPgDn = kExtended | 118;
inline constexpr int kCtrlHome = kExtended | 119;
inline constexpr int kCtrlPgUp = kExtended | 132;
inline constexpr int kCtrlUp = kExtended | 141;
inline constexpr int kCtrlDown = kExtended | 145;
}  // namespace key

inline constexpr bool IsExtended(int k) { return k >= 0 && (k & kExtended) != 0; }
inline constexpr int ScanCode(int k) { return k & 0xFF; }

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key if one is waiting, else kNoKey. Never blocks.
  virtual int Poll() = 0;
};

}  // namespace velka
