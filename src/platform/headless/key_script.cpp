/*
 * Turns key script text into a list of steps, and fetches that text from the option itself or from
 * an "@" file. ParseKeyScript walks the text once: line ends are skipped, "{{" gives a brace key,
 * a name in braces goes to ParseBraced and other characters to DecodeCharacter. Parse errors go
 * through Fail, whose result is false in both cases, so callers return it directly. Steps found
 * before an error stay in the list.
 */
#include "platform/headless/key_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/code_page_437.h"
#include "platform/keyboard.h"
#include "platform/user_file.h"

namespace velka {
namespace {

// Key scripts are often generated, with long runs of keys: their limit is
// higher than that of the files typed by hand.
constexpr size_t kKeyScriptLimit = size_t{16} << 20;

struct NamedKey {
  const char* name;
  int key;
};

constexpr NamedKey kNamedKeys[] = {
    {"ENTER", key::kEnter},         {"ESC", key::kEsc},
    {"SPACE", key::kSpace},         {"TAB", key::kTab},
    {"BACKSPACE", key::kBackspace}, {"UP", key::kUp},
    {"DOWN", key::kDown},           {"LEFT", key::kLeft},
    {"RIGHT", key::kRight},         {"HOME", key::kHome},
    {"END", key::kEnd},             {"PGUP", key::kPgUp},
    {"PGDN", key::kPgDn},           {"INS", key::kInsert},
    {"DEL", key::kDelete},          {"CTRL-LEFT", key::kCtrlLeft},
    {"CTRL-RIGHT", key::kCtrlRight}, {"CTRL-HOME", key::kCtrlHome},
    {"CTRL-END", key::kCtrlEnd},    {"CTRL-PGUP", key::kCtrlPgUp},
    {"CTRL-PGDN", key::kCtrlPgDn},  {"CTRL-UP", key::kCtrlUp},
    {"CTRL-DOWN", key::kCtrlDown},
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, which bytes from 0x80 up have where char is signed.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return upper;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A named key, or kNoKey.
int KeyNamed(const std::string& name) {
  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) return named.key;
  }
  // One or two digits may follow the F, without a leading zero: "F10" gives n = 10, while "F0",
  // "F01" and "F13" end as kNoKey.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return kNoKey;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 12 && name[1] != '0') return key::F(n);
  }
  return kNoKey;
}

// The message stays one line: control characters of the script's text
// quoted in it are shown as \xNN.
bool Fail(std::string* error, std::string message) {
  if (error == nullptr) return false;
  std::string line;
  for (unsigned char ch : message) {
    if (ch < 0x20 || ch == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      line += "\\x";
      // The high half of the byte comes first: a tab, 0x09, is shown as \x09.
      line += kHex[ch >> 4];
      line += kHex[ch & 15];
    } else {
      line += static_cast<char>(ch);
    }
  }
  *error = "velka: key script: " + line;
  return false;
}

// One UTF-8 character starting at text[*pos] as a code page 437 byte.
bool DecodeCharacter(std::string_view text, size_t* pos, int* byte) {
  const auto lead = static_cast<unsigned char>(text[*pos]);
  if (lead < 0x80) {
    *byte = lead;
    ++*pos;
    return true;
  }
  // The lead byte gives the length. A continuation byte, 0x80 to 0xBF, cannot start a character
  // and gives 0; a character cut off by the end of the text is refused too.
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || *pos + length > text.size()) return false;
  // The mask keeps the payload bits of the lead byte, and each further byte adds six. For "√",
  // bytes E2 88 9A: 0xE2 & 0x0F = 2, then 0x88, then 0x221A.
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[*pos + i]);
    if ((next & 0xC0) != 0x80) return false;
    code = (code << 6) | (next & 0x3F);
  }
  // Only the upper half is searched, as ASCII has returned above; the lowest byte with this code
  // point wins.
  for (int candidate = 0x80; candidate <= 0xFF; ++candidate) {
    if (Cp437ToUnicode(static_cast<uint8_t>(candidate)) == code) {
      *byte = candidate;
      *pos += length;
      return true;
    }
  }
  return false;
}

