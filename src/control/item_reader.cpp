#include "control/item_reader.h"

namespace velka {

namespace {
constexpr char kCtrlZ = 0x1A;
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

// A NUL byte ends the text as Ctrl-Z does: a text file never holds one, and
// what follows it is not text.
bool ItemReader::AtEnd() const { return pos_ >= text_.size() || text_[pos_] == kCtrlZ || text_[pos_] == '\0'; }

bool ItemReader::AtLineEnd() const { return text_[pos_] == '\r' || text_[pos_] == '\n'; }

// After an item: a comma, or one line end (CR LF, LF or CR).
void ItemReader::SkipTerminator() {
  if (AtEnd()) return;
  if (text_[pos_] == ',') {
    ++pos_;
    return;
  }
  if (text_[pos_] == '\r') {
    ++pos_;
    if (!AtEnd() && text_[pos_] == '\n') ++pos_;
    return;
  }
  if (text_[pos_] == '\n') ++pos_;
}

bool ItemReader::Next(std::string* item) {
  item->clear();
  while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  if (AtEnd()) return false;
  if (text_[pos_] == '"') {
    ++pos_;
    while (!AtEnd() && text_[pos_] != '"' && !AtLineEnd()) item->push_back(text_[pos_++]);
    if (!AtEnd() && text_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the next comma is not part of
    // the item.
    while (!AtEnd() && text_[pos_] != ',' && !AtLineEnd()) ++pos_;
  } else {
    while (!AtEnd() && text_[pos_] != ',' && !AtLineEnd()) item->push_back(text_[pos_++]);
    while (!item->empty() && IsBlank(item->back())) item->pop_back();
  }
  SkipTerminator();
  return true;
}

}  // namespace velka
