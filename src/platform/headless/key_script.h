// The headless key script: plain characters typed as they stand, and names in
// braces for the other keys and for pauses and screenshots:
//   {ENTER} {ESC} {SPACE} {TAB} {BACKSPACE} {F1}..{F12} {UP} {DOWN} {LEFT}
//   {RIGHT} {HOME} {END} {PGUP} {PGDN} {INS} {DEL} {CTRL-LEFT} {CTRL-RIGHT}
//   {CTRL-HOME} {CTRL-END} {CTRL-PGUP} {CTRL-PGDN} {CTRL-UP} {CTRL-DOWN}
//   {WAIT 2.5}      no key until 2.5 s have passed on the program's clock
//   {SHOT name.png} a screenshot at that point (the name ends in .png)
//   {{              a literal "{"
// Names are case-insensitive. Line ends (CR, LF) are skipped, so a script file
// may be spread over lines; Enter is {ENTER}. UTF-8 characters that code page
// 437 has (such as "√") become that byte.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velka {

struct ScriptStep {
  enum class Kind { kKey, kWait, kShot };
  Kind kind = Kind::kKey;
  int key = 0;           // kKey: a code as keyboard.h gives it
  double seconds = 0;    // kWait
  std::string name;      // kShot: the file name
  bool operator==(const ScriptStep&) const = default;
};

// false with `error` set to a one-line message on a bad script.
bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>* steps, std::string* error);

// The text of a --keys option: the option itself, or the contents of FILE
// for "@FILE", a regular file of at most 16 MB. false with `error` set (one
// line) when the file cannot be read.
bool LoadKeyScriptText(std::string_view option, std::string* text, std::string* error);

}  // namespace velka