bool ParseWait(std::string_view argument, double* seconds) {
  const std::string number(Trim(argument));
  if (number.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(number.c_str(), &end);
  // The end check refuses trailing text such as "2.5s". Writing !(value >= 0) instead of value < 0
  // also refuses NaN, which strtod accepts and which fails every ordered comparison.
  if (errno != 0 || *end != '\0' || !(value >= 0) || value > 1e9) return false;
  *seconds = value;
  return true;
}

bool ParseBraced(std::string_view inside, ScriptStep* step, std::string* error) {
  const std::string_view trimmed = Trim(inside);
  // The first blank splits word and argument: "wait 2.5" gives WAIT and "2.5". With no blank, the
  // whole text is the word and the argument is empty.
  const size_t blank = trimmed.find(' ');
  const std::string word = Upper(trimmed.substr(0, blank));
  const std::string_view argument = blank == std::string_view::npos ? "" : trimmed.substr(blank + 1);
  if (word == "WAIT") {
    step->kind = ScriptStep::Kind::kWait;
    if (!ParseWait(argument, &step->seconds)) {
      return Fail(error, "{WAIT} needs a number of seconds, not \"" + std::string(Trim(argument)) + "\"");
    }
    return true;
  }
  if (word == "SHOT") {
    step->kind = ScriptStep::Kind::kShot;
    step->name = std::string(Trim(argument));
    if (step->name.empty()) return Fail(error, "{SHOT} needs a file name");
    const std::string upper = Upper(step->name);
    // A bare ".png" is refused, as something must stand before the ending. The upper-case copy
    // serves only this test; the step keeps the name as it was written.
    if (upper.size() <= 4 || upper.compare(upper.size() - 4, 4, ".PNG") != 0) {
      return Fail(error, "{SHOT} takes a name ending in .png, not \"" + step->name + "\"");
    }
    return true;
  }
  // Key names take no argument, so "{ENTER 2}" is reported as unknown, and so is an empty "{}".
  const int key = argument.empty() ? KeyNamed(word) : kNoKey;
  if (key == kNoKey) return Fail(error, "unknown key {" + std::string(trimmed) + "}");
  step->kind = ScriptStep::Kind::kKey;
  step->key = key;
  return true;
}

}  // namespace

bool ParseKeyScript(std::string_view text, std::vector<ScriptStep>* steps, std::string* error) {
  steps->clear();
  size_t pos = 0;
  while (pos < text.size()) {
    const char ch = text[pos];
    if (ch == '\r' || ch == '\n') {
      ++pos;
      continue;
    }
    if (ch == '{') {
      // This has to come before the search for "}", which would otherwise take the second brace as
      // part of a name.
      if (pos + 1 < text.size() && text[pos + 1] == '{') {
        steps->push_back({ScriptStep::Kind::kKey, '{', 0, {}});
        pos += 2;
        continue;
      }
      const size_t close = text.find('}', pos + 1);
      if (close == std::string_view::npos) {
        return Fail(error, "\"{\" without \"}\" (write \"{{\" for a brace)");
      }
      ScriptStep step;
      if (!ParseBraced(text.substr(pos + 1, close - pos - 1), &step, error)) return false;
      steps->push_back(step);
      pos = close + 1;
      continue;
    }
    int byte = 0;
    if (!DecodeCharacter(text, &pos, &byte)) {
      return Fail(error, "a character at byte " + std::to_string(pos + 1) + " has no DOS key");
    }
    steps->push_back({ScriptStep::Kind::kKey, byte, 0, {}});
  }
  return true;
}

bool LoadKeyScriptText(std::string_view option, std::string* text, std::string* error) {
  if (option.empty() || option.front() != '@') {
    *text = std::string(option);
    return true;
  }
  const std::string path(option.substr(1));
  std::string message;
  // ReadUserFile can fail and leave the message empty; that case is reported as a missing file.
  if (ReadUserFile(path, text, &message, {}, kKeyScriptLimit) != kUserFileRead) {
    if (error != nullptr) {
      *error = "velka: cannot read key script " + (message.empty() ? path + ": no such file" : message);
    }
    return false;
  }
  return true;
}

}  // namespace velka
