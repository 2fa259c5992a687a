// Colour-table files: sixteen packed colours as text.
#include <algorithm>
#include <cstdio>
#include <string>

#include "display/colour_map.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {
namespace {

// The next field of the file: text up to a comma or a line end. Empty
// fields (blank lines, the LF of a CR LF) are skipped. false at the end.
bool NextField(std::FILE* file, std::string* field) {
  for (;;) {
    field->clear();
    int ch = std::fgetc(file);
    if (ch == EOF) return false;
    while (ch != EOF && ch != ',' && ch != '\r' && ch != '\n') {
      if (field->size() < 64) field->push_back(static_cast<char>(ch));
      ch = std::fgetc(file);
    }
    if (field->find_first_not_of(" \t") != std::string::npos) return true;
  }
}

}  // namespace

bool LoadLutFile(std::string_view name) {
  if (!Pc().dos.Exists(name)) return false;
  std::FILE* file = Pc().dos.Open(name, OpenMode::kRead);
  if (file == nullptr) return false;
  std::string field;
  for (int index = 0; index < 16 && NextField(file, &field); ++index) {
    // Text that is not a number ends the table; the colours after it stay.
    if (!IsNumberText(field)) break;
    const int64_t value = std::clamp<int64_t>(RoundHalfEven(TextValue(field)), INT32_MIN, INT32_MAX);
    SetPaletteEntryPacked(index, static_cast<int32_t>(value));
  }
  std::fclose(file);
  return true;
}

}  // namespace velka
