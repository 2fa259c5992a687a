// Colour-table files: sixteen packed colours as text.
#include <algorithm>
#include <cstdio>
#include <string>

#include "display/colour_map.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {
namespace {

bool IsBlank(int ch) { return ch == ' ' || ch == '\t'; }
bool IsLineEnd(int ch) { return ch == '\r' || ch == '\n'; }
bool IsFileEnd(int ch) { return ch == EOF || ch == 0x1A; }  // Ctrl-Z ends a DOS text file

// The next item of numeric text input: blanks and line ends before it are
// skipped; the item ends at a blank, a comma or a line end, and a comma
// after it (blanks between allowed) is its separator. An empty item between
// two commas reads as 0, as numeric input reads it. false at the end.
bool NextItem(std::FILE* file, std::string* item) {
  item->clear();
  int ch = std::fgetc(file);
  while (IsBlank(ch) || IsLineEnd(ch)) ch = std::fgetc(file);
  if (IsFileEnd(ch)) return false;
  if (ch == ',') return true;
  while (!IsFileEnd(ch) && !IsBlank(ch) && !IsLineEnd(ch) && ch != ',') {
    if (item->size() < 64) item->push_back(static_cast<char>(ch));
    ch = std::fgetc(file);
  }
  while (IsBlank(ch)) ch = std::fgetc(file);
  if (ch != ',' && ch != EOF) std::ungetc(ch, file);
  return true;
}

}  // namespace

bool LoadLutFile(std::string_view name) {
  if (!Pc().dos.Exists(name)) return false;
  std::FILE* file = Pc().dos.Open(name, OpenMode::kRead);
  if (file == nullptr) return false;
  std::string field;
  for (int index = 0; index < 16 && NextItem(file, &field); ++index) {
    // Text that is not a number ends the table; the colours after it stay.
    if (!IsNumberText(field)) break;
    const int64_t value = std::clamp<int64_t>(RoundHalfEven(TextValue(field)), INT32_MIN, INT32_MAX);
    SetPaletteEntryPacked(index, static_cast<int32_t>(value));
  }
  std::fclose(file);
  return true;
}

}  // namespace velka
