// Colour-table files: sixteen packed colours as text.
#include <algorithm>
#include <string>

#include "display/colour_map.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/user_file.h"

namespace velka {
namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
// Ctrl-Z ends a DOS text file; a NUL byte ends it too, since what follows
// one is not text.
bool IsTextEnd(char ch) { return ch == 0x1A || ch == '\0'; }
bool CanStartNumber(char ch) { return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.'; }

// The next item of numeric text input from `*pos`: blanks and line ends
// before it are skipped; the item ends at a blank, a comma or a line end,
// and a comma after it (blanks between allowed) is its separator. An empty
// item between two commas reads as 0, as numeric input reads it. false at
// the end of the text, and at a byte that cannot start a number, where the
// table ends.
bool NextItem(std::string_view text, size_t* pos, std::string_view* item) {
  size_t i = *pos;
  while (i < text.size() && (IsBlank(text[i]) || IsLineEnd(text[i]))) ++i;
  *item = {};
  if (i >= text.size() || IsTextEnd(text[i])) return false;
  if (text[i] == ',') {
    *pos = i + 1;
    return true;
  }
  if (!CanStartNumber(text[i])) return false;
  const size_t start = i;
  while (i < text.size() && !IsTextEnd(text[i]) && !IsBlank(text[i]) && !IsLineEnd(text[i]) && text[i] != ',') ++i;
  *item = text.substr(start, i - start);
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == ',') ++i;
  *pos = i;
  return true;
}

}  // namespace

int ReadLutText(std::string_view text, int32_t colours[16]) {
  size_t pos = 0;
  std::string_view item;
  int count = 0;
  while (count < 16 && NextItem(text, &pos, &item)) {
    // Text that is not a number ends the table; the colours after it stay.
    if (!IsNumberText(item)) break;
    colours[count++] = static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(TextValue(item)), INT32_MIN, INT32_MAX));
  }
  return count;
}

bool LoadLutFile(std::string_view name, std::string* message) {
  std::string text, why;
  if (ReadDosFile(name, &text, &why) != kUserFileRead) {
    if (message != nullptr) *message = why;
    return false;
  }
  if (message != nullptr) message->clear();
  int32_t colours[16];
  const int count = ReadLutText(text, colours);
  for (int index = 0; index < count; ++index) SetPaletteEntryPacked(index, colours[index]);
  return true;
}

}  // namespace velka
