// Setup and menu files are read item by item, the way the DOS text reader
// read data input: leading blanks skipped; an item that starts with a double
// quote runs to the next quote and may hold commas; any other item ends at
// the next comma or the line end and loses its trailing blanks. CR LF, LF and
// a lone CR all end a line; a Ctrl-Z or a NUL byte ends the file.
#pragma once
#include <cstddef>
#include <string>

namespace velka {

class ItemReader {
 public:
  ItemReader() = default;
  explicit ItemReader(std::string text) : text_(std::move(text)) {}

  // The next item (possibly empty, for an empty line); false at the end.
  bool Next(std::string* item);

 private:
  bool AtEnd() const;
  bool AtLineEnd() const;
  void SkipTerminator();
  std::string text_;
  size_t pos_ = 0;
};

}  // namespace velka
